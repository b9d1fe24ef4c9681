#!/usr/bin/env bash
# Builds the module and the substitute host, then flies the default scenario; its traces
# and their plots go to build/default/flight.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
cmake --preset default >/dev/null
cmake --build build/default -j"$(nproc)"
# Pictures of the windows open at the end of the run go to build/pictures.
exec build/default/tools/corvane-host --output build/default/flight --plot --pictures build/pictures \
  "${@:-scenarios/default.scn}"
