#pragma once
// Slant distance to a DME station from the positions the offset server gives, in its
// own encodings.
#include "module/types.h"

namespace cv::dme {

struct fix {
  i64 aircraft_latitude;   // 90 / (10001750 x 2^32) degree per unit
  i64 aircraft_longitude;  // 360 / 2^64 degree per unit
  i32 station_latitude;    // 90 / 10001750 degree per unit
  i32 station_longitude;   // 360 / 2^32 degree per unit
  f64 station_elevation_m;
  u8 status;  // usable when (status & 9) == 1
};

inline constexpr f64 no_station = -1.0;
inline constexpr f64 farthest_nm = 999.9;

// Nautical miles, 0..999.9, and 0 for a station that is not usable (the window then reads
// 000.0 under a signal); no_station, which blanks the window, for positions whose distance
// is not a number.
f64 distance(const fix& f, f64 ground_elevation_m);

// The four drums (hundreds, tens, units, tenths) of a distance of 0..999.9.
void digits(f64 distance_nm, f64 (&drums)[4]);

}  // namespace cv::dme
