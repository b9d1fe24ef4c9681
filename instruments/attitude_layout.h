#pragma once
// Where the parts of the attitude director and the HSI sit, in their gauges' pixels (each
// drawn at the size the panel shows it): the gauges place their elements and the artwork
// draws the pictures from the same numbers.
#include "module/types.h"

namespace cv::adi_layout {

inline constexpr i16 w = 168, h = 168;
inline constexpr i16 cx = 84, cy = 80, sphere_r = 60;  // the sphere's window
inline constexpr i16 px_per_degree = 2;                // pitch on the sphere and the command bar
inline constexpr i16 sphere_w = 2 * sphere_r, sphere_h = 480;
inline constexpr i16 bank_r = 58;  // outer end of the bank marks
inline constexpr i16 bank_pointer_w = 10, bank_pointer_h = 61;
inline constexpr i16 bank_scale_w = 120, bank_scale_h = 62;
inline constexpr i16 command_bar_w = 88, command_bar_h = 12;

// Moving pointers slide behind windows (the bitmap after theirs): travel px for the range.
inline constexpr i16 runway_w = 26, runway_h = 7;
inline constexpr i16 runway_travel_x = 48, runway_travel_y = 52;
inline constexpr i16 runway_x = cx - runway_w / 2 - runway_travel_x / 2, runway_y = cy + 5;
inline constexpr i16 gs_x = 145, gs_pointer_w = 10, gs_pointer_h = 8, gs_travel = 112;
inline constexpr i16 gs_y = cy - gs_travel / 2 - gs_pointer_h / 2;
inline constexpr i16 gs_dot_x = gs_x + gs_pointer_w / 2, gs_dot_step = 20;

inline constexpr i16 tube_x = 52, tube_y = 149, tube_w = 64, tube_h = 11;
inline constexpr i16 ball = 8;
inline constexpr f64 ball_px_per_unit = 0.22;  // full scale 127 to the tube's end

inline constexpr i16 test_cx = 12, test_cy = 155, test_r = 9;
inline constexpr i16 minimums_x = 116, minimums_y = 147, minimums_w = 50, minimums_h = 18;

}  // namespace cv::adi_layout

namespace cv::hsi_layout {

inline constexpr i16 w = 180, h = 162;
inline constexpr i16 cx = 90, cy = 71, card_r = 63;
inline constexpr i16 card = 2 * card_r;
inline constexpr i16 card_clear_r = 34;  // the aircraft symbol and the deviation dots show through

// The drum windows, top left (DME) and top right (course): three cells each.
inline constexpr i16 drum_w = 9, drum_h = 13;
inline constexpr i16 dme_x = 6, dme_y = 6, course_x = 140, course_y = 6;
inline constexpr i16 window_w = 3 * drum_w;

// The course arrow's head carries the deviation dots, two each side of its pivot (which is
// `head_pivot` down the picture).
inline constexpr i16 dot_step = 15;
inline constexpr i16 head_w = 4 * dot_step + 6, head_pivot = 52, head_h = head_pivot + 4, tail_w = 5, tail_h = 48;
inline constexpr i16 bar_w = 3, bar_h = 48;
inline constexpr i16 bug_w = 10, bug_pivot = 4, bug_h = bug_pivot + card_r + 1;

inline constexpr i16 gs_x = 169, gs_pointer_w = 9, gs_pointer_h = 7, gs_travel = 114;
inline constexpr i16 gs_y = cy - gs_travel / 2 - gs_pointer_h / 2;
inline constexpr i16 gs_dot_x = gs_x + gs_pointer_w / 2, gs_dot_step = 19;

// The knobs in the lower corners, each area's left half turning down, its right half up.
inline constexpr i16 knob_r = 11, knob_y = 149, heading_knob_x = 23, course_knob_x = w - 23;
inline constexpr i16 knob_area_y = 136, knob_area_h = h - knob_area_y, knob_half = 23;

}  // namespace cv::hsi_layout

// The captain's instrument transfer panel: the two transfer switches under their legends
// (AUX VG beside the vertical gyro's), the compass switch between MAG and TRUE below.
namespace cv::gyro_capt_layout {

inline constexpr i16 w = 140, h = 75;
inline constexpr i16 switch_w = 32, switch_h = 20;
inline constexpr i16 gyro_x = 8, nav_x = 95, switch_y = 19;
inline constexpr i16 compass_x = 54, compass_y = 51;

}  // namespace cv::gyro_capt_layout

// The first officer's: each lever to the right of its two-line legend.
namespace cv::fo_gyro_layout {

inline constexpr i16 w = 100, h = 32;
inline constexpr i16 lever_w = 14, lever_h = 30, lever_y = 1;
inline constexpr i16 lever_1_x = 36, lever_2_x = 86, half = w / 2;

}  // namespace cv::fo_gyro_layout
