#!/usr/bin/env bash
# The test bed's figures in one run, for the README:
#   tools/figures.sh            all of them (the live server for a minute)
#   SERVE_SECONDS=10 tools/figures.sh
# 1. corvane_bench --figures: the default scenario's speed, one whole-panel frame split
#    into the module's share and the host's, their growth with the gauges placed;
# 2. tools/fly-windows.sh --times: the default scenario under Wine against native (when
#    build/windows is built);
# 3. corvane-host --serve with every window open and one page reading its frame stream:
#    the server's share of one core, pictures and bytes a second, its resident memory at
#    the start and the end.
# Expects build/default built with its benchmarks (cmake --build build/default).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
bench="$root/build/default/bench/corvane_bench"
host="$root/build/default/tools/corvane-host"
for f in "$bench" "$host"; do
  [ -x "$f" ] || { echo "figures: $f is not built" >&2; exit 2; }
done

"$bench" --figures
echo
if [ -f "$root/build/windows/corvane-host.exe" ]; then
  tools/fly-windows.sh --times
else
  echo "Wine against native: build/windows is not built"
fi
echo

seconds=${SERVE_SECONDS:-60}
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
"$host" --output "$work/out" --serve 0 >"$work/stdout" 2>"$work/stderr" &
pid=$!
url=
for _ in $(seq 100); do
  url=$(sed -n 's/^serving \(http:[^ ]*\).*/\1/p' "$work/stdout")
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || { echo "figures: the server did not start" >&2; cat "$work/stderr" >&2; exit 1; }
base=${url%/}
token=$(curl -s "$url" | sed -n 's/.*name="corvane-token" content="\([0-9a-f]*\)".*/\1/p')
for w in Overhead Radios '"Radios 2"' '"Throttle Quadrant"' Lights Clock GPS; do
  curl -s -o /dev/null -H "X-Corvane-Token: $token" --data-urlencode "line=window $w open" "$base/setting"
done
sleep 1
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$pid/status"; }
hz=$(getconf CLK_TCK)
rss0=$(rss_kb)
t0=$(ticks)
w0=$(date +%s%N)
timeout "$seconds" curl -s -N "$base/events" >"$work/stream" || true
t1=$(ticks)
w1=$(date +%s%N)
rss1=$(rss_kb)
wall_ms=$(((w1 - w0) / 1000000))
cpu_ms=$(((t1 - t0) * 1000 / hz))
bytes=$(wc -c <"$work/stream")
pictures=$(grep -c '^event: \(window\|patch\)' "$work/stream" || true)
awk -v cpu="$cpu_ms" -v wall="$wall_ms" -v b="$bytes" -v p="$pictures" -v r0="$rss0" -v r1="$rss1" 'BEGIN {
  s = wall / 1000
  printf "live server, every window open, %.0f s: %.1f %% of one core, %.1f pictures/s (whole or the part that changed), %.0f kB/s\n", s, 100 * cpu / wall, p / s, b / s / 1000
  printf "  resident memory %.1f MB at the start, %.1f MB at the end (%.2f of the start)\n", r0 / 1024, r1 / 1024, r1 / r0
}'
