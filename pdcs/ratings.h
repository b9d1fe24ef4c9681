#pragma once
// The performance computer's ratings: table lookups with their clamps and altitude limits.
// Each takes the raw inputs and applies the clamps itself.
#include "module/types.h"
#include "pdcs/pages.h"

namespace cv::pdcs {

// The table set of an engine variant: 9 and 15 as they are, anything else the -17's.
i32 table_variant(i32 engine_variant);

// trunc(x + 0.5), the rounding of the whole computer.
i32 round_half_up(f64 x);

f64 takeoff_epr(i32 variant, f64 temp_c, f64 pressure_alt_ft);
// `continuous`: the CON rating (JT8D-9 adds its increments).
f64 climb_epr(i32 variant, f64 tat_c, f64 pressure_alt_ft, bool continuous);
f64 limit_epr(i32 variant, f64 oat_c, f64 tat_c, f64 pressure_alt_ft);
// EPR x 100, adjusted for the LRC and MANUAL pages; held in 0..999.
i32 cruise_epr_x100(f64 gross_weight_lb, f64 altitude_ft, u32 page, i32 manual_ias, i32 manual_mach);
// EPR x 100.
i32 hold_epr_x100(f64 gross_weight_lb, f64 pressure_alt_ft);

}  // namespace cv::pdcs
