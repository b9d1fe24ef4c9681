#pragma once
// Every sound of the cockpit: one WAV file, one shared record, one handle.
#include "module/types.h"

namespace cv::sound {

enum class id : u8 {
  inverter_400hz,  // "Vel732_400hz.wav"
  command_bars,  // "Vel732_command_bars.wav"
  rotary_click,  // "Vel732_rotary_click.wav"
  double_click,  // "Vel732_double_click.wav"
  toggle_light,  // "Vel732_toggle_light.wav"
  pull_up,  // "Vel732_pull_up.wav"
  glideslope,  // "Vel732_glideslope.wav"
  trim_up,  // "Vel732_trim_up.wav"
  trim_down,  // "Vel732_trim_down.wav"
  trim_short,  // "Vel732_trim_short.wav"
  takeoff_config,  // "Vel732_takeoff_config.wav"
  park_brake_set,  // "Vel732_park_brake_set.wav"
  park_brake_release,  // "Vel732_park_brake_release.wav"
  reverse_on,  // "Vel732_reverse_on.wav"
  reverse_off,  // "Vel732_reverse_off.wav"
  continuous_horn,  // "Vel732_continuous_horn.wav"
  stall1,  // "Vel732_stall1.wav"
  stall2,  // "Vel732_stall2.wav"
  gear_up,  // "Vel732_gear_up.wav"
  gear_down,  // "Vel732_gear_down.wav"
  speed_brake_deploy,  // "Vel732_speed_brake_deploy.wav"
  speed_brake_retract,  // "Vel732_speed_brake_retract.wav"
  ap_sys,  // "Vel732_ap_sys.wav"
  ap_click1,  // "Vel732_ap_click1.wav"
  ap_click2,  // "Vel732_ap_click2.wav"
  paddle_on,  // "Vel732_paddle_on.wav"
  paddles_off,  // "Vel732_paddles_off.wav"
  paddle_off,  // "Vel732_paddle_off.wav"
  ap_alt_on,  // "Vel732_ap_alt_on.wav"
  ap_alt_off,  // "Vel732_ap_alt_off.wav"
  ap_hdg,  // "Vel732_ap_hdg.wav"
  ap_mode_right,  // "Vel732_ap_mode_right.wav"
  ap_mode_left,  // "Vel732_ap_mode_left.wav"
  windshear,  // "Vel732_windshear.wav"
  alt_alert,  // "Vel732_alt_alert.wav"
  landing,  // "Vel732_landing.wav"
  starter_pop,  // "Vel732_starter_pop.wav"
  cabin_door_switch,  // "Vel732_cabin_door_switch.wav"
  stab_brake_release,  // "Vel732_stab_brake_release.wav"
  acp_toggle_on,  // "Vel732_acp_toggle_on.wav"
  acp_toggle_off,  // "Vel732_acp_toggle_off.wav"
  ptt,  // "Vel732_ptt.wav"
  acp_selector,  // "Vel732_acp_selector.wav"
  comm_test,  // "Vel732_comm_test.wav"
  fuel_lever_up,  // "Vel732_fuel_lever_up.wav"
  fuel_lever_down,  // "Vel732_fuel_lever_down.wav"
  fire_bell,  // "Vel732_fire_bell.wav"
  fire_in,  // "Vel732_fire_in.wav"
  fire_out,  // "Vel732_fire_out.wav"
  callout_2500,  // "Vel732_2500.wav"
  callout_1000,  // "Vel732_1000.wav"
  callout_500,  // "Vel732_500.wav"
  callout_100,  // "Vel732_100.wav"
  callout_50,  // "Vel732_50.wav"
  callout_40,  // "Vel732_40.wav"
  callout_30,  // "Vel732_30.wav"
  callout_20,  // "Vel732_20.wav"
  callout_10,  // "Vel732_10.wav"
  vee_one,  // "Vel732_vee_one.wav"
  rotate,  // "Vel732_rotate.wav"
  eighty_knots,  // "Vel732_eighty_knots.wav"
  minimums,  // "Vel732_minimums.wav"
  app_min,  // "Vel732_app_min.wav"
  pdcs_button,  // "Vel732_pdcs_button.wav"
  attend,  // "Vel732_attend.wav"
  chime,  // "Vel732_chime.wav"
  guard_open,  // "Vel732_guard_open.wav"
  guard_close,  // "Vel732_guard_close.wav"
  push_button,  // "Vel732_push_button.wav"
  wipers_park,  // "Vel732_wipers_park.wav"
  wipers_1,  // "Vel732_wipers_1.wav"
  wipers_2,  // "Vel732_wipers_2.wav"
  wipers_3,  // "Vel732_wipers_3.wav"
  wipers_4,  // "Vel732_wipers_4.wav"
  flap_handle,  // "FlapHandle.wav"
  flap_motor_start,  // "FlapMotorStart.wav"
  flap_motor_cont,  // "FlapMotorCont.wav"
  flap_motor_stop,  // "FlapMotorStop.wav"
  count,
};

inline constexpr u32 count = static_cast<u32>(id::count);

// play_sound modes.
inline constexpr i32 once = 0;
inline constexpr i32 loop = 1;

// A gauge loads what it plays at install and frees it at kill; records are shared,
// so a free by one gauge is healed by the next play of another.
void load(id sound);
void free(id sound);
// The play idiom: gated by sounds_enabled, skipped when the file never loaded,
// reloaded once when the library has lost the handle.
void play(id sound, i32 mode);
// The same without the sounds_enabled gate, for the few callers that must not wait.
void play_ungated(id sound, i32 mode);
// The stop idiom: stops only a loaded sound that is audible.
void stop(id sound);
// stop_sound on a loaded record whether or not it is audible, for a warning that is
// silenced every frame it is not wanted.
void stop_unchecked(id sound);
bool is_playing(id sound);

// The full path of a sound's file, relative to the host's root folder.
const char* path(id sound);

}  // namespace cv::sound
