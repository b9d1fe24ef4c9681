#pragma once
// Where the radio block's frequency windows sit: the drums of each COMM and NAV window, the
// decimal point printed between the MHz and the kHz drums, the hundreds "1" printed before
// them. Shared by the gauge's drum elements and the panel's artwork.
#include "module/types.h"

namespace cv::radio1_windows {

inline constexpr i32 drum_w = 12, drum_h = 16;
inline constexpr i32 drum_pitch = 13;
inline constexpr i32 point_gap = 4;  // extra room for the decimal point after the second drum
inline constexpr i32 comm_y = 134, nav_y = 238;
inline constexpr i32 comm_left_x = 43, comm_right_x = 141;
inline constexpr i32 nav_x = 96;
inline constexpr i32 panel2_offset = 231;

// The left edge of drum i (0 to 3) of a window starting at x.
constexpr i32 drum_x(i32 x, i32 i) { return x + drum_pitch * i + (i >= 2 ? point_gap : 0); }
// The centre of the decimal point, and of the printed "1", on their baseline.
constexpr i32 point_x(i32 x) { return drum_x(x, 1) + drum_w + (drum_x(x, 2) - drum_x(x, 1) - drum_w) / 2; }
constexpr i32 hundreds_x(i32 x) { return x - 6; }
// The window's black frame, round the printed "1" and the four drums.
constexpr i32 frame_x(i32 x) { return x - 12; }
constexpr i32 frame_w() { return drum_x(0, 3) + drum_w + 12 + 1; }

}  // namespace cv::radio1_windows
