#pragma once
// Host inputs as the autopilot and flight director read them: refreshed, a non-number
// read as 0 and held inside what the instrument can mean, so that nothing the host
// sends turns a target or a command into infinity.
#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"

namespace cv::guidance_input {

inline f64 read(abi::module_var& var, f64 lo, f64 hi) { return clamp_f64(finite_or(panel::refresh(var), 0.0), lo, hi); }

// Flags and states: only whether they are nonzero matters.
inline bool on(abi::module_var& var) {
  const f64 v = panel::refresh(var);
  return v == v && v != 0.0;
}

inline constexpr f64 vs_raw_limit = 60000.0;  // 1/256 m/s: beyond 45000 ft/min
inline constexpr f64 deviation_limit = 1000.0;  // needle units, full scale 127
inline constexpr f64 altitude_limit_lo = -2000.0;
inline constexpr f64 altitude_limit_hi = 100000.0;
inline constexpr f64 airspeed_limit = 1000.0;
inline constexpr f64 heading_limit = 1.0e6;  // degrees, brought into a turn later

inline f64 pitch_deg(abi::module_var& var) { return read(var, -90.0, 90.0); }
inline f64 deviation(abi::module_var& var) { return read(var, -deviation_limit, deviation_limit); }
inline f64 vs_raw(abi::module_var& var) { return read(var, -vs_raw_limit, vs_raw_limit); }
inline f64 altitude(abi::module_var& var) { return read(var, altitude_limit_lo, altitude_limit_hi); }
inline f64 airspeed(abi::module_var& var) { return read(var, 0.0, airspeed_limit); }
inline f64 heading(abi::module_var& var) { return read(var, -heading_limit, heading_limit); }

// ft/min from the host's vertical speed.
inline constexpr f64 fpm_per_vs_raw = 0.768;

// The course deviation the modes steer by: the GPS cross-track when GPS drives the
// navigation, else the NAV1 needle, in whole needle units.
inline i32 course_deviation(bool gps_drives, f64 cross_track, f64 needle) {
  return saturate<i32>(gps_drives ? cross_track * 127.0 : needle);
}

}  // namespace cv::guidance_input
