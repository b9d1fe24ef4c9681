// Hydraulic systems, the failure byte, the yaw damper, manual reversion with its
// control loads through the link, and the stabiliser trim cutout hold.
#include <cmath>
#include <limits>

#include "tests/systems_blocks_fixture.h"

namespace {

using cvtest::systems_test;

constexpr uint32_t control_disconnect = 0x310A;
constexpr uint32_t hydraulic_failures = 0x32F8;
constexpr uint32_t elevator_axis = 0x3328;
constexpr uint32_t aileron_axis = 0x332A;
constexpr uint32_t elevator_control = 0x0BB2;
constexpr uint32_t aileron_control = 0x0BB6;

// Frame numbers (from start) at which a pressure changed, with the new values.
struct change {
  long frame;
  int value;
  bool operator==(const change&) const = default;
};

TEST_F(systems_test, pump_pressures_move_once_per_18_updates_at_their_rates) {
  start_aircraft(true);  // electric pumps start off on the ground
  std::vector<change> changes;
  int last = host.var<int>("hyd_elec_pump_1_press");
  for (int i = 0; i < 80; ++i) {
    host.run_frames(1);
    const int now = host.var<int>("hyd_elec_pump_1_press");
    if (now != last) changes.push_back({host.frame(), now});
    last = now;
  }
  EXPECT_EQ(changes, (std::vector<change>{{12, 2712}, {30, 2424}, {48, 2136}, {66, 1848}}));
  EXPECT_EQ(host.var<int>("hyd_b_press"), 1848);

  host.set_var("hyd_elec_pump_1_switch", 1);
  host.run_frames(18);
  EXPECT_EQ(host.var<int>("hyd_elec_pump_1_press"), 1848 + 756);
  host.run_frames(18);
  EXPECT_EQ(host.var<int>("hyd_elec_pump_1_press"), 3000);
  EXPECT_EQ(host.var<int>("hyd_elec_pump_2_press"), 3000 - 6 * 288);
  EXPECT_EQ(host.var<int>("hyd_b_press"), 3000);
}

TEST_F(systems_test, engine_pump_target_by_speed_switch_and_solenoid_power) {
  struct row {
    double n2;
    int pump_switch;
    int battery_switch;
    int after_one_pass;
  };
  const row rows[] = {
      {60.0, 1, 1, 3000}, {15.0, 1, 1, 2712},                      // at most 15 percent: no drive
      {15.1, 1, 1, 3000}, {60.0, 0, 1, 2712}, {60.0, 0, 0, 3000},  // the off command needs the battery bus
  };
  for (const row& r : rows) {
    host.reset();
    host.clear_panel();
    start_aircraft(true, 60.0);
    host.set(token::engine_1_n2_pct, r.n2);
    host.set_var("hyd_eng_pump_1_switch", r.pump_switch);
    host.set_var("battery_switch", r.battery_switch);
    host.run_frames(12);
    EXPECT_EQ(host.var<int>("hyd_eng_pump_1_press"), r.after_one_pass)
        << "n2 " << r.n2 << " switch " << r.pump_switch << " battery " << r.battery_switch;
    EXPECT_EQ(host.var<int>("hyd_a_press"), 3000);  // pump 2 still delivers
  }
}

TEST_F(systems_test, standby_pump_runs_with_flaps_out_above_60_kt_on_the_ground) {
  start_aircraft(true);
  host.set_event_behaviour(cv::event::flaps_set, {});  // the host's flaps stay where they are
  host.set(token::trailing_edge_flaps, 2048.0);        // flaps 5
  host.set(token::indicated_airspeed_kt, 50.0);
  host.set_var("hyd_elec_pump_1_switch", 1);
  host.set_var("hyd_elec_pump_2_switch", 1);
  host.run_frames(36);
  EXPECT_EQ(host.var<int>("hyd_stby_pump_target"), 0);
  EXPECT_EQ(host.var<int>("hyd_stby_press"), 0);

  host.set(token::indicated_airspeed_kt, 61.0);
  host.run_frames(18);
  EXPECT_EQ(host.var<int>("hyd_stby_pump_target"), 3000);
  EXPECT_EQ(host.var<int>("hyd_stby_press"), 1500);
  host.run_frames(18);
  EXPECT_EQ(host.var<int>("hyd_stby_press"), 3000);

  host.set_var("flt_control_a_off", 1);  // the standby pump backs up a control switched away
  host.set(token::indicated_airspeed_kt, 0.0);
  host.run_frames(18);
  EXPECT_EQ(host.var<int>("hyd_stby_press"), 3000);
}

TEST_F(systems_test, losing_a_and_b_puts_the_controls_into_manual_reversion) {
  start_aircraft(false);  // in the air both electric pumps start on
  host.offsets().poke<int16_t>(elevator_axis, -1001);
  host.offsets().poke<int16_t>(aileron_axis, 3001);
  host.run_frames(18);
  EXPECT_EQ(host.offsets().peek<uint8_t>(hydraulic_failures), 0x00);
  EXPECT_TRUE(written<uint8_t>(control_disconnect).empty());
  EXPECT_TRUE(written<int16_t>(elevator_control).empty());

  // Both engine pumps and both electric pumps off: 3000 falls below 1500 in six passes.
  for (const char* pump :
       {"hyd_eng_pump_1_switch", "hyd_eng_pump_2_switch", "hyd_elec_pump_1_switch", "hyd_elec_pump_2_switch"})
    host.set_var(pump, 0);
  host.run_frames(18 * 5);
  EXPECT_EQ(host.var<int>("hyd_a_press"), 1560);
  EXPECT_TRUE(written<uint8_t>(control_disconnect).empty());
  host.run_frames(18);
  EXPECT_EQ(written<uint8_t>(control_disconnect), std::vector<uint8_t>{0x03});
  // In this pass the standby pump has not started yet: A with standby lost too.
  EXPECT_EQ(host.offsets().peek<uint8_t>(hydraulic_failures), 0x33);
  EXPECT_EQ(host.offsets().peek<int16_t>(elevator_control), -500);
  EXPECT_EQ(host.offsets().peek<int16_t>(aileron_control), 1500);
  host.run_frames(18);
  EXPECT_EQ(host.var<int>("hyd_stby_press"), 1500);
  EXPECT_EQ(host.offsets().peek<uint8_t>(hydraulic_failures), 0x32);

  host.offsets().poke<int16_t>(elevator_axis, 801);
  host.run_frames(1);
  EXPECT_EQ(host.offsets().peek<int16_t>(elevator_control), 400);

  host.set_var("hyd_elec_pump_1_switch", 1);
  host.run_frames(36);  // B back above 1500
  EXPECT_EQ(written<uint8_t>(control_disconnect), (std::vector<uint8_t>{0x03, 0x00}));
  const size_t elevator_writes = written<int16_t>(elevator_control).size();
  host.run_frames(18);
  EXPECT_EQ(written<int16_t>(elevator_control).size(), elevator_writes);
}

TEST_F(systems_test, failure_byte_follows_pressures_power_and_spoiler_switches) {
  struct row {
    const char* what;
    bool a_lost, b_lost, spoilers_off, battery_off;
    uint8_t flags;
  };
  const row rows[] = {
      {"normal", false, false, false, false, 0x00},
      {"A lost", true, false, false, false, 0x10},
      {"B lost", false, true, false, false, 0x20},
      {"A and B lost", true, true, false, false, 0x32},
      {"both spoiler switches off", false, false, true, false, 0x02},
      {"battery bus dead", false, false, false, true, 0x30},
  };
  for (const row& r : rows) {
    host.reset();
    host.clear_panel();
    start_aircraft(false);
    if (r.a_lost) {
      host.set_var("hyd_eng_pump_1_switch", 0);
      host.set_var("hyd_eng_pump_2_switch", 0);
    }
    if (r.b_lost) {
      host.set_var("hyd_elec_pump_1_switch", 0);
      host.set_var("hyd_elec_pump_2_switch", 0);
    }
    host.set_var("flight_spoiler_a_off", r.spoilers_off ? 1 : 0);
    host.set_var("flight_spoiler_b_off", r.spoilers_off ? 1 : 0);
    host.set(token::spoiler_position, 5000.0);
    host.run_frames(18 * 8);
    host.offsets().clear_log();
    host.set_var("battery_switch", r.battery_off ? 0 : 1);
    host.run_frames(18);
    EXPECT_EQ(host.offsets().peek<uint8_t>(hydraulic_failures), r.flags) << r.what;
    // With the spoilers unavailable their link control is zeroed.
    EXPECT_EQ(host.offsets().writes_to(0x0BD0, 4).size(), (r.flags & 0x02) != 0 ? 1u : 0u) << r.what;
  }
}

TEST_F(systems_test, yaw_damper_engages_in_flight_and_drops_on_the_ground) {
  start_aircraft(false);
  host.set_var("yaw_damper_switch", 1);
  host.run_frames(18);
  EXPECT_EQ(host.var<int>("yaw_damper_engaged"), 1);
  EXPECT_EQ(host.count_events(cv::event::yaw_damper_on), 1u);
  EXPECT_EQ(host.get(token::yaw_damper_state), 1.0);
  host.run_frames(36);
  EXPECT_EQ(host.count_events(cv::event::yaw_damper_on), 1u);  // the host agrees

  host.set(token::on_ground, 1.0);
  host.run_frames(18);
  EXPECT_EQ(host.var<int>("yaw_damper_engaged"), 1);
  EXPECT_EQ(host.count_events(cv::event::yaw_damper_off), 1u);
  EXPECT_EQ(host.get(token::yaw_damper_state), 0.0);

  host.set(token::on_ground, 0.0);
  host.set(token::engine_2_n2_pct, 39.0);  // an engine below 40 percent
  host.run_frames(36);
  EXPECT_EQ(host.count_events(cv::event::yaw_damper_on), 1u);

  host.set(token::engine_2_n2_pct, 60.0);
  host.run_frames(18);
  EXPECT_EQ(host.count_events(cv::event::yaw_damper_on), 2u);
  host.set_var("hyd_elec_pump_1_switch", 0);
  host.set_var("hyd_elec_pump_2_switch", 0);
  host.run_frames(18 * 6);  // B below 1500 disengages it
  EXPECT_EQ(host.var<int>("yaw_damper_engaged"), 0);
  EXPECT_EQ(host.count_events(cv::event::yaw_damper_off), 2u);
  EXPECT_EQ(host.get(token::yaw_damper_state), 0.0);
}

TEST_F(systems_test, autopilot_drives_the_ailerons_through_the_link) {
  start_aircraft(false);
  host.set_var("ap_aileron_drive", 1);
  host.set_var("ap_aileron_cmd", -2345.7);
  host.run_frames(3);
  EXPECT_EQ(written<uint8_t>(control_disconnect), std::vector<uint8_t>{0x02});
  EXPECT_EQ(host.offsets().peek<int16_t>(aileron_control), -2345);
  host.set_var("ap_aileron_cmd", 1.0e9);  // held to the 16-bit range
  host.run_frames(1);
  EXPECT_EQ(host.offsets().peek<int16_t>(aileron_control), 32767);

  host.set_var("ap_aileron_drive", 0);
  host.run_frames(3);
  EXPECT_EQ(written<uint8_t>(control_disconnect), (std::vector<uint8_t>{0x02, 0x00}));
}

TEST_F(systems_test, trim_cutout_holds_the_captured_trim_word) {
  start_aircraft(false);
  host.outside().globals_bind();
  host.globals().set_trim_word(-800);
  host.set_var("host_trim_capture", -1200.0);
  host.run_frames(5);
  EXPECT_EQ(host.count_events(cv::event::elevator_trim_set), 0u);  // cutout not set

  host.set_var("stab_trim_cutout", 1);
  host.run_frames(3);
  EXPECT_EQ(event_values(cv::event::elevator_trim_set),
            (std::vector<uint32_t>(3, static_cast<uint32_t>(static_cast<int32_t>(-1200)))));
  host.globals().set_trim_word(-1200);
  host.set(token::elevator_trim_rad, 0.3);  // the radian input plays no part
  host.run_frames(5);
  EXPECT_EQ(host.count_events(cv::event::elevator_trim_set), 3u);
}

TEST_F(systems_test, hydraulics_survive_nan_and_absurd_host_values) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  cvtest::invariant_exempt = {"ap_aileron_cmd"};
  start_aircraft(false);
  for (double bad : {nan, 1.0e300, -1.0e300, std::numeric_limits<double>::infinity()}) {
    for (int t : {token::engine_1_n2_pct, token::engine_2_n2_pct, token::indicated_airspeed_kt, token::on_ground,
                  token::trailing_edge_flaps, token::yaw_damper_state, token::spoiler_position})
      host.set(t, bad);
    host.offsets().poke<int16_t>(elevator_axis, -32768);
    host.set_var("ap_aileron_cmd", bad);
    host.run_frames(40);
    for (const char* name :
         {"hyd_a_press", "hyd_b_press", "hyd_stby_press", "hyd_eng_pump_1_press", "hyd_elec_pump_2_press"}) {
      const int p = host.var<int>(name);
      EXPECT_TRUE(p >= 0 && p <= 3000) << name << " " << p << " with " << bad;
    }
  }
}

}  // namespace
