#include "instruments/dme.h"

#include <cmath>

#include "module/helpers.h"
#include "module/units.h"

namespace cv::dme {
namespace {

constexpr u8 usable_mask = 9, usable = 1;
constexpr f64 nm_per_radian = 3437.74677;
constexpr f64 miles_per_m = 0.000621371192;
constexpr f64 latitude_units = 10001750.0;
// Tenths are counted whole: a distance a hair under a tenth (60 as 59.99999999) shows the
// tenth it is.
constexpr f64 tenth_tolerance = 1e-6;

}  // namespace

f64 distance(const fix& f, f64 ground_elevation_m) {
  if ((f.status & usable_mask) != usable) return 0.0;
  const f64 lat_a = static_cast<f64>(f.aircraft_latitude) * 90.0 / (latitude_units * std::ldexp(1.0, 32));
  const f64 lon_a = static_cast<f64>(f.aircraft_longitude) * 360.0 / std::ldexp(1.0, 64);
  const f64 lat_s = static_cast<f64>(f.station_latitude) * 90.0 / latitude_units;
  const f64 lon_s = static_cast<f64>(f.station_longitude) * 360.0 / std::ldexp(1.0, 32);
  const f64 pa = lat_a * radians_per_degree, ps = lat_s * radians_per_degree;
  const f64 dl = (lon_s - lon_a) * radians_per_degree;
  // Rounding can carry the cosine of a zero arc past 1, where arccos has no value.
  const f64 c = clamp_f64(std::cos(dl) * std::cos(ps) * std::cos(pa) + std::sin(ps) * std::sin(pa), -1.0, 1.0);
  const f64 g = std::acos(c) * nm_per_radian;
  const f64 h = std::fabs(ground_elevation_m * miles_per_m - f.station_elevation_m * miles_per_m);
  const f64 d = std::sqrt(g * g + h * h);
  if (!std::isfinite(d)) return no_station;
  return clamp_f64(d, 0.0, farthest_nm);
}

void digits(f64 distance_nm, f64 (&drums)[4]) {
  const u32 tenths = saturate<u32>(clamp_f64(distance_nm, 0.0, farthest_nm) * 10.0 + tenth_tolerance);
  drums[0] = tenths / 1000;
  drums[1] = tenths / 100 % 10;
  drums[2] = tenths / 10 % 10;
  drums[3] = tenths % 10;
}

}  // namespace cv::dme
