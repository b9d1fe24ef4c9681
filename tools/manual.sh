#!/usr/bin/env bash
# The simmer's manual, docs/manual.md, follows the panel: its list of windows is made from
# panel/panel.cfg (and the toggle gauges' events), its pictures by the host from
# docs/manual.scn with every window open, and its checklists and reference are
# docs/checklists.md and docs/reference.md, which are also the kneeboard's pages.
#   tools/manual.sh              refresh docs/manual.md's generated parts and docs/manual/*.png
#   tools/manual.sh --html DIR   the manual as DIR/manual.html with its pictures (the install)
#   tools/manual.sh --kneeboard DIR PREFIX   DIR/PREFIX_check.htm and DIR/PREFIX_ref.htm
# Needs the native corvane-host (built with pictures) and cmark-gfm.
set -euo pipefail
cd "$(dirname "$0")/.."
host=build/default/tools/corvane-host
cfg=panel/panel.cfg
[ -x "$host" ] || { echo "manual: $host is not built" >&2; exit 2; }
command -v cmark-gfm >/dev/null || { echo "manual: cmark-gfm is missing (tools/setup.sh)" >&2; exit 2; }

# Window sections in [Window Titles] order: "index<TAB>section<TAB>title".
windows() {
  tr -d '\r' <"$cfg" | awk '
    /^\[/ { in_titles = tolower($0) == "[window titles]" }
    in_titles && tolower($0) ~ /^window[0-9]+=/ {
      split($0, kv, "="); n = substr(kv[1], 7) + 0
      printf "%d\tWindow%02d\t%s\n", n, n, substr($0, index($0, "=") + 1)
    }' | sort -n
}
# The gauges of one window section, by name, in their order.
gauges_of() {
  tr -d '\r' <"$cfg" | awk -v want="$(tr 'A-Z' 'a-z' <<<"$1")" '
    /^\[/ { in_it = tolower($0) == "[" want "]"; next }
    in_it && tolower($0) ~ /^gauge[0-9]+=/ {
      g = substr($0, index($0, "=") + 1); sub(/,.*/, "", g); gsub(/ /, "", g)
      sub(/^Corvane!/, "", g); printf "%s%s", sep, "`" g "`"; sep = ", "
    }'
}
# The toggle gauge whose event opens the N-th window: KEY_PANEL_1 is 0x10172.
toggles_of() {
  local index="$1" sep="" file name event code
  for file in module/toggle_*.cpp; do
    name="$(sed -n 's/^CV_TOGGLE_GAUGE\(_SIZED\)\{0,1\}(\([a-z0-9_]*\), event::\([a-z0-9_]*\)[,)].*/\2/p' "$file")"
    event="$(sed -n 's/^CV_TOGGLE_GAUGE\(_SIZED\)\{0,1\}(\([a-z0-9_]*\), event::\([a-z0-9_]*\)[,)].*/\3/p' "$file")"
    [ -n "$name" ] || continue
    code="$(sed -n "s/^CV_HOST_EVENT($event, \(0x[0-9A-Fa-f]*\),.*/\1/p" module/host_events.def)"
    [ -n "$code" ] || continue
    if [ $((code - 0x10172)) -eq "$index" ] && grep -q "Corvane!$name\b" "$cfg"; then
      printf '%s`%s`' "$sep" "$name"
      sep=", "
    fi
  done
}
picture_name() { tr 'A-Z ' 'a-z_' <<<"$1"; }

windows_block() {
  echo "| Window | Opens with | Gauges |"
  echo "|---|---|---|"
  while IFS=$'\t' read -r index section title; do
    local keys="" icons
    [ "$index" -lt 9 ] && keys="Shift+$((index + 1))"
    icons="$(toggles_of "$index")"
    if [ -n "$icons" ]; then
      local noun=icon
      [[ "$icons" == *,* ]] && noun=icons
      keys="${keys:+$keys, }the ${icons} $noun"
    fi
    [ "$index" -eq 0 ] && keys="open at load${keys:+; $keys}"
    echo "| $title | $keys | $(gauges_of "$section") |"
  done < <(windows)
  echo
  while IFS=$'\t' read -r index section title; do
    echo "![$title](manual/$(picture_name "$title").png)"
    echo
  done < <(windows)
}

pictures() {  # pictures DIR
  local dir="$1" scn
  scn="$(mktemp --suffix=.scn)"
  opens="$(windows | awk -F'\t' '{ printf "window %s open\n", $2 }')" \
    awk '{ print } $0 == "start" { print ENVIRON["opens"] }' docs/manual.scn >"$scn"
  mkdir -p "$dir"
  rm -f "$dir"/*.png
  if ! "$host" --quiet --pictures "$dir" "$scn" >/dev/null; then
    rm -f "$scn"
    echo "manual: docs/manual.scn failed" >&2
    exit 1
  fi
  rm -f "$scn"
}

# docs/manual.md with its generated parts made afresh.
assembled() {
  local block
  block="$(windows_block)"
  # A kneeboard page inside the manual: its title dropped, its sections one level down.
  included() { sed -e '1{/^# /d}' -e 's/^## /### /' "$1"; }
  # Through the environment: awk -v would take the backslashes of folder names as escapes.
  block="$block" checklists="$(included docs/checklists.md)" reference="$(included docs/reference.md)" awk '
    /^<!-- begin / { print; kind = $3; sub(/:$/, "", kind); skip = 1
                     print ENVIRON[kind == "windows" ? "block" : kind == "docs/checklists.md" ? "checklists" : "reference"]
                     next }
    /^<!-- end / { skip = 0 }
    !skip { print }' docs/manual.md
}

html_page() {  # html_page TITLE < markdown
  cat <<HEAD
<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>$1</title>
<style>
body { font-family: Verdana, Arial, sans-serif; font-size: 13px; max-width: 60em; margin: 1em auto; padding: 0 1em; }
table { border-collapse: collapse; } th, td { border: 1px solid #999; padding: 2px 6px; vertical-align: top; }
img { max-width: 100%; } code { font-family: "Courier New", monospace; }
</style></head><body>
HEAD
  cmark-gfm --unsafe -e table
  echo "</body></html>"
}

case "${1:-}" in
  "")
    assembled >docs/manual.md.new
    mv docs/manual.md.new docs/manual.md
    pictures docs/manual
    echo "manual: docs/manual.md and docs/manual/*.png refreshed"
    ;;
  --html)
    dir="$2"
    mkdir -p "$dir"
    pictures "$dir/manual"
    assembled | html_page "Corvane 737-200 Advanced: manual" >"$dir/manual.html"
    ;;
  --kneeboard)
    dir="$2"
    prefix="$3"
    mkdir -p "$dir"
    html_page "Checklists" <docs/checklists.md >"$dir/${prefix}_check.htm"
    html_page "Reference" <docs/reference.md >"$dir/${prefix}_ref.htm"
    ;;
  *)
    echo "usage: tools/manual.sh [--html DIR | --kneeboard DIR PREFIX]" >&2
    exit 2
    ;;
esac
