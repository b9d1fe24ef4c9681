#pragma once
// What the attitude and heading instruments share: the 10/1 pointer slew, headings
// brought into a turn, and host inputs read as finite numbers.
#include <cmath>

#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"

namespace cv::instruments {

// Pointers run 10 units a pass while far from their target, then 1, then settle on it.
constexpr f64 slew_10_1(f64 shown, f64 target) {
  const f64 d = shown - target;
  if (d <= -10.0) return shown + 10.0;
  if (d <= -1.0) return shown + 1.0;
  if (d >= 10.0) return shown - 10.0;
  if (d >= 1.0) return shown - 1.0;
  return target;
}

// A heading brought into 0..360; a non-number or an infinity reads 0.
inline f64 into_360(f64 degrees) {
  if (!std::isfinite(degrees)) return 0.0;
  const f64 d = std::fmod(degrees, 360.0);
  return d < 0.0 ? d + 360.0 : d;
}

// Whole degrees brought into 0..359.
inline i32 into_359(f64 degrees) {
  const i32 d = saturate<i32>(std::fmod(finite_or(degrees, 0.0), 360.0));
  return d < 0 ? d + 360 : d;
}

// A refreshed host input as a finite number inside what an instrument can show.
inline f64 read(abi::module_var& var, f64 lo, f64 hi) { return clamp_f64(finite_or(panel::refresh(var), 0.0), lo, hi); }
inline bool on(abi::module_var& var) { return host_flag(panel::refresh(var)); }

inline constexpr f64 heading_limit = 1.0e6;  // degrees, brought into a turn later
inline constexpr f64 deviation_limit = 1000.0;  // needle units, full scale 127
inline constexpr f64 distance_limit = 999.9;  // nm the DME drums can show

}  // namespace cv::instruments
