#!/bin/sh
# corvane-host --check-panel on a fixture: it must fail with the expected line.
#   check_panel_fixture.sh HOST FIXTURE.cfg EXPECTED
out=$("$1" --check-panel "$2")
status=$?
printf '%s\n' "$out"
[ "$status" -eq 1 ] || { echo "exit status $status, not 1"; exit 1; }
printf '%s\n' "$out" | grep -qF -- "$3" || { echo "no line with: $3"; exit 1; }
