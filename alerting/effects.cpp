// The cockpit's sound centre, drawn on the main panel as the PULL UP and BELOW G/S
// lights: it learns from the host's global data whether sounds may play and whether
// the panel is dark, and plays the trim wheel, parking brake, reversers, gear, stalls,
// the 400 Hz inverter hum, the sign chimes and the wipers.
#include <limits>

#include "alerting/horn.h"
#include "alerting/light_rule.h"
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

// Ground proximity: radio heights in metres, vertical speeds in the host's 1/256 m/s.
constexpr f64 pull_up_below_m = 305.0;
constexpr f64 sink_rate_height_m = 763.0;
constexpr f64 vs_level = 50.0;
constexpr f64 vs_steep_sink = -5000.0;
constexpr f64 glideslope_below = -55.0;
constexpr f64 glideslope_floor_m = 20.0;
constexpr u16 blink_cycle = 40;
constexpr u16 test_release_frames = 17;
constexpr u16 test_counter_limit = 1000;

constexpr f64 takeoff_config_thrust_lbf = 5300.0;
constexpr f64 takeoff_flaps_from = 409.0;
constexpr f64 takeoff_flaps_to = 10240.0;
constexpr f64 takeoff_speed_brake_above = 250.0;
constexpr f64 takeoff_trim_from_rad = -0.2441;
constexpr f64 takeoff_trim_to_rad = 0.06789;

constexpr f64 horn_thrust_lever_below = 2000.0;
constexpr f64 horn_flaps_landing_above = 10240.0;
constexpr f64 horn_speed_brake_above = 5.0;
constexpr u8 fire_test_position = 2;

constexpr f64 eighty_knots = 80.0;
constexpr f64 callouts_rearm_below_kt = 50.0;
constexpr u16 no_minimums_from_ft = 2500;
constexpr f64 minimums_window_ft = 10.0;
constexpr f64 approaching_from_ft = 90.0;
constexpr f64 approaching_to_ft = 100.0;

struct height_callout {
  f64 threshold_m;
  sound::id voice;
};
constexpr height_callout height_callouts[] = {
    {764.0, sound::id::callout_2500}, {310.0, sound::id::callout_1000}, {155.0, sound::id::callout_500},
    {32.5, sound::id::callout_100},   {17.25, sound::id::callout_50},   {13.2, sound::id::callout_40},
    {11.15, sound::id::callout_30},   {8.1, sound::id::callout_20},     {5.05, sound::id::callout_10},
};
constexpr u32 height_callout_count = sizeof height_callouts / sizeof height_callouts[0];

enum speed_callout : u32 { eighty_knots_call, v1_call, rotate_call, speed_callout_count };

struct callout_latches {
  i32 height[height_callout_count] = {};
  i32 speed[speed_callout_count] = {};
  i32 minimums = 0;
  i32 approaching_minimums = 0;
};
CV_PRIVATE_STATE(callout_latches, latches);

struct effects_gauge_state {
  u8 reverser_sample_phase = 0;  // 1, 2, 3, 4, 0
  u8 odd_frame = 0;              // which slot the alternating samples fill
};
CV_PRIVATE_STATE(effects_gauge_state, effects);

struct parts {
  abi::element_static_image face = static_image(bitmap::effects_face, 0, 0);
  abi::element_static_image below_gs_bright = lights::lens(bitmap::bright(bitmap::below_gs), 0, 26);
  abi::element_static_image below_gs_dim = lights::lens(bitmap::dim(bitmap::below_gs), 0, 26);
  abi::element_static_image pull_up[2] = {lights::lens(bitmap::dim(bitmap::pull_up), 0, 0),
                                          lights::lens(bitmap::bright(bitmap::pull_up), 0, 0)};
};
using chain_type = element_chain<parts, &parts::face, &parts::below_gs_bright, &parts::below_gs_dim, &parts::pull_up>;
chain_type chain;

constexpr lights::pair below_gs_light = lights::pair_of<chain_type, &parts::below_gs_dim, &parts::below_gs_bright>();
constexpr lights::pair pull_up_light = lights::pair_of<chain_type, &parts::pull_up>();

constexpr sound::id effects_sounds[] = {
    sound::id::inverter_400hz, sound::id::pull_up,        sound::id::glideslope,
    sound::id::trim_up,        sound::id::trim_down,      sound::id::trim_short,
    sound::id::takeoff_config, sound::id::park_brake_set, sound::id::park_brake_release,
    sound::id::reverse_on,     sound::id::reverse_off,    sound::id::continuous_horn,
    sound::id::stall1,         sound::id::stall2,         sound::id::gear_up,
    sound::id::gear_down,      sound::id::fire_bell,      sound::id::callout_2500,
    sound::id::callout_1000,   sound::id::callout_500,    sound::id::callout_100,
    sound::id::callout_50,     sound::id::callout_40,     sound::id::callout_30,
    sound::id::callout_20,     sound::id::callout_10,     sound::id::vee_one,
    sound::id::rotate,         sound::id::eighty_knots,   sound::id::minimums,
    sound::id::app_min,        sound::id::chime,          sound::id::wipers_park,
    sound::id::wipers_1,       sound::id::wipers_2,       sound::id::wipers_3,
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
    &input::radio_height_m,       &input::vertical_speed_raw,    &input::gear_handle,
    &input::glideslope_deviation, &input::indicated_airspeed_kt, &input::on_ground,
    &input::elevator_trim_rad,    &input::engine_1_thrust_lbf,   &input::engine_2_thrust_lbf,
    &input::throttle_1_position,  &input::throttle_2_position,   &input::trailing_edge_flaps,
    &input::spoiler_position,     &input::spoiler_horn_value,    &input::parking_brake,
    &input::autopilot_master,     &input::takeoff_thrust_state,  &input::altitude_ft,
    &input::stall_warning,        &input::battery_master_state,
};

f64 last(const abi::module_var& var) { return panel::last(var); }
bool on_ground() { return host_flag(last(input::on_ground)); }

void read_host_globals() {
  common.sounds_enabled = host_globals::sounds_enabled();
  common.host_panel_dark = host_globals::panel_dark();
}

f64 radio_height() { return last(input::radio_height_m); }
f64 vertical_speed() { return last(input::vertical_speed_raw); }
f64 flap_position() { return last(input::trailing_edge_flaps); }
f64 gear_handle() { return last(input::gear_handle); }
f64 thrust_lever_1() { return last(input::throttle_1_position); }

bool pull_up_condition() {
  const f64 height = radio_height();
  const f64 vs = vertical_speed();
  return (gear_handle() < gear_handle_down && height < pull_up_below_m && vs < vs_level && vs >= vs_steep_sink) ||
         (height < sink_rate_height_m && vs < vs_steep_sink);
}

bool in_test_window(u16 count) {
  // 51..59, 71..79, ... 171..179
  return count >= 51 && count <= 179 && (count - 51) % 20 < 9;
}

bool pull_up_flash_on(u16 blink) { return (blink >= 1 && blink <= 10) || (blink >= 21 && blink <= 28); }

// The lights have no power condition of their own; a dead cockpit shows none.
void show_gpws(const chain_view& root, lights::pair light, lights::pair_state state) {
  lights::show(root, light, lights::battery_powered() ? state : lights::pair_state::off);
}

void pull_up_warning(const chain_view& root) {
  const u16 blink = alerting.gpws_blink_counter;
  const u16 test = alerting.gpws_test_counter;
  if (pull_up_condition()) {
    show_gpws(root, pull_up_light, pull_up_flash_on(blink) ? lights::by_switch() : lights::pair_state::off);
    if (blink == 1) sound::play(sound::id::pull_up, sound::once);
  } else if (in_test_window(test)) {
    show_gpws(root, pull_up_light, lights::pair_state::bright);
    if (test == 51 || test == 91 || test == 131 || test == 171) sound::play(sound::id::pull_up, sound::once);
  } else {
    if (test == 0) sound::stop(sound::id::pull_up);
    show_gpws(root, pull_up_light, lights::in_test());
  }
}

void below_glideslope_warning(const chain_view& root) {
  const f64 height = radio_height();
  const u16 test = alerting.gpws_test_counter;
  const bool below = (last(input::glideslope_deviation) < glideslope_below && height < pull_up_below_m &&
                      height > glideslope_floor_m && gear_handle() > 0.0 && alerting.glideslope_inhibit == 0) ||
                     (test >= 4 && test <= 24);
  if (below) {
    show_gpws(root, below_gs_light, lights::by_switch());
    if (alerting.gpws_blink_counter == blink_cycle || test == 5) sound::play(sound::id::glideslope, sound::once);
  } else {
    show_gpws(root, below_gs_light, lights::in_test());
    sound::stop(sound::id::glideslope);
  }
}

// GPWS lights and voices run here, before any sound gate.
void gpws_warnings(const chain_view& root) {
  u16& blink = alerting.gpws_blink_counter;
  blink = blink < blink_cycle ? static_cast<u16>(blink + 1) : 0;
  pull_up_warning(root);
  below_glideslope_warning(root);
  if (vertical_speed() > 0.0) alerting.glideslope_inhibit = 0;
}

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
  const bool takeoff_thrust =
      last(input::engine_2_thrust_lbf) > takeoff_thrust_lbf && last(input::altitude_ft) < takeoff_thrust_below_ft;
  const bool host_on = host_flag(last(input::takeoff_thrust_state));
  if (takeoff_thrust && !host_on) panel::trigger_key_event(event::takeoff_thrust_on, 0);
  if (!takeoff_thrust && host_on) panel::trigger_key_event(event::takeoff_thrust_off, 0);
}

void silence_loops() {
  for (sound::id loop : effects_loops) sound::stop(loop);
}

// Once per descent through each height; re-armed only above it with the flaps up.
void height_calls() {
  const f64 height = radio_height();
  const bool descending = vertical_speed() < 0.0;
  for (u32 i = 0; i < height_callout_count; ++i) {
    i32& latch = latches.height[i];
    const f64 threshold = height_callouts[i].threshold_m;
    if (descending && latch == 0 && height < threshold) {
      sound::play(height_callouts[i].voice, sound::once);
      latch = 1;
    }
    if (latch != 0 && height > threshold && flap_position() == 0.0) latch = 0;
  }
}

// A window below (minimums) or above (approaching) the decision height; both re-arm
// whenever the radio altimeter is not below it.
void minimums_call(f64 from_ft, f64 to_ft, i32& latch, sound::id voice) {
  const u16 dh = alerting.decision_height;
  const f64 height = alerting.radio_height_ft;
  if (dh != 0 && dh < no_minimums_from_ft && height > dh + from_ft && height < dh + to_ft && vertical_speed() < 0.0 &&
      latch == 0) {
    sound::play(voice, sound::once);
    latch = 1;
  }
  if (alerting.below_decision_height == 0) latch = 0;
}

// Voiced on the ground only; re-armed below 50 kt on the ground.
void speed_call(f64 speed, i32& latch, sound::id voice) {
  const f64 airspeed = last(input::indicated_airspeed_kt);
  if (airspeed > speed && latch == 0) {
    if (on_ground()) sound::play(voice, sound::once);
    latch = 1;
  }
  if (airspeed < callouts_rearm_below_kt && latch != 0 && on_ground()) latch = 0;
}

// Radio altitude, minimums and takeoff speed callouts.
void aural_callouts() {
  height_calls();
  minimums_call(-minimums_window_ft, 0.0, latches.minimums, sound::id::minimums);
  minimums_call(approaching_from_ft, approaching_to_ft, latches.approaching_minimums, sound::id::app_min);
  speed_call(eighty_knots, latches.speed[eighty_knots_call], sound::id::eighty_knots);
  speed_call(alerting.v1_speed, latches.speed[v1_call], sound::id::vee_one);
  speed_call(alerting.vr_speed, latches.speed[rotate_call], sound::id::rotate);
}

void trim_wheel_sound() {
  if (alerting.trim_delta == 0.0 || guidance.ap_engage_a != 0 || guidance.ap_engage_b != 0) return;
  if (alerting.effects_warmup != warmup_frames || services.stab_trim_cutout != 0) return;
  if (!trimming_fast()) {
    sound::play(sound::id::trim_short, sound::once);
  } else {
    sound::play(alerting.trim_delta <= 0.0 ? sound::id::trim_down : sound::id::trim_up, sound::once);
  }
}

bool takeoff_configuration_wrong() {
  const f64 flaps = flap_position();
  const f64 trim = last(input::elevator_trim_rad);
  return on_ground() && last(input::engine_1_thrust_lbf) > takeoff_config_thrust_lbf && thrust_lever_1() != 0.0 &&
         (flaps < takeoff_flaps_from || flaps > takeoff_flaps_to ||
          last(input::spoiler_position) > takeoff_speed_brake_above || trim < takeoff_trim_from_rad ||
          trim > takeoff_trim_to_rad);
}

bool gear_horn_wanted() {
  const bool air = !on_ground();
  const f64 flaps = flap_position();
  const bool gear_up = gear_handle() == 0.0;
  const bool lever_back =
      thrust_lever_1() < horn_thrust_lever_below || last(input::throttle_2_position) < horn_thrust_lever_below;
  const bool approach = air && lever_back && flaps > 0.0 && gear_up && alerting.gear_horn_armed != 0;
  const bool speed_brake = air && flaps > 0.0 && last(input::spoiler_position) > horn_speed_brake_above &&
                           last(input::spoiler_horn_value) > horn_speed_brake_above;
  const bool landing_flaps = flaps > horn_flaps_landing_above && gear_up;
  return approach || speed_brake || landing_flaps;
}

// Takeoff configuration warning, then the landing gear horn.
void takeoff_warning_and_gear_horn() {
  if (takeoff_configuration_wrong()) {
    sound::play(sound::id::takeoff_config, sound::once);
  } else {
    sound::stop_unchecked(sound::id::takeoff_config);
  }
  horn::gear_horn(gear_horn_wanted());
  if (alerting.gear_horn_armed == 0 &&
      (gear_handle() > 0.0 || flap_position() == 0.0 || thrust_lever_1() >= horn_thrust_lever_below)) {
    alerting.gear_horn_armed = 1;
  }
}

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
    const bool surging =
        host_flag(last(input::stall_warning)) && (thrust_1 > stall_thrust_lbf || thrust_2 > stall_thrust_lbf);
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
void fire_bell() {
  if (host_flag(last(input::battery_master_state)) && alerting.fire_test_switch == fire_test_position) {
    sound::play(sound::id::fire_bell, sound::loop);
  } else {
    sound::stop(sound::id::fire_bell);
  }
}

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

// The GPWS test counters advance every frame, also with sounds off. Held, the test area
// repeats its click and keeps the release count near 0, so the test counter climbs.
void gpws_test_counters() {
  if (alerting.gpws_test_release > test_release_frames) {
    alerting.gpws_test_counter = 0;
    alerting.gpws_test_release = test_release_frames - 1;
    return;
  }
  ++alerting.gpws_test_release;
  if (alerting.gpws_test_counter < test_counter_limit) ++alerting.gpws_test_counter;
}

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

void draw(gauge_header*) {
  for (abi::module_var* record : draw_inputs) panel::refresh(*record);
  read_host_globals();
  gpws_warnings(chain);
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
    mouse_tooltip("PULL UP light: hold the left button down for the GPWS test"),
    mouse_area(9, 32, 34, 14, abi::cursor_hand, abi::mouse_left_single, glideslope_inhibit_press),
    mouse_tooltip("BELOW G/S light: inhibits the below glideslope alert until climbing"),
    mouse_end(),
    mouse_eol(),
};

}  // namespace

abi::gauge_header gauges::effects = make_gauge_header("effects", chain.list, mouse, effects_callback);

}  // namespace cv
