#pragma once
// Where the control stand's flap and speed brake levers run: their handles' slots, shared
// by the gauge's sliders and the stand's artwork (the detent legends beside the slots).
#include "module/types.h"

namespace cv::stand_layout {

inline constexpr i32 flap_x = 436, flap_y = 104, flap_travel = 303;
inline constexpr i32 flap_handle_w = 40, flap_handle_h = 20;
inline constexpr i32 flap_detents = 8;  // UP, 1, 2, 5, 10, 15, 25, 30, 40
inline constexpr i32 speedbrake_x = 50, speedbrake_y = 84, speedbrake_travel = 204;
inline constexpr i32 speedbrake_handle_w = 48, speedbrake_handle_h = 20;

// The baseline of a 7 px legend level with the flap handle at detent k.
constexpr i32 flap_legend_y(i32 k) {
  return flap_y + flap_handle_h / 2 + 4 + (flap_travel * k + flap_detents / 2) / flap_detents;
}

}  // namespace cv::stand_layout
