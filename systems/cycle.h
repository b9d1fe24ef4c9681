#pragma once
// State of the systems update cycle that every block of the update shares, and the
// link values read once per update for all of them.
#include "module/types.h"

namespace cv::systems {

struct cycle_state {
  u8 frame_phase = 0;         // 0..17: selects the slow tasks
  u16 slow_phase = 0;         // 0..179
  bool second_tick = false;   // the host clock's seconds changed in this update
  u8 last_clock_second = 60;  // 60 so that the first update ticks
  bool start_block_done = false;
};
extern cycle_state cycle;

// Filled by the link process of each update's read step (static: the server writes
// them when the queue runs).
struct link_reads {
  u8 fuel_resync_request = 0;      // fuel_resync_request
  i32 indicated_airspeed_raw = 0;  // kt x 128
  f64 mach = 0.0;
  i32 ground_speed_raw = 0;  // m/s x 65536
  f64 gross_weight_lb = 65000.0;
  i16 elevator_axis = 0;
  i16 aileron_axis = 0;
  i32 bank_raw = 0;  // 360/2^32 degree per unit
  i16 engine_1_combustion = 0;
  i16 engine_2_combustion = 0;
  i16 brake_left = 0;
  i16 brake_right = 0;
  u16 runtime_state_word = 0;
  u8 external_thrust_command = 0;
  i16 throttle_1_axis = 0;
  u8 external_command = 0;
  u8 toe_brake_right = 0;
  u8 toe_brake_left = 0;
  u8 hotkey_slot_count = 0;
  u8 hotkey_change_counter = 0;
};
extern link_reads link_in;

}  // namespace cv::systems
