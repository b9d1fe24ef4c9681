#!/bin/sh
# A panel.cfg that places a gauge the module lacks is refused by name before anything is flown.
#   unknown_gauge_refused.sh HOST PANEL.cfg SCENARIO EXPECTED
err=$("$1" --panel "$2" "$3" 2>&1 >/dev/null)
status=$?
printf '%s\n' "$err"
[ "$status" -eq 2 ] || { echo "exit status $status, not 2"; exit 1; }
printf '%s\n' "$err" | grep -qF -- "$4" || { echo "no line with: $4"; exit 1; }
