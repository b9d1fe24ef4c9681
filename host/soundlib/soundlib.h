#pragma once
// The substitute sound library: the five operations the module imports, over WAV
// files found under a root folder, timed in host frames. This header is the control
// and inspection side that the substitute host and the tests use.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cvsound {

enum class op { load, play, is_playing, stop, free };

struct call {
  long frame;
  op what;
  uint32_t handle;        // the handle passed, or written by a successful load
  std::string_view path;  // as the module gave it (load), else the handle's file; kept by the library
  int mode;               // play only
  int result;
  bool started;  // play only: the call (re)started the sound
};

// Folder that the module's relative paths start from (backslashes become slashes).
void set_root(const std::string& folder);
const std::string& root();
// The host's frame counter; sounds play for their length in frames.
void set_frame(long frame);
// Every sound freed, the log cleared, frame 0; the root stays.
void reset();

// The calls since the log was last emptied; the newest when nobody drains it.
std::span<const call> calls();
// Empties the log and its counts of starts and stops.
void clear_calls();
// One line for each file that exists but gave no sound (an unknown format, a damaged
// file), in the order they failed; also written to standard error as they fail.
const std::vector<std::string>& problems();
// Empties the log and keeps the counts (a reader that takes the calls as they come).
void drain_calls();

// By file name (the last part of the path), over every live handle of that file.
bool playing(const std::string& file);
// Plays that started the file (a call on a sound still playing does not count), since
// the load, a reset or clear_calls.
int starts(const std::string& file);
int stops(const std::string& file);
// Handles alive now: repeated loads into one handle variable must not add any.
int live_sounds();
// Length in frames of a live sound of that file; 0 when none.
long length_frames(const std::string& file);

// Writes a silent PCM WAV file of that many seconds (16-bit mono at `rate`), creating folders.
bool write_wav(const std::string& path, double seconds, int rate = 2000);

inline std::string file_name(std::string_view path) {
  const size_t cut = path.find_last_of("\\/");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}
const char* op_name(op what);

// The side above as one table: the Windows host reaches FSSound.dll only once the
// module has loaded it, through the library's one named export, corvane_sound_control.
struct control_table {
  void (*set_root)(const std::string& folder);
  const std::string& (*root)();
  void (*set_frame)(long frame);
  void (*reset)();
  std::span<const call> (*calls)();
  void (*clear_calls)();
  void (*drain_calls)();
  bool (*playing)(const std::string& file);
  int (*starts)(const std::string& file);
  int (*stops)(const std::string& file);
  int (*live_sounds)();
  long (*length_frames)(const std::string& file);
  bool (*write_wav)(const std::string& path, double seconds, int rate);
  const std::vector<std::string>& (*problems)();
};

}  // namespace cvsound
