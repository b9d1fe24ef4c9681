#!/usr/bin/env bash
# Builds the folder that a simmer installs, laid out as the simulator's own folder:
#   DEST/FSSound.dll                          the sound library, beside the simulator's program
#   DEST/Gauges/Corvane.gau                   the gauge module
#   DEST/Aircraft/Mossgate/                   the aircraft: its entries (aircraft.cfg), the
#                                             aliases of the stock 737's model, sound and
#                                             textures, the kneeboard's checklists and reference
#   DEST/Aircraft/Mossgate/panel.CORVANE/     panel.cfg, the window backgrounds it names and
#                                             the sound pack
#   DEST/install.bat                          copies the above into the simulator's folder
#   DEST/Manual/manual.html                   the simmer's manual, with pictures of every window
#   DEST/README.txt
# DEST defaults to build/install. The flight model comes from the simmer's own installation:
# install.bat copies it, or see the manual to copy it by hand.
set -euo pipefail
cd "$(dirname "$0")"
dest="${1:-build/install}"
tools/setup.sh
jobs="${CORVANE_JOBS:-$(nproc)}"
cmake --preset default >/dev/null
cmake --build build/default -j"$jobs" --target corvane_sound_pack corvane-host
cmake --preset windows >/dev/null
# Only what is installed: the module and FSSound.dll of the XP sub-build.
cmake --build build/windows -j"$jobs" --target corvane_xp
aircraft="$dest/Aircraft/Mossgate"
panel="$aircraft/panel.CORVANE"
mkdir -p "$dest/Gauges" "$panel"
cp build/windows/Corvane.gau "$dest/Gauges/"
cp build/windows/FSSound.dll "$dest/"
cp -r aircraft/. "$aircraft/"
cp panel/panel.cfg "$panel/"
# The backgrounds panel.cfg names, looked up beside it as the simulator does.
backgrounds="$(tr -d '\r' <panel/panel.cfg | sed -n 's/^[[:space:]]*[Ff][Ii][Ll][Ee][[:space:]]*=[[:space:]]*\([^[:space:];]*\).*/\1/p' | sort -u)"
for bmp in $backgrounds; do
  if [ ! -f "build/default/artwork/panel/$bmp" ]; then
    echo "run-install: panel.cfg names $bmp, which the artwork does not draw" >&2
    exit 1
  fi
  cp "build/default/artwork/panel/$bmp" "$panel/"
done
cp build/default/sounds/Aircraft/Mossgate/panel.CORVANE/*.wav "$panel/"
# The panel folder as the simulator will read it.
build/default/tools/corvane-host --check-panel "$panel/panel.cfg"
cp install/install.bat install/README.txt "$dest/"
tools/manual.sh --kneeboard "$aircraft" Corvane737
tools/manual.sh --html "$dest/Manual"
echo "installed in $dest"
