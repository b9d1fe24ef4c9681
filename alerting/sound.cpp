#include "alerting/sound.h"

#include "alerting/sound_library.h"
#include "module/reset.h"
#include "state/state.h"

namespace cv::sound {
namespace {

// Paths are relative to the host's root folder; the aircraft's panel folder holds the files.
#define CV_SOUND_FILE(file) "Aircraft\\Mossgate\\panel.CORVANE\\" file

struct sound_record {
  i32 loaded;  // the last result of load_sound: 1 usable
  u32 handle;
  const char* path;
  u16 users;  // gauges installed that load this record
};

// One record per file, shared by every gauge that plays it, in the order of `id`.
struct sound_catalogue {
  sound_record record[count] = {
#define CV_SOUND(name, file, mode, loaded_by, what) {0, 0, CV_SOUND_FILE(file), 0},
#include "alerting/sounds.def"
#undef CV_SOUND
  };
};
CV_PRIVATE_STATE(sound_catalogue, catalogue);

#undef CV_SOUND_FILE

sound_record* find(id sound) {
  const u32 index = static_cast<u32>(sound);
  return index < count ? &catalogue.record[index] : nullptr;
}

}  // namespace

// Up to 22 gauges share a record. A library that does not forgive a second load into a live
// handle or a free of a freed one leaks or crashes, so the first user loads, the last frees.
void load(id sound) {
  sound_record* r = find(sound);
  if (r == nullptr) return;
  if (r->users++ == 0) r->loaded = load_sound(&r->handle, r->path);
}

void free(id sound) {
  sound_record* r = find(sound);
  if (r == nullptr || r->users == 0) return;  // a kill without its install frees nothing
  if (--r->users != 0) return;
  free_sound(&r->handle);
  r->loaded = 0;
}

void play_ungated(id sound, i32 mode) {
  sound_record* r = find(sound);
  if (r == nullptr || r->loaded == 0) return;
  if (play_sound(r->handle, mode) != 0) return;
  // Another gauge's kill may have freed the shared handle: load once more, try once more.
  r->loaded = load_sound(&r->handle, r->path);
  if (r->loaded == 1) play_sound(r->handle, mode);
}

void play(id sound, i32 mode) {
  if (common.sounds_enabled == 0) return;
  play_ungated(sound, mode);
}

void stop(id sound) {
  const sound_record* r = find(sound);
  if (r != nullptr && r->loaded != 0 && sound_is_playing(r->handle) != 0) stop_sound(r->handle);
}

void stop_unchecked(id sound) {
  const sound_record* r = find(sound);
  if (r != nullptr && r->loaded != 0) stop_sound(r->handle);
}

bool is_playing(id sound) {
  const sound_record* r = find(sound);
  return r != nullptr && r->loaded != 0 && sound_is_playing(r->handle) != 0;
}

const char* path(id sound) {
  const sound_record* r = find(sound);
  return r != nullptr ? r->path : "";
}

}  // namespace cv::sound
