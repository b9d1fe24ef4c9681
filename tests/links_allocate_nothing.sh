#!/usr/bin/env bash
# The outside links run on every frame: their objects must call no allocator.
# Arguments: the module's object files, as separate words or one ;-separated list (the
# platform files, used at open, attach and window connect only, are not checked).
set -euo pipefail
required=(links/fsuipc.cpp.o links/ins.cpp.o links/named_var.cpp.o links/host_globals.cpp.o alerting/sound.cpp.o)
status=0
objects=()
for arg in "$@"; do
  IFS=';' read -ra parts <<<"$arg"
  objects+=("${parts[@]}")
done
for want in "${required[@]}"; do
  object=""
  for candidate in "${objects[@]}"; do
    case "$candidate" in */"$want") object="$candidate" ;; esac
  done
  # A link file renamed or moved must not drop out of the check unnoticed.
  if [ -z "$object" ]; then
    echo "no object $want among the module's objects" >&2
    status=1
    continue
  fi
  found="$(nm -u "$object" | awk '{print $NF}' |
    grep -E '^(malloc|calloc|realloc|strdup|strndup|__cxa_allocate_exception|_Znw.*|_Zna.*)$' || true)"
  if [ -n "$found" ]; then
    echo "$object allocates: $found" >&2
    status=1
  fi
done
exit "$status"
