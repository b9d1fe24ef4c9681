// Services of the systems update: derived air data, the start block, the clock
// counters, the ILS tuning check, the host's exterior lights, equipment cooling and
// the gyro switches on power loss, ice protection, and the slow link exchange.
#include <cmath>

#include "host/soundlib/soundlib.h"
#include "links/offsets.h"
#include "tests/systems_blocks_fixture.h"

namespace {

using cvtest::systems_test;
namespace offset = cv::link;

constexpr int panel_lights = cv::token::panel_lights_state;
constexpr int landing_lights = cv::token::landing_lights_state;
constexpr int nav1_freq = cv::token::nav1_active_freq_bcd;
constexpr int nav2_freq = cv::token::nav2_active_freq_bcd;
constexpr int ambient_pressure_raw = cv::token::ambient_pressure_raw;  // sixteenths of a hectopascal
// Carries the temperature divided by 256: 15.0 / 256 comes out as 15.0 degrees.
constexpr int total_air_temp_source = cv::token::total_air_temp_source;
constexpr int anticollision_light = cv::token::anticollision_light_state;
constexpr int n1_1 = cv::token::engine_1_n1_pct;
constexpr int n1_2 = cv::token::engine_2_n1_pct;

class services_test : public systems_test {
 protected:
  // Reads a variable as a double whatever number type it has; clock_seconds, for one, is read
  // below both this way and as an int.
  double var(const char* name) { return host.var<double>(name); }
};

TEST_F(services_test, air_data_is_derived_from_the_link_and_the_host) {
  // Airspeed comes in 128ths of a knot, so 32000 is 250 knots. The inputs are set before the start
  // so that the very first update finds them.
  host.offsets().poke<int32_t>(offset::indicated_airspeed.address, 250 * 128);
  // A full circle is 2^32 units: -357913941 x 360 / 4294967296 is -30 degrees, and the sign has to
  // survive the conversion.
  host.offsets().poke<int32_t>(offset::bank.address, -357913941);  // 30 degrees left
  host.offsets().poke<int32_t>(offset::ground_speed.address, 100 * 65536);
  host.offsets().poke<double>(offset::gross_weight.address, 120000.0);
  host.offsets().poke<double>(offset::mach.address, 0.74);
  // 1013.25 hectopascals is the standard pressure at sea level, hence the pressure altitude near 0
  // below.
  host.set(ambient_pressure_raw, 1013.25 * 16);
  host.set(total_air_temp_source, 15.0 / 256);
  host.set(token::outside_air_temp_c, -5.0);
  host.set(token::on_ground, 0);
  start_aircraft(false);
  host.run_frames(1);
  EXPECT_EQ(var("ias_fsuipc"), 250.0);
  EXPECT_NEAR(var("bank_deg"), -30.0, 1e-6);
  EXPECT_NEAR(var("ground_speed_value"), 196.85, 1e-3);  // m/s x 1.9685
  EXPECT_EQ(var("gross_weight_klb"), 120.0);
  EXPECT_EQ(var("mach_fsuipc"), 0.74);
  EXPECT_NEAR(var("pressure_altitude"), 0.0, 1.0);
  EXPECT_EQ(var("total_air_temp"), 15.0);
  // The root is 1 at 15 degrees, the standard sea-level temperature, so it follows the total air
  // temperature; the outside air at -5 would give about 0.96.
  EXPECT_NEAR(var("theta_root"), 1.0, 1e-12);
  EXPECT_EQ(var("outside_air_temp"), -5.0);
  EXPECT_EQ(host.var<int>("on_ground"), 0);
  std::vector<int> air_timer;
  // The update before the loop already counted 2, so the first reading is 4. The 26th reaches 54
  // and the last two show that it stays there.
  for (int i = 0; i < 28; ++i) {
    host.run_frames(1);
    air_timer.push_back(host.var<int>("air_timer"));
  }
  EXPECT_EQ(air_timer.front(), 4);
  EXPECT_EQ(air_timer.back(), 54) << "+2 per update up to 54";
  host.set(token::on_ground, 1);
  // One update on the ground is enough to clear the timer; it does not count back down.
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("air_timer"), 0);
}

TEST_F(services_test, link_airspeed_is_held_to_what_an_aircraft_can_show) {
  start_aircraft(false);
  const struct {
    int32_t raw;
    double kt;
  } rows[] = {{300 * 128, 300.0}, {INT32_MAX, 1000.0}, {INT32_MIN, 0.0}, {-128, 0.0}, {1000 * 128 + 1, 1000.0}};
  for (const auto& r : rows) {
    host.offsets().poke<int32_t>(offset::indicated_airspeed.address, r.raw);
    host.run_frames(1);
    EXPECT_EQ(var("ias_fsuipc"), r.kt) << r.raw;
  }
}

TEST_F(services_test, without_the_link_the_gross_weight_stays_at_its_install_value) {
  // The link has to be gone before the start, or the first update could already take a weight from
  // it. The value in thousands is still derived: 65000 gives 65.0.
  host.offsets().set_present(false);
  start_aircraft(true);
  host.run_frames(5);
  EXPECT_EQ(var("gross_weight_lb"), 65000.0);
  EXPECT_EQ(var("gross_weight_klb"), 65.0);
}

TEST_F(services_test, start_block_in_flight_at_update_36_sets_cruise_values_and_stops_the_apu) {
  host.set(panel_lights, 1);
  host.set(cv::token::altitude_ft, 25000.0);  // cruising: the cabin may sit well below the aircraft
  start_aircraft(false);
  // Stops one update short, to show that the start block has not acted early; the next single
  // update brings all its values at once.
  host.run_frames(35);
  EXPECT_EQ(host.var<int>("fasten_belts_switch"), 0);
  EXPECT_EQ(var("oil_press_1_factor"), 0.0);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("fasten_belts_switch"), 2);
  EXPECT_EQ(host.var<int>("no_smoking_switch"), 2);
  EXPECT_EQ(host.var<int>("emer_exit_guard_closed"), 1);
  EXPECT_NEAR(var("cabin_altitude"), 6000.0, 1.0);
  EXPECT_NEAR(var("engine_1_oil_temp"), 105.0, 0.5);
  EXPECT_NEAR(var("engine_2_oil_temp"), 99.5, 0.5);
  EXPECT_EQ(host.var<int>("apu_switch"), 0) << "engines running: the APU is shut down";
  EXPECT_EQ(host.var<int>("apu_stopping"), 1);
  EXPECT_EQ(host.var<int>("panel_lighting_switch_a"), 1);
  EXPECT_EQ(host.var<int>("overhead_lighting_switch"), 1);
  for (const char* digit : {"memory_digit_1", "memory_digit_2", "memory_digit_3", "memory_digit_4"}) {
    EXPECT_LE(host.var<int>(digit), 8) << digit;
  }
  // The factors differ from start to start within a range, so only the bounds are checked: 0.95 up
  // to just under 1.15 here, and 0.965 up to just under 1.035 for the second engine's exhaust
  // temperature.
  EXPECT_GE(var("oil_press_1_factor"), 0.95);
  EXPECT_LT(var("oil_press_1_factor"), 0.95 + 13104.0 / 65536);
  EXPECT_GE(var("egt_2_factor"), 0.965);
  EXPECT_LT(var("egt_2_factor"), 0.965 + 4586.0 / 65536);
}

TEST_F(services_test, start_block_cold_on_the_ground_brings_every_temperature_to_the_outside_air) {
  host.set(token::outside_air_temp_c, 20.0);
  start_aircraft(true, 0.0);
  // The start block acts on the last of these updates. The engine temperatures may be up to 2
  // degrees off the outside air, while the duct, read 12 updates later, must match it almost
  // exactly.
  host.run_frames(36);
  for (const char* t : {"engine_1_oil_temp", "engine_2_oil_temp", "csd_1_temp_indication", "csd_2_temp_indication",
                        "egt_1_display", "egt_2_display"}) {
    EXPECT_NEAR(var(t), 20.0, 2.0) << t;
  }
  host.run_frames(12);
  EXPECT_NEAR(var("duct_temp"), 20.0, 1e-9) << "the duct shows the cabin, at the outside air";
  EXPECT_EQ(host.var<int>("apu_switch"), 1) << "engines stopped: the APU keeps running";
  EXPECT_EQ(host.var<int>("fasten_belts_switch"), 0);
}

TEST_F(services_test, clock_counters_carry_at_every_increment_at_any_rate) {
  start_aircraft(false);
  // Lets the start block at update 36 go by before the test sets the clock.
  host.run_frames(40);
  struct row {
    int rate_a, rate_b, h, m, s, want_h, want_m, want_s;
    const char* what;
  };
  // The first two numbers are the clock rates, then come the time set and the time wanted after
  // one tick. In the fast rows a tick adds three seconds: 23:59:58 gives 61, which carries through
  // minutes and hours to 00:00:01, and 12:30:57 gives 60, which becomes 12:31:00.
  const row rows[] = {
      {18, 18, 23, 59, 59, 0, 0, 0, "normal rollover at midnight"},
      {0, 18, 23, 59, 58, 0, 0, 1, "fast: three seconds a tick, carried at once"},
      {0, 18, 12, 30, 57, 12, 31, 0, "fast: never 60 or 61 seconds"},
      {18, 0, 10, 20, 30, 10, 20, 30, "set towards D: the normal step is withheld"},
      {18, 0, 10, 20, 59, 10, 21, 0, "at 59 the carry still happens"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    host.set_var("clock_rate_a", r.rate_a);
    host.set_var("clock_rate_b", r.rate_b);
    host.set_var("clock_hours", r.h);
    host.set_var("clock_minutes", r.m);
    host.set_var("clock_seconds", r.s);
    run_ticking_seconds(1);
    EXPECT_EQ(host.var<int>("clock_hours"), r.want_h);
    EXPECT_EQ(host.var<int>("clock_minutes"), r.want_m);
    EXPECT_EQ(host.var<int>("clock_seconds"), r.want_s);
  }

  // Back to the normal rate, since the last row left the second one at 0.
  host.set_var("clock_rate_a", 18);
  host.set_var("clock_rate_b", 18);
  for (const char* counter : {"elapsed", "flight"}) {
    host.set_var(std::string(counter) + "_hours", 23);
    host.set_var(std::string(counter) + "_minutes", 59);
    host.set_var(std::string(counter) + "_seconds", 59);
  }
  run_ticking_seconds(1);
  // A sum of 0 stands for three zeros, as long as no counter goes negative.
  EXPECT_EQ(var("elapsed_hours") + var("elapsed_minutes") + var("elapsed_seconds"), 0.0);
  EXPECT_EQ(var("flight_hours") + var("flight_minutes") + var("flight_seconds"), 0.0);

  host.set_var("elapsed_hold", 1);
  host.set(token::on_ground, 1);
  run_ticking_seconds(3);
  EXPECT_EQ(var("elapsed_seconds"), 0.0) << "held";
  EXPECT_EQ(var("flight_seconds"), 0.0) << "on the ground";
  // Shows that time did pass while the other two counters stood still: the last row left the
  // seconds at 0, then came one tick and three more.
  EXPECT_EQ(var("clock_seconds"), 4.0);
}

TEST_F(services_test, nav_frequencies_are_checked_for_ils_channels_within_40_updates) {
  start_aircraft(true);
  host.run_frames(5);
  struct row {
    uint32_t bcd;
    int ils;
  };
  // The leading 1 of the frequency is left out, so 0x1030 is 110.30 MHz. A channel counts as ILS
  // from 108 to 111.95 MHz with an odd first decimal: 0x1195 (111.95) and 0x0835 (108.35) do,
  // 0x1005 (110.05) has an even one, and 0x1210 (112.10) is odd but above the band.
  const row rows[] = {{0x1030, 1}, {0x1020, 0}, {0x1210, 0}, {0x0810, 1},
                      {0x1195, 1}, {0x1180, 0}, {0x0835, 1}, {0x1005, 0}};
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << r.bcd);
    host.set_bcd(nav1_freq, r.bcd);
    host.set_bcd(nav2_freq, r.bcd);
    // The check does not run on each update, so the result is read only after the 40 it may take.
    host.run_frames(40);
    EXPECT_EQ(host.var<int>("nav1_ils_tuned"), r.ils);
    EXPECT_EQ(host.var<int>("nav2_ils_tuned"), r.ils);
  }
}

TEST_F(services_test, host_lights_follow_their_switches_and_power) {
  start_aircraft(true);
  host.run_frames(18);
  host.set_var("host_light_switch_4", 1);
  host.set_var("host_light_switch_2", 1);
  host.run_frames(18);
  EXPECT_EQ(host.get(anticollision_light), 1.0);
  EXPECT_EQ(host.get(landing_lights), 1.0);
  // The events toggle, so the exact count matters: a second one would put the light out again.
  EXPECT_EQ(host.count_events(cv::event::anticollision_light_toggle), 1u);
  EXPECT_EQ(host.count_events(cv::event::landing_lights_toggle), 1u);

  host.set_var("battery_switch", 0);  // the anti-collision light needs the battery bus
  host.run_frames(18);
  EXPECT_EQ(host.get(anticollision_light), 0.0);
  EXPECT_EQ(host.get(landing_lights), 1.0);
  // The light's own switch has not moved since it was turned on, so the light has to come back
  // from the power alone.
  host.set_var("battery_switch", 1);
  host.run_frames(18);
  EXPECT_EQ(host.get(anticollision_light), 1.0) << "on again when power returns";

  host.set_var("host_light_switch_2", 0);
  host.run_frames(18);
  EXPECT_EQ(host.get(landing_lights), 0.0);
}

TEST_F(services_test, losing_both_ac_buses_drops_the_fo_gyro_switches_with_one_click_and_stops_equipment_cooling) {
  start_aircraft(true);
  // The click is counted below, so sounds have to be on.
  host.set_var("sounds_enabled", 1);
  host.run_frames(2);
  host.set_var("fo_gyro_switch_1", 1);
  host.run_frames(2);
  EXPECT_EQ(host.var<int>("fo_gyro_switch_1"), 1) << "AC powered: it stays";
  EXPECT_EQ(host.var<int>("equip_cooling_off"), 0);

  // Both generators off their buses.
  for (const char* sw : {"gen_1_switch", "gen_2_switch"}) {
    host.set_var(sw, 2);
    host.set_var(std::string(sw) + "_timer", 0);
  }
  // Forgets earlier sounds, so the count covers only what the loss of the buses starts.
  cvsound::clear_calls();
  host.run_frames(4);
  // Everything after this rests on both buses being dead, so the test ends here if one is still
  // powered.
  ASSERT_EQ(host.var<int>("ac_bus_1") + host.var<int>("ac_bus_2"), 0);
  EXPECT_EQ(host.var<int>("fo_gyro_switch_1"), 0);
  EXPECT_EQ(cvsound::starts("Vel732_toggle_light.wav"), 1);
  EXPECT_EQ(host.var<int>("equip_cooling_off"), 1);
  host.set_var("equip_cooling_alternate", 1);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("equip_cooling_off"), 1) << "alternate hangs on AC bus 2, dead too";
}

TEST_F(services_test, wing_anti_ice_opens_only_in_the_air_at_on_and_everywhere_at_ground) {
  host.set(n1_1, 60);
  host.set(n1_2, 60);
  start_aircraft(true);
  host.run_frames(40);
  // Position 1 is ON and 2 is GROUND. The aircraft is on the ground here, so ON must leave both
  // valves shut.
  host.set_var("wing_anti_ice_switch", 1);
  host.run_frames(30);
  EXPECT_EQ(host.var<int>("wing_anti_ice_left_valve"), 0);
  EXPECT_EQ(host.var<int>("wing_anti_ice_right_valve"), 0);

  host.set_var("wing_anti_ice_switch", 2);
  // Eight updates move the left valve 8 x 2 = 16 and the right one 8 x 3 = 24. That is the end of
  // the travel, which the left valve reaches four updates later.
  host.run_frames(8);
  EXPECT_EQ(host.var<int>("wing_anti_ice_left_valve"), 16) << "2 a step";
  EXPECT_EQ(host.var<int>("wing_anti_ice_right_valve"), 24) << "3 a step";
  host.run_frames(4);
  EXPECT_EQ(host.var<int>("wing_anti_ice_left_valve"), 24);

  host.set_var("wing_anti_ice_switch", 1);
  host.set(token::on_ground, 0);
  host.set_var("cowl_anti_ice_1_switch", 1);
  host.set_var("probe_heat_switch", 1);
  // Leaves only the writes of the next 18 updates in the log. Each list below must hold exactly
  // one value, so a repeated write fails too; engine 2 gets 0 because its switch was not turned
  // on.
  host.offsets().clear_log();
  host.run_frames(18);
  EXPECT_EQ(host.var<int>("wing_anti_ice_left_valve"), 24) << "ON in the air";
  EXPECT_EQ(host.var<int>("cowl_1_valve_b"), 24);
  EXPECT_EQ(written<uint8_t>(offset::structural_deice.address), (std::vector<uint8_t>{1}));
  EXPECT_EQ(written<uint16_t>(offset::engine_1_anti_ice.address), (std::vector<uint16_t>{1}));
  EXPECT_EQ(written<uint16_t>(offset::engine_2_anti_ice.address), (std::vector<uint16_t>{0}));
  EXPECT_EQ(written<uint8_t>(offset::pitot_heat.address), (std::vector<uint8_t>{1}));

  host.set_var("wing_anti_ice_switch", 0);
  host.set_var("cowl_anti_ice_1_switch", 0);
  // Just enough for a full closing at the slowest rate: 24 / 2 = 12 updates.
  host.run_frames(12);
  EXPECT_EQ(host.var<int>("wing_anti_ice_left_valve"), 0);
  EXPECT_EQ(host.var<int>("cowl_1_valve_a"), 0) << "closes 4 a step";
  EXPECT_EQ(host.var<int>("cowl_1_valve_c"), 0) << "closes 2 a step";
}

TEST_F(services_test, slow_exchange_every_180_updates) {
  host.offsets().poke<int16_t>(offset::magnetic_variation.address, -1820);
  host.offsets().poke<int32_t>(offset::word_0ba8.address, 1);
  start_aircraft(true);
  // The first exchange comes at update 90 and the next ones 180 apart, so 89 updates must write
  // nothing. Each later run of 180, or a multiple of it, ends right on an exchange.
  host.run_frames(89);
  EXPECT_TRUE(written<uint8_t>(offset::slow_exchange_flag.address).empty());
  host.run_frames(1);
  EXPECT_EQ(written<uint8_t>(offset::slow_exchange_flag.address), (std::vector<uint8_t>{1}));
  // A full circle is 65536 units, which makes -1820 about -10 degrees.
  EXPECT_NEAR(var("magvar_deg"), -1820 * 360.0 / 65536, 1e-9);
  EXPECT_EQ(host.var<int>("link_word_0ba8"), 1);
  EXPECT_EQ(host.count_events(cv::event::panel_lights_on), 1u);
  EXPECT_EQ(host.var<int>("ext_cmd_period"), 6) << "starts at its limit: no replies seen yet";

  host.run_frames(180 * 8);
  EXPECT_EQ(host.var<int>("ext_cmd_period"), 6) << "held at 6";
  host.offsets().poke<uint8_t>(offset::transponder_reply.address, 1);
  host.run_frames(180);  // read
  host.run_frames(180);  // seen: the period restarts and the byte is reset
  EXPECT_EQ(host.var<int>("ext_cmd_period"), 0);
  EXPECT_EQ(host.offsets().peek<uint8_t>(offset::transponder_reply.address), 0);

  host.set_var("host_panel_dark", 1);
  // Drops the earlier lights-on events, so both counts below belong to the one exchange that
  // follows.
  host.clear_events();
  host.run_frames(180);
  EXPECT_EQ(host.count_events(cv::event::panel_lights_off), 1u);
  EXPECT_EQ(host.count_events(cv::event::panel_lights_on), 0u);
}

}  // namespace
