#!/usr/bin/env bash
# Both builds of the module export exactly Linkage and ImportTable.
set -euo pipefail
native="$1"
windows="$2"
want=$'ImportTable\nLinkage'
got_native="$(nm -D --defined-only "$native" | awk '{print $3}' | sort)"
if [ "$got_native" != "$want" ]; then
  echo "native module exports: $got_native" >&2
  exit 1
fi
got_windows="$(i686-w64-mingw32-objdump -p "$windows" |
  sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^\s*\[ *[0-9]*\] //p' | sort)"
if [ "$got_windows" != "$want" ]; then
  echo "windows module exports: $got_windows" >&2
  exit 1
fi
echo "exports: Linkage and ImportTable only (native and Windows)"
