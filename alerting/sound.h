#pragma once
// Every sound of the cockpit: one WAV file, one shared record, one handle.
#include "module/types.h"

namespace cv::sound {

enum class id : u8 {
#define CV_SOUND(name, file, mode, loaded_by, what) name,
#include "alerting/sounds.def"
#undef CV_SOUND
  count,
};

inline constexpr u32 count = static_cast<u32>(id::count);

// play_sound modes.
inline constexpr i32 once = 0;
inline constexpr i32 loop = 1;

// A gauge loads what it plays at install and frees it at kill. Records are shared: the
// first gauge's load reaches the library, the last gauge's free does, any gauge may play.
void load(id sound);
void free(id sound);
// The play idiom: gated by sounds_enabled, skipped when the file never loaded,
// reloaded once when the library has lost the handle.
void play(id sound, i32 mode);
// The same without the sounds_enabled gate, for the few callers that must not wait.
void play_ungated(id sound, i32 mode);
// The stop idiom: stops only a loaded sound that is audible.
void stop(id sound);
// stop_sound on a loaded record whether or not it is audible, for a warning that is
// silenced every frame it is not wanted.
void stop_unchecked(id sound);
bool is_playing(id sound);

// The full path of a sound's file, relative to the host's root folder.
const char* path(id sound);

// A sound's row of the list: its file name in the panel folder, whether it is played in
// loop mode, and the gauges that load it (names separated by spaces).
struct listed {
  const char* file;
  bool loops;
  const char* loaded_by;
  const char* what;
};
inline constexpr listed list[count] = {
#define CV_SOUND(name, file, mode, loaded_by, what) {file, mode == loop, loaded_by, what},
#include "alerting/sounds.def"
#undef CV_SOUND
};

}  // namespace cv::sound
