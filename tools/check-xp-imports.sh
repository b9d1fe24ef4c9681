#!/usr/bin/env bash
# What a simmer installs must load on Windows XP SP3: a DLL that imports an entry point the
# system lacks is refused whole. Each file may import only from system DLLs that XP has (and
# the module from FSSound.dll), and none of the Vista-and-later entry points that a mingw-w64
# runtime (winpthreads, libstdc++'s threads and files, the CRT's secure functions) can pull in.
#   tools/check-xp-imports.sh FILE...
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: tools/check-xp-imports.sh FILE..." >&2; exit 2; }
allowed_dlls="kernel32.dll msvcrt.dll user32.dll gdi32.dll advapi32.dll winmm.dll fssound.dll"
# Kernel32, advapi32 and the CRT of Vista, 7 and 8 that XP SP3's lack.
later=(
  GetTickCount64 GetSystemTimePreciseAsFileTime QueryUnbiasedInterruptTime GetCurrentProcessorNumber
  InitializeConditionVariable SleepConditionVariableCS SleepConditionVariableSRW WakeConditionVariable
  WakeAllConditionVariable InitializeSRWLock AcquireSRWLockExclusive AcquireSRWLockShared
  ReleaseSRWLockExclusive ReleaseSRWLockShared TryAcquireSRWLockExclusive TryAcquireSRWLockShared
  InitOnceInitialize InitOnceExecuteOnce InitOnceBeginInitialize InitOnceComplete
  InitializeCriticalSectionEx CreateEventExA CreateEventExW CreateMutexExA CreateMutexExW
  CreateSemaphoreExA CreateSemaphoreExW CreateWaitableTimerExW WaitOnAddress WakeByAddressSingle
  WakeByAddressAll FlsAlloc FlsFree FlsGetValue FlsSetValue GetThreadId GetErrorMode SetThreadErrorMode
  CreateSymbolicLinkA CreateSymbolicLinkW GetFinalPathNameByHandleA GetFinalPathNameByHandleW
  GetFileInformationByHandleEx SetFileInformationByHandle CancelIoEx GetQueuedCompletionStatusEx
  CompareStringEx GetLocaleInfoEx LCMapStringEx GetUserDefaultLocaleName LocaleNameToLCID
  LCIDToLocaleName ResolveLocaleName IsValidLocaleName EnumSystemLocalesEx GetDateFormatEx GetTimeFormatEx
  QueryFullProcessImageNameA QueryFullProcessImageNameW GetProductInfo
  CreateThreadpoolWork SubmitThreadpoolWork CloseThreadpoolWork CreateThreadpoolTimer SetThreadpoolTimer
  RegGetValueA RegGetValueW RegDeleteTreeA RegDeleteTreeW RegSetKeyValueA RegSetKeyValueW
  memcpy_s memmove_s strcpy_s strncpy_s strcat_s strncat_s strtok_s wcscpy_s wcsncpy_s wcscat_s
  sprintf_s vsprintf_s _snprintf_s _vsnprintf_s swprintf_s _snwprintf_s _vsnwprintf_s sscanf_s
  fopen_s _wfopen_s freopen_s _localtime64_s _gmtime64_s _ctime64_s _localtime32_s _gmtime32_s
  asctime_s strerror_s _strerror_s _wcserror_s qsort_s bsearch_s _get_errno _set_errno
  _aligned_msize _get_invalid_parameter_handler _set_invalid_parameter_handler _create_locale
  _free_locale _configthreadlocale _get_current_locale
)
fail=0
for file in "$@"; do
  table="$(i686-w64-mingw32-objdump -p "$file" | sed -n '/The Import Tables/,/^The /p' |
    awk '/DLL Name:/ { dll = $3 } /^\t[0-9a-f]+\t/ { print dll, $3 }')"
  if [ -z "$table" ]; then
    echo "$file: no import table found" >&2
    fail=1
    continue
  fi
  while read -r dll name; do
    lower="${dll,,}"
    if [[ " $allowed_dlls " != *" $lower "* ]]; then
      echo "$file: imports $name from $dll, which Windows XP does not have" >&2
      fail=1
    fi
    for late in "${later[@]}"; do
      if [ "$name" = "$late" ]; then
        echo "$file: imports $name from $dll, which Windows XP lacks (Vista and later)" >&2
        fail=1
      fi
    done
  done <<<"$table"
done
[ "$fail" -eq 0 ] || exit 1
echo "imports: nothing Windows XP lacks ($*)"
