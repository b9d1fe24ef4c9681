#pragma once
// Where the mode annunciator's lenses sit on its face: the flight director's column at the
// left, the autopilot's at the right, under their headings; both GO AROUND cells on the
// bottom row. Shared by the gauge and its artwork.
#include "module/types.h"

namespace cv::apd_layout {

inline constexpr i32 left_x = 0, right_x = 50;
inline constexpr i32 heading_baseline = 10;
inline constexpr i32 lens_w = 48, lens_h = 22;
inline constexpr i32 row_y[4] = {13, 35, 57, 79};

}  // namespace cv::apd_layout
