#!/usr/bin/env bash
# Builds both artefacts (native and 32-bit Windows), runs the whole suite, flies every
# scenario with the Windows host under Wine against the native logs, then runs the
# suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
jobs="$(nproc)"
cmake --preset default >/dev/null
cmake --build build/default -j"$jobs"
cmake --preset windows >/dev/null
cmake --build build/windows -j"$jobs"
tools/check-exports.sh build/default/Corvane.gau build/windows/Corvane.gau
tools/check-resources.sh build/default/tools/corvane-host build/windows/Corvane.gau
ctest --preset default -j"$jobs"
tools/fly-windows.sh
tests/fssound_wine.sh
cmake --preset sanitize >/dev/null
cmake --build build/sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset sanitize -j"$jobs"
# A minute of hostile host under the sanitizers; a finding prints its --replay.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build/sanitize/tools/corvane-fuzz --seed "${CORVANE_FUZZ_SEED:-1}" --seconds 60
