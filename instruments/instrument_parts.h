#pragma once
// What the flight instruments share: the 10/1 pointer slew, angles
// kept in one turn, host inputs read as finite numbers and the digits their drums roll.
#include <array>
#include <cmath>
#include <cstddef>

#include "module/chain.h"
#include "module/gauge.h"
#include "module/helpers.h"
#include "module/input_reads.h"
#include "module/units.h"
#include "state/state.h"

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

// Whole degrees brought into 0..359.
inline i32 into_359(f64 degrees) {
  const i32 d = saturate<i32>(std::fmod(finite_or(degrees, 0.0), 360.0));
  return d < 0 ? d + 360 : d;
}

using input::deviation_limit;
using input::heading_limit;
using input::on;
using input::read;

// What both compass instruments add to a magnetic heading: the variation with TRUE selected.
inline f64 refresh_heading_correction() {
  guidance.heading_correction = guidance.compass_true_selected != 0 ? finite_or(services.magvar_deg, 0.0) : 0.0;
  return guidance.heading_correction;
}

inline constexpr f64 distance_limit = 999.9;  // nm the DME drums can show


// The lowest drum of a counter: its digit with the fraction below it, rolling toward the
// next digit; never quite 10, which would show the strip's end. Worked with fmod, which
// is exact, so that both builds roll a drum alike and a whole number shows a whole digit.
inline constexpr f64 drum_top = 9.999999;
inline f64 rolling_digit(f64 value) { return clamp_f64(std::fmod(value, 10.0), 0.0, drum_top); }

// The decimal digit of `value` (finite, at least 0) at `place` (1, 10, 100, ...).
inline f64 digit_at(f64 value, f64 place) { return std::floor(std::fmod(value, place * 10.0) / place); }

// A drum strip behind its window: digit d at y value d (10 is the blank cell where the
// strip has one).
constexpr abi::element_moving_image drum(i32 resource_id, i32 x, i32 y, abi::moving_image_cb callback,
                                         f64 last_cell = 9.0) {
  return moving_image(resource_id, x, y, 0.0, 0.0, nullptr, 0.0, last_cell, callback, nullptr,
                      abi::image_use_transparency);
}

// A shutter sliding over a window: 0 open, 10 closed.
inline constexpr f64 shutter_closed = 10.0;
constexpr abi::element_moving_image shutter(i32 resource_id, i32 x, i32 y, abi::moving_image_cb callback) {
  return moving_image(resource_id, x, y, 0.0, 0.0, nullptr, 0.0, shutter_closed, callback, nullptr,
                      abi::image_use_transparency);
}

// A shutter's travel in one pass: closing or opening by 2, resting near its ends.
constexpr u8 shutter_step(u8 position, bool closing) {
  if (closing) return position < 9 ? static_cast<u8>(position + 2) : position;
  return position > 1 ? static_cast<u8>(position - 2) : position;
}

}  // namespace cv::instruments
