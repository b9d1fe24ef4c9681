// The cabin pressure controller through a flight: ground, climb to 35000 ft, cruise
// and descent in AUTO; descent detection, auto fail and reset, dump in standby,
// manual rates; cabin temperature; and hostile host and link values.
#include <algorithm>
#include <cmath>
#include <limits>

#include "host/scenario.h"
#include "links/offsets.h"
#include "tests/systems_blocks_fixture.h"

namespace {

using cvtest::systems_test;
namespace offset = cv::link;

constexpr int vertical_speed = cv::token::vertical_speed_raw;  // 1/256 m/s; the controller uses the raw number
constexpr int ground_elevation = cv::token::ground_elevation_m;
constexpr int altitude = cv::token::altitude_ft;
constexpr int n1_1 = cv::token::engine_1_n1_pct;
constexpr int n1_2 = cv::token::engine_2_n1_pct;
constexpr int outside_air_temp = cv::token::outside_air_temp_c;
// One raw unit is 1/256 m/s, and 1 m/s is 196.85 ft/min.
constexpr double ft_per_min_per_unit = 0.76894;
// Hectopascals to lbf/ft2, about 2116 at the standard 1013.25.
constexpr double sea_level_lbf = 1013.25 * 2.08865377;

// Standard-atmosphere pressure at a height, lbf/ft2.
double ambient_lbf(double ft) { return std::pow(1.0 - 6.875593019897966e-06 * ft, 5.255876) * sea_level_lbf; }

// The cabin altitude whose pressure is 7.5 psi above the ambient at `ft`.
double cabin_for_7_5_psi(double ft) {
  // 7.5 psi is 1080 lbf/ft2, since a square foot has 144 square inches.
  const double inside = ambient_lbf(ft) + 7.5 * 144.0;
  // The inverse of ambient_lbf. For 35000 ft the outside pressure is about 498 lbf/ft2, the
  // cabin's 1578, and the result about 7900 ft.
  return (1.0 - std::pow(inside / sea_level_lbf, 1.0 / 5.255876)) / 6.875593019897966e-06;
}

// Turns a real climb rate into the host's number: 2000 ft/min becomes about 2601.
double raw_vs(double ft_per_min) { return ft_per_min / ft_per_min_per_unit; }

class pressurisation_test : public systems_test {
 protected:
  // Engines turning, bleeds supplying, both packs on, the start block behind us.
  void start(bool on_ground, double altitude_ft) {
    // The link pressures are written before the aircraft starts, so the in-flight start can place
    // the cabin from values that match the altitude.
    host.offsets().poke<double>(offset::sea_level_pressure.address, 1013.25);
    host.offsets().poke<double>(offset::ambient_pressure_lbf.address, ambient_lbf(altitude_ft));
    host.set(altitude, altitude_ft);
    host.set(n1_1, 60);
    host.set(n1_2, 60);
    host.set(outside_air_temp, 15.0);
    start_aircraft(on_ground);
    host.set_var("pack_left_switch", 1);
    host.set_var("pack_right_switch", 1);
    host.run_frames(40);
  }

  // Frame by frame, the link's ambient pressure kept at the host altitude's.
  void fly(double seconds) {
    // Rounding matters because tests ask for exact numbers of updates, such as 179.0 / 18.0
    // seconds, and a product just under a whole number would otherwise lose a frame.
    const long frames = std::lround(seconds * cvhost::frames_per_second);
    for (long i = 0; i < frames; ++i) {
      // Written again before each frame because a ramp moves the altitude during the flight. One
      // long run_frames would leave the cabin working against the pressure of the starting height.
      host.offsets().poke<double>(offset::ambient_pressure_lbf.address, ambient_lbf(host.get(altitude)));
      host.run_frames(1);
    }
  }

  double var(const char* name) { return host.var<double>(name); }
};

TEST_F(pressurisation_test, auto_schedule_from_the_ground_to_35000_ft_and_back) {
  start(true, 0.0);
  host.set_var("press_flt_alt", 35000);
  host.set_var("press_flt_grd_switch", 1);  // FLT with a pack running: the cabin goes 200 ft below the field
  fly(60);
  EXPECT_NEAR(var("cabin_altitude"), -200.0, 50.0);
  EXPECT_GT(var("cabin_diff_press"), 0.0);

  host.set(token::on_ground, 0);
  // Altitude and vertical speed are separate inputs and have to be kept in agreement by hand:
  // 35000 ft at 2000 ft/min takes 17.5 minutes.
  host.set(vertical_speed, raw_vs(2000));
  host.ramp(altitude, 35000, 35000.0 / 2000.0 * 60.0);
  fly(5 * 60);
  EXPECT_EQ(var("cabin_rate"), 300.0) << "300 ft/min until the differential passes 7.5";
  EXPECT_LT(var("cabin_diff_press"), 7.5);
  fly(10 * 60);
  EXPECT_EQ(var("cabin_rate"), 1000.0) << "past 7.5 psi: the aircraft's climb, at most 1000";
  fly(8 * 60);  // level at 35000 for about five minutes
  // The altitude ramp ended 5.5 minutes earlier, while the vertical speed still reads as a climb
  // until it is cleared here.
  host.set(vertical_speed, 0);
  fly(60);
  // The cabin settles at about 7900 ft, where the differential is 7.5 psi.
  EXPECT_NEAR(var("cabin_altitude"), cabin_for_7_5_psi(35000), 60.0);
  EXPECT_NEAR(var("cabin_diff_press"), 7.5, 0.05);
  EXPECT_EQ(var("cabin_rate"), 0.0);
  EXPECT_EQ(host.var<int>("press_cruise_reached"), 1);
  EXPECT_EQ(host.var<int>("press_auto_fail"), 0);
  EXPECT_EQ(host.var<int>("press_mode_active"), 1);

  host.set(vertical_speed, raw_vs(-2000));
  host.ramp(altitude, 0, 35000.0 / 2000.0 * 60.0);
  // The count of descending updates is at 179 here; the two seconds that follow take it past 180.
  fly(179.0 / 18.0);
  EXPECT_EQ(var("cabin_rate"), 0.0) << "the descent is not seen before 180 updates";
  fly(2.0);
  EXPECT_LT(var("cabin_rate"), 0.0);
  fly(3 * 60);
  // The raw number is about -2601, so the cabin descends at about 520, not at 400, a fifth of the
  // real rate.
  EXPECT_NEAR(var("cabin_rate"), raw_vs(-2000) * 0.2, 1e-9) << "a fifth of the raw descent rate";
  EXPECT_EQ(host.var<int>("press_off_sched"), 0) << "cruise was reached";
  fly(15 * 60);
  host.set(vertical_speed, 0);
  host.set(token::on_ground, 1);
  fly(60);
  EXPECT_NEAR(var("cabin_altitude"), -200.0, 50.0);
  EXPECT_LT(std::fabs(var("cabin_diff_press")), 0.2);
}

TEST_F(pressurisation_test, a_descent_is_seen_after_180_updates_below_minus_300_until_reset) {
  start(false, 10000.0);  // cruise (25000 ft) not reached: off schedule shows the descent phase
  // Written without raw_vs because the threshold of -300 applies to the raw number.
  host.set(vertical_speed, -400);
  fly(179.0 / 18.0);
  host.set(vertical_speed, 0);
  // One level update restarts the count. If it merely paused, the first update of the next descent
  // would already be number 180.
  fly(1.0 / 18.0);
  host.set(vertical_speed, -400);
  fly(179.0 / 18.0);
  EXPECT_EQ(host.var<int>("press_off_sched"), 0) << "179 updates, a level one, 179 again";
  fly(1.0 / 18.0);
  EXPECT_EQ(host.var<int>("press_off_sched"), 1);

  host.set(vertical_speed, 0);
  // Ten seconds are 180 level updates, as many as it took to see the descent, and they do not
  // cancel it.
  fly(10);
  EXPECT_EQ(host.var<int>("press_off_sched"), 1) << "the descent schedule holds until reset";
  host.set_var("press_reset_request", 1);
  fly(1.0 / 18.0);
  EXPECT_EQ(host.var<int>("press_off_sched"), 0);
  EXPECT_EQ(host.var<int>("press_reset_request"), 0);
}

TEST_F(pressurisation_test, auto_fail_latches_in_the_air_until_reset_and_selects_standby) {
  start(false, 20000.0);
  struct row {
    const char* name;
    double value;
  };
  const row rows[] = {
      {"cabin_rate", 1900.0}, {"cabin_rate", -1900.0}, {"cabin_diff_press", 8.4}, {"cabin_altitude", 14000.0}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // The value is written straight into the controller's state, and a single update has to catch
    // it.
    host.set_var(r.name, r.value);
    fly(1.0 / 18.0);
    EXPECT_EQ(host.var<int>("press_auto_fail"), 1);
    EXPECT_EQ(host.var<int>("press_mode_active"), 2);
    // The cause is taken away: with the cabin at 6000 ft and the aircraft at 20000 the
    // differential is about 5 psi. After this, only the latch can keep the failure showing.
    host.set_var("cabin_altitude", 6000);
    host.set_var("cabin_rate", 0);
    fly(1);
    EXPECT_EQ(host.var<int>("press_auto_fail"), 1) << "latched";
    host.set_var("press_reset_request", 1);
    fly(1.0 / 18.0);
    EXPECT_EQ(host.var<int>("press_auto_fail"), 0);
    EXPECT_EQ(host.var<int>("press_mode_active"), 1);
  }

  // The reset of the last row has left the failure clear, so the same rate of 1900 that failed in
  // the air can be tried on the ground.
  host.set(token::on_ground, 1);
  host.set_var("cabin_rate", 1900.0);
  fly(1.0 / 18.0);
  EXPECT_EQ(host.var<int>("press_auto_fail"), 0) << "on the ground it never sets";
}

TEST_F(pressurisation_test, auto_fails_after_54_updates_without_transfer_bus_1) {
  start(false, 20000.0);
  // Bus 1 loses its generator with the bus transfer off: transfer bus 1 goes dead.
  host.set_var("bus_transfer_off", 1);
  host.set_var("gen_bus_1_source", 0);
  host.set_var("gen_bus_1", 0);
  fly(1.0 / 18.0);
  // Confirms that the transfer bus died within this update, which is therefore the first of the
  // 54, or three seconds at 18 per second.
  ASSERT_EQ(host.var<int>("xfr_bus_1"), 0);
  fly(52.0 / 18.0);
  EXPECT_EQ(host.var<int>("press_auto_fail"), 0) << "53 updates";
  fly(1.0 / 18.0);
  EXPECT_EQ(host.var<int>("press_auto_fail"), 1) << "54 updates";
}

TEST_F(pressurisation_test, dump_in_standby_climbs_the_cabin_to_10000_ft_at_500_ft_per_min) {
  start(false, 30000.0);  // the in-flight start puts the cabin at 6000 ft
  // The eight minutes below rest on this start: 4000 ft at 500 ft/min.
  ASSERT_NEAR(var("cabin_altitude"), 6000.0, 5.0);
  host.set_var("press_mode_selector", 2);
  // The landing altitude lies below the cabin, so the climb that follows comes from the dump and
  // not from the standby target.
  host.set_var("press_land_alt", 2000);
  host.set_var("press_dump", 1);
  fly(10);
  EXPECT_EQ(var("cabin_rate"), 500.0) << "the rate setting 300 is raised to 500";
  EXPECT_EQ(host.var<int>("press_mode_active"), 2);
  fly(8 * 60);
  EXPECT_NEAR(var("cabin_altitude"), 10000.0, 50.0);
  EXPECT_EQ(var("cabin_rate"), 0.0);
}

TEST_F(pressurisation_test, manual_commands_step_the_rate_by_100_within_3000_and_standby_follows_the_cabin) {
  start(false, 20000.0);
  fly(60);
  host.set_var("press_mode_selector", 4);
  for (int i = 0; i < 35; ++i) {
    host.set_var("press_outflow_cmd", 1);
    fly(1.0 / 18.0);
    EXPECT_EQ(host.var<int>("press_outflow_cmd"), 0) << "consumed";
  }
  EXPECT_EQ(var("manual_rate"), 3000.0);
  EXPECT_EQ(host.var<int>("press_mode_active"), 4);
  for (int i = 0; i < 65; ++i) {
    host.set_var("press_outflow_cmd", 2);
    fly(1.0 / 18.0);
  }
  EXPECT_EQ(var("manual_rate"), -3000.0);
  fly(60);
  EXPECT_EQ(var("cabin_rate"), -3000.0);

  host.set_var("press_mode_selector", 2);  // standby: the outflow valve shows the cabin's own rate
  fly(1);
  EXPECT_NEAR(var("manual_rate"), var("cabin_rate"), 10.0) << "one update behind";
  fly(1);
  EXPECT_EQ(host.var<int>("press_mode_active"), 2) << "the controller stays as it was";
}

TEST_F(pressurisation_test, cabin_warms_toward_the_selector_and_cools_to_outside_without_packs) {
  start(true, 0.0);  // the ground start puts the cabin at the outside 15 deg C
  host.set_var("cabin_temp_select_1", 22);
  host.run_frames(18);
  const double before = var("duct_temp");
  EXPECT_NEAR(before, 15.0, 0.1);
  host.run_frames(60 * 18);
  // 3 deg a minute; the supply duct (AUTO) shows the cabin.
  EXPECT_NEAR(var("duct_temp"), before + 3.0, 0.001);
  // At 18 degrees in the cabin this is 44 - 18 + 3.5 = 29.5: the selected 22, plus the 4 degrees
  // still missing, plus half the difference between the selector and the outside air.
  EXPECT_NEAR(var("duct_temp_target_1"), 2 * 22 - var("duct_temp") + (22 - 15) * 0.5, 0.01);

  host.set_var("cabin_temp_auto", 0);
  host.set_var("cabin_temp_select_1", 4);  // manual: the mix valve position sets the duct
  // In manual the supply duct no longer shows the cabin but goes to the 48 degrees set by position
  // 4.
  host.run_frames(30);
  EXPECT_EQ(var("duct_temp_target_1"), 48.0);
  EXPECT_EQ(var("duct_temp"), 48.0);

  host.set_var("cabin_temp_auto", 1);
  host.set_var("pack_left_switch", 0);
  host.set_var("pack_right_switch", 0);
  host.run_frames(2 * 60 * 18);
  EXPECT_NEAR(var("duct_temp"), 15.0, 0.01) << "no pack: the cabin drifts back to the outside air";
}

// Every shared double of the module finite.
void expect_all_finite(const cvhost::host& host, const char* when) {
  const corvane_host_access_record* access = host.module().access;
  for (uint32_t i = 0; i < access->state_table_size; ++i) {
    const cv::state_var& v = access->state_table[i];
    // Only doubles are looked at, since an integer cannot hold NaN or infinity. Walking the table
    // also covers variables added later.
    if (v.kind != cv::state_kind::k_f64) continue;
    EXPECT_TRUE(std::isfinite(host.var_value(v.name))) << v.name << " after " << when;
  }
}

TEST_F(pressurisation_test, hostile_host_and_link_values_never_reach_the_cabin_state) {
  start(false, 30000.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const int tokens[] = {vertical_speed,
                        ground_elevation,
                        altitude,
                        outside_air_temp,
                        cv::token::ambient_pressure_raw,
                        cv::token::total_air_temp_source,
                        n1_1,
                        n1_2};
  for (double bad : {nan, inf, -inf, 1e300, -1e300}) {
    for (int t : tokens) host.set(t, bad);
    host.offsets().poke<double>(offset::ambient_pressure_lbf.address, bad);
    host.offsets().poke<double>(offset::sea_level_pressure.address, bad);
    host.offsets().poke<double>(offset::mach.address, bad);
    host.offsets().poke<double>(offset::gross_weight.address, bad);
    host.run_frames(40);
    expect_all_finite(host, std::to_string(bad).c_str());
  }

  // A cabin far above the atmosphere model's ceiling.
  host.offsets().poke<double>(offset::sea_level_pressure.address, 1013.25);
  host.offsets().poke<double>(offset::ambient_pressure_lbf.address, 500.0);
  host.set_var("cabin_altitude", 200000.0);
  host.run_frames(18);
  expect_all_finite(host, "a cabin at 200000 ft");
}

TEST_F(pressurisation_test, without_the_offset_server_the_cabin_holds_and_nothing_divides_by_zero) {
  // Switched off before the start, so the first frame already runs without link data.
  host.offsets().set_present(false);
  start(true, 0.0);
  host.set_var("press_flt_alt", 35000);
  host.set(token::on_ground, 0);
  host.set(vertical_speed, raw_vs(2000));
  host.ramp(altitude, 20000, 600);
  // run_frames instead of fly(), since there is no server to receive the ambient pressure frame by
  // frame.
  host.run_frames(600 * 18);
  EXPECT_EQ(var("cabin_diff_press"), 0.0);
  EXPECT_NEAR(var("cabin_altitude"), 0.0, 1.0) << "no schedule without the sea-level pressure";
  expect_all_finite(host, "a climb without the server");
}

}  // namespace

namespace {

// A flight loaded in cruise: the cabin starts on the schedule for its altitude, so the
// controller stays in AUTO and the differential within its limit.
TEST_F(pressurisation_test, loaded_in_cruise_the_cabin_starts_on_schedule) {
  // At 20000 ft a 7.5 psi differential would put the cabin near 840 ft, so the lowest row shows
  // that an in-flight start does not go below 6000. The higher two lie above that and follow the
  // differential.
  const struct {
    double altitude, cabin;
  } rows[] = {{20000.0, 6000.0}, {35000.0, cabin_for_7_5_psi(35000.0)}, {37000.0, cabin_for_7_5_psi(37000.0)}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.altitude);
    host.reset();
    host.clear_panel();
    // These settings go in before the start, unlike in the other tests, so they are in place when
    // the cabin gets its first altitude.
    host.set_var("press_flt_alt", static_cast<int>(r.altitude));
    host.set_var("press_flt_grd_switch", 1);
    start(false, r.altitude);
    EXPECT_NEAR(var("cabin_altitude"), r.cabin, 150.0);
    fly(60);
    EXPECT_EQ(host.var<int>("press_auto_fail"), 0);
    EXPECT_EQ(host.var<int>("press_mode_active"), 1);
    EXPECT_LE(var("cabin_diff_press"), 7.6);
  }
}

}  // namespace

namespace {

// The targets each mode sets, seen in the rate the cabin settles to: automatic and
// standby on the ground, standby in the air, and the climb that follows when no pack
// feeds the cabin.
TEST_F(pressurisation_test, each_mode_drives_the_cabin_toward_its_own_target) {
  struct row {
    bool on_ground;
    int selector;
    int packs;
    double cabin, manual_rate, want_rate;
    const char* what;
  };
  const row rows[] = {
      {true, 1, 1, 1000.0, 0.0, -1800.0, "AUTO, GRD: down to the field at 1800 ft/min"},
      {true, 1, 1, -1000.0, 0.0, 1800.0, "AUTO, GRD: up to the field at 1800 ft/min"},
      {true, 2, 1, 1000.0, 0.0, -2000.0, "STANDBY on the ground: 2000 ft/min"},
      {false, 2, 1, 8000.0, 0.0, -300.0, "STANDBY in the air: the rate setting toward the field"},
      {false, 3, 0, 8000.0, -500.0, 3500.0, "MAN AC, no pack: the manual rate plus 4000"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    host.reset();
    host.clear_panel();
    start(r.on_ground, r.on_ground ? 0.0 : 20000.0);
    host.set_var("press_mode_selector", r.selector);
    host.set_var("pack_left_switch", r.packs);
    host.set_var("pack_right_switch", r.packs);
    // Two seconds let the selected mode take over before the cabin is moved away from its target.
    fly(2);
    host.set_var("cabin_altitude", r.cabin);
    host.set_var("cabin_rate", 0.0);
    host.set_var("manual_rate", r.manual_rate);
    // Long enough for the rate to settle but too short to arrive: 25 seconds at 2000 ft/min are
    // 833 ft of the 1000 or more to go. Near the target the rate would no longer be the mode's
    // own.
    fly(25);
    EXPECT_EQ(host.var<int>("press_mode_active"), r.selector);
    EXPECT_EQ(var("cabin_rate"), r.want_rate);
  }
}

// The forward entry door open on the ground: the cabin is at the field at once. The door is
// read as its FWD ENTRY light reads it, so a state that is not a number is a closed door.
TEST_F(pressurisation_test, an_open_forward_entry_door_puts_the_cabin_at_field_elevation_on_the_ground) {
  start(true, 0.0);
  host.set(ground_elevation, 100.0);
  host.set_var("cabin_altitude", 2000.0);
  host.set(cv::token::forward_entry_door, std::nan(""));
  fly(1.0 / 18.0);
  EXPECT_GT(var("cabin_altitude"), 1900.0);
  host.set(cv::token::forward_entry_door, 1);
  fly(1.0 / 18.0);
  EXPECT_NEAR(var("cabin_altitude"), 328.08399, 1e-6);
  host.set(cv::token::forward_entry_door, 0);
  fly(20);
  EXPECT_EQ(var("cabin_rate"), 0.0) << "already there";
}

}  // namespace

namespace {

// The scenario runner's weather: the ambient pressure follows the altitude every frame,
// for that run only.
TEST_F(pressurisation_test, a_scenario_atmosphere_follows_the_altitude_during_its_run) {
  start(true, 0.0);
  // The script names its token by number, and the checks below hold only while 74 is the altitude.
  // The atmosphere line gives the sea-level pressure in hectopascals.
  const cvhost::scenario_result r =
      cvhost::run_scenario_text(host, "atmosphere 1000\nset 74 20000\nrun 2f\n", "a.scn", {});
  ASSERT_EQ(r.status, 0);
  // The standard pressure at 20000 ft scaled to the lower sea level, about 972.5 x 0.987 = 960
  // lbf/ft2.
  const double ambient = ambient_lbf(20000.0) * 1000.0 / 1013.25;
  EXPECT_NEAR(host.offsets().peek<double>(offset::ambient_pressure_lbf.address), ambient, 1e-6);
  EXPECT_EQ(host.offsets().peek<double>(offset::sea_level_pressure.address), 1000.0);
  // The host's own pressure token has to agree with the link. It counts sixteenths of a
  // hectopascal, so the value is converted back from lbf/ft2 first.
  EXPECT_NEAR(host.get(cv::token::ambient_pressure_raw), ambient / 2.08865377 * 16.0, 1e-6);

  host.offsets().poke<double>(offset::ambient_pressure_lbf.address, 500.0);
  host.run_frames(2);
  EXPECT_EQ(host.offsets().peek<double>(offset::ambient_pressure_lbf.address), 500.0) << "the run is over";
  // A sea-level pressure of 700 is refused with status 2.
  EXPECT_EQ(cvhost::run_scenario_text(host, "atmosphere 700\n", "b.scn", {}).status, 2);
}

}  // namespace

namespace {

// Both packs off at altitude: the cabin climbs, but never above the aircraft.
TEST_F(pressurisation_test, without_packs_the_cabin_climbs_no_higher_than_the_aircraft) {
  start(false, 20000.0);
  host.set_var("pack_left_switch", 0);
  host.set_var("pack_right_switch", 0);
  fly(600);
  // The cabin started at 6000 ft and leaks upward until inside and outside pressures meet; a
  // higher cabin would mean a negative differential.
  EXPECT_LE(var("cabin_altitude"), 20000.0);
  EXPECT_GT(var("cabin_altitude"), 15000.0) << "it did climb";
  EXPECT_GE(var("cabin_diff_press"), -0.05);
}

TEST_F(pressurisation_test, without_packs_the_cabin_rate_settles_instead_of_running_away) {
  start(false, 40000.0);
  host.set_var("pack_left_switch", 0);
  host.set_var("pack_right_switch", 0);
  double highest = 0.0;
  for (int s = 0; s < 120; ++s) {
    fly(1);
    highest = std::max(highest, var("cabin_rate"));
    // Checked each second with ASSERT, so the first second in which the manual rate runs past its
    // stops ends the test.
    ASSERT_LE(std::fabs(var("manual_rate")), 3000.0) << "after " << s << " s";
  }
  EXPECT_GT(highest, 3000.0) << "the leak still climbs the cabin faster than any schedule";
  // The manual rate's stop of 3000 plus the 4000 that the leak adds when no pack supplies the
  // cabin.
  EXPECT_LE(highest, 7000.0);
  const double settled = var("cabin_rate");
  fly(10);
  // Exact equality is meant: a rate that still crept upward would differ after ten more seconds.
  EXPECT_EQ(var("cabin_rate"), settled);
}

}  // namespace
