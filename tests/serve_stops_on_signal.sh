#!/usr/bin/env bash
# corvane-host --serve ends within a second of SIGINT or SIGTERM, also while a scenario
# started from the page is flying (one far longer than the test waits).
#   serve_stops_on_signal.sh HOST INT|TERM [LIMIT_MS]
# (LIMIT_MS 1000 unless given: a sanitizer build's exit checks take longer.)
set -u
host=$1 signal=$2 limit_ms=${3:-1000}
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
status=0
for _ in $(seq 300); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.01
done
if kill -0 "$pid" 2>/dev/null; then
  echo "still running 3 s after SIG$signal"
  exit 1
fi
wait "$pid" || status=$?
took_ms=$((($(date +%s%N) - began) / 1000000))
echo "ended ${took_ms} ms after SIG$signal, exit status $status"
[ "$status" -eq 0 ] || exit 1
[ "$took_ms" -le "$limit_ms" ] || { echo "slower than ${limit_ms} ms"; exit 1; }
