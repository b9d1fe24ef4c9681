#pragma once
// The flap position indicator's calibration: the dial marks UP, 1, 2, 5, 10, 15, 25,
// 30 and 40 on its 199 by 199 face, shared by the needle and the dial's artwork.
#include "module/scale.h"

namespace cv::flap_indicator {

inline constexpr i32 pivot_x = 99;
inline constexpr i32 pivot_y = 100;

inline constexpr scale_point scale[] = {
    {29, 98, 0},      {42, 55, 409},     {82, 29, 819},     {127, 33, 2048},  {162, 65, 4096},
    {170, 100, 6144}, {162, 136, 10240}, {135, 162, 12288}, {99, 172, 16384},
};

// The needle's picture, drawn pointing up, and its pivot in it.
inline constexpr i32 needle_w = 9;
inline constexpr i32 needle_h = 70;
inline constexpr i32 needle_pivot_x = 4;
inline constexpr i32 needle_pivot_y = 63;

}  // namespace cv::flap_indicator
