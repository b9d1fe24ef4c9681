#pragma once
// What the module asked of the substitute sound library, by file name.
#include <algorithm>
#include <string>
#include <vector>

#include "host/soundlib/soundlib.h"

namespace cvtest {

// Frames in which the module asked the library to play the file.
inline std::vector<long> play_frames(const std::string& file) {
  std::vector<long> frames;
  for (const cvsound::call& c : cvsound::calls()) {
    if (c.what == cvsound::op::play && cvsound::file_name(c.path) == file) frames.push_back(c.frame);
  }
  return frames;
}

inline int sound_calls(cvsound::op what, const std::string& file) {
  return static_cast<int>(std::count_if(cvsound::calls().begin(), cvsound::calls().end(), [&](const cvsound::call& c) {
    return c.what == what && cvsound::file_name(c.path) == file;
  }));
}

}  // namespace cvtest
