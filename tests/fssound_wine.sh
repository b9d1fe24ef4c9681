#!/usr/bin/env bash
# The Windows sound library under Wine as the simulator has it, from a freshly built
# install folder where no host takes it as its stand-in: the module binds it by ordinal,
# every file of the pack loads, hostile files are refused. Run twice: with no audio
# device every play fails and is retried as the module's idiom does; with ALSA's null
# device as the sound card, sounds move on, end, and loop until stopped.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
./run-install.sh "$root/sim" >/dev/null
cp build/windows/corvane-fssound-check.exe "$root/sim/"
expected="$(ls build/default/sounds/Aircraft/Mossgate/panel.CORVANE/*.wav | wc -l)"
# The prefix that tools/fly-windows.sh makes and keeps.
export WINEPREFIX="${WINEPREFIX:-$PWD/build/windows/wine}" WINEDEBUG=-all WINEARCH=win32
mkdir -p "$root/null-card"
printf 'pcm.!default { type null }\n' >"$root/null-card/.asoundrc"
cd "$root/sim"
# Wine's own complaints (no sound card, no display) go to a log shown only on failure.
check() {
  if ! "$@" 2>"$root/wine.log"; then
    cat "$root/wine.log" >&2
    exit 1
  fi
}
check env ALSA_CONFIG_PATH=/dev/null wine corvane-fssound-check.exe "$expected"
check env HOME="$root/null-card" wine corvane-fssound-check.exe "$expected" device
