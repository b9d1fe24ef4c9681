#!/usr/bin/env bash
# The Windows module's BITMAP resources are exactly the bitmaps the gauges name, and it
# carries a version record with its copyright. Read from the built DLL's resource directory.
set -euo pipefail
host="$1"      # corvane-host of the native build (lists the identifiers the gauges name)
windows="$2"   # the Windows Corvane.gau
# objdump prints the directory as a tree: type entries at one depth, names below them.
table="$(i686-w64-mingw32-objdump -p "$windows" | sed -n '/The .rsrc Resource Directory section/,$p')"
in_dll="$(sed -n 's/^[0-9a-f]*\(  *\)Entry: ID: 0x\([0-9a-f]*\),.*/\1 \2/p' <<<"$table" |
  while IFS= read -r line; do
    depth=${#line}; hex=${line##* }; depth=$((depth - ${#hex} - 1))
    if [ "$depth" -eq 3 ]; then type=$((16#$hex)); elif [ "$depth" -eq 5 ] && [ "$type" -eq 2 ]; then echo $((16#$hex)); fi
  done | sort -n)"
has_version="$(awk '/^[0-9a-f]+   Entry: ID: 0x000010/ { print "yes" }' <<<"$table")"
named="$("$host" --bitmap-ids | awk '{print $1}' | sort -n)"
if [ "$in_dll" != "$named" ]; then
  echo "BITMAP resources of $windows differ from the bitmaps the gauges name:" >&2
  diff <(echo "$named") <(echo "$in_dll") >&2 || true
  exit 1
fi
if [ "$has_version" != "yes" ]; then
  echo "$windows carries no version record" >&2
  exit 1
fi
# The record's strings are UTF-16.
for key in FileDescription FileVersion LegalCopyright ProductName; do
  if ! strings -el "$windows" | grep -qx "$key"; then
    echo "$windows: the version record has no $key" >&2
    exit 1
  fi
done
echo "resources: $(wc -l <<<"$named") bitmaps, as the gauges name them, and the version record"
