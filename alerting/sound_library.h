#pragma once
// The sound library's five operations, bound when the module loads. C calls: the
// caller removes the arguments. A handle means something only to the library.
#include "module/types.h"

#if defined(_WIN32)
#define CV_SOUNDCALL __attribute__((cdecl))
#else
#define CV_SOUNDCALL
#endif

extern "C" {
// Writes the handle; 1 on success, 0 on failure.
CV_SOUNDCALL cv::i32 load_sound(cv::u32* handle, const char* path);
// Mode 0 once, 1 looped. A sound still playing goes on; a finished one starts again.
// 0 when the handle is no longer live.
CV_SOUNDCALL cv::i32 play_sound(cv::u32 handle, cv::i32 mode);
CV_SOUNDCALL cv::i32 sound_is_playing(cv::u32 handle);
CV_SOUNDCALL cv::i32 stop_sound(cv::u32 handle);
CV_SOUNDCALL cv::i32 free_sound(cv::u32* handle);
}
