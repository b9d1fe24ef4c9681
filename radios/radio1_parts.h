#pragma once
// What the radio block's files share: one record per side of the pedestal (captain's and
// first officer's radios), the tuning rules of radio1_tuning.cpp and the host audio kept
// in step by radio1_audio.cpp.
#include "module/abi.h"
#include "module/panel.h"
#include "state/state.h"

namespace cv::radio1_parts {

// The variables, inputs and events of one side; the host tunes COMM, NAV and ADF 1 itself,
// ADF 2 lives in the module.
struct radio_side {
  abi::module_var* com_active;
  u32* com_standby;
  i32* com_transfer;
  u32 com_mhz_down, com_mhz_up, com_khz_down, com_khz_up, com_set;
  abi::module_var* nav_active;
  u32 nav_mhz_down, nav_mhz_up, nav_khz_down, nav_khz_up;
  u8* adf_function;
  i32* adf_tone;
  u8* adf_test_timer;
  u8* nav_test_up_timer;
  u8* nav_test_down_timer;
  u8* nav_test_flag_timer;
  u16* dme_test_timer;
  i32* dme_hold;
  u8* dme_power;
  u8* acp_selector;
  u8* acp_filter;
  i32* lighting_knob;
};

// Side 0 the captain's (left), side 1 the first officer's (right).
const radio_side& side(u8 unit);

// A host state as the host filled it; NaN reads as off.
inline f64 host_state(const abi::module_var& var) {
  const f64 v = var.var_type == abi::var_type_float64 ? var.var_value.n : static_cast<f64>(var.var_value.d);
  return v == v ? v : 0.0;
}
inline f64 refresh_state(abi::module_var& var) {
  panel::refresh(var);
  return host_state(var);
}

void click();

// Tuning (radio1_tuning.cpp).
void take_standby(u32& standby, u32 word);
void turn_comm_knob(u8 unit, u8 window, bool mhz, i32 step);
void transfer(u8 unit);
void turn_nav_knob(u8 unit, bool mhz, i32 step);
void turn_adf1(u8 strip);
void turn_adf2(u8 strip);

// The host's ident audio, marker audio and transmitters after the audio panels
// (radio1_audio.cpp).
void keep_host_audio_in_step();

}  // namespace cv::radio1_parts
