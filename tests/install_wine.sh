#!/usr/bin/env bash
# install.bat under Wine, from a freshly built install folder, against fake simulator folders
# (a path with spaces and parentheses, as under Program Files (x86)): it installs the module,
# the aircraft with the stock 737's flight model, and FSSound.dll only where none is; it keeps
# an existing FSSound.dll, can run again, changes nothing else, and refuses a folder that is
# not the simulator's.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
./run-install.sh "$root/install" >/dev/null
export WINEPREFIX="${WINEPREFIX:-$PWD/build/windows/wine}" WINEDEBUG=-all WINEARCH=win32
fail() { echo "install_wine: $*" >&2; exit 1; }

# The simulator as far as install.bat sees it.
fake_simulator() {
  local sim="$1"
  mkdir -p "$sim/Gauges" "$sim/Aircraft/b737_400/model"
  : >"$sim/fs9.exe"
  echo "another add-on" >"$sim/Gauges/other.gau"
  head -c 4096 /dev/urandom >"$sim/Aircraft/b737_400/Boeing737-400.air"
  printf '%s\r\n' '[fltsim.0]' 'title=Boeing 737-400 Paint & Co' 'sim=Boeing737-400' '' '[fltsim.1]' \
    'title=Boeing 737-400 Other' '[General]' 'atc_type=BOEING' 'atc_model=B734' '' \
    '[WEIGHT_AND_BALANCE]' 'max_gross_weight=138500' 'empty_weight=73560' '' '[contact_points]' \
    'point.0=1, 43.00, 0.00, -8.90, 1600, 0, 1.0, 55.0, 0.6, 2.5, 0.9, 6.0, 6.0, 0, 160.0, 200.0' \
    'static_pitch=0.0' '[GeneralEngineData]' 'engine_type=1' >"$sim/Aircraft/b737_400/aircraft.cfg"
}
listing() { (cd "$1" && find . -type f -exec md5sum {} + | sort -k2); }
install() {  # install() SIMULATOR: runs install.bat, its output in $root/out
  local status=0
  (cd "$root/install" && wine cmd /c install.bat "$(winepath -w "$1")" >"$root/out" 2>"$root/wine.log") || status=$?
  tr -d '\r' <"$root/out" >"$root/out.txt"
  return $status
}

sim="$root/Flight Simulator 9 (x86)"
fake_simulator "$sim"
before="$(listing "$sim")"
install "$sim" || { cat "$root/out.txt" "$root/wine.log" >&2; fail "install.bat failed"; }
cmp -s "$sim/Gauges/Corvane.gau" "$root/install/Gauges/Corvane.gau" || fail "Corvane.gau not installed"
cmp -s "$sim/FSSound.dll" "$root/install/FSSound.dll" || fail "FSSound.dll not installed where none was"
cmp -s "$sim/Aircraft/Mossgate/Corvane737.air" "$sim/Aircraft/b737_400/Boeing737-400.air" ||
  fail "the stock flight model is not copied under the name the entries give"
for f in panel.CORVANE/panel.cfg panel.CORVANE/Vel732_chime.wav model/model.cfg Corvane737_check.htm; do
  [ -f "$sim/Aircraft/Mossgate/$f" ] || fail "Aircraft/Mossgate/$f not installed"
done
cfg="$(tr -d '\r' <"$sim/Aircraft/Mossgate/aircraft.cfg")"
ours="$(tr -d '\r' <"$root/install/Aircraft/Mossgate/aircraft.cfg")"
[ "${cfg:0:${#ours}}" = "$ours" ] || fail "aircraft.cfg does not start with the entries"
for line in '[WEIGHT_AND_BALANCE]' 'max_gross_weight=138500' '[contact_points]' \
  'point.0=1, 43.00, 0.00, -8.90, 1600, 0, 1.0, 55.0, 0.6, 2.5, 0.9, 6.0, 6.0, 0, 160.0, 200.0' 'engine_type=1'; do
  grep -qxF "$line" <<<"$cfg" || fail "aircraft.cfg lacks the stock line '$line'"
done
for line in 'title=Boeing 737-400 Paint & Co' '[General]' 'atc_model=B734'; do
  [ "$(grep -cxF "$line" <<<"${cfg:${#ours}}")" -eq 0 ] || fail "aircraft.cfg took the stock entry line '$line'"
done
# Nothing but what it installs has changed.
after="$(listing "$sim")"
added="$(diff <(echo "$before") <(echo "$after") | sed -n 's/^> [0-9a-f]*  \.\///p' | grep -v '^Aircraft/Mossgate/' || true)"
[ "$added" = $'FSSound.dll\nGauges/Corvane.gau' ] || fail "changed besides the install: $added"
diff <(echo "$before") <(echo "$after") | grep -q '^<' && fail "a file of the simulator changed"

# Again, over itself: the same folder.
install "$sim" || fail "a second run failed"
[ "$(listing "$sim")" = "$after" ] || fail "a second run changed the install"

# A FSSound.dll of another add-on stays, and the script says so.
echo "another add-on's library" >"$sim/FSSound.dll"
install "$sim" || fail "a run over an existing FSSound.dll failed"
[ "$(cat "$sim/FSSound.dll")" = "another add-on's library" ] || fail "an existing FSSound.dll was overwritten"
grep -q "Kept the FSSound.dll" "$root/out.txt" || fail "no word about the FSSound.dll kept"

# Folders that are not the simulator's, or lack its 737, are refused and left as they were.
for broken in no-program no-stock-737; do
  other="$root/$broken"
  fake_simulator "$other"
  [ "$broken" = no-program ] && rm "$other/fs9.exe"
  [ "$broken" = no-stock-737 ] && rm "$other/Aircraft/b737_400/aircraft.cfg"
  was="$(listing "$other")"
  if install "$other"; then fail "$broken: install.bat accepted the folder"; fi
  [ "$(listing "$other")" = "$was" ] || fail "$broken: a refused folder was changed"
  grep -q "Nothing was changed" "$root/out.txt" || fail "$broken: the refusal does not say why"
done
echo "install.bat: installs, runs again, keeps an existing FSSound.dll, refuses other folders"
