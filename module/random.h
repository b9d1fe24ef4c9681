#pragma once
// Start values only: clock counters, memory digits, instrument factors, the light-off
// delay and peak, first selections. Seeded from the time of day at load.
#include "module/types.h"

namespace cv {

void seed_random(u32 seed);
// Uniform in 0 .. n-1; 0 when n is 0.
u32 random_below(u32 n);
// Uniform in [0, 1).
f64 random_unit();

}  // namespace cv
