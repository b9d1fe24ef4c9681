// Fuel: the feed from the tanks that actually feed each engine, the levels written
// back to the host, resynchronisation, the boost pumps, the valve lights, fuel heat
// and filter icing.
#include <cmath>
#include <limits>

#include "host/soundlib/soundlib.h"
#include "tests/systems_blocks_fixture.h"

namespace {


constexpr uint32_t fuel_readiness = 0x04D6;
constexpr uint32_t runtime_state = 0x0264;
constexpr uint32_t pitch = 0x0578;
constexpr uint32_t engine_1_combustion = 0x0894;
constexpr uint32_t engine_2_combustion = 0x092C;
constexpr uint32_t engine_1_fuel_flow = 0x0918;
constexpr uint32_t engine_2_fuel_flow = 0x09B0;
constexpr uint32_t centre_level = 0x0B74;
constexpr uint32_t tank_1_level = 0x0B7C;
constexpr uint32_t tank_2_level = 0x0B94;
constexpr uint32_t resync_request = 0x3365;

constexpr int32_t full = 8388608;
constexpr double capacity_gal = 1000.0;
constexpr double lb_per_gal = 6.6992;

class fuel_test : public cvtest::systems_test {
 protected:
  // Both mains full, the centre half full, the link ready, the APU stopped.
  void start_fuelled(bool on_ground = true, double centre_contents = 0.0) {
    host.offsets().poke<uint16_t>(fuel_readiness, 0xFADE);
    host.offsets().poke<int32_t>(tank_1_level, full);
    host.offsets().poke<int32_t>(tank_2_level, full);
    host.offsets().poke<int32_t>(centre_level, full / 2);
    host.set(token::tank_1_capacity_gal, capacity_gal);
    host.set(token::tank_2_capacity_gal, capacity_gal);
    host.set(token::center_tank_capacity_gal, 2.0 * capacity_gal);
    host.set(token::center_tank_contents, centre_contents);
    start_aircraft(on_ground);
    host.set_var("apu_rpm", 0.0);
  }

  void engines_burning(double flow_1, double flow_2) {
    host.offsets().poke<int16_t>(engine_1_combustion, flow_1 > 0.0 ? 1 : 0);
    host.offsets().poke<int16_t>(engine_2_combustion, flow_2 > 0.0 ? 1 : 0);
    host.offsets().poke<double>(engine_1_fuel_flow, flow_1);
    host.offsets().poke<double>(engine_2_fuel_flow, flow_2);
  }

  double pounds(uint32_t level_offset, double capacity = capacity_gal) const {
    return host.offsets().peek<int32_t>(level_offset) / static_cast<double>(full) * capacity * lb_per_gal;
  }
};

TEST_F(fuel_test, each_engine_burns_from_the_tanks_that_feed_it) {
  struct row {
    const char* what;
    bool ca, cb, crossfeed, mains_1, mains_2;
    double tank_1, tank_2, centre;  // lb burnt per second
  };
  // Engine 1 at 3600 lb/h (1 lb/s), engine 2 at 7200 lb/h (2 lb/s).
  const row rows[] = {
      {"mains only", false, false, false, true, true, 1.0, 2.0, 0.0},
      {"centre A", true, false, false, true, true, 0.0, 2.0, 1.0},
      {"centre B", false, true, false, true, true, 1.0, 0.0, 2.0},
      {"centre B, crossfeed", false, true, true, true, true, 0.0, 0.0, 3.0},
      {"centre A, crossfeed", true, false, true, true, true, 0.0, 0.0, 3.0},
      {"both centre", true, true, false, true, true, 0.0, 0.0, 3.0},
      {"crossfeed, all mains", false, false, true, true, true, 1.5, 1.5, 0.0},
      {"crossfeed, tank 1 pumps only", false, false, true, true, false, 3.0, 0.0, 0.0},
      {"crossfeed, tank 2 pumps only", false, false, true, false, true, 0.0, 3.0, 0.0},
      {"no pumps", false, false, false, false, false, 1.0, 2.0, 0.0},
  };
  for (const row& r : rows) {
    host.reset();
    host.clear_panel();
    start_fuelled(true, 10000.0);
    host.set_var("fuel_pump_ca_switch", r.ca);
    host.set_var("fuel_pump_cb_switch", r.cb);
    host.set_var("crossfeed_open", r.crossfeed);
    for (const char* s : {"fuel_pump_1a_switch", "fuel_pump_1b_switch"}) host.set_var(s, r.mains_1);
    for (const char* s : {"fuel_pump_2a_switch", "fuel_pump_2b_switch"}) host.set_var(s, r.mains_2);
    engines_burning(3600.0, 7200.0);
    run_ticking_seconds(3);  // pumps settled, levels taken
    const double t1 = pounds(tank_1_level), t2 = pounds(tank_2_level), c = pounds(centre_level, 2000.0);
    run_ticking_seconds(10);
    EXPECT_NEAR(t1 - pounds(tank_1_level), 10.0 * r.tank_1, 0.01) << r.what;
    EXPECT_NEAR(t2 - pounds(tank_2_level), 10.0 * r.tank_2, 0.01) << r.what;
    EXPECT_NEAR(c - pounds(centre_level, 2000.0), 10.0 * r.centre, 0.01) << r.what;
  }
}

TEST_F(fuel_test, a_paused_host_burns_nothing_but_still_gets_its_levels) {
  start_fuelled();
  engines_burning(3600.0, 3600.0);
  run_ticking_seconds(3);
  host.set_var("apu_rpm", 100.0);
  run_ticking_seconds(1);
  const int32_t level = host.offsets().peek<int32_t>(tank_1_level);
  host.offsets().poke<uint16_t>(runtime_state, 1);
  const size_t writes = host.offsets().writes_to(tank_1_level, 4).size();
  run_ticking_seconds(5);
  EXPECT_EQ(host.offsets().peek<int32_t>(tank_1_level), level);
  EXPECT_EQ(host.offsets().writes_to(tank_1_level, 4).size(), writes + 5);
}

TEST_F(fuel_test, idle_flow_floor_of_the_variant_and_the_apu_burn) {
  start_fuelled();
  engines_burning(0.0, 900.0);  // engine 2 burning at a reported 900 lb/h, variant 17
  run_ticking_seconds(3);
  host.set_var("apu_rpm", 100.0);
  const double t1 = pounds(tank_1_level), t2 = pounds(tank_2_level);
  run_ticking_seconds(36);
  EXPECT_NEAR(t2 - pounds(tank_2_level), 1250.0 / 100.0, 0.01);
  EXPECT_NEAR(t1 - pounds(tank_1_level), 36 * 0.01515, 0.01);
}

TEST_F(fuel_test, levels_round_trip_through_resynchronisation_and_stay_in_range) {
  start_fuelled();
  run_ticking_seconds(1);
  EXPECT_NEAR(host.offsets().peek<int32_t>(tank_1_level), full, 1);
  EXPECT_NEAR(host.offsets().peek<int32_t>(centre_level), full / 2, 1);
  run_ticking_seconds(3);
  EXPECT_NEAR(host.offsets().peek<int32_t>(tank_1_level), full, 1);  // a full tank stays full

  // The host's fuel dialog sets new levels: adopted after the request.
  host.offsets().poke<int32_t>(tank_1_level, 1234567);
  host.offsets().poke<int32_t>(tank_2_level, 0x7FFFFFFF);  // beyond full: written back held to full
  host.offsets().poke<uint8_t>(resync_request, 1);
  host.run_frames(1);
  host.offsets().poke<uint8_t>(resync_request, 0);
  run_ticking_seconds(1);
  EXPECT_NEAR(host.offsets().peek<int32_t>(tank_1_level), 1234567, 1);
  EXPECT_NEAR(host.offsets().peek<int32_t>(tank_2_level), full, 1);
  engines_burning(0.0, 3600.0);  // the overfull reading was taken as a full tank
  run_ticking_seconds(2);
  EXPECT_NEAR(pounds(tank_2_level), capacity_gal * lb_per_gal - 2.0, 0.01);

  // Burnt below empty: the quantity goes on falling, the level stays 0.
  host.offsets().poke<int32_t>(tank_1_level, 200);
  host.offsets().poke<uint8_t>(resync_request, 1);
  host.run_frames(1);
  host.offsets().poke<uint8_t>(resync_request, 0);
  engines_burning(36000.0, 0.0);
  run_ticking_seconds(3);
  EXPECT_EQ(host.offsets().peek<int32_t>(tank_1_level), 0);
}

TEST_F(fuel_test, a_wild_link_fuel_flow_burns_no_more_than_an_engine_could) {
  start_fuelled();
  engines_burning(3600.0, 3600.0);
  run_ticking_seconds(2);
  engines_burning(1.0e308, 1.0e308);
  run_ticking_seconds(1);
  const double t1 = pounds(tank_1_level), t2 = pounds(tank_2_level);
  EXPECT_GT(t1, capacity_gal * lb_per_gal - 100.0);
  engines_burning(3600.0, 3600.0);
  run_ticking_seconds(3);
  EXPECT_NEAR(t1 - pounds(tank_1_level), 3.0, 0.01);
  EXPECT_NEAR(t2 - pounds(tank_2_level), 3.0, 0.01);
}

TEST_F(fuel_test, nothing_burns_or_is_written_until_the_link_reports_ready) {
  host.offsets().poke<int32_t>(tank_1_level, full);
  host.offsets().poke<int32_t>(tank_2_level, full);
  host.set(token::tank_1_capacity_gal, capacity_gal);
  host.set(token::tank_2_capacity_gal, capacity_gal);
  start_aircraft(true);
  engines_burning(3600.0, 3600.0);
  run_ticking_seconds(3);
  EXPECT_TRUE(host.offsets().writes_to(tank_1_level, 4).empty());
  host.offsets().poke<uint16_t>(fuel_readiness, 0xFADE);
  run_ticking_seconds(2);
  EXPECT_FALSE(host.offsets().writes_to(tank_1_level, 4).empty());
}

TEST_F(fuel_test, a_tiny_capacity_burnt_from_holds_its_level_at_empty) {
  host.offsets().poke<uint16_t>(fuel_readiness, 0xFADE);
  host.offsets().poke<int32_t>(tank_1_level, full);
  host.offsets().poke<int32_t>(tank_2_level, full);
  host.set(token::tank_1_capacity_gal, 1.0e-300);
  host.set(token::tank_2_capacity_gal, capacity_gal);
  start_aircraft(true);
  host.set_var("apu_rpm", 0.0);
  engines_burning(3600.0, 0.0);
  run_ticking_seconds(3);
  EXPECT_EQ(host.offsets().peek<int32_t>(tank_1_level), 0);
  EXPECT_NEAR(host.offsets().peek<int32_t>(tank_2_level), full, 1);
}

TEST_F(fuel_test, boost_pumps_ramp_one_step_per_update) {
  start_fuelled(true, 10000.0);
  run_ticking_seconds(1);
  EXPECT_EQ(host.var<int>("fuel_pump_1a_press"), 38);
  EXPECT_EQ(host.var<int>("fuel_pump_ca_press"), 38);
  host.set_var("fuel_pump_1a_switch", 0);
  host.run_frames(10);
  EXPECT_EQ(host.var<int>("fuel_pump_1a_press"), 28);
  host.run_frames(30);
  EXPECT_EQ(host.var<int>("fuel_pump_1a_press"), 0);
  host.set_var("fuel_pump_1a_switch", 1);
  host.run_frames(37);
  EXPECT_EQ(host.var<int>("fuel_pump_1a_press"), 37);
  host.run_frames(5);
  EXPECT_EQ(host.var<int>("fuel_pump_1a_press"), 38);
}

TEST_F(fuel_test, centre_pumps_start_at_install_only_with_fuel_in_the_centre) {
  start_fuelled(true, 30.0);
  EXPECT_EQ(host.var<int>("fuel_pump_ca_switch"), 0);
  EXPECT_EQ(host.var<int>("fuel_pump_1a_switch"), 1);
  EXPECT_EQ(host.var<int>("fuel_pump_2b_press"), 38);
}

TEST_F(fuel_test, centre_pump_b_uncovers_nose_up_with_little_fuel_and_a_dry_tank_loses_both) {
  start_fuelled(false, 10000.0);
  host.offsets().poke<int32_t>(centre_level, static_cast<int32_t>(1500.0 / (2000.0 * lb_per_gal) * full));
  host.offsets().poke<uint8_t>(resync_request, 1);
  host.run_frames(1);
  host.offsets().poke<uint8_t>(resync_request, 0);
  host.offsets().poke<int32_t>(pitch, static_cast<int32_t>(-8.0 / 360.0 * 4294967296.0));
  run_ticking_seconds(1);
  host.run_frames(38);
  EXPECT_EQ(host.var<int>("fuel_pump_cb_press"), 0);
  EXPECT_EQ(host.var<int>("fuel_pump_ca_press"), 38);

  host.offsets().poke<int32_t>(pitch, 0);
  host.offsets().poke<int32_t>(centre_level, 100);  // 0.16 lb left
  host.offsets().poke<uint8_t>(resync_request, 1);
  host.run_frames(1);
  host.offsets().poke<uint8_t>(resync_request, 0);
  run_ticking_seconds(1);
  host.run_frames(38);
  EXPECT_EQ(host.var<int>("fuel_pump_ca_press"), 0);
  EXPECT_EQ(host.var<int>("fuel_pump_cb_press"), 0);
}

TEST_F(fuel_test, engine_valve_lights_are_bright_in_transit_then_dim_closed_or_off_open) {
  start_fuelled();
  host.run_frames(60);
  EXPECT_EQ(host.var<int>("eng_valve_1_light"), 1);  // lever at cut-off: closed
  host.set(token::engine_1_fuel_control, 1.0);
  host.run_frames(4);
  EXPECT_EQ(host.var<int>("eng_valve_1_light"), 2);
  host.run_frames(36);
  EXPECT_EQ(host.var<int>("eng_valve_1_light"), 2);
  host.run_frames(20);
  EXPECT_EQ(host.var<int>("eng_valve_1_light"), 0);
  EXPECT_EQ(host.var<int>("eng_valve_2_light"), 1);
}

TEST_F(fuel_test, fuel_heat_warms_only_while_switched_on_and_trips_off_after_its_period) {
  start_fuelled();
  host.set_var("sounds_enabled", 1);
  host.set(token::engine_1_fuel_flow, 2000.0);
  host.run_frames(1);
  const double cold = host.var<double>("fuel_temp_1");
  host.run_frames(100);  // no heating period at load, and the switch is off
  EXPECT_NEAR(host.var<double>("fuel_temp_1"), cold, 0.02);

  host.set_var("fuel_heat_1_switch", 1);
  host.set_var("fuel_heat_1_timer", 0);  // the fuel panel starts a heating period
  host.run_frames(1000);
  EXPECT_NEAR(host.var<double>("fuel_temp_1") - cold, 10.0, 0.2);
  EXPECT_EQ(host.var<int>("fuel_heat_1_switch"), 1);
  host.run_frames(110);
  EXPECT_EQ(host.var<int>("fuel_heat_1_switch"), 0);
  EXPECT_EQ(cvsound::starts("Vel732_toggle_light.wav"), 1);
  const double warm = host.var<double>("fuel_temp_1");
  host.run_frames(1000);
  EXPECT_NEAR(warm - host.var<double>("fuel_temp_1"), 1.0, 0.05);
}

TEST_F(fuel_test, filters_ice_after_5500_and_5660_updates_below_minus_55) {
  host.set(token::outside_air_temp_c, -46.0);  // fuel settles 10 degrees colder
  start_fuelled();
  host.run_frames(5499);
  EXPECT_EQ(host.var<int>("fuel_filter_1_bypass"), 0);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("fuel_filter_1_bypass"), 1);
  host.run_frames(159);
  EXPECT_EQ(host.var<int>("fuel_filter_2_bypass"), 0);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("fuel_filter_2_bypass"), 1);
}

TEST_F(fuel_test, fuel_survives_nan_and_absurd_host_and_link_values) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double bad : {nan, 1.0e300, -1.0e300, std::numeric_limits<double>::infinity()}) {
    host.reset();
    host.clear_panel();
    for (int t : {token::tank_1_capacity_gal, token::tank_2_capacity_gal, token::center_tank_capacity_gal,
                  token::center_tank_contents, token::outside_air_temp_c})
      host.set(t, bad);
    host.offsets().poke<uint16_t>(fuel_readiness, 0xFADE);
    host.offsets().poke<int32_t>(tank_1_level, full);
    host.offsets().poke<int32_t>(tank_2_level, full);
    start_aircraft(true);
    for (int t : {token::engine_1_fuel_control, token::engine_2_fuel_control, token::engine_1_fuel_flow,
                  token::engine_2_fuel_flow, token::outside_air_temp_c})
      host.set(t, bad);
    host.set_var("fuel_heat_1_switch", 1);
    engines_burning(bad, bad);
    host.offsets().poke<int16_t>(engine_1_combustion, 1);
    host.offsets().poke<int16_t>(engine_2_combustion, 1);
    run_ticking_seconds(4);
    for (uint32_t level : {tank_1_level, tank_2_level, centre_level}) {
      const int32_t v = host.offsets().peek<int32_t>(level);
      EXPECT_TRUE(v >= 0 && v <= full) << v << " with " << bad;
    }
    EXPECT_TRUE(std::isfinite(host.var<double>("fuel_temp_1"))) << bad;
    EXPECT_LE(host.var<int>("eng_valve_1_light"), 2);
  }
}

}  // namespace

namespace {

TEST_F(fuel_test, a_wild_outside_temperature_at_install_does_not_stay_in_the_fuel) {
  for (double wild : {1.0e300, 1000.0, 2147483648.0, -1000.0}) {
    SCOPED_TRACE(wild);
    host.reset();
    host.clear_panel();
    host.set(token::outside_air_temp_c, wild);
    start_aircraft(true);
    host.run_seconds(1);
    host.set(token::outside_air_temp_c, 15.0);
    host.run_seconds(60);
    EXPECT_NEAR(host.var<double>("fuel_temp_1"), 5.0, 0.5);
  }
}

}  // namespace
