#pragma once
// Bitmap resource identifiers the gauges name.
#include "module/types.h"

namespace cv::bitmap {
inline constexpr i32 test_panel = 2448;
inline constexpr i32 toggle_spot = 0x2100;
inline constexpr i32 pdcs_panel = 0x2200;  // the pdcs gauge's face
}  // namespace cv::bitmap
