#pragma once
// Bus and source levels are 0 dead and 28 live. Every consumer asks whether a level powers it
// through these tests, never by comparing the level itself: a level counts as powered above 22,
// and the few consumers that test differently use the named variants.
#include "module/types.h"
#include "state/state.h"

namespace cv {

constexpr bool powered(u8 level) { return level > 22; }

// The variants, each for the consumers that state it.
constexpr bool powered_above_20(u8 level) { return level > 20; }
constexpr bool powered_above_23(u8 level) { return level > 23; }
constexpr bool powered_from_26(u8 level) { return level >= 26; }  // below 26 counts as dead
constexpr bool live(u8 level) { return level != 0; }              // any level at all

// The panel lights, sounds and most instruments need either AC generator bus.
inline bool ac_powered() { return powered(electrical.ac_bus_1) || powered(electrical.ac_bus_2); }

}  // namespace cv
