#pragma once
// Bleed air values of the pneumatic block that the air conditioning, the
// pressurisation and the ice protection read.
#include "module/types.h"

namespace cv::systems {

struct bleed_air_state {
  u8 bleed_1_valve = 0;  // 0 closed .. valve_travel_steps open
  u8 bleed_2_valve = 0;
  u8 pack_left_valve = 0;
  u8 pack_right_valve = 0;
  f64 apu_bleed_press = 0.0;       // psi
  f64 duct_press_left_src = 0.0;   // engine 1 bleed, psi
  f64 duct_press_right_src = 0.0;  // engine 2 bleed, psi
  f64 duct_load_left = 0.0;
  f64 duct_load_right = 0.0;
  f64 duct_press_left_target = 0.0;
  f64 duct_press_right_target = 0.0;
};
extern bleed_air_state bleed_air;

// A valve counts as open only at full travel.
bool valve_open(u8 position);
// The bleed air that reaches each side: its engine, the APU on the left, and the
// other side across an open isolation valve.
f64 side_supply_left();
f64 side_supply_right();
// A pack runs with its valve open and bleed air reaching its side.
bool pack_left_running();
bool pack_right_running();

// The cabin's install values (pressurisation.cpp).
void pressurisation_install(bool on_ground);

}  // namespace cv::systems
