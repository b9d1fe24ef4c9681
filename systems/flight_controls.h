#pragma once
// Flight-control values that several blocks of the systems update share: the
// control-disconnect byte that the hydraulics, the thrust lever hold and the slow
// exchange all write to the link, and the speed brake requests that the hot keys and
// external commands leave for the speed brake.
#include "module/types.h"

namespace cv::systems {

struct flight_control_state {
  u8 control_disconnect_bits = 0;  // link byte: 0x01 elevator, 0x02 aileron, 0x08 throttles
  i32 speedbrake_key = 0;          // the speed brake key was pressed; consumed by the speed brake
  i32 speedbrake_arm_command = 0;  // external arm/disarm command, pending until acted on
};
extern flight_control_state flight_controls;

// The speed brake (speedbrake.cpp); installed with the hydraulics.
void speedbrake_install();

}  // namespace cv::systems
