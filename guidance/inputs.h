#pragma once
// Host inputs as the autopilot and flight director read them, each held inside what it
// can mean.
#include "module/input_reads.h"
#include "module/units.h"

namespace cv::guidance_input {

using input::deviation_limit;
using input::heading_limit;
using input::on;
using input::read;

inline constexpr f64 vs_raw_limit = 60000.0;  // 1/256 m/s: beyond 45000 ft/min
inline constexpr f64 altitude_limit_lo = -2000.0;
inline constexpr f64 altitude_limit_hi = 100000.0;
inline constexpr f64 airspeed_limit = 1000.0;

inline f64 pitch_deg(abi::module_var& var) { return read(var, -90.0, 90.0); }
inline f64 deviation(abi::module_var& var) { return read(var, -deviation_limit, deviation_limit); }
inline f64 vs_raw(abi::module_var& var) { return read(var, -vs_raw_limit, vs_raw_limit); }
inline f64 altitude(abi::module_var& var) { return read(var, altitude_limit_lo, altitude_limit_hi); }
inline f64 airspeed(abi::module_var& var) { return read(var, 0.0, airspeed_limit); }
inline f64 heading(abi::module_var& var) { return read(var, -heading_limit, heading_limit); }

inline constexpr f64 fpm_per_vs_raw = autopilot_ft_min_per_vs_unit;

// The course deviation the modes steer by: the GPS cross-track when GPS drives the
// navigation, else the NAV1 needle, in whole needle units.
inline i32 course_deviation(bool gps_drives, f64 cross_track, f64 needle) {
  return saturate<i32>(gps_drives ? cross_track * 127.0 : needle);
}

}  // namespace cv::guidance_input
