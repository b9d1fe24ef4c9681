#include "host/soundlib/soundlib.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>

#include "alerting/sound_library.h"
#include "host/frame_log.h"
#include "host/soundlib/core/mixer.h"
#include "host/soundlib/core/wav.h"
#if defined(_WIN32)
#include "host/soundlib/simulator_windows.h"
#endif

namespace cvsound {
namespace {

constexpr uint32_t frames_per_second = 18;
constexpr uint32_t mix_rate = 22050;
constexpr size_t samples_per_frame = mix_rate / frames_per_second;

// The sounds play in the host's time: each frame moves the mixer on by one frame of
// samples, so a file is audible for exactly its own length.
struct library {
  std::string root;
  long frame = 0;
  mixer sounds{mix_rate};
  cvhost::frame_log<call> log{1 << 14};
  problem_log problems;
  // Kept apart from the log, which a reader may drain.
  struct file_counts {
    int starts = 0, stops = 0;
  };
  std::map<std::string, file_counts, std::less<>> counts;
  // Every path a call has named, for the log's entries to point into.
  std::set<std::string, std::less<>> paths;
};

library& lib() {
  static library instance;
  return instance;
}

// The path the module loaded a live handle's file by; empty for any other handle.
const std::string& path_of(uint32_t handle) {
  static const std::string none;
  const std::string* name = lib().sounds.name(handle);
  return name != nullptr ? *name : none;
}

std::string_view file_name_of(std::string_view path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

library::file_counts& counts_of(std::string_view path) {
  auto& counts = lib().counts;
  const std::string_view file = file_name_of(path);
  auto it = counts.find(file);
  if (it == counts.end()) it = counts.emplace(std::string(file), library::file_counts{}).first;
  return it->second;
}

long frames_of(size_t samples) { return static_cast<long>((samples + samples_per_frame - 1) / samples_per_frame); }

std::string resolve(const char* path) {
  std::string relative(path);
  for (char& c : relative)
    if (c == '\\') c = '/';
  return lib().root.empty() ? relative : lib().root + "/" + relative;
}

std::string_view kept(std::string_view path) {
  // The same few paths come back every frame: a small table by where the text lies,
  // checked by content (a freed name's storage may hold another one later).
  static std::string_view recent[64];
  std::string_view& slot = recent[(reinterpret_cast<uintptr_t>(path.data()) >> 4) % 64];
  if (!slot.empty() && slot == path) return slot;
  auto& paths = lib().paths;
  auto it = paths.find(path);
  if (it == paths.end()) it = paths.emplace(path).first;
  slot = *it;
  return slot;
}

// The counts of a kept path: the same few come back every frame, and neither a kept path
// nor a count ever goes, so a small table by where the kept text lies finds them.
library::file_counts& counts_of_kept(std::string_view path) {
  static std::pair<const char*, library::file_counts*> recent[64] = {};
  auto& slot = recent[(reinterpret_cast<uintptr_t>(path.data()) >> 4) % 64];
  if (slot.first != path.data() || slot.second == nullptr) slot = {path.data(), &counts_of(path)};
  return *slot.second;
}

void note(op what, uint32_t handle, std::string_view path, int mode, int result, bool started = false) {
  library& l = lib();
  const std::string_view path_kept = kept(path);
  l.log.add() = {l.frame, what, handle, path_kept, mode, result, started};
  if (what == op::play && started) ++counts_of_kept(path_kept).starts;
  if (what == op::stop && result != 0) ++counts_of_kept(path_kept).stops;
}

}  // namespace

void set_root(const std::string& folder) { lib().root = folder; }
const std::string& root() { return lib().root; }
void set_frame(long frame) {
  library& l = lib();
  if (frame > l.frame) l.sounds.mix(nullptr, static_cast<size_t>(frame - l.frame) * samples_per_frame);
  l.frame = frame;
}

void reset() {
  lib().sounds.clear();
  clear_calls();
  lib().problems.clear();
  lib().frame = 0;
}

std::span<const call> calls() { return lib().log.entries(); }
const std::vector<std::string>& problems() { return lib().problems.lines(); }
void clear_calls() {
  lib().log.clear();
  for (auto& [file, n] : lib().counts) n = {};
}
void drain_calls() { lib().log.clear(); }

const char* op_name(op what) {
  switch (what) {
    case op::load: return "load";
    case op::play: return "play";
    case op::is_playing: return "is_playing";
    case op::stop: return "stop";
    case op::free: return "free";
  }
  return "?";
}

bool playing(const std::string& file) {
  const mixer& m = lib().sounds;
  for (uint32_t h : m.handles())
    if (file_name(*m.name(h)) == file && m.playing(h)) return true;
  return false;
}

int starts(const std::string& file) {
  auto it = lib().counts.find(std::string_view(file));
  return it != lib().counts.end() ? it->second.starts : 0;
}

int stops(const std::string& file) {
  auto it = lib().counts.find(std::string_view(file));
  return it != lib().counts.end() ? it->second.stops : 0;
}

int live_sounds() { return static_cast<int>(lib().sounds.live_count()); }

long length_frames(const std::string& file) {
  const mixer& m = lib().sounds;
  for (uint32_t h : m.handles())
    if (file_name(*m.name(h)) == file) return frames_of(m.length(h));
  return 0;
}

bool write_wav(const std::string& path, double seconds, int rate) {
  pcm silence;
  silence.rate = static_cast<uint32_t>(rate);
  silence.samples.assign(static_cast<size_t>(std::lround(std::max(0.0, seconds) * rate)), 0);
  return write_wav_file(path, silence);
}

}  // namespace cvsound

using namespace cvsound;

// On Windows the module's list of imports names the exports, by ordinal.
#if defined(_WIN32)
#define CVSOUND_IMPORTED
#else
#define CVSOUND_IMPORTED __attribute__((visibility("default")))
#endif

// On Windows this library is FSSound.dll itself. Taken by the substitute host, it is the
// recording stand-in timed in the host's frames; in the simulator, where nobody takes
// it, the five operations are the simulator's library, heard through waveOut.
#if defined(_WIN32)
namespace {
bool host_driven = false;
}  // namespace
#define CVSOUND_IN_SIMULATOR(call) \
  if (!host_driven) return cvsound::simulator::call
extern "C" __declspec(dllexport) const control_table* corvane_sound_control() {
  static const control_table table = {set_root, root,   set_frame, reset,       calls,         clear_calls, drain_calls,
                                      playing,  starts, stops,     live_sounds, length_frames, write_wav,   problems};
  host_driven = true;
  return &table;
}
#else
#define CVSOUND_IN_SIMULATOR(call)
#endif

extern "C" {

CVSOUND_IMPORTED cv::i32 load_sound(cv::u32* handle, const char* path) {
  CVSOUND_IN_SIMULATOR(load(handle, path));
  if (handle == nullptr || path == nullptr) {
    note(op::load, 0, path != nullptr ? path : "", 0, 0);
    return 0;
  }
  pcm sound;
  std::string why;
  const bool read = read_wav_file(resolve(path), sound, &why);
  if (!read && !why.empty()) {
    const std::string line = lib().problems.note(path, why);
    if (!line.empty()) std::fprintf(stderr, "FSSound: %s\n", line.c_str());
  }
  const uint32_t loaded = read ? lib().sounds.load(*handle, sound, path) : 0;
  if (loaded == 0) {
    note(op::load, *handle, path, 0, 0);
    return 0;
  }
  *handle = loaded;
  note(op::load, *handle, path, 0, 1);
  return 1;
}

CVSOUND_IMPORTED cv::i32 play_sound(cv::u32 handle, cv::i32 mode) {
  CVSOUND_IN_SIMULATOR(play(handle, mode));
  mixer& m = lib().sounds;
  if (!m.live(handle)) {
    note(op::play, handle, "", mode, 0);
    return 0;
  }
  const bool start = !m.playing(handle);
  m.play(handle, mode == 1);
  note(op::play, handle, path_of(handle), mode, 1, start);
  return 1;
}

CVSOUND_IMPORTED cv::i32 sound_is_playing(cv::u32 handle) {
  CVSOUND_IN_SIMULATOR(is_playing(handle));
  const int result = lib().sounds.playing(handle) ? 1 : 0;
  note(op::is_playing, handle, path_of(handle), 0, result);
  return result;
}

CVSOUND_IMPORTED cv::i32 stop_sound(cv::u32 handle) {
  CVSOUND_IN_SIMULATOR(stop(handle));
  const std::string& path = path_of(handle);
  const int result = lib().sounds.stop(handle) ? 1 : 0;
  note(op::stop, handle, path, 0, result);
  return result;
}

CVSOUND_IMPORTED cv::i32 free_sound(cv::u32* handle) {
  CVSOUND_IN_SIMULATOR(free(handle));
  const uint32_t h = handle != nullptr ? *handle : 0;
  const std::string_view path = kept(path_of(h));
  const int result = lib().sounds.free(h) ? 1 : 0;
  note(op::free, h, path, 0, result);
  return result;
}
}
