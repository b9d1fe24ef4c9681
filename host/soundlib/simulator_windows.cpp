// The sound library as the simulator uses it: the five operations over the portable
// mixer, heard through waveOut. Files are found relative to the simulator's folder (the
// folder of its program). Without an audio device a play fails, as a play on a lost
// handle does, and the caller's reload-and-retry finds the file again; nothing else
// changes. A file that is there but gives no sound is named once in FSSound.log beside
// the simulator's program (and to a debugger).
#include <windows.h>

#include <cstdio>
#include <string>

#include "host/soundlib/core/mixer.h"
#include "host/soundlib/core/wav.h"
#include "host/soundlib/simulator_windows.h"
#include "host/soundlib/waveout_windows.h"

namespace {

struct library {
  CRITICAL_SECTION lock;
  cvsound::mixer sounds{22050};
  cvsound::problem_log problems;
  std::string root;
  library() {
    InitializeCriticalSection(&lock);
    char exe[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
    root.assign(exe, n < MAX_PATH ? n : 0);
    const size_t cut = root.find_last_of("\\/");
    root.erase(cut == std::string::npos ? 0 : cut + 1);
  }
};

library& lib() {
  static library instance;
  return instance;
}

class guard {
 public:
  guard() { EnterCriticalSection(&lib().lock); }
  ~guard() { LeaveCriticalSection(&lib().lock); }
  guard(const guard&) = delete;
  guard& operator=(const guard&) = delete;
};

void report(const std::string& line) {
  const std::string text = "FSSound: " + line + "\r\n";
  OutputDebugStringA(text.c_str());
  if (FILE* f = std::fopen((lib().root + "FSSound.log").c_str(), "ab")) {
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }
}

bool absolute(const std::string& path) {
  return (path.size() > 1 && path[1] == ':') || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

}  // namespace

namespace cvsound::simulator {

cv::i32 load(cv::u32* handle, const char* path) {
  if (handle == nullptr || path == nullptr) return 0;
  const std::string file = absolute(path) ? std::string(path) : lib().root + path;
  cvsound::pcm sound;
  std::string why;
  if (!cvsound::read_wav_file(file, sound, &why)) {
    if (why.empty()) return 0;  // no file: a sound left out on purpose
    guard g;
    const std::string line = lib().problems.note(path, why);
    if (!line.empty()) report(line);
    return 0;
  }
  guard g;
  const uint32_t loaded = lib().sounds.load(*handle, sound, path);
  if (loaded == 0) return 0;
  *handle = loaded;
  return 1;
}

cv::i32 play(cv::u32 handle, cv::i32 mode) {
  guard g;
  if (!lib().sounds.live(handle) || !cvsound::waveout::open(lib().lock, lib().sounds)) return 0;
  return lib().sounds.play(handle, mode == 1) ? 1 : 0;
}

cv::i32 is_playing(cv::u32 handle) {
  guard g;
  return lib().sounds.playing(handle) ? 1 : 0;
}

cv::i32 stop(cv::u32 handle) {
  guard g;
  return lib().sounds.stop(handle) ? 1 : 0;
}

// When the last sound has gone, so does the device.
cv::i32 free(cv::u32* handle) {
  if (handle == nullptr) return 0;
  guard g;
  const bool freed = lib().sounds.free(*handle);
  if (lib().sounds.live_count() == 0) cvsound::waveout::close();
  return freed ? 1 : 0;
}
}  // namespace cvsound::simulator
