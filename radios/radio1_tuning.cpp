// The radio block's tuning rules: COMM standby windows and the knobs that step the host's
// COMM, NAV and ADF 1 frequencies through its events, and the module's own ADF 2.
#include <optional>

#include "alerting/sound.h"
#include "module/bcd.h"
#include "module/host_events.h"
#include "module/host_inputs.h"
#include "radios/radio1_parts.h"

namespace cv::radio1_parts {

void click() { sound::play(sound::id::rotary_click, sound::once); }

namespace {

constexpr radio_side sides[2] = {
    {&input::com1_active_freq_bcd,
     &radios.com1_standby,
     &radios.com1_transfer,
     event::com1_mhz_down,
     event::com1_mhz_up,
     event::com1_khz_down,
     event::com1_khz_up,
     event::com1_set,
     &input::nav1_active_freq_bcd,
     event::nav1_mhz_down,
     event::nav1_mhz_up,
     event::nav1_khz_down,
     event::nav1_khz_up,
     &guidance.adf1_function,
     &radios.adf1_tone,
     &guidance.adf1_test_timer,
     &guidance.nav1_test_up_timer,
     &guidance.nav1_test_down_timer,
     &guidance.nav1_test_flag_timer,
     &guidance.dme1_test_timer,
     &radios.dme1_hold,
     &guidance.dme1_power,
     &radios.acp1_selector,
     &radios.acp1_filter,
     &services.panel_lighting_switch_a},
    {&input::com2_active_freq_bcd,
     &radios.com2_standby,
     &radios.com2_transfer,
     event::com2_mhz_down,
     event::com2_mhz_up,
     event::com2_khz_down,
     event::com2_khz_up,
     event::com2_set,
     &input::nav2_active_freq_bcd,
     event::nav2_mhz_down,
     event::nav2_mhz_up,
     event::nav2_khz_down,
     event::nav2_khz_up,
     &radios.adf2_function,
     &radios.adf2_tone,
     &radios.adf2_test_timer,
     &radios.nav2_test_up_timer,
     &radios.nav2_test_down_timer,
     &guidance.nav2_test_flag_timer,
     &guidance.dme2_test_timer,
     &radios.dme2_hold,
     &guidance.dme2_power,
     &radios.acp2_selector,
     &radios.acp2_filter,
     &services.panel_lighting_switch_b},
};

}  // namespace

const radio_side& side(u8 unit) { return sides[unit != 0 ? 1 : 0]; }

// A standby frequency from a host word: a word that is no frequency leaves it as it was.
void take_standby(u32& standby, u32 word) {
  if (const std::optional<u32> digits = bcd::radio_digits(word)) standby = bcd::com_on_grid(*digits);
}

namespace {

void step_standby(u32& standby, bool mhz, i32 step) {
  const u32 f = standby % 100;
  const u32 d = standby % 10;
  if (mhz) {
    if (step < 0 && standby > 1899) standby -= 100;
    if (step > 0 && standby < 3600) standby += 100;
    return;
  }
  if (step < 0) {
    if (f < 2) standby += 97;
    else if (d == 0 || d == 5) standby -= 3;
    else if (d == 2 || d == 7) standby -= 2;
  } else {
    if (f > 96) standby -= 97;
    else if (d == 0 || d == 5) standby += 2;
    else if (d == 2 || d == 7) standby += 3;
    else standby -= d;
  }
}

// How far MHz down goes on the active window differs by radio and knob, as the panel is
// wired: COM1 stops above 118 on its right knob and above 117 on its left one, COM2 above
// 118 on its left knob; COM2's right knob leaves the lower end to the host.
i32 active_mhz_floor(u8 unit, u8 window) {
  if (unit == 0) return window == 0 ? 17 : 18;
  return window == 0 ? 18 : -1;
}

}  // namespace

void turn_comm_knob(u8 unit, u8 window, bool mhz, i32 step) {
  const radio_side& r = side(unit);
  if ((*r.com_transfer != 0 ? 1 : 0) != window) {
    const u32 before = *r.com_standby;
    step_standby(*r.com_standby, mhz, step);
    if (mhz && *r.com_standby != before) click();
    return;
  }
  const std::optional<u32> active = bcd::radio_digits(panel::refresh_bcd(*r.com_active));
  if (!active) return;
  const u32 mhz_digits = *active / 100;
  if (mhz) {
    if (step < 0 && static_cast<i32>(mhz_digits) <= active_mhz_floor(unit, window)) return;
    if (step > 0 && mhz_digits >= 36) return;
    panel::trigger_key_event(step < 0 ? r.com_mhz_down : r.com_mhz_up, 0);
  } else {
    panel::trigger_key_event(step < 0 ? r.com_khz_down : r.com_khz_up, 0);
  }
  click();
}

void transfer(u8 unit) {
  const radio_side& r = side(unit);
  *r.com_transfer = *r.com_transfer != 0 ? 0 : 1;
  click();
  const u32 old_standby = *r.com_standby;
  take_standby(*r.com_standby, panel::refresh_bcd(*r.com_active));
  panel::trigger_key_event(r.com_set, bcd::encode(old_standby));
}

void turn_nav_knob(u8 unit, bool mhz, i32 step) {
  alerting.glideslope_inhibit = 0;
  const radio_side& r = side(unit);
  const std::optional<u32> digits = bcd::radio_digits(panel::refresh_bcd(*r.nav_active));
  if (!digits) return;
  const u32 mhz_digits = *digits / 100;
  const u32 khz_digits = *digits % 100;
  u32 event_id = 0;
  if (mhz && step < 0) {
    if (mhz_digits < 9) {
      panel::trigger_key_event(event::null_event, 0);
      return;
    }
    event_id = r.nav_mhz_down;
  } else if (mhz) {
    if (mhz_digits >= 17) return;
    event_id = r.nav_mhz_up;
  } else if (step < 0) {
    if (khz_digits == 0) return;
    event_id = r.nav_khz_down;
  } else {
    if (khz_digits >= 95) return;
    event_id = r.nav_khz_up;
  }
  panel::trigger_key_event(event_id, 0);
  click();
}

namespace {

void send_times(u32 event_id, u32 times) {
  for (u32 i = 0; i < times; ++i) panel::trigger_key_event(event_id, 0);
}

void step_wrapping(u32& part, i32 step, u32 highest) {
  const i32 to = static_cast<i32>(part) + step;
  part = to < 0 ? highest : (to > static_cast<i32>(highest) ? 0 : static_cast<u32>(to));
}

}  // namespace

// ADF strips, left to right: hundreds down, tens down, half-kHz down, half-kHz up, tens up,
// hundreds up.

void turn_adf1(u8 strip) {
  const u32 main_word = panel::refresh_bcd(input::adf1_freq_main_bcd);
  const u32 extended_word = panel::refresh_bcd(input::adf1_freq_extended_bcd);
  const std::optional<bcd::adf_frequency> f = bcd::adf(main_word, extended_word);
  if (!f) return;
  const u32 t = f->tenths;
  switch (strip) {
    case 0:
      if (f->hundreds <= 2) return;
      panel::trigger_key_event(event::adf1_hundreds_down, 0);
      break;
    case 1: panel::trigger_key_event(event::adf1_tens_down, 0); break;
    case 2:
      // Down to the half kHz below: from .0 through .5 of the kHz below.
      send_times(event::adf1_tenths_down, t == 0 || t == 5 ? 5 : (t < 5 ? t : t - 5));
      if (t == 0) panel::trigger_key_event(event::adf1_units_down, 0);
      break;
    case 3:
      // Up to the half kHz above; past .5 the tenths wrap alone, so the units step up too.
      send_times(event::adf1_tenths_up, t == 0 || t == 5 ? 5 : (t < 5 ? 5 - t : 10 - t));
      if (t >= 5) panel::trigger_key_event(event::adf1_units_up, 0);
      break;
    case 4: panel::trigger_key_event(event::adf1_tens_up, 0); break;
    default:
      if (f->hundreds >= 16) return;
      panel::trigger_key_event(event::adf1_hundreds_up, 0);
      break;
  }
  click();
}

// ADF 2 lives in the module: hundreds of kHz stop at 200 and 1600, the rest wrap.
void turn_adf2(u8 strip) {
  switch (strip) {
    case 0:
      if (radios.adf2_thousands < 3000) return;
      radios.adf2_thousands -= 1000;
      break;
    case 5:
      if (radios.adf2_thousands >= 16000) return;
      radios.adf2_thousands += 1000;
      break;
    case 1: step_wrapping(radios.adf2_hundreds, -100, 900); break;
    case 4: step_wrapping(radios.adf2_hundreds, 100, 900); break;
    case 2: step_wrapping(radios.adf2_tenths, -5, 95); break;
    default: step_wrapping(radios.adf2_tenths, 5, 95); break;
  }
  radios.adf2_frequency = radios.adf2_thousands + radios.adf2_hundreds + radios.adf2_tenths;
  click();
}

}  // namespace cv::radio1_parts
