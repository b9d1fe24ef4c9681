#pragma once
// The sound library's five operations as the simulator uses them (see the library's
// exports): files under the simulator's folder, mixed and heard through waveOut.
#include "module/types.h"

namespace cvsound::simulator {

cv::i32 load(cv::u32* handle, const char* path);
cv::i32 play(cv::u32 handle, cv::i32 mode);
cv::i32 is_playing(cv::u32 handle);
cv::i32 stop(cv::u32 handle);
cv::i32 free(cv::u32* handle);

}  // namespace cvsound::simulator
