#include "alerting/sound.h"

#include "alerting/sound_library.h"
#include "module/reset.h"
#include "state/state.h"

namespace cv::sound {
namespace {

// Paths are relative to the host's root folder; the aircraft's panel folder holds the files.
#define CV_SOUND_FILE(file) "Aircraft\\Mossgate\\panel.CORVANE\\" file

struct sound_record {
  i32 loaded;  // the last result of load_sound: 1 usable
  u32 handle;
  const char* path;
};

// One record per file, shared by every gauge that plays it, in the order of `id`.
struct sound_catalogue {
  sound_record record[count] = {
    {0, 0, CV_SOUND_FILE("Vel732_400hz.wav")},  // inverter_400hz
    {0, 0, CV_SOUND_FILE("Vel732_command_bars.wav")},  // command_bars
    {0, 0, CV_SOUND_FILE("Vel732_rotary_click.wav")},  // rotary_click
    {0, 0, CV_SOUND_FILE("Vel732_double_click.wav")},  // double_click
    {0, 0, CV_SOUND_FILE("Vel732_toggle_light.wav")},  // toggle_light
    {0, 0, CV_SOUND_FILE("Vel732_pull_up.wav")},  // pull_up
    {0, 0, CV_SOUND_FILE("Vel732_glideslope.wav")},  // glideslope
    {0, 0, CV_SOUND_FILE("Vel732_trim_up.wav")},  // trim_up
    {0, 0, CV_SOUND_FILE("Vel732_trim_down.wav")},  // trim_down
    {0, 0, CV_SOUND_FILE("Vel732_trim_short.wav")},  // trim_short
    {0, 0, CV_SOUND_FILE("Vel732_takeoff_config.wav")},  // takeoff_config
    {0, 0, CV_SOUND_FILE("Vel732_park_brake_set.wav")},  // park_brake_set
    {0, 0, CV_SOUND_FILE("Vel732_park_brake_release.wav")},  // park_brake_release
    {0, 0, CV_SOUND_FILE("Vel732_reverse_on.wav")},  // reverse_on
    {0, 0, CV_SOUND_FILE("Vel732_reverse_off.wav")},  // reverse_off
    {0, 0, CV_SOUND_FILE("Vel732_continuous_horn.wav")},  // continuous_horn
    {0, 0, CV_SOUND_FILE("Vel732_stall1.wav")},  // stall1
    {0, 0, CV_SOUND_FILE("Vel732_stall2.wav")},  // stall2
    {0, 0, CV_SOUND_FILE("Vel732_gear_up.wav")},  // gear_up
    {0, 0, CV_SOUND_FILE("Vel732_gear_down.wav")},  // gear_down
    {0, 0, CV_SOUND_FILE("Vel732_speed_brake_deploy.wav")},  // speed_brake_deploy
    {0, 0, CV_SOUND_FILE("Vel732_speed_brake_retract.wav")},  // speed_brake_retract
    {0, 0, CV_SOUND_FILE("Vel732_ap_sys.wav")},  // ap_sys
    {0, 0, CV_SOUND_FILE("Vel732_ap_click1.wav")},  // ap_click1
    {0, 0, CV_SOUND_FILE("Vel732_ap_click2.wav")},  // ap_click2
    {0, 0, CV_SOUND_FILE("Vel732_paddle_on.wav")},  // paddle_on
    {0, 0, CV_SOUND_FILE("Vel732_paddles_off.wav")},  // paddles_off
    {0, 0, CV_SOUND_FILE("Vel732_paddle_off.wav")},  // paddle_off
    {0, 0, CV_SOUND_FILE("Vel732_ap_alt_on.wav")},  // ap_alt_on
    {0, 0, CV_SOUND_FILE("Vel732_ap_alt_off.wav")},  // ap_alt_off
    {0, 0, CV_SOUND_FILE("Vel732_ap_hdg.wav")},  // ap_hdg
    {0, 0, CV_SOUND_FILE("Vel732_ap_mode_right.wav")},  // ap_mode_right
    {0, 0, CV_SOUND_FILE("Vel732_ap_mode_left.wav")},  // ap_mode_left
    {0, 0, CV_SOUND_FILE("Vel732_windshear.wav")},  // windshear
    {0, 0, CV_SOUND_FILE("Vel732_alt_alert.wav")},  // alt_alert
    {0, 0, CV_SOUND_FILE("Vel732_landing.wav")},  // landing
    {0, 0, CV_SOUND_FILE("Vel732_starter_pop.wav")},  // starter_pop
    {0, 0, CV_SOUND_FILE("Vel732_cabin_door_switch.wav")},  // cabin_door_switch
    {0, 0, CV_SOUND_FILE("Vel732_stab_brake_release.wav")},  // stab_brake_release
    {0, 0, CV_SOUND_FILE("Vel732_acp_toggle_on.wav")},  // acp_toggle_on
    {0, 0, CV_SOUND_FILE("Vel732_acp_toggle_off.wav")},  // acp_toggle_off
    {0, 0, CV_SOUND_FILE("Vel732_ptt.wav")},  // ptt
    {0, 0, CV_SOUND_FILE("Vel732_acp_selector.wav")},  // acp_selector
    {0, 0, CV_SOUND_FILE("Vel732_comm_test.wav")},  // comm_test
    {0, 0, CV_SOUND_FILE("Vel732_fuel_lever_up.wav")},  // fuel_lever_up
    {0, 0, CV_SOUND_FILE("Vel732_fuel_lever_down.wav")},  // fuel_lever_down
    {0, 0, CV_SOUND_FILE("Vel732_fire_bell.wav")},  // fire_bell
    {0, 0, CV_SOUND_FILE("Vel732_fire_in.wav")},  // fire_in
    {0, 0, CV_SOUND_FILE("Vel732_fire_out.wav")},  // fire_out
    {0, 0, CV_SOUND_FILE("Vel732_2500.wav")},  // callout_2500
    {0, 0, CV_SOUND_FILE("Vel732_1000.wav")},  // callout_1000
    {0, 0, CV_SOUND_FILE("Vel732_500.wav")},  // callout_500
    {0, 0, CV_SOUND_FILE("Vel732_100.wav")},  // callout_100
    {0, 0, CV_SOUND_FILE("Vel732_50.wav")},  // callout_50
    {0, 0, CV_SOUND_FILE("Vel732_40.wav")},  // callout_40
    {0, 0, CV_SOUND_FILE("Vel732_30.wav")},  // callout_30
    {0, 0, CV_SOUND_FILE("Vel732_20.wav")},  // callout_20
    {0, 0, CV_SOUND_FILE("Vel732_10.wav")},  // callout_10
    {0, 0, CV_SOUND_FILE("Vel732_vee_one.wav")},  // vee_one
    {0, 0, CV_SOUND_FILE("Vel732_rotate.wav")},  // rotate
    {0, 0, CV_SOUND_FILE("Vel732_eighty_knots.wav")},  // eighty_knots
    {0, 0, CV_SOUND_FILE("Vel732_minimums.wav")},  // minimums
    {0, 0, CV_SOUND_FILE("Vel732_app_min.wav")},  // app_min
    {0, 0, CV_SOUND_FILE("Vel732_pdcs_button.wav")},  // pdcs_button
    {0, 0, CV_SOUND_FILE("Vel732_attend.wav")},  // attend
    {0, 0, CV_SOUND_FILE("Vel732_chime.wav")},  // chime
    {0, 0, CV_SOUND_FILE("Vel732_guard_open.wav")},  // guard_open
    {0, 0, CV_SOUND_FILE("Vel732_guard_close.wav")},  // guard_close
    {0, 0, CV_SOUND_FILE("Vel732_push_button.wav")},  // push_button
    {0, 0, CV_SOUND_FILE("Vel732_wipers_park.wav")},  // wipers_park
    {0, 0, CV_SOUND_FILE("Vel732_wipers_1.wav")},  // wipers_1
    {0, 0, CV_SOUND_FILE("Vel732_wipers_2.wav")},  // wipers_2
    {0, 0, CV_SOUND_FILE("Vel732_wipers_3.wav")},  // wipers_3
    {0, 0, CV_SOUND_FILE("Vel732_wipers_4.wav")},  // wipers_4
    {0, 0, CV_SOUND_FILE("FlapHandle.wav")},  // flap_handle
    {0, 0, CV_SOUND_FILE("FlapMotorStart.wav")},  // flap_motor_start
    {0, 0, CV_SOUND_FILE("FlapMotorCont.wav")},  // flap_motor_cont
    {0, 0, CV_SOUND_FILE("FlapMotorStop.wav")},  // flap_motor_stop
  };
};
CV_PRIVATE_STATE(sound_catalogue, catalogue);

#undef CV_SOUND_FILE

sound_record* find(id sound) {
  const u32 index = static_cast<u32>(sound);
  return index < count ? &catalogue.record[index] : nullptr;
}

}  // namespace

void load(id sound) {
  if (sound_record* r = find(sound)) r->loaded = load_sound(&r->handle, r->path);
}

void free(id sound) {
  if (sound_record* r = find(sound)) free_sound(&r->handle);
}

void play_ungated(id sound, i32 mode) {
  sound_record* r = find(sound);
  if (r == nullptr || r->loaded == 0) return;
  if (play_sound(r->handle, mode) != 0) return;
  // Another gauge's kill may have freed the shared handle: load once more, try once more.
  r->loaded = load_sound(&r->handle, r->path);
  if (r->loaded == 1) play_sound(r->handle, mode);
}

void play(id sound, i32 mode) {
  if (common.sounds_enabled == 0) return;
  play_ungated(sound, mode);
}

void stop(id sound) {
  const sound_record* r = find(sound);
  if (r != nullptr && r->loaded != 0 && sound_is_playing(r->handle) != 0) stop_sound(r->handle);
}

void stop_unchecked(id sound) {
  const sound_record* r = find(sound);
  if (r != nullptr && r->loaded != 0) stop_sound(r->handle);
}

bool is_playing(id sound) {
  const sound_record* r = find(sound);
  return r != nullptr && r->loaded != 0 && sound_is_playing(r->handle) != 0;
}

const char* path(id sound) {
  const sound_record* r = find(sound);
  return r != nullptr ? r->path : "";
}

}  // namespace cv::sound
