#!/usr/bin/env bash
# Builds the folder that a simmer installs, laid out as the simulator's own folder:
#   DEST/FSSound.dll                                   the sound library, beside the simulator's program
#   DEST/Gauges/Corvane.gau                            the gauge module
#   DEST/Aircraft/Mossgate/panel.CORVANE/panel.cfg     the panel, its window backgrounds and the
#                                                      sound pack beside it
# DEST defaults to build/install. Copy DEST's contents into the simulator's folder.
set -euo pipefail
cd "$(dirname "$0")"
dest="${1:-build/install}"
tools/setup.sh
jobs="${CORVANE_JOBS:-$(nproc)}"
cmake --preset default >/dev/null
cmake --build build/default -j"$jobs" --target corvane_sound_pack corvane_artwork_files
cmake --preset windows >/dev/null
cmake --build build/windows -j"$jobs"
panel="$dest/Aircraft/Mossgate/panel.CORVANE"
mkdir -p "$dest/Gauges" "$panel"
cp build/windows/Corvane.gau "$dest/Gauges/"
cp build/windows/FSSound.dll "$dest/"
cp panel/panel.cfg "$panel/"
# The simulator looks up each window's file= beside panel.cfg.
cp build/default/artwork/panel/*.bmp "$panel/"
cp build/default/sounds/Aircraft/Mossgate/panel.CORVANE/*.wav "$panel/"
echo "installed in $dest"
