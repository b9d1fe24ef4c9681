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

// The stabiliser trim indicators: a slider on the host's trim (radians, nose up positive)
// from its floor, full nose down, at 0 units to 17 units at full nose up, nose up aft
// (down the stand) as on the aircraft.
inline constexpr f64 trim_floor_rad = -0.112;
inline constexpr f64 trim_full_rad = 0.26;
inline constexpr i32 trim_units_full = 17;
inline constexpr i32 trim_y = 220;  // the pointer's top at 0 radians
inline constexpr f64 trim_px_per_rad = 400.0;
inline constexpr i32 trim_pointer_h = 8;
inline constexpr f64 green_band_from = 2.0, green_band_to = 8.0;  // takeoff range, units
// Where the pointer's centre stands at `units`.
constexpr i32 trim_pointer_y(f64 units) {
  const f64 rad = trim_floor_rad + units * (trim_full_rad - trim_floor_rad) / trim_units_full;
  const f64 y = trim_y + rad * trim_px_per_rad + trim_pointer_h / 2.0;
  return static_cast<i32>(y + 0.5);
}

// The baseline of a 7 px legend level with the flap handle at detent k.
constexpr i32 flap_legend_y(i32 k) {
  return flap_y + flap_handle_h / 2 + 4 + (flap_travel * k + flap_detents / 2) / flap_detents;
}

}  // namespace cv::stand_layout
