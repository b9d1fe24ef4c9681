#!/usr/bin/env bash
# Runs the 32-bit Windows module under Wine: the end-to-end suite against it, a start
# without the sound library, then every scenario with the Windows host, each log held
# to the native one line for line (the exit status too).
#   tools/fly-windows.sh                 all of that
#   tools/fly-windows.sh SCENARIO...     only those scenarios
#   tools/fly-windows.sh --times         wall time of the default scenario, native and Wine (best of 5)
# Expects build/default and build/windows to be built. Logs go to build/windows/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
native="$root/build/default/tools/corvane-host"
windows="$root/build/windows/corvane-host.exe"
logs="$root/build/windows/logs"
export WINEPREFIX="$root/build/windows/wine" WINEDEBUG=-all WINEARCH=win32
for f in "$native" "$windows"; do
  [ -x "$f" ] || [ -f "$f" ] || { echo "fly-windows: $f is not built" >&2; exit 2; }
done

now_ms() { echo $(($(date +%s%N) / 1000000)); }
ms_text() { printf '%d.%03d s' $(($1 / 1000)) $(($1 % 1000)); }

# A prefix of our own. The null graphics driver lets the offset server's window exist
# without a display.
if [ ! -f "$WINEPREFIX/.corvane-ready" ]; then
  rm -rf "$WINEPREFIX"
  start=$(now_ms)
  wineboot -i >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.corvane-ready"
  echo "fly-windows: Wine prefix made in $(ms_text $(($(now_ms) - start)))"
fi
# One server for the whole run, instead of one start per scenario.
wineserver -p 5 2>/dev/null || true  # already up

elapsed_ms() {
  local start
  start=$(now_ms)
  "$@" >/dev/null 2>&1 || true
  echo $(($(now_ms) - start))
}
# The shortest of five runs: what the machine gives when nothing else is running on it.
best_ms() {
  local best=-1 t
  for _ in 1 2 3 4 5; do
    t=$(elapsed_ms "$@")
    if [ "$best" -lt 0 ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best"
}

if [ "${1:-}" = "--times" ]; then
  scn="$root/scenarios/default.scn"
  wine cmd /c exit >/dev/null 2>&1  # the server up before timing
  n=$(best_ms "$native" "$scn")
  w=$(best_ms wine "$windows" "$scn")
  # Loading the module and placing the panel, apart from the frames: one frame flown.
  mkdir -p "$logs"
  printf 'start\nrun 1f\nexpect window Overhead closed\n' >"$logs/one-frame.scn"
  n1=$(best_ms "$native" "$logs/one-frame.scn")
  w1=$(best_ms wine "$windows" "$logs/one-frame.scn")
  ratio() { local r=$(($1 * 10 / ($2 > 0 ? $2 : 1))); echo "$((r / 10)).$((r % 10))"; }
  echo "default scenario: native $(ms_text "$n"), Wine $(ms_text "$w") ($(ratio "$w" "$n") times native)"
  echo "  start (process, module, panel, one frame): native $(ms_text "$n1"), Wine $(ms_text "$w1")"
  echo "  the frames alone: native $(ms_text $((n - n1))), Wine $(ms_text $((w - w1))) ($(ratio $((w - w1)) $((n - n1))) times native)"
  exit 0
fi

mkdir -p "$logs"
failed=0
scenarios=("$@")
if [ ${#scenarios[@]} -eq 0 ]; then
  scenarios=("$root"/scenarios/*.scn)
  suite="$root/build/windows/corvane_host_tests.exe"
  if [ -f "$suite" ]; then
    if wine "$suite" --gtest_brief=1 >"$logs/suite.log" 2>&1; then
      echo "fly-windows: $(grep -o '[0-9]* tests from [0-9]* test suites ran' "$logs/suite.log"), all passed under Wine"
    else
      echo "fly-windows: the end-to-end suite failed under Wine:" >&2
      grep -E "Failure|FAILED" -A6 "$logs/suite.log" | head -80 >&2
      failed=1
    fi
  fi
  # The module binds FSSound.dll when it loads: without it the host says so and stops.
  bare="$root/build/windows/no-sound"
  rm -rf "$bare" && mkdir -p "$bare"
  cp "$windows" "$root/build/windows/Corvane.gau" "$root/build/windows/GLOBAL.DLL" "$bare/"
  set +e
  wine "$bare/corvane-host.exe" "$root/scenarios/default.scn" >/dev/null 2>"$logs/no-sound.err"
  status=$?
  set -e
  if [ "$status" -eq 2 ] && grep -q "corvane-host: cannot load .*FSSound.dll" "$logs/no-sound.err"; then
    echo "fly-windows: without FSSound.dll the module is refused: $(grep 'corvane-host:' "$logs/no-sound.err")"
  else
    echo "fly-windows: without FSSound.dll the host said (exit status $status):" >&2
    cat "$logs/no-sound.err" >&2
    failed=1
  fi
fi
for scn in "${scenarios[@]}"; do
  name=$(basename "$scn" .scn)
  set +e
  "$native" "$scn" >"$logs/$name.native.log" 2>"$logs/$name.native.err"
  native_status=$?
  # One at a time: the Windows stand-ins' named objects live in the one Wine server.
  wine "$windows" "$scn" >"$logs/$name.wine.log" 2>"$logs/$name.wine.err"
  wine_status=$?
  set -e
  if [ "$native_status" -ne "$wine_status" ]; then
    echo "fly-windows: $name: exit status $wine_status under Wine, $native_status natively" >&2
    cat "$logs/$name.wine.err" >&2
    failed=1
  elif ! diff -u "$logs/$name.native.log" "$logs/$name.wine.log" >"$logs/$name.diff"; then
    echo "fly-windows: $name: the Wine log differs from the native one:" >&2
    head -40 "$logs/$name.diff" >&2
    failed=1
  else
    echo "fly-windows: $name: $(wc -l <"$logs/$name.wine.log") lines, the same under Wine (exit status $wine_status)"
  fi
done
exit $failed
