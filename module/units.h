#pragma once
// The unit factors and the angle wrap every gauge uses, each spelt once.
#include <cmath>
#include <numbers>

#include "module/types.h"

namespace cv {

inline constexpr f64 radians_per_degree = std::numbers::pi / 180.0;
static_assert(radians_per_degree == 0.017453292519943295);
inline constexpr f64 feet_per_metre = 3.28084;

// The host's vertical speed counts 1/256 m/s.
inline constexpr f64 ft_min_per_vs_unit = 0.76894;
// The autopilot's vertical-speed hold and the flight director's pitch command were tuned
// on the rounded factor; the exact one would move their captures.
inline constexpr f64 autopilot_ft_min_per_vs_unit = 0.768;

// A heading or bearing brought into 0..360; one that is not a finite number leaves
// `fallback`, as no loop of additions would ever end on it. Never 360 itself: a hair
// below 0 would round up to it.
inline f64 wrap_degrees(f64 value, f64 fallback = 0.0) {
  if (!std::isfinite(value)) return fallback;
  const f64 r = std::fmod(value, 360.0);
  const f64 positive = r < 0.0 ? r + 360.0 : r;
  return positive >= 360.0 ? 0.0 : positive;
}

}  // namespace cv
