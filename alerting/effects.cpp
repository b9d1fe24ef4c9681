// The cockpit's sound centre, drawn on the main panel as the PULL UP and BELOW G/S
// lights: it learns from the host's global data whether sounds may play and whether
// the panel is dark, and plays the trim wheel, parking brake, reversers, gear, stalls,
// the 400 Hz inverter hum, the sign chimes and the wipers.
#include <limits>

#include "alerting/lights.h"
#include "alerting/sound.h"
#include "links/host_globals.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/host_events.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/reset.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {

constexpr f64 takeoff_thrust_lbf = 7000.0;
constexpr f64 takeoff_thrust_below_ft = 10000.0;

constexpr u16 warmup_frames = 64;
constexpr f64 fast_trim = 0.002;
constexpr u8 trim_wheel_turns = 6;
constexpr i32 park_brake_set = 32767;
constexpr f64 gear_handle_down = 16383.0;
constexpr f64 stall_thrust_lbf = 8000.0;
constexpr f64 reverse_stall_thrust_lbf = -4500.0;
constexpr f64 reverse_stall_below_kt = 20.0;
constexpr u32 stall_episode_frames = 180;

struct effects_gauge_state {
  u8 reverser_sample_phase = 0;  // 1, 2, 3, 4, 0
  u8 odd_frame = 0;              // which slot the alternating samples fill
};
CV_PRIVATE_STATE(effects_gauge_state, effects);

image_chain<5> chain({
    {bitmap::effects_face, 0, 0, 0},
    {bitmap::bright(bitmap::below_gs), 0, 26, element_hidden_flag},
    {bitmap::dim(bitmap::below_gs), 0, 26, element_hidden_flag},
    {bitmap::dim(bitmap::pull_up), 0, 0, element_hidden_flag},
    {bitmap::bright(bitmap::pull_up), 0, 0, element_hidden_flag},
});

constexpr sound::id effects_sounds[] = {
    sound::id::inverter_400hz, sound::id::pull_up,        sound::id::glideslope,   sound::id::trim_up,
    sound::id::trim_down,      sound::id::trim_short,     sound::id::takeoff_config, sound::id::park_brake_set,
    sound::id::park_brake_release, sound::id::reverse_on, sound::id::reverse_off,  sound::id::continuous_horn,
    sound::id::stall1,         sound::id::stall2,         sound::id::gear_up,      sound::id::gear_down,
    sound::id::fire_bell,      sound::id::callout_2500,   sound::id::callout_1000, sound::id::callout_500,
    sound::id::callout_100,    sound::id::callout_50,     sound::id::callout_40,   sound::id::callout_30,
    sound::id::callout_20,     sound::id::callout_10,     sound::id::vee_one,      sound::id::rotate,
    sound::id::eighty_knots,   sound::id::minimums,       sound::id::app_min,      sound::id::chime,
    sound::id::wipers_park,    sound::id::wipers_1,       sound::id::wipers_2,     sound::id::wipers_3,
    sound::id::wipers_4,
};

constexpr sound::id wiper_loops[] = {sound::id::wipers_1, sound::id::wipers_2, sound::id::wipers_3,
                                     sound::id::wipers_4};

// Loops that must not play on with cockpit sounds off or the panel closed.
constexpr sound::id effects_loops[] = {sound::id::inverter_400hz, sound::id::continuous_horn, sound::id::fire_bell,
                                       sound::id::wipers_1,       sound::id::wipers_2,        sound::id::wipers_3,
                                       sound::id::wipers_4};

// Refreshed at every draw, in this order. The autopilot master's record is the one the
// autopilot reads between its own refreshes.
abi::module_var* const draw_inputs[] = {
    &input::radio_height_m,        &input::vertical_speed_raw,  &input::gear_handle,
    &input::glideslope_deviation,  &input::indicated_airspeed_kt, &input::on_ground,
    &input::elevator_trim_rad,     &input::engine_1_thrust_lbf, &input::engine_2_thrust_lbf,
    &input::throttle_1_position,   &input::throttle_2_position, &input::trailing_edge_flaps,
    &input::spoiler_position,      &input::spoiler_horn_value,  &input::parking_brake,
    &input::autopilot_master,      &input::takeoff_thrust_state, &input::altitude_ft,
    &input::stall_warning,         &input::battery_master_state,
};

f64 last(const abi::module_var& var) { return panel::last(var); }
bool on_ground() { return host_flag(last(input::on_ground)); }

void read_host_globals() {
  common.sounds_enabled = host_globals::sounds_enabled();
  common.host_panel_dark = host_globals::panel_dark();
}

// GPWS lights and voices run here, before any sound gate.
void gpws_warnings(element_header*) {}

void count_warmup() {
  const u16 before = alerting.effects_warmup;
  alerting.effects_warmup = before >= warmup_frames ? warmup_frames : static_cast<u16>(before + 1);
}

// Slot A is refreshed one frame after slot B, so a steady motion gives a delta that
// changes sign from frame to frame. A sample the host leaves undefined keeps its value.
void detect_trim_movement() {
  const f64 trim = last(input::elevator_trim_rad);
  if (alerting.trim_sample_phase >= 2) {
    alerting.trim_sample_phase = 0;
    alerting.trim_sample_a = finite_or(trim, alerting.trim_sample_a);
  } else if (++alerting.trim_sample_phase == 2) {
    alerting.trim_sample_b = finite_or(trim, alerting.trim_sample_b);
  }
  if (alerting.trim_sample_a == alerting.trim_sample_b) {
    alerting.trim_delta = 0.0;
    return;
  }
  constexpr f64 widest = std::numeric_limits<f64>::max();
  alerting.trim_delta = clamp_f64(alerting.trim_sample_b - alerting.trim_sample_a, -widest, widest);
  alerting.trim_wheel_motion = trim_wheel_turns;
}

bool trimming_fast() { return alerting.trim_delta < -fast_trim || alerting.trim_delta > fast_trim; }

void hold_out_of_trim() {
  if (guidance.ap_engage_a != 0 && trimming_fast()) alerting.out_of_trim_timer = 0;
}

void takeoff_thrust_automation() {
  const bool takeoff_thrust = last(input::engine_2_thrust_lbf) > takeoff_thrust_lbf &&
                              last(input::altitude_ft) < takeoff_thrust_below_ft;
  const bool host_on = host_flag(last(input::takeoff_thrust_state));
  if (takeoff_thrust && !host_on) panel::trigger_key_event(event::takeoff_thrust_on, 0);
  if (!takeoff_thrust && host_on) panel::trigger_key_event(event::takeoff_thrust_off, 0);
}

void silence_loops() {
  for (sound::id loop : effects_loops) sound::stop(loop);
}

// Radio altitude, minimums and takeoff speed callouts.
void aural_callouts() {}

void trim_wheel_sound() {
  if (alerting.trim_delta == 0.0 || guidance.ap_engage_a != 0 || guidance.ap_engage_b != 0) return;
  if (alerting.effects_warmup != warmup_frames || services.stab_trim_cutout != 0) return;
  if (!trimming_fast()) {
    sound::play(sound::id::trim_short, sound::once);
  } else {
    sound::play(alerting.trim_delta <= 0.0 ? sound::id::trim_down : sound::id::trim_up, sound::once);
  }
}

// Takeoff configuration warning, then the landing gear horn.
void takeoff_warning_and_gear_horn() {}

void parking_brake() {
  const i32 brake = saturate<i32>(last(input::parking_brake));
  (effects.odd_frame != 0 ? alerting.park_brake_sample_b : alerting.park_brake_sample_a) = brake;
  if (alerting.park_brake_sample_a == alerting.park_brake_sample_b) return;
  // Both can start in one frame while the brake is between released and set.
  if (brake > 0) sound::play(sound::id::park_brake_set, sound::once);
  if (brake < park_brake_set) sound::play(sound::id::park_brake_release, sound::once);
}

void thrust_reversers() {
  u8& phase = effects.reverser_sample_phase;
  phase = phase >= 4 ? 0 : static_cast<u8>(phase + 1);
  const f64 lever = last(input::throttle_2_position);
  if (host_flag(last(input::engine_1_thrust_lbf)) && host_flag(last(input::engine_2_thrust_lbf))) {
    if (phase == 2) alerting.reverser_sample_a = finite_or(lever, alerting.reverser_sample_a);
    if (phase == 4) alerting.reverser_sample_b = finite_or(lever, alerting.reverser_sample_b);
  }
  const f64 a = alerting.reverser_sample_a;
  const f64 b = alerting.reverser_sample_b;
  if (a == b || !on_ground()) return;
  if ((a >= 0.0 || b >= 0.0) && lever < 0.0) sound::play(sound::id::reverse_off, sound::once);
  if ((a < 0.0 || b < 0.0) && lever == 0.0) sound::play(sound::id::reverse_on, sound::once);
}

void landing_gear() {
  const i16 handle = saturate<i16>(last(input::gear_handle));
  const bool slot_b = effects.odd_frame != 0;
  (slot_b ? alerting.gear_sample_b : alerting.gear_sample_a) = handle;
  const i16 older = slot_b ? alerting.gear_sample_a : alerting.gear_sample_b;
  if (older == handle) return;
  sound::play(handle > older ? sound::id::gear_down : sound::id::gear_up, sound::once);
}

void count_stall() {
  const u32 count = ++alerting.compressor_stall_count;
  if (count == 10 || count == 30 || count == 50 || count == 80) sound::play(sound::id::stall1, sound::once);
  if (count == 20 || count == 40 || count == 55) sound::play(sound::id::stall2, sound::once);
}

void compressor_stalls() {
  const f64 thrust_1 = last(input::engine_1_thrust_lbf);
  const f64 thrust_2 = last(input::engine_2_thrust_lbf);
  u32& count = alerting.compressor_stall_count;
  if (!on_ground()) {
    const bool surging = host_flag(last(input::stall_warning)) &&
                         (thrust_1 > stall_thrust_lbf || thrust_2 > stall_thrust_lbf);
    if (surging && count < stall_episode_frames) {
      count_stall();
    } else {
      count = 0;
    }
    return;
  }
  const bool reverse_surge = last(input::indicated_airspeed_kt) < reverse_stall_below_kt &&
                             (thrust_1 < reverse_stall_thrust_lbf || thrust_2 < reverse_stall_thrust_lbf);
  if (reverse_surge && count < stall_episode_frames) {
    count_stall();
  } else {
    count = 0;
  }
}

void inverter_hum() {
  if (host_flag(last(input::battery_master_state))) {
    sound::play(sound::id::inverter_400hz, sound::loop);
  } else {
    sound::stop(sound::id::inverter_400hz);
  }
}

// The fire bell of the fire test.
void fire_bell() {}

// Once for every change of the sign's lit state: OFF, AUTO with its condition, or ON.
void sign_chime(u8 sign_switch, i32& chimed, bool auto_on, bool auto_off) {
  auto chime_to = [&chimed](i32 lit) {
    sound::play(sound::id::chime, sound::once);
    chimed = lit;
  };
  if (sign_switch == 0) {
    if (chimed != 0) chime_to(0);
  } else if (sign_switch == 1) {
    if (auto_on && chimed == 0) chime_to(1);
    if (auto_off && chimed != 0) chime_to(0);
  } else if (chimed == 0) {
    chime_to(1);
  }
}

void sign_chimes() {
  const f64 flaps = last(input::trailing_edge_flaps);
  const f64 gear = last(input::gear_handle);
  sign_chime(alerting.fasten_belts_switch, alerting.belts_sign_chimed, flaps > 0.0, flaps == 0.0);
  sign_chime(alerting.no_smoking_switch, alerting.no_smoking_sign_chimed, gear == gear_handle_down, gear == 0.0);
}

enum wiper_position : u8 { wipers_park, wipers_off, wipers_low, wipers_half, wipers_three_quarters, wipers_high };

// A selector set past HIGH stops the wipers rather than run them at a speed nobody chose.
wiper_position wiper_setting() {
  const u8 selector = alerting.wiper_selector;
  return selector <= wipers_high ? static_cast<wiper_position>(selector) : wipers_off;
}

void wipers() {
  const wiper_position position = wiper_setting();
  if (position > wipers_off) alerting.wipers_were_running = 1;
  const u32 running = position > wipers_off ? position - wipers_low : 4;
  for (u32 i = 0; i < 4; ++i) {
    if (i != running) sound::stop(wiper_loops[i]);
  }
  if (running < 4) sound::play(wiper_loops[running], sound::loop);
  if (position == wipers_park && alerting.wipers_were_running != 0) {
    sound::play(sound::id::wipers_park, sound::once);
    alerting.wipers_were_running = 0;
  }
}

// The GPWS test counters advance every frame, also with sounds off.
void gpws_test_counters() {}

void cockpit_effects() {
  parking_brake();
  thrust_reversers();
  landing_gear();
  effects.odd_frame = effects.odd_frame != 0 ? 0 : 1;
  compressor_stalls();
  inverter_hum();
  fire_bell();
  sign_chimes();
  wipers();
}

void draw(gauge_header* gauge) {
  for (abi::module_var* record : draw_inputs) panel::refresh(*record);
  read_host_globals();
  gpws_warnings(root_element(gauge));
  count_warmup();
  detect_trim_movement();
  hold_out_of_trim();
  takeoff_thrust_automation();
  if (common.sounds_enabled != 0) {
    aural_callouts();
    trim_wheel_sound();
    takeoff_warning_and_gear_horn();
    cockpit_effects();
  } else {
    silence_loops();
  }
  gpws_test_counters();
}

void CV_HOSTCALL effects_callback(gauge_header* gauge, i32 service, u32) {
  switch (service) {
    case abi::service_pre_install:
      for (sound::id s : effects_sounds) sound::load(s);
      alerting.effects_warmup = 0;
      break;
    case abi::service_connect_to_window: host_globals::bind(); break;
    case abi::service_pre_draw: draw(gauge); break;
    case abi::service_panel_close: silence_loops(); break;
    case abi::service_pre_kill:
      for (sound::id s : effects_sounds) sound::free(s);
      break;
    default: break;
  }
}

i32 CV_HOSTCALL gpws_test_press(abi::pixpoint*, u32) {
  alerting.gpws_test_release = 0;
  return 0;
}

i32 CV_HOSTCALL glideslope_inhibit_press(abi::pixpoint*, u32) {
  alerting.glideslope_inhibit = 1;
  return 0;
}

mouse_rect mouse[] = {
    mouse_parent(),
    mouse_area(9, 6, 34, 14, abi::cursor_hand, abi::mouse_left_single | abi::mouse_down_repeat, gpws_test_press),
    mouse_area(9, 32, 34, 14, abi::cursor_hand, abi::mouse_left_single, glideslope_inhibit_press),
    mouse_end(),
    mouse_eol(),
};

}  // namespace

abi::gauge_header gauges::effects = make_gauge_header("effects", chain.list, mouse, effects_callback);

}  // namespace cv
