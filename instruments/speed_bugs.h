#pragma once
// The airspeed indicator's five reference bugs: V1, VR, V2, the flaps-up bug and the
// climb bug, set from weight, flaps and engine variant by a click on the dial and moved
// one knot at a time by their knobs.
#include "module/types.h"

namespace cv::speed_bugs {

inline constexpr u32 count = 5;

// The bug's speed, kt (V1 and VR are the ones the callouts read).
u16* bug(u32 index);
// One click on the dial: the next flap setting of the take-off or landing cycle and the
// bugs for it.
void compute();
// A knob: one knot up or down, pushing the bugs beyond it to keep 3 kt between
// neighbours.
void raise(u32 index);
void lower(u32 index);

}  // namespace cv::speed_bugs
