#include "host/soundlib/soundlib.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "alerting/sound_library.h"

namespace cvsound {
namespace {

constexpr int frames_per_second = 18;
// Handles carry a slot and a generation, so a freed handle never reaches a newer sound.
constexpr uint32_t slot_bits = 12;
constexpr uint32_t slot_mask = (1u << slot_bits) - 1;

struct sound {
  bool live = false;
  uint32_t generation = 0;
  std::string path;
  long length = 1;  // frames
  bool looping = false;
  bool started = false;
  long start_frame = 0;
};

struct library {
  std::string root;
  long frame = 0;
  std::vector<sound> slots;
  std::vector<call> log;
};

library& lib() {
  static library instance;
  return instance;
}

sound* live(uint32_t handle) {
  const uint32_t slot = handle & slot_mask;
  if (handle == 0 || slot == 0 || slot > lib().slots.size()) return nullptr;
  sound& s = lib().slots[slot - 1];
  return s.live && s.generation == (handle >> slot_bits) ? &s : nullptr;
}

bool audible(const sound& s) {
  if (!s.started) return false;
  return s.looping || lib().frame < s.start_frame + s.length;
}

uint32_t read_le(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// The length in frames of a PCM or other RIFF WAVE file; 0 when it is not one.
long wav_frames(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return 0;
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 || std::memcmp(data.data() + 8, "WAVE", 4) != 0)
    return 0;
  uint32_t byte_rate = 0;
  bool have_format = false;
  size_t at = 12;
  while (at + 8 <= data.size()) {
    const unsigned char* chunk = data.data() + at;
    const uint32_t size = read_le(chunk + 4, 4);
    const size_t body = at + 8;
    if (size > data.size() - body) return 0;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) return 0;
      const uint32_t channels = read_le(chunk + 10, 2);
      const uint32_t rate = read_le(chunk + 12, 4);
      byte_rate = read_le(chunk + 16, 4);
      const uint32_t block_align = read_le(chunk + 20, 2);
      if (channels == 0 || rate == 0 || block_align == 0 || byte_rate == 0) return 0;
      have_format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!have_format) return 0;
      const double seconds = static_cast<double>(size) / byte_rate;
      return std::max(1L, static_cast<long>(std::ceil(seconds * frames_per_second - 1e-9)));
    }
    at = body + size + (size & 1u);
  }
  return 0;
}

std::string resolve(const char* path) {
  std::string relative(path);
  for (char& c : relative)
    if (c == '\\') c = '/';
  return lib().root.empty() ? relative : lib().root + "/" + relative;
}

void note(op what, uint32_t handle, const std::string& path, int mode, int result, bool started = false) {
  lib().log.push_back({lib().frame, what, handle, path, mode, result, started});
}

}  // namespace

void set_root(const std::string& folder) { lib().root = folder; }
const std::string& root() { return lib().root; }
void set_frame(long frame) { lib().frame = frame; }

void reset() {
  lib().slots.clear();
  lib().log.clear();
  lib().frame = 0;
}

const std::vector<call>& calls() { return lib().log; }
void clear_calls() { lib().log.clear(); }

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
  for (const sound& s : lib().slots)
    if (s.live && file_name(s.path) == file && audible(s)) return true;
  return false;
}

int starts(const std::string& file) {
  int n = 0;
  for (const call& c : lib().log) n += c.what == op::play && c.started && file_name(c.path) == file ? 1 : 0;
  return n;
}

int stops(const std::string& file) {
  int n = 0;
  for (const call& c : lib().log) n += c.what == op::stop && c.result != 0 && file_name(c.path) == file ? 1 : 0;
  return n;
}

int live_sounds() {
  int n = 0;
  for (const sound& s : lib().slots) n += s.live ? 1 : 0;
  return n;
}

long length_frames(const std::string& file) {
  for (const sound& s : lib().slots)
    if (s.live && file_name(s.path) == file) return s.length;
  return 0;
}

bool write_wav(const std::string& path, double seconds, int rate) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  const uint32_t samples = static_cast<uint32_t>(std::lround(std::max(0.0, seconds) * rate));
  std::vector<unsigned char> out;
  auto word = [&out](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  auto text = [&out](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(t[i]));
  };
  text("RIFF");
  word(36 + samples, 4);
  text("WAVE");
  text("fmt ");
  word(16, 4);
  word(1, 2);  // PCM
  word(1, 2);  // mono
  word(static_cast<uint32_t>(rate), 4);
  word(static_cast<uint32_t>(rate), 4);  // bytes per second
  word(1, 2);
  word(8, 2);
  text("data");
  word(samples, 4);
  out.resize(out.size() + samples, 0x80);
  if (samples & 1u) out.push_back(0);
  // Written aside and renamed, so that test processes running side by side never see half a file.
  static unsigned serial = 0;
#if defined(_WIN32)
  const unsigned long process = GetCurrentProcessId();
#else
  const long process = getpid();
#endif
  const std::string temporary = path + ".part" + std::to_string(process) + "." + std::to_string(++serial);
  {
    std::ofstream f(temporary, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!f) return false;
  }
  std::filesystem::rename(temporary, path, ignored);
  return !ignored;
}

}  // namespace cvsound

using namespace cvsound;

// On Windows the module's list of imports names the exports, by ordinal.
#if defined(_WIN32)
#define CVSOUND_IMPORTED
#else
#define CVSOUND_IMPORTED __attribute__((visibility("default")))
#endif

#if defined(_WIN32)
extern "C" __declspec(dllexport) const control_table* corvane_sound_control() {
  static const control_table table = {set_root, root,   set_frame,   reset,         calls,    clear_calls,
                                      playing,  starts, stops,       live_sounds,   length_frames, write_wav};
  return &table;
}
#endif

extern "C" {

CVSOUND_IMPORTED cv::i32 load_sound(cv::u32* handle, const char* path) {
  if (handle == nullptr || path == nullptr) {
    note(op::load, 0, path != nullptr ? path : "", 0, 0);
    return 0;
  }
  const long length = wav_frames(resolve(path));
  if (length == 0) {
    note(op::load, *handle, path, 0, 0);
    return 0;
  }
  library& l = lib();
  // A load into a handle that is still live replaces that sound.
  if (sound* old = live(*handle)) old->live = false;
  size_t slot = 0;
  while (slot < l.slots.size() && l.slots[slot].live) ++slot;
  if (slot == l.slots.size()) {
    if (slot >= slot_mask) {
      note(op::load, *handle, path, 0, 0);
      return 0;
    }
    l.slots.emplace_back();
  }
  sound& s = l.slots[slot];
  const uint32_t generation = (s.generation + 1) & (0xFFFFFFFFu >> slot_bits);
  s = {};
  s.live = true;
  s.generation = generation == 0 ? 1 : generation;
  s.path = path;
  s.length = length;
  *handle = (s.generation << slot_bits) | static_cast<uint32_t>(slot + 1);
  note(op::load, *handle, path, 0, 1);
  return 1;
}

CVSOUND_IMPORTED cv::i32 play_sound(cv::u32 handle, cv::i32 mode) {
  sound* s = live(handle);
  if (s == nullptr) {
    note(op::play, handle, "", mode, 0);
    return 0;
  }
  const bool start = !audible(*s);
  if (start) {
    s->started = true;
    s->looping = mode == 1;
    s->start_frame = lib().frame;
  }
  note(op::play, handle, s->path, mode, 1, start);
  return 1;
}

CVSOUND_IMPORTED cv::i32 sound_is_playing(cv::u32 handle) {
  sound* s = live(handle);
  const int result = s != nullptr && audible(*s) ? 1 : 0;
  note(op::is_playing, handle, s != nullptr ? s->path : "", 0, result);
  return result;
}

CVSOUND_IMPORTED cv::i32 stop_sound(cv::u32 handle) {
  sound* s = live(handle);
  if (s == nullptr) {
    note(op::stop, handle, "", 0, 0);
    return 0;
  }
  s->started = false;
  s->looping = false;
  note(op::stop, handle, s->path, 0, 1);
  return 1;
}

CVSOUND_IMPORTED cv::i32 free_sound(cv::u32* handle) {
  sound* s = handle != nullptr ? live(*handle) : nullptr;
  const std::string path = s != nullptr ? s->path : "";
  if (s != nullptr) s->live = false;
  note(op::free, handle != nullptr ? *handle : 0, path, 0, s != nullptr ? 1 : 0);
  return s != nullptr ? 1 : 0;
}
}
