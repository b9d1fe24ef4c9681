#include "host/soundlib/waveout_windows.h"

#include <mmsystem.h>

namespace cvsound::waveout {
namespace {

constexpr size_t buffer_samples = 1024;  // 46 ms; four in flight
constexpr int buffer_count = 4;
constexpr DWORD reopen_after_ms = 2000;

// One open of the device, owned by its thread, which frees it on leaving.
struct device {
  CRITICAL_SECTION* lock = nullptr;
  mixer* sounds = nullptr;
  HWAVEOUT out = nullptr;
  HANDLE ready = nullptr;  // set by waveOut when a buffer has played
  bool leaving = false;    // under the lock
  WAVEHDR header[buffer_count] = {};
  int16_t samples[buffer_count][buffer_samples] = {};
};

// All under the lock.
device* current = nullptr;
bool tried = false;
DWORD last_try = 0;

void release(device* d) {
  for (WAVEHDR& h : d->header)
    if ((h.dwFlags & WHDR_PREPARED) != 0) waveOutUnprepareHeader(d->out, &h, sizeof h);
  if (d->out != nullptr) waveOutClose(d->out);
  if (d->ready != nullptr) CloseHandle(d->ready);
  delete d;
}

// Keeps every free buffer full of the mix until told to leave. It holds a reference on
// the library, so that the library cannot be unloaded under it.
DWORD WINAPI run(void* arg) {
  device* d = static_cast<device*>(arg);
  for (;;) {
    WaitForSingleObject(d->ready, 100);
    EnterCriticalSection(d->lock);
    const bool leaving = d->leaving;
    for (WAVEHDR& h : d->header) {
      if (leaving || (h.dwFlags & WHDR_INQUEUE) != 0) continue;
      int16_t* s = reinterpret_cast<int16_t*>(h.lpData);
      for (size_t i = 0; i < buffer_samples; ++i) s[i] = 0;
      d->sounds->mix(s, buffer_samples);
      waveOutWrite(d->out, &h, sizeof h);
    }
    LeaveCriticalSection(d->lock);
    if (leaving) break;
  }
  waveOutReset(d->out);
  release(d);
  HMODULE self = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&run), &self);
  FreeLibraryAndExitThread(self, 0);
}

}  // namespace

bool open(CRITICAL_SECTION& lock, mixer& sounds) {
  if (current != nullptr) return true;
  const DWORD now = GetTickCount();
  if (tried && now - last_try < reopen_after_ms) return false;
  tried = true;
  last_try = now;
  if (waveOutGetNumDevs() == 0) return false;
  auto* d = new device;
  d->lock = &lock;
  d->sounds = &sounds;
  d->ready = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  WAVEFORMATEX f = {};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = 1;
  f.nSamplesPerSec = sounds.rate();
  f.wBitsPerSample = 16;
  f.nBlockAlign = 2;
  f.nAvgBytesPerSec = sounds.rate() * 2;
  if (d->ready == nullptr || waveOutOpen(&d->out, WAVE_MAPPER, &f, reinterpret_cast<DWORD_PTR>(d->ready), 0,
                                         CALLBACK_EVENT) != MMSYSERR_NOERROR) {
    d->out = nullptr;
    release(d);
    return false;
  }
  for (int i = 0; i < buffer_count; ++i) {
    d->header[i].lpData = reinterpret_cast<LPSTR>(d->samples[i]);
    d->header[i].dwBufferLength = sizeof d->samples[i];
    waveOutPrepareHeader(d->out, &d->header[i], sizeof d->header[i]);
  }
  // The thread's own reference on the library, released as it leaves.
  HMODULE self = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&run), &self);
  HANDLE thread = CreateThread(nullptr, 0, run, d, 0, nullptr);
  if (thread == nullptr) {
    release(d);
    if (self != nullptr) FreeLibrary(self);
    return false;
  }
  CloseHandle(thread);
  current = d;
  SetEvent(d->ready);  // fill the buffers now
  return true;
}

void close() {
  if (current == nullptr) return;
  current->leaving = true;
  SetEvent(current->ready);
  current = nullptr;
  tried = false;
}

}  // namespace cvsound::waveout
