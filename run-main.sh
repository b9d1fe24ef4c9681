#!/usr/bin/env bash
# Builds the module and the substitute host, then flies the default scenario; its traces
# and their plots go to build/default/flight.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
cmake --preset default >/dev/null
cmake --build build/default -j"$(nproc)"
# --serve [PORT]: the live panel at http://127.0.0.1:PORT/ (8026) until Ctrl-C; the traces of
# the scenarios flown from the page go to build/default/serve.
if [ "${1:-}" = "--serve" ]; then
  shift
  exec build/default/tools/corvane-host --output build/default/serve --serve "$@"
fi
# Pictures of the windows open at the end of the run go to build/pictures.
exec build/default/tools/corvane-host --output build/default/flight --plot --pictures build/pictures \
  "${@:-scenarios/default.scn}"
