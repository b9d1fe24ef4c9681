// Placeholder: every sound behaves as a file that failed to load.
#include "alerting/sound.h"

namespace cv::sound {
void load(id) {}
void free(id) {}
void play(id, i32) {}
void play_ungated(id, i32) {}
void stop(id) {}
bool is_playing(id) { return false; }
const char* path(id) { return ""; }
}  // namespace cv::sound
