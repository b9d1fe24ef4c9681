#!/usr/bin/env bash
# Builds both artefacts (native and 32-bit Windows), runs the whole suite, flies every
# scenario with the Windows host under Wine against the native logs, then runs the
# suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
jobs="${CORVANE_JOBS:-$(nproc)}"
cmake --preset default >/dev/null
cmake --build build/default -j"$jobs"
cmake --preset windows >/dev/null
cmake --build build/windows -j"$jobs"
tools/check-exports.sh build/default/Corvane.gau build/windows/Corvane.gau
tools/check-resources.sh build/default/tools/corvane-host build/windows/Corvane.gau
tools/check-xp-imports.sh build/windows/Corvane.gau build/windows/FSSound.dll
# The check itself: the Windows host keeps the POSIX thread model, whose winpthreads imports
# GetTickCount64, and must be refused.
if tools/check-xp-imports.sh build/windows/corvane-host.exe 2>/dev/null; then
  echo "check-xp-imports.sh passed the POSIX-model host, which imports GetTickCount64" >&2
  exit 1
fi
ctest --preset default -j"$jobs"
tools/fly-windows.sh
tests/fssound_wine.sh
tests/install_wine.sh
# As a user builds by hand: a plain configure, no preset (warnings are not errors there),
# in the two optimised build types the presets do not use. Built, not run.
for type in Release MinSizeRel; do
  dir="build/$(echo "$type" | tr '[:upper:]' '[:lower:]')"
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" >/dev/null
  cmake --build "$dir" -j"$jobs" >"$dir/build.log" 2>&1 || { tail -40 "$dir/build.log"; exit 1; }
  grep -h "warning:" "$dir/build.log" || true
done
cmake --preset sanitize >/dev/null
cmake --build build/sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset sanitize -j"$jobs"
# A minute of hostile host under the sanitizers; a finding prints its --replay.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build/sanitize/tools/corvane-fuzz --seed "${CORVANE_FUZZ_SEED:-1}" --seconds 60
