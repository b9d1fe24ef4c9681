#pragma once
// Angles in degrees brought into their ranges.
#include <cmath>

namespace cvair {

// -180 .. 180 (180 itself as -180).
inline double wrap_180(double deg) {
  deg = std::fmod(deg + 180.0, 360.0);
  if (deg < 0) deg += 360.0;
  return deg - 180.0;
}

// 0 .. 360.
inline double wrap_360(double deg) {
  deg = std::fmod(deg, 360.0);
  return deg < 0 ? deg + 360.0 : deg;
}

}  // namespace cvair
