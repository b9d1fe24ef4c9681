#pragma once
// The flap position indicator's calibration: the dial marks UP, 1, 2, 5, 10, 15, 25,
// 30 and 40 on its 120 by 120 face, shared by the needle and the dial's artwork. The
// points are given as on a 199 by 199 face turning about (99, 100) and moved with the
// pivot, so each detent keeps its angle.
#include "module/scale.h"

namespace cv::flap_indicator {

inline constexpr i32 face_size = 120;
inline constexpr i32 pivot_x = 60;
inline constexpr i32 pivot_y = 60;
inline constexpr i32 radius = 42;

inline constexpr scale_point points[] = {
    {29, 98, 0},      {42, 55, 409},     {82, 29, 819},     {127, 33, 2048},  {162, 65, 4096},
    {170, 100, 6144}, {162, 136, 10240}, {135, 162, 12288}, {99, 172, 16384},
};
inline constexpr auto scale = moved(points, pivot_x - 99, pivot_y - 100);

// The needle's picture, drawn pointing up, and its pivot in it.
inline constexpr i32 needle_w = 5;
inline constexpr i32 needle_h = 42;
inline constexpr i32 needle_pivot_x = 2;
inline constexpr i32 needle_pivot_y = 38;

}  // namespace cv::flap_indicator
