// The cabin pressure controller in its four modes (automatic, standby, manual AC,
// manual DC), the cabin altitude, rate and differential pressure, and the cabin and
// supply duct temperatures.
#include <cmath>

#include "links/fsuipc.h"
#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/reset.h"
#include "module/units.h"
#include "state/power.h"
#include "state/state.h"
#include "systems/cycle.h"
#include "systems/pneumatics.h"
#include "systems/steps.h"

namespace cv::systems {
namespace {

constexpr u8 mode_auto = 1;
constexpr u8 mode_standby = 2;
constexpr u8 mode_manual_ac = 3;
constexpr u8 mode_manual_dc = 4;

// The timer stops at 54 and auto_fail() needs more than 53, so the limit must stay above the fail
// value. At 1080 updates a minute, 54 updates without the bus are 3 seconds.
constexpr u8 power_loss_limit = 54;
constexpr u8 power_loss_fail = 53;
// 180 updates are 10 seconds at 1080 updates a minute.
constexpr u8 descent_detect_updates = 180;
constexpr f64 descent_detect_vs = -300.0;  // raw host units, compared unconverted
constexpr f64 fail_cabin_rate = 1890.0;
constexpr f64 fail_diff_press = 8.3;
constexpr f64 fail_cabin_altitude = 13875.0;
constexpr f64 cruise_margin_ft = 300.0;
constexpr f64 max_diff_press = 8.65;
constexpr f64 auto_diff_press = 7.5;
constexpr f64 manual_diff_press = 8.3;
constexpr f64 max_climb_follow_rate = 1000.0;
constexpr f64 auto_climb_rate = 300.0;
constexpr f64 ground_rate = 1800.0;
constexpr f64 ground_prepressure_ft = 200.0;
constexpr f64 ground_prepressure_rate = -300.0;
constexpr f64 steep_descent_vs = -1500.0;
constexpr f64 standby_ground_rate = 2000.0;
constexpr f64 manual_rate_step = 100.0;
constexpr f64 manual_rate_limit = 3000.0;
constexpr f64 manual_target_low = -2000.0;
constexpr f64 dump_min_altitude = 10000.0;
constexpr f64 dump_min_rate = 500.0;
constexpr f64 no_pack_leak = 350.0;
constexpr f64 no_pack_rate_offset = 4000.0;
constexpr f64 target_dead_band = 50.0;
constexpr f64 cabin_rate_step = 10.0;
constexpr f64 updates_per_minute = 1080.0;
// Per update, so about 3 degrees a minute at 1080 updates a minute.
constexpr f64 cabin_temp_step = 0.00277777;
constexpr f64 duct_temp_step = 2.0;
constexpr f64 in_flight_cabin_ft = 6000.0;
constexpr f64 standard_slp_lbf = 1013.25 * 2.08865377;
constexpr f64 in_flight_cabin_temp = 25.0;

constexpr u8 outflow_open = 1;
constexpr u8 outflow_close = 2;

constexpr f64 metres_to_feet = 3.2808399;
constexpr f64 hpa_to_lbf_per_ft2 = 2.08865377;
// The lapse factor and exponent form a pair with pressure_altitude_ft and altitude_exponent, which
// are their reciprocals; changing one alone would stop cabin_for_auto_differential() from
// inverting pressure_ratio().
constexpr f64 lapse_factor = 6.875593019897966e-06;  // per ft, standard atmosphere
constexpr f64 pressure_exponent = 5.255876;
constexpr f64 altitude_exponent = 0.1902632;
constexpr f64 pressure_altitude_ft = 145442.0;
// The same limit as auto_diff_press, 7.5 * 144 = 1080, so the two must change together.
constexpr f64 auto_diff_lbf = 1080.0;  // 7.5 psi in lbf/ft2
constexpr f64 sq_in_per_sq_ft = 144.0;

// State carried from one update to the next. The mode functions write the cabin altitude and rate
// targets and move_cabin() uses them; a mode function that returns early leaves the previous
// targets in force.
struct pressurisation_private {
  f64 cabin_temp = 0.0;
  f64 cabin_temp_2_ref = 0.0;
  f64 cabin_temp_target_1 = 0.0;
  f64 cabin_temp_target_2 = 0.0;
  f64 cabin_alt_target = 0.0;
  f64 cabin_rate_target = 0.0;
  f64 field_elevation = 0.0;
  f64 slp_lbf = 0.0;
  u8 press_climb_phase = 1;
  i32 press_diff_latched = 0;
  u8 press_descent_timer = 0;
  u8 press_power_loss_timer = 0;
  f64 link_ambient_lbf = 0.0;    // filled by the link
  f64 link_sea_level_hpa = 0.0;  // filled by the link
};
CV_PRIVATE_STATE(pressurisation_private, press);

bool airborne() { return panel::last(input::on_ground) == 0.0; }

f64 altitude_ft() { return clamp_f64(finite_or(panel::last(input::altitude_ft), 0.0), -2000.0, 100000.0); }

f64 outside_air_temp() { return clamp_f64(finite_or(panel::last(input::outside_air_temp_c), 15.0), -90.0, 70.0); }

// The standard-atmosphere pressure ratio at a height; held at 0 far above the model's
// ceiling instead of raising a negative number to a fractional power.
f64 pressure_ratio(f64 altitude) { return std::pow(max_f64(1.0 - lapse_factor * altitude, 0.0), pressure_exponent); }

u8 count_up(u8 value, u8 limit) { return value < limit ? static_cast<u8>(value + 1) : limit; }

bool any_pack_running() { return pack_left_running() || pack_right_running(); }

// Runs before auto_fail(), so a failure condition that is still present in the air sets the fail
// flag again in the same update. This is also the way back from the descent phase to the climb
// phase.
void reset_request() {
  pneumatics_state& p = pneumatics;
  if (p.press_reset_request == 0) return;
  p.press_auto_fail = 0;
  p.press_reset_request = 0;
  p.press_cruise_reached = 0;
  press.press_diff_latched = 0;
  press.press_descent_timer = 0;
  press.press_climb_phase = 1;
}

// The flag is only set here, so it outlasts the condition until reset_request() clears it. On the
// ground no new failure is raised, but an earlier one stays. The cabin values tested are those
// left by the previous update.
void auto_fail() {
  pneumatics_state& p = pneumatics;
  if (!airborne()) return;
  if (press.press_power_loss_timer > power_loss_fail || p.cabin_rate > fail_cabin_rate ||
      p.cabin_rate < -fail_cabin_rate || p.cabin_diff_press > fail_diff_press ||
      p.cabin_altitude > fail_cabin_altitude) {
    p.press_auto_fail = 1;
  }
}

// The descent must last 180 updates in a row, as one update at or above the threshold restarts the
// count. Once the phase is 0, levelling off does not restore it. A descent in AUTO before cruise
// was reached is reported as off schedule.
void descent_detection(f64 vertical_speed) {
  pneumatics_state& p = pneumatics;
  if (vertical_speed >= descent_detect_vs) {
    press.press_descent_timer = 0;
  } else {
    press.press_descent_timer = count_up(press.press_descent_timer, descent_detect_updates);
    if (press.press_descent_timer >= descent_detect_updates) press.press_climb_phase = 0;
  }
  p.press_off_sched =
      press.press_climb_phase == 0 && p.press_cruise_reached == 0 && p.press_mode_selector == mode_auto ? 1 : 0;
  if (press.press_climb_phase == 0) press.press_diff_latched = 0;
}

u8 active_mode() {
  const pneumatics_state& p = pneumatics;
  // Zero means bus 2 is powered; otherwise this holds the manual DC mode that replaces standby and
  // manual AC. Automatic mode without a failure does not depend on this bus.
  const u8 without_bus_2 = !powered(electrical.xfr_bus_2) ? mode_manual_dc : 0;
  switch (p.press_mode_selector) {
    case mode_auto:
      if (p.press_auto_fail == 0) return mode_auto;
      return without_bus_2 != 0 ? without_bus_2 : mode_standby;
    case mode_standby: return without_bus_2 != 0 ? without_bus_2 : mode_standby;
    case mode_manual_ac: return without_bus_2 != 0 ? without_bus_2 : mode_manual_ac;
    case mode_manual_dc: return mode_manual_dc;
    // CHECK, or a position the panel never sets: the controller stays as it was.
    default: return p.press_mode_active != 0 ? p.press_mode_active : mode_auto;
  }
}

// The two pressures come from another program; a value that cannot be a pressure
// leaves the differential where it was.
void air_pressures() {
  link::read(link::ambient_pressure_lbf, press.link_ambient_lbf);
  link::read(link::sea_level_pressure, press.link_sea_level_hpa);
  // The two reads are completed here, so the values must not be used earlier.
  link::process();
  const f64 sea_level_hpa = finite_or(press.link_sea_level_hpa, 0.0);
  // Zero marks the sea level pressure as unusable. The code that divides by it tests for that
  // first.
  press.slp_lbf = sea_level_hpa > 0.0 ? clamp_f64(sea_level_hpa, 850.0, 1100.0) * hpa_to_lbf_per_ft2 : 0.0;
  const f64 ambient = press.link_ambient_lbf;
  if (press.slp_lbf > 0.0 && finite_or(ambient, -1.0) >= 0.0) {
    const f64 inside = pressure_ratio(pneumatics.cabin_altitude) * press.slp_lbf;
    // With the cabin at 0 ft, 2116 lbf/ft2 at sea level and 1000 outside, this gives 1116 / 144 =
    // 7.75 psi. Only the upper side is capped, and the cap lies above fail_diff_press so that
    // auto_fail() can still trip.
    pneumatics.cabin_diff_press = min_f64(max_diff_press, (inside - min_f64(ambient, 3000.0)) / sq_in_per_sq_ft);
  }
}

// Below 11 the selector is a manual scale on which lower is hotter: 0 asks for a 40 degree cabin
// and an 80 degree duct, 10 for 10 and 0. From 11 up it is the wanted temperature itself: 22 with
// the cabin at 20 and 10 outside gives a duct target of 44 - 20 + 6 = 30.
void zone_targets(u8 selector, f64 cabin, f64 oat, f64& cabin_target, f64& duct_target) {
  const f64 s = selector;
  if (selector < 11) {
    cabin_target = (10.0 - s) * 3.0 + 10.0;
    duct_target = (10.0 - s) * 8.0;
  } else {
    cabin_target = s;
    duct_target = 2.0 * s - cabin + (s - oat) * 0.5;
  }
}

void air_conditioning_targets(f64 oat) {
  pneumatics_state& p = pneumatics;
  // With no pack running the cabin drifts to the outside temperature, and the duct targets keep
  // their last values.
  if (!any_pack_running()) {
    press.cabin_temp_target_1 = oat;
    press.cabin_temp_target_2 = oat;
    return;
  }
  zone_targets(p.cabin_temp_select_1, press.cabin_temp, oat, press.cabin_temp_target_1, p.duct_temp_target_1);
  zone_targets(p.cabin_temp_select_2, press.cabin_temp_2_ref, oat, press.cabin_temp_target_2, p.duct_temp_target_2);
}

// Gives a signed rate and never 0: equal altitudes yield -rate. Callers rely on their own equality
// test or on the dead band in move_cabin() to stop the cabin.
f64 toward(f64 target, f64 cabin, f64 rate) { return target > cabin ? rate : -rate; }

void auto_on_ground() {
  pneumatics_state& p = pneumatics;
  const f64 field = press.field_elevation;
  // An open forward entry door holds the cabin at the field; read as the FWD ENTRY light reads it.
  if (host_flag(panel::refresh(input::forward_entry_door))) {
    p.cabin_altitude = field;
    press.cabin_alt_target = field;
    press.cabin_rate_target = 0.0;
    return;
  }
  const bool left_supplied = bleed_air.pack_left_valve > 0 && side_supply_left() > 0.0;
  const bool right_supplied = bleed_air.pack_right_valve > 0 && side_supply_right() > 0.0;
  // Any valve travel with supply behind it is enough here. If no pack counts as running, no_pack()
  // later replaces both targets.
  if (p.press_flt_grd_switch == 0 || !(left_supplied || right_supplied)) {
    press.cabin_alt_target = field;
    press.cabin_rate_target = field == p.cabin_altitude ? 0.0 : toward(field, p.cabin_altitude, ground_rate);
  } else {
    // FLT on the ground with a pack running: a slight pressurisation before take-off.
    press.cabin_alt_target = field - ground_prepressure_ft;
    press.cabin_rate_target = ground_prepressure_rate;
  }
}

// The cabin altitude that gives 7.5 psi of differential at `altitude`.
f64 cabin_for_auto_differential(f64 altitude, f64 slp_lbf) {
  const f64 ratio = pressure_ratio(altitude) + auto_diff_lbf / slp_lbf;
  return pressure_altitude_ft - pressure_altitude_ft * std::pow(ratio, altitude_exponent);
}

// Loaded in the air the cabin starts at 6000 ft, or on the schedule where 6000 ft would
// exceed the differential the controller allows (and latch AUTO FAIL at once).
f64 in_flight_cabin_altitude(f64 altitude) {
  const f64 slp = press.slp_lbf > 0.0 ? press.slp_lbf : standard_slp_lbf;
  return max_f64(in_flight_cabin_ft, cabin_for_auto_differential(altitude, slp));
}

void auto_climb_and_cruise(f64 vertical_speed, bool schedule_due) {
  const pneumatics_state& p = pneumatics;
  // Between due updates, or without a usable sea level pressure, the targets and the latch stay as
  // they are.
  if (!schedule_due || !(press.slp_lbf > 0.0)) return;
  // The schedule is built for the selected flight altitude, not the present one, and never for
  // less than the field.
  const f64 x = max_f64(static_cast<f64>(p.press_flt_alt), press.field_elevation);
  const f64 scheduled = cabin_for_auto_differential(x, press.slp_lbf);
  press.cabin_alt_target = max_f64(static_cast<f64>(p.press_cabin_alt_setting), scheduled);
  if (p.cabin_diff_press > auto_diff_press) press.press_diff_latched = 1;
  press.cabin_rate_target =
      press.press_diff_latched != 0 ? min_f64(vertical_speed, max_climb_follow_rate) : auto_climb_rate;
}

void auto_descent(f64 vertical_speed) {
  // The two branches meet at the threshold, -1500 * 0.2 = -300; a value of -2000 gives -400.
  press.cabin_rate_target = vertical_speed <= steep_descent_vs ? vertical_speed * 0.2 : -auto_climb_rate;
  press.cabin_alt_target = static_cast<f64>(pneumatics.press_cabin_alt_setting) - ground_prepressure_ft;
}

void standby() {
  const pneumatics_state& p = pneumatics;
  if (airborne()) {
    press.cabin_alt_target = min_f64(press.field_elevation, static_cast<f64>(p.press_land_alt));
    press.cabin_rate_target = toward(press.cabin_alt_target, p.cabin_altitude, static_cast<f64>(p.press_rate_setting));
  } else {
    press.cabin_alt_target = press.field_elevation;
    press.cabin_rate_target = toward(press.field_elevation, p.cabin_altitude, standby_ground_rate);
  }
}

// Each outflow command changes the rate by one step of 100 and is then cleared, so a single
// command is not counted again on the next update. Without a command the previous targets stay.
void manual() {
  pneumatics_state& p = pneumatics;
  if (p.press_outflow_cmd == outflow_open) {
    p.manual_rate = min_f64(p.manual_rate + manual_rate_step, manual_rate_limit);
  } else if (p.press_outflow_cmd == outflow_close) {
    p.manual_rate = max_f64(p.manual_rate - manual_rate_step, -manual_rate_limit);
  } else {
    return;
  }
  press.cabin_rate_target = p.manual_rate;
  // A rate of zero or less aims far below any normal cabin altitude, which leaves the differential
  // limit in move_cabin() to stop the descent.
  press.cabin_alt_target = p.manual_rate <= 0.0 ? manual_target_low : press.field_elevation;
  p.press_outflow_cmd = 0;
}

void targets_by_mode(u8 mode, f64 vertical_speed, bool climb_schedule_due) {
  if (mode == mode_auto) {
    if (!airborne()) {
      auto_on_ground();
    } else if (press.press_climb_phase != 0) {
      auto_climb_and_cruise(vertical_speed, climb_schedule_due);
    } else {
      auto_descent(vertical_speed);
    }
  } else if (mode == mode_standby) {
    standby();
  } else {
    manual();
  }
}

// Runs after targets_by_mode() to override its targets, and has no effect in the manual modes. In
// the air the cabin is sent to at least 10000 ft at no less than 500 a minute.
void dump(u8 mode) {
  const pneumatics_state& p = pneumatics;
  if (p.press_dump == 0 || (mode != mode_auto && mode != mode_standby)) return;
  if (airborne()) {
    press.cabin_alt_target = max_f64(static_cast<f64>(p.press_land_alt), dump_min_altitude);
    press.cabin_rate_target = max_f64(static_cast<f64>(p.press_rate_setting), dump_min_rate);
  } else {
    press.cabin_alt_target = press.field_elevation;
    press.cabin_rate_target = toward(press.field_elevation, p.cabin_altitude, standby_ground_rate);
  }
}

void no_pack(u8 mode) {
  pneumatics_state& p = pneumatics;
  const bool automatic = mode == mode_auto || mode == mode_standby;
  // Held to the manual range: the no-pack target sits above the cabin rate it follows.
  if (automatic) p.manual_rate = clamp_f64(p.cabin_rate, -manual_rate_limit, manual_rate_limit);
  if (any_pack_running()) return;
  // Nothing feeds the cabin: it leaks away faster and faster.
  if (automatic && airborne()) p.manual_rate = max_f64(p.manual_rate - no_pack_leak, -manual_rate_limit);
  // Runs last of the target functions, so it overrides even the dump. In automatic flight with a
  // cabin rate of 0 the target is 0 - 350 + 4000 = 3650, and it rises along with the cabin rate.
  press.cabin_rate_target = p.manual_rate + no_pack_rate_offset;
  press.cabin_alt_target = press.field_elevation;
}

void move_cabin(u8 mode, f64 vertical_speed_ft_min) {
  pneumatics_state& p = pneumatics;
  const f64 gap = press.cabin_alt_target - p.cabin_altitude;
  // Only the target rate becomes 0; the actual rate still runs down by 10 per update, and the
  // limits below keep the cabin from passing the target meanwhile.
  if (gap <= target_dead_band && gap >= -target_dead_band) press.cabin_rate_target = 0.0;
  p.cabin_rate = slew(p.cabin_rate, press.cabin_rate_target, cabin_rate_step);
  // Feet per minute to feet per update: 300 / 1080 is about 0.28 ft.
  const f64 step = p.cabin_rate / updates_per_minute;
  if (press.cabin_alt_target < p.cabin_altitude) {
    const bool manual_mode = mode == mode_manual_ac || mode == mode_manual_dc;
    const f64 limit = manual_mode ? manual_diff_press : auto_diff_press;
    // At the differential limit the cabin altitude is held, because going lower would raise the
    // differential further. The climbing branch needs no such check.
    if (p.cabin_diff_press < limit) p.cabin_altitude = max_f64(p.cabin_altitude + step, press.cabin_alt_target);
  } else {
    p.cabin_altitude = min_f64(p.cabin_altitude + step, press.cabin_alt_target);
  }
  // The negative relief valves never let the cabin rise above the air outside.
  if (airborne() && p.cabin_altitude > altitude_ft()) {
    p.cabin_altitude = altitude_ft();
    p.cabin_rate = min_f64(p.cabin_rate, max_f64(vertical_speed_ft_min, 0.0));
  }
}

void temperatures() {
  pneumatics_state& p = pneumatics;
  press.cabin_temp = slew(press.cabin_temp, press.cabin_temp_target_1, cabin_temp_step);
  // The duct follows the zone 1 target only while cabin_temp_auto is 0; otherwise it follows the
  // cabin temperature just updated above.
  p.duct_temp = slew(p.duct_temp, p.cabin_temp_auto == 0 ? p.duct_temp_target_1 : press.cabin_temp, duct_temp_step);
}

}  // namespace

void pressurisation_install(bool on_ground) {
  const f64 altitude = altitude_ft();
  // Loaded in the air, the cabin starts where the start block puts it: at the
  // aircraft's altitude it would latch AUTO FAIL before the start block runs.
  pneumatics.cabin_altitude = on_ground ? altitude : in_flight_cabin_altitude(altitude);
  press.cabin_alt_target = altitude;
  // Expressed in whole hundreds of feet: 1234 ft becomes 1200.
  pneumatics.press_cabin_alt_setting = on_ground ? saturate<i32>(altitude / 100.0) * 100 : 0;
}

void pneumatics_in_flight_start() {
  press.cabin_temp = in_flight_cabin_temp;
  pneumatics.cabin_altitude = in_flight_cabin_altitude(altitude_ft());
  press.cabin_temp_2_ref = press.cabin_temp;
}

void pneumatics_ground_start() {
  press.cabin_temp = outside_air_temp();
  press.cabin_temp_2_ref = press.cabin_temp;
}

// The order matters: the failure flag decides the mode, and field elevation and pressures must be
// fresh before the targets are set. Then dump() and no_pack() override those targets in turn, and
// move_cabin() acts on the result.
void pressurisation_and_cabin_temperature(bool climb_schedule_due) {
  pneumatics_state& p = pneumatics;
  press.press_power_loss_timer =
      !powered(electrical.xfr_bus_1) ? count_up(press.press_power_loss_timer, power_loss_limit) : 0;
  reset_request();
  auto_fail();
  // Latched until a reset: with 35000 ft selected it sets above 34700 ft, and a later descent no
  // longer counts as off schedule.
  if (altitude_ft() > static_cast<f64>(p.press_flt_alt) - cruise_margin_ft) p.press_cruise_reached = 1;
  const f64 vertical_speed = clamp_f64(finite_or(panel::refresh(input::vertical_speed_raw), 0.0), -100000.0, 100000.0);
  descent_detection(vertical_speed);
  const u8 mode = active_mode();
  p.press_mode_active = mode;
  press.field_elevation =
      clamp_f64(finite_or(panel::last(input::ground_elevation_m), 0.0), -500.0, 9000.0) * metres_to_feet;
  air_pressures();
  const f64 oat = outside_air_temp();
  air_conditioning_targets(oat);
  targets_by_mode(mode, vertical_speed, climb_schedule_due);
  dump(mode);
  no_pack(mode);
  move_cabin(mode, vertical_speed * ft_min_per_vs_unit);
  temperatures();
}

}  // namespace cv::systems
