// Engines: the variant from the aircraft title, the start simulation that the engine
// instruments show until it meets the host's running engine, EPR, windmilling, oil
// temperatures, the fire handles and bottles, and the thrust lever hold.
#include "alerting/sound.h"
#include "links/fsuipc.h"
#include "module/helpers.h"
#include "module/host_events.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/random.h"
#include "module/reset.h"
#include "state/state.h"
#include "systems/apu.h"
#include "systems/cycle.h"
#include "systems/flight_controls.h"
#include "systems/steps.h"

namespace cv::systems {
namespace {

constexpr u32 title_size = 80;
// At the last start, 72, the furthest look is t[i + 6], which is index 78 and still inside the 80
// bytes. A longer marker would need a smaller last start.
constexpr u32 title_last_start = 72;

constexpr u8 start_switch_grd = 0;
constexpr u8 start_switch_off = 1;

// One engine's start, kept between updates. The current phase sets the targets and steps, and
// start_simulation then moves the shown values towards them in one common place.
struct start_sim {
  bool fuel_lever = false;
  bool starter_engaged = false;
  u8 fuel_on_n2 = 0;  // whole percent of N2 at fuel-on; 0 = no fuel yet
  u16 lightoff_delay = 0;
  u16 lightoff_timer = 0;
  // Drawn at the first light-off update and cleared when the simulation converges with the host.
  u16 peak_egt = 0;  // 0 = not yet chosen for this start
  u8 peak_egt_extra = 0;
  bool egt_rising = true;
  u8 egt_hold = 0;
  f64 n2_target = 0.0;
  f64 n1_target = 0.0;
  f64 ff_target = 0.0;
  f64 n2_step = 0.0;
  f64 n1_step = 0.0;
};

// While active, the host's throttles are disconnected and the two commands are written to the link
// in every update. The reference stays at its engagement value, so slow lever movements add up
// against it.
struct thrust_hold {
  bool active = false;
  i16 ref = 0;  // lever axis value at engagement
  i16 cmd_1 = 0;
  i16 cmd_2 = 0;
};

struct engines_private {
  char title[title_size]{};
  // Zero from installation until title_check sets it. light_off uses both idle values as targets,
  // so title_check has to run before an engine lights.
  f64 idle_n2 = 0.0;
  f64 idle_n1 = 0.0;
  start_sim sim_1{};
  start_sim sim_2{};
  thrust_hold hold{};
  u8 bottle_a_timer = 0;
  u8 bottle_b_timer = 0;
  u8 bottle_apu_timer = 0;
};
CV_PRIVATE_STATE(engines_private, eng);

// What differs between the two engines' starts.
struct engine_side {
  // Not const like the host speeds below, because the start simulation refreshes it.
  abi::module_var& fuel_control;
  const abi::module_var& host_n1;
  const abi::module_var& host_n2;
  const f64& duct_pressure;
  u32 starter_event;
  u32 peak_extra_range;
  u16 cold_peak_variant_9;
  u16 early_fuel_addition;
  u8& start_switch;
  u8& start_sim_active;
  f64& start_n2;
  f64& start_n1;
  f64& start_egt;
  f64& start_ff;
  const f64& egt_display;
  const f64& egt_value;
  start_sim& sim;
};

// The initialisers follow the field order of engine_side. Several neighbours are f64 references,
// so swapping two of them would still compile and drive the wrong value. The result holds
// references, so writes through it land in the shared engine state and in eng.
engine_side engine_1() {
  engines_state& e = engines;
  return {input::engine_1_fuel_control,
          input::engine_1_n1_pct,
          input::engine_1_n2_pct,
          pneumatics.duct_press_left,
          event::engine_1_starter,
          20,
          340,
          90,
          e.start_switch_1,
          e.engine_1_start_sim,
          e.start_n2_1,
          e.start_n1_1,
          e.start_egt_1,
          e.start_ff_1,
          e.egt_1_display,
          e.egt_1_value,
          eng.sim_1};
}

engine_side engine_2() {
  engines_state& e = engines;
  return {input::engine_2_fuel_control,
          input::engine_2_n1_pct,
          input::engine_2_n2_pct,
          pneumatics.duct_press_right,
          event::engine_2_starter,
          40,
          345,
          80,
          e.start_switch_2,
          e.engine_2_start_sim,
          e.start_n2_2,
          e.start_n1_2,
          e.start_egt_2,
          e.start_ff_2,
          e.egt_2_display,
          e.egt_2_value,
          eng.sim_2};
}

bool on_ground() { return panel::last(input::on_ground) != 0.0; }
f64 outside_air_temp() { return clamp_f64(panel::last(input::outside_air_temp_c), -100.0, 100.0); }
f64 host_percent(const abi::module_var& input) { return clamp_f64(panel::last(input), 0.0, 200.0); }

bool matches(const char* at, const char* text) {
  for (; *text != '\0'; ++at, ++text) {
    if (*at != *text) return false;
  }
  return true;
}

// The server's title need not be terminated: every look stays inside the 80 bytes,
// and a match cannot run past a NUL.
void read_title() {
  // Spaces match none of the markers, so a read that delivers nothing leaves the defaults: variant
  // 17 with both unit flags 0.
  for (char& c : eng.title) c = ' ';
  link::read(link::aircraft_title.address, title_size, eng.title);
  // The read is only queued until this call, so the title must not be searched before it.
  link::process();

  u8 variant = 17;
  i32 kg = 0;
  i32 mb = 0;
  const char* t = eng.title;
  // The scan goes on after a match, so the last engine marker in the title wins. "JT8D-15" gives
  // 15, "JT8D-9A" gives 9, and "JT8D-17" keeps the default.
  for (u32 i = 0; i <= title_last_start && t[i] != '\0'; ++i) {
    if (matches(t + i, "KGS")) kg = 1;
    if (matches(t + i, "-MB")) mb = 1;
    if (matches(t + i, "JT8D-")) {
      if (t[i + 5] == '1' && t[i + 6] == '5') variant = 15;
      if (t[i + 5] == '9') variant = 9;
    }
  }
  engines.engine_variant = variant;
  engines.fuel_units_kg = kg;
  engines.altimeter_units_mb = mb;
}

// Scales the link's fuel flow in the fuel burn: for variant 9, 5000 lb/h becomes 4600.
f64 variant_factor(u8 variant) {
  if (variant == 15) return 0.96;
  if (variant == 9) return 0.92;
  return 1.0;
}

// Picks the EGT peak and the N2 acceleration from the N2 at which fuel was added: early fuel gives
// a hotter, slower start. For engine 1, variant 17, fuel at 16 gives 510 + 0..19 + 20, so 530 to
// 549 with step 0.08; fuel at 12 gives 600 to 619 with step 0.05.
void choose_peak(const engine_side& side) {
  start_sim& s = side.sim;
  s.peak_egt_extra = static_cast<u8>(random_below(256) % side.peak_extra_range);
  u16 base = 510;
  if (engines.engine_variant == 9) {
    base = 380;
    if (outside_air_temp() < 15.0) {
      base = side.cold_peak_variant_9;
      s.peak_egt_extra = 0;
    }
  }
  // Read after the variant 9 branch, which may have set the random extra to zero.
  u16 addition = s.peak_egt_extra;
  if (s.fuel_on_n2 < 14) {
    s.n2_step = 0.05;
    addition = static_cast<u16>(addition + side.early_fuel_addition);
  } else if (s.fuel_on_n2 <= 18) {
    s.n2_step = 0.08;
    addition = static_cast<u16>(addition + 20);
  } else {
    s.n2_step = 0.09;
  }
  s.peak_egt = static_cast<u16>(base + addition);
}

// Runs in each update after the light-off delay. EGT climbs to its peak, stays there for twelve
// updates, then moves 2 per update towards the host's value, while N2 and N1 head for idle.
void light_off(const engine_side& side) {
  start_sim& s = side.sim;
  if (s.peak_egt == 0) choose_peak(side);
  s.n2_target = eng.idle_n2;
  s.n1_target = eng.idle_n1;
  if (s.egt_rising) {
    const f64 peak = s.peak_egt;
    // With a peak of 540, EGT rises by 5 per update up to 432 and by 3 from there. Variant 9 uses
    // 3 throughout.
    const bool slow = engines.engine_variant == 9 || side.start_egt >= 0.8 * peak;
    side.start_egt = min_f64(side.start_egt + (slow ? 3.0 : 5.0), peak);
    // The exact comparison works because min_f64 yields the peak itself once the sum reaches it.
    if (side.start_egt == peak) {
      if (++s.egt_hold >= 12) s.egt_rising = false;
    } else {
      s.egt_hold = 0;
    }
  } else {
    side.start_egt = slew(side.start_egt, side.egt_value, 2.0);
  }
}

// A straight line up to 58 percent N2, flat above it. All three lines give 875 at 33 percent, the
// flow set at fuel-on, so the target does not jump when start_simulation switches to this curve.
f64 fuel_flow_target(f64 n2) {
  switch (engines.engine_variant) {
    case 9: return min_f64(1000.0 - (58.0 - n2) * 5.0, 1000.0);
    case 15: return min_f64(1200.0 - (58.0 - n2) * 13.0, 1200.0);
    default: return min_f64(1250.0 - (58.0 - n2) * 15.0, 1250.0);
  }
}

// Takes the host's speeds and the displayed EGT as starting points so that the instruments do not
// jump when the simulation takes over. Zero in fuel_on_n2 puts the start back in its motoring
// phase.
void begin_start(const engine_side& side) {
  start_sim& s = side.sim;
  side.start_n2 = host_percent(side.host_n2);
  side.start_n1 = host_percent(side.host_n1);
  s.starter_engaged = true;
  side.start_sim_active = 1;
  s.fuel_on_n2 = 0;
  s.egt_rising = true;
  s.egt_hold = 0;
  side.start_egt = side.egt_display;
  s.ff_target = 0.0;
  s.lightoff_timer = 0;
}

// One update of an engine's start. The phase (motoring, fuel on but unlit, or lit) sets the
// targets, the common code below moves the values, and the end hands the instruments back once
// they agree with the host.
void start_simulation(const engine_side& side) {
  start_sim& s = side.sim;
  s.fuel_lever = panel::last(side.fuel_control) != 0.0;
  if (!s.fuel_lever) side.start_sim_active = 0;

  if (side.start_switch == start_switch_grd) {
    panel::refresh(side.fuel_control);
    if (side.start_sim_active == 0) begin_start(side);
  } else {
    s.starter_engaged = false;
    // With the switch out of GRD, a start already under way carries on without the starter;
    // otherwise there is nothing to simulate.
    if (side.start_sim_active == 0) return;
  }

  const f64 duct = side.duct_pressure;
  if (duct > 15.0 && s.starter_engaged) panel::trigger_key_event(side.starter_event, 0);

  // Taken before the phases change the timer, so an update that completes the delay still finishes
  // as unlit and light_off begins in the next one.
  const bool lit = s.fuel_on_n2 != 0 && s.lightoff_timer >= s.lightoff_delay;
  if (s.fuel_on_n2 == 0) {
    if (s.fuel_lever) {
      // Zero still means no fuel here, so with N2 near zero this block runs again in the next
      // update and draws a new delay.
      s.fuel_on_n2 = saturate<u8>(side.start_n2);
      s.ff_target = 875.0;
      s.lightoff_timer = 0;
      s.lightoff_delay = static_cast<u16>(72 + random_below(72));
    }
    // Motoring speed follows duct pressure up to 35, which gives 26.81 percent N2; a pressure of
    // 20 gives 15.32. Without the starter the target is zero and N2 runs down.
    s.n2_target = (s.starter_engaged ? 1.0 : 0.0) * min_f64(duct, 35.0) * 0.766;
    // N1 starts to turn only above 10 percent N2: at 25 percent its target is 6.
    s.n1_target = max_f64(side.start_n2 - 10.0, 0.0) * 0.4;
    s.n2_step = min_f64(duct * 0.0023148, 0.092);
    s.n1_step = s.n2_step;
  } else if (!lit) {
    s.n1_target = max_f64(side.start_n2 - 10.0, 0.0) * 0.4;
    ++s.lightoff_timer;
    side.start_ff = slew(side.start_ff, s.ff_target, 45.0);
  } else {
    light_off(side);
  }

  if (!(s.n2_target > side.start_n2)) {
    side.start_n2 = max_f64(side.start_n2 - 0.1111, s.n2_target);
  } else {
    f64 step = s.n2_step;
    // Evaluated again instead of using lit, since the phases above may have changed the fuel mark
    // and the timer.
    const bool before_light_off = s.fuel_on_n2 == 0 || s.lightoff_timer < s.lightoff_delay;
    if (s.n2_target > 0.0 && before_light_off) {
      const f64 ratio = side.start_n2 / s.n2_target;
      // The last quarter of the motoring run-up tapers off. The factor is 1 at a ratio of 0.75, so
      // the step changes smoothly, and 0.4 at a ratio of 0.9.
      if (ratio > 0.75) step = (1.0 - ratio) * s.n2_step * 4.0;
    }
    side.start_n2 = min_f64(side.start_n2 + step, s.n2_target);
  }

  if (side.start_n2 > 33.0) s.ff_target = fuel_flow_target(side.start_n2);

  if (!(s.n1_target > side.start_n1)) {
    side.start_n1 = max_f64(side.start_n1 - 0.0555, s.n1_target);
  } else {
    side.start_n1 = min_f64(side.start_n1 + s.n1_step, s.n1_target);
  }
  side.start_ff = slew(side.start_ff, s.ff_target, 45.0);

  // Each max_f64 of the two opposite differences is an absolute value. All three readings must be
  // close to their goals, or the instruments would jump when the simulation lets go.
  const bool converged = max_f64(side.start_n2 - eng.idle_n2, eng.idle_n2 - side.start_n2) <= 1.0 &&
                         max_f64(side.start_egt - side.egt_value, side.egt_value - side.start_egt) <= 2.0 &&
                         max_f64(side.start_n1 - eng.idle_n1, eng.idle_n1 - side.start_n1) <= 0.1;
  if (converged || (!s.fuel_lever && side.start_switch != start_switch_grd)) {
    side.start_sim_active = 0;
    s.peak_egt = 0;
  }
  // The switch springs back to OFF above 38 percent N2. Clearing starter_engaged keeps the sound
  // from repeating, while the simulation itself stays active until it converges.
  if (side.start_n2 > 38.0 && s.starter_engaged) {
    side.start_switch = start_switch_off;
    s.starter_engaged = false;
    sound::play(sound::id::starter_pop, sound::once);
  }
}

// A quadratic fit of the source percentage: 0 gives 1.07, 60 gives 1.292 and 100 gives 2.24.
void epr() {
  auto from = [](const abi::module_var& input) {
    const f64 x = host_percent(input);
    return 0.0002 * x * x - 0.0083 * x + 1.07;
  };
  engines.epr_1_value = from(input::engine_1_epr_source_pct);
  engines.epr_2_value = from(input::engine_2_epr_source_pct);
}

// One pair of speeds serves both engines and is left unchanged while both burn. At 250 kt and
// 10000 ft, N1 is 12.5 + 2 = 14.5 and N2 about 19.3. The floor at zero matters at low speed, where
// the N2 offset or a negative altitude would win.
void windmill() {
  if (electrical.engine_1_combustion != 0 && electrical.engine_2_combustion != 0) return;
  const f64 altitude_term = clamp_f64(panel::last(input::altitude_ft), -2000.0, 100000.0) * 0.0002;
  const f64 ias = clamp_f64(link_in.indicated_airspeed_raw / 128.0, 0.0, 1000.0);
  engines.n1_windmill = max_f64(0.0, ias * 0.05 + altitude_term);
  engines.n2_windmill = max_f64(0.0, ias * 0.07090909 - 0.436363636 + altitude_term);
}

// Cooling is proportional to the difference from outside air, so it slows as it proceeds: at 105
// with 15 outside, about 0.0008 degree per update. Heating is linear, one degree in about 54
// updates. A value beyond either limit is set to that limit at once.
void oil_temperature(f64& temp, bool burning, f64 ceiling, f64 oat) {
  if (!burning) {
    temp = max_f64(temp - (temp - oat) * 9.259259259259259e-06, oat);
  } else {
    temp = min_f64(temp + 0.0185185, ceiling);
  }
}

// Counts while the handle is out of position 0 and keeps its count when the handle goes back. The
// event is sent once, at 413; the next count, 414, parks the timer so that it cannot repeat.
void fire_handle_timer(u8 handle, u16& timer, u32 event) {
  if (handle == 0 || timer >= 414) return;
  if (++timer == 413) panel::trigger_key_event(event, 0);
}

// Counts like the handle timer: discharged is set at 143 and the timer parks at 144. Moving the
// handle away earlier pauses the count without resetting it.
void bottle(bool discharging, u8& timer, i32& discharged) {
  if (!discharging || timer >= 144) return;
  if (++timer == 143) discharged = 1;
}

void write_disconnect_bits() { link::write(link::control_disconnect, flight_controls.control_disconnect_bits); }

}  // namespace

// Clearing the hold does not itself reconnect the throttles; if their bit is still set, the next
// thrust_lever_hold clears it and writes the byte.
void engines_install(bool) {
  engines.engine_1_start_sim = 0;
  engines.engine_2_start_sim = 0;
  eng.sim_1 = start_sim{};
  eng.sim_2 = start_sim{};
  eng.hold = thrust_hold{};
  eng.idle_n1 = 0.0;
  eng.idle_n2 = 0.0;
  apu_install();
}

void engines_in_flight_start() {
  engines.engine_1_oil_temp = 105.0;
  engines.engine_2_oil_temp = 99.5;
}

// Reads the title again until the fuel system is ready, then keeps the variant. fuel_install
// clears that readiness, so a reloaded aircraft has its title read afresh.
void title_check() {
  if (!fuel_ready()) read_title();
  engines.engine_variant_factor = variant_factor(engines.engine_variant);
  // The variant may still change with the title, so the idle values follow it.
  const bool dash_17 = engines.engine_variant == 17;
  eng.idle_n2 = dash_17 ? 59.0 : 56.0;
  eng.idle_n1 = dash_17 ? 35.0 : 33.0;
}

// Engages on a thrust command, steps both commands together, then checks for release before
// writing, so the releasing update sends no lever values.
void thrust_lever_hold() {
  thrust_hold& h = eng.hold;
  const i32 lever = link_in.throttle_1_axis;
  const u8 link_command = link_in.external_thrust_command;
  const u8 epr_command = engines.epr_thrust_command;
  const bool ground = on_ground();

  // Airborne, the lever must be above idle to engage; on the ground zero or reverse will do. Full
  // forward, 16384, never engages.
  if (!h.active && (link_command != 0 || epr_command != 0) && (lever > 0 || ground) && lever < 16384) {
    h.active = true;
    h.ref = static_cast<i16>(lever);
    h.cmd_1 = static_cast<i16>(lever);
  }
  if (h.active) {
    const i32 c = h.cmd_1;
    i32 result = c;
    bool adjusted = true;
    // Link commands take precedence over EPR commands. From a lever at 8000, link command 1 gives
    // 8008, then 8016 in the next update.
    if (link_command == 1) {
      result = c + 8;
    } else if (link_command == 2) {
      result = ground ? c - 24 : c - 8;
    } else if (epr_command == 1) {
      result = c + 16;
    } else if (epr_command == 2) {
      result = ground ? c - 32 : c - 16;
    } else {
      adjusted = false;
    }
    if (adjusted) {
      const i32 lowest = ground ? -4096 : 0;
      // Reverse, down to -4096, is allowed on the ground alone. The limits also keep the result
      // within i16.
      result = result > 16384 ? 16384 : (result < lowest ? lowest : result);
      h.cmd_1 = static_cast<i16>(result);
      h.cmd_2 = static_cast<i16>(result);
    } else if (link_command != 0 || epr_command != 0) {
      h.cmd_2 = static_cast<i16>(c);
    }
  }
  // The EPR command lasts one update, whether or not it was used, so its sender must set it again
  // to keep the thrust moving.
  engines.epr_thrust_command = 0;

  if (h.active) {
    const i32 moved = lever - h.ref;
    // Moving the lever gives control back. With a reference of 8000, a lever at 10000 keeps the
    // hold and 10001 ends it.
    if (moved > 2000 || moved < -2000 || lever >= 16384 || (lever == 0 && !ground)) h.active = false;
  }
  // Other systems own the remaining bits of this shared byte, so just the throttle bit is changed,
  // and the link is written when that bit changes.
  u8& bits = flight_controls.control_disconnect_bits;
  if (h.active) {
    if ((bits & link::disconnect_throttles) == 0) {
      bits = static_cast<u8>(bits | link::disconnect_throttles);
      write_disconnect_bits();
    }
    link::write(link::throttle_1_lever, h.cmd_1);
    link::write(link::throttle_2_lever, h.cmd_2);
  } else if ((bits & link::disconnect_throttles) != 0) {
    bits = static_cast<u8>(bits & ~link::disconnect_throttles);
    write_disconnect_bits();
  }
}

void engine_start_epr_windmill_apu() {
  start_simulation(engine_1());
  start_simulation(engine_2());
  epr();
  windmill();
  apu();
}

void throttle_gauge_timers() {
  engines_state& e = engines;
  const services_state& s = services;
  fire_handle_timer(s.fire_handle_1, e.fire_handle_1_timer, event::engine_1_fire_handle);
  fire_handle_timer(s.fire_handle_2, e.fire_handle_2_timer, event::engine_2_fire_handle);
  if (s.fire_handle_apu != 0 && e.fire_handle_apu_timer < 414) {
    // A shutdown like every other: the APU stops starting as it begins to spin down.
    if (++e.fire_handle_apu_timer == 413) {
      e.apu_stopping = 1;
      e.apu_starting = 0;
    }
  }
  // Either engine handle can fire either bottle: position 3 selects A and position 2 selects B.
  // With both handles in the same position the shared timer still advances once per update.
  bottle(s.fire_handle_1 == 3 || s.fire_handle_2 == 3, eng.bottle_a_timer, e.bottle_a_discharged);
  bottle(s.fire_handle_1 == 2 || s.fire_handle_2 == 2, eng.bottle_b_timer, e.bottle_b_discharged);
  bottle(s.fire_handle_apu == 2 || s.fire_handle_apu == 3, eng.bottle_apu_timer, e.bottle_apu_discharged);
}

void oil_temperatures() {
  const f64 oat = outside_air_temp();
  oil_temperature(engines.engine_1_oil_temp, electrical.engine_1_combustion != 0, 105.0, oat);
  oil_temperature(engines.engine_2_oil_temp, electrical.engine_2_combustion != 0, 99.0, oat);
}

}  // namespace cv::systems
