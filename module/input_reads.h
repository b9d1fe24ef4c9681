#pragma once
// Host inputs as the instruments and the autopilot read them: refreshed, a non-number read
// as 0 and held inside what the instrument can mean, so that nothing the host sends turns
// a target, a command or a pointer into infinity.
#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"

namespace cv::input {

inline f64 read(abi::module_var& var, f64 lo, f64 hi) { return clamp_f64(finite_or(panel::refresh(var), 0.0), lo, hi); }
// Flags and states: only whether they are nonzero matters.
inline bool on(abi::module_var& var) { return host_flag(panel::refresh(var)); }

inline constexpr f64 heading_limit = 1.0e6;     // degrees, brought into a turn later
inline constexpr f64 deviation_limit = 1000.0;  // needle units, full scale 127

}  // namespace cv::input
