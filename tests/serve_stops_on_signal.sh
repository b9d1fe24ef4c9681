#!/usr/bin/env bash
# corvane-host --serve stops serving within a second of SIGINT or SIGTERM, also while a
# scenario started from the page is flying (one far longer than the test waits), and the
# process has ended within EXIT_MS (3000 unless given: a sanitizer build's checks at exit
# take their own time).
#   serve_stops_on_signal.sh HOST INT|TERM [EXIT_MS]
set -u
host=$1 signal=$2 exit_ms=${3:-3000}
pid=
work=$(mktemp -d)
trap 'kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/scenarios"
printf 'start\nrun 100000s\nexpect window Overhead closed  # never reached\n' >"$work/scenarios/long.scn"
"$host" --scenarios "$work/scenarios" --output "$work/out" --serve 0 >"$work/stdout" 2>"$work/stderr" &
pid=$!
url=
for _ in $(seq 100); do
  url=$(sed -n 's/^serving \(http:[^ ]*\).*/\1/p' "$work/stdout")
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || { echo "the server never said where it serves"; cat "$work/stderr"; exit 1; }
token=$(curl -s "$url" | sed -n 's/.*name="corvane-token" content="\([0-9a-f]*\)".*/\1/p')
[ -n "$token" ] || { echo "no token in the page"; exit 1; }
curl -s -o /dev/null -H "X-Corvane-Token: $token" --data "name=long.scn" "${url%/}/scenario" ||
  { echo "the scenario was not started"; exit 1; }
flying=
for _ in $(seq 100); do
  curl -s "${url%/}/state" | grep -q '"name":"long.scn","running":true' && { flying=1; break; }
  sleep 0.05
done
[ -n "$flying" ] || { echo "the scenario never flew"; exit 1; }
sleep 0.3
began=$(date +%s%N)
kill -"$signal" "$pid"
ms_since() { echo $((($(date +%s%N) - began) / 1000000)); }
# Serving ends when the port is closed (an answer that takes longer than the bound counts
# as none).
stopped_ms=
for _ in $(seq 1000); do
  if ! curl -s -o /dev/null --max-time 1 "${url%/}/state"; then
    stopped_ms=$(ms_since)
    break
  fi
  sleep 0.01
done
status=0
for _ in $(seq 1000); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.01
done
if kill -0 "$pid" 2>/dev/null; then
  echo "still running 10 s after SIG$signal"
  exit 1
fi
wait "$pid" || status=$?
ended_ms=$(ms_since)
echo "stopped serving ${stopped_ms:-?} ms after SIG$signal, ended at ${ended_ms} ms, exit status $status"
[ "$status" -eq 0 ] || exit 1
[ -n "$stopped_ms" ] && [ "$stopped_ms" -le 1000 ] || { echo "served on for more than a second"; exit 1; }
[ "$ended_ms" -le "$exit_ms" ] || { echo "the process took more than ${exit_ms} ms to end"; exit 1; }
