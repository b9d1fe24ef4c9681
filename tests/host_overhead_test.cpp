// The aft overhead and the forward lights strip through the host: clicks at the areas'
// pixels, the state the systems read, pictures, lights, clicks and host events.
#include <limits>
#include <string>

#include "host/soundlib/soundlib.h"
#include "module/host_events.h"
#include "module/host_tokens.h"
#include "tests/host_fixture.h"

namespace {

using cvtest::host_test;
namespace event = cv::event;

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr uint32_t left = cv::abi::mouse_left_single;
constexpr uint32_t right = cv::abi::mouse_right_single;
constexpr uint32_t repeat = cv::abi::mouse_down_repeat;
const std::string click_wav = "Vel732_toggle_light.wav";

class overhead_test : public host_test {
 protected:
  void SetUp() override {
    host_test::SetUp();
    for (const char* g :
         {"ovhd_fuel", "ovhd_apu", "ovhd_seat_belt", "ovhd_gen", "ovhd_csd", "ovhd_elecmeter", "ovhd_hyd",
          "ovhd_fltcontrol", "ovhd_pneu", "ovhd_press", "ovhd_press2", "ovhd_doorcvr", "ovhd_iceprot", "ovhd_ac"}) {
      host.place(g, "Overhead");
    }
    host.place("lights", "Lights");
    host.set_var("sounds_enabled", 1);
  }
  // A click, then a frame so the gauges draw what it did.
  void press(const std::string& gauge, int x, int y, uint32_t flags = left) {
    ASSERT_TRUE(host.click(gauge, x, y, flags)) << gauge << " " << x << "," << y;
    host.run_frames(1);
  }
  int clicks() { return cvsound::starts(click_wav); }
  // Past the length of a click, so that the next one counts as a start.
  void quiet() { host.run_frames(20); }
  double shown(const std::string& gauge, int index) { return host.element(gauge, index).value; }
};

// Element numbers, counted from the background as the host numbers the chain.
enum : int { fuel_crossfeed_picture = 15, fuel_heat_1_light = 6, fuel_crossfeed_light = 8 };
enum : int { flt_a_picture = 9, flt_alt_flaps_picture = 14, flt_yaw_picture = 15 };

TEST_F(overhead_test, multi_position_switches_step_one_position_and_click_only_when_they_move) {
  host.run_frames(1);
  const struct {
    const char* gauge;
    int x, y;
    const char* var;
    int expect;
  } steps[] = {
      // FLT CONTROL A, linear: upper steps 0, 1, 2 and stops; lower back down.
      {"ovhd_fltcontrol", 39, 40, "flt_control_a_off", 1},
      {"ovhd_fltcontrol", 39, 40, "flt_control_a_off", 2},
      {"ovhd_fltcontrol", 39, 40, "flt_control_a_off", 2},
      {"ovhd_fltcontrol", 39, 70, "flt_control_a_off", 1},
      {"ovhd_fltcontrol", 39, 70, "flt_control_a_off", 0},
      {"ovhd_fltcontrol", 39, 70, "flt_control_a_off", 0},
      // ALTERNATE FLAPS, three-way: upper to UP (2); the lower needs two clicks to DOWN (1).
      {"ovhd_fltcontrol", 154, 110, "alt_flaps_switch", 2},
      {"ovhd_fltcontrol", 154, 110, "alt_flaps_switch", 2},
      {"ovhd_fltcontrol", 154, 130, "alt_flaps_switch", 0},
      {"ovhd_fltcontrol", 154, 130, "alt_flaps_switch", 1},
      {"ovhd_fltcontrol", 154, 130, "alt_flaps_switch", 1},
      // DC meter selector: floor 0, cap 6.
      {"ovhd_elecmeter", 30, 200, "dc_meter_selector", 0},
      {"ovhd_elecmeter", 60, 200, "dc_meter_selector", 1},
  };
  for (const auto& s : steps) {
    const int before_value = host.var<int>(s.var), before_clicks = clicks();
    press(s.gauge, s.x, s.y);
    host.run_frames(20);
    EXPECT_EQ(host.var<int>(s.var), s.expect) << s.var << " at " << s.x << "," << s.y;
    EXPECT_EQ(clicks() - before_clicks, s.expect != before_value ? 1 : 0) << s.var;
  }
  EXPECT_EQ(shown("ovhd_fltcontrol", flt_alt_flaps_picture), 1);
  EXPECT_EQ(shown("ovhd_fltcontrol", flt_a_picture), 0);
}

TEST_F(overhead_test, drive_disconnect_acts_only_under_an_open_guard_and_the_exit_guard_has_its_own_sounds) {
  host.run_frames(1);
  const struct {
    uint32_t flags;
    int guard_picture, held;
  } seq[] = {{left, 0, 0}, {right, 1, 0}, {left, 1, 1}, {right, 0, 0}, {left, 0, 0}};
  int n = 0;
  for (const auto& s : seq) {
    press("ovhd_csd", 27, 85, s.flags);
    quiet();
    ++n;
    EXPECT_EQ(shown("ovhd_csd", 8), s.guard_picture) << n;
    EXPECT_EQ(host.var<int>("csd_1_disconnect_switch"), s.held) << n;
  }
  host.run_frames(20);
  EXPECT_EQ(clicks(), 5) << "every click of a guarded switch clicks";

  press("ovhd_seat_belt", 70, 250);
  EXPECT_EQ(host.var<int>("emer_exit_guard_closed"), 1);
  quiet();
  press("ovhd_seat_belt", 70, 250);
  EXPECT_EQ(host.var<int>("emer_exit_guard_closed"), 0);
  host.run_frames(20);
  EXPECT_EQ(cvsound::starts("Vel732_guard_close.wav"), 1);
  EXPECT_EQ(cvsound::starts("Vel732_guard_open.wav"), 1);
  EXPECT_EQ(clicks(), 5) << "the exit guard does not click";
}

TEST_F(overhead_test, flight_altitude_knob_steps_repeats_and_holds_at_its_floor_and_the_variants_cap) {
  host.run_frames(1);
  const struct {
    int variant, from, x;
    uint32_t flags;
    int to, frame;
  } cases[] = {
      {17, 25000, 67, left, 25100, 1},
      {17, 25000, 67, right, 26000, 1},
      {17, 25000, 67, repeat, 25100, 1},
      {17, 25000, 33, left | repeat, 24900, 1},
      {17, 25000, 33, right | repeat, 24000, 1},
      {17, 36950, 67, left, 37000, 1},
      {17, 37000, 67, right, 37000, 0},
      {17, 50, 33, right, 0, 1},
      {17, 0, 33, left, 0, 0},
      {9, 34500, 67, right, 35000, 1},
      {9, 35000, 67, left, 35000, 0},
      {9, 36000, 67, left, 36000, 0},
  };
  for (const auto& c : cases) {
    host.set_var("engine_variant", c.variant);
    host.set_var("press_flt_alt", c.from);
    host.run_frames(1);
    const int before = clicks();
    const double frame = shown("ovhd_press", 6);
    press("ovhd_press", c.x, 94, c.flags);
    quiet();
    EXPECT_EQ(host.var<int>("press_flt_alt"), c.to) << c.variant << " from " << c.from << " at " << c.x;
    EXPECT_EQ(shown("ovhd_press", 6) != frame, c.frame == 1) << "the knob turns only when the setting moves";
    EXPECT_EQ(clicks() - before, c.frame);
  }
  // A setting a start left below sea level counts as the floor.
  host.set_var("press_cabin_alt_setting", -50);
  press("ovhd_press", 55, 157);
  EXPECT_EQ(host.var<int>("press_cabin_alt_setting"), 100);
}

TEST_F(overhead_test, momentary_switches_ground_power_and_fuel_heat) {
  host.run_frames(1);
  press("ovhd_gen", 90, 58);
  EXPECT_EQ(host.var<int>("ground_power_switch"), 1);
  EXPECT_EQ(host.var<int>("ground_power_switch_timer"), 0);
  press("ovhd_gen", 30, 150);
  EXPECT_EQ(host.var<int>("gen_1_switch"), 2);
  quiet();

  // GRD POWER AVAILABLE connects only on the ground with the brake set; it always clicks.
  const struct {
    double ground, brake;
    int request;
  } cases[] = {{1, 32767, 1}, {0, 32767, 0}, {1, 0, 0}, {nan_value, 32767, 0}, {1, nan_value, 0}, {inf, inf, 1}};
  for (const auto& c : cases) {
    host.set_var("ground_power_request", 0);
    host.set(token::on_ground, c.ground);
    host.set(token::parking_brake, c.brake);
    const int before = clicks();
    press("ovhd_gen", 90, 12);
    quiet();
    EXPECT_EQ(host.var<int>("ground_power_request"), c.request) << c.ground << " " << c.brake;
    EXPECT_EQ(clicks() - before, 1);
  }

  // Fuel heat: a heating period starts only when the switch goes on with AC power.
  host.set_var("ac_bus_1", 28);
  host.set_var("fuel_heat_1_timer", 500);
  press("ovhd_fuel", 33, 90);
  EXPECT_EQ(host.var<int>("fuel_heat_1_switch"), 1);
  EXPECT_LT(host.var<int>("fuel_heat_1_timer"), 40) << "switched on with AC: a period starts";
  host.set_var("fuel_heat_1_timer", 500);
  press("ovhd_fuel", 33, 90);
  EXPECT_EQ(host.var<int>("fuel_heat_1_switch"), 0);
  EXPECT_GE(host.var<int>("fuel_heat_1_timer"), 1100) << "switching off ends the period";
}

TEST_F(overhead_test, crossfeed_turns_with_its_rotary_click_and_its_light_shows_bright_while_the_valve_travels) {
  host.run_frames(40);
  press("ovhd_fuel", 90, 110);
  EXPECT_EQ(host.var<int>("crossfeed_open"), 1);
  EXPECT_EQ(shown("ovhd_fuel", fuel_crossfeed_picture), 1);
  EXPECT_EQ(shown("ovhd_fuel", fuel_crossfeed_light), 2) << "bright without any power";
  host.set_var("crossfeed_valve_timer", 18);  // the systems count it
  host.run_frames(1);
  EXPECT_EQ(shown("ovhd_fuel", fuel_crossfeed_light), 1);
  EXPECT_EQ(cvsound::starts("Vel732_rotary_click.wav"), 1);
  EXPECT_EQ(clicks(), 0);
}

TEST_F(overhead_test, wiper_park_springs_back_and_attend_chimes_only_with_ac) {
  host.run_frames(1);
  host.set_var("wiper_selector", 2);
  press("ovhd_seat_belt", 20, 580);
  press("ovhd_seat_belt", 20, 580, left | repeat);
  press("ovhd_seat_belt", 20, 580, repeat);
  EXPECT_EQ(host.var<int>("wiper_selector"), 0) << "LOW, OFF, PARK, and stays";
  host.run_frames(14);
  EXPECT_EQ(host.var<int>("wiper_selector"), 0);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("wiper_selector"), 1) << "16 updates after the last click at PARK";
  EXPECT_EQ(clicks(), 0) << "the wiper knob is silent";

  press("ovhd_seat_belt", 24, 428);
  quiet();
  host.set_var("ac_bus_2", 28);
  press("ovhd_seat_belt", 24, 428);
  host.run_frames(40);
  EXPECT_EQ(cvsound::starts("Vel732_push_button.wav"), 2);
  EXPECT_EQ(cvsound::starts("Vel732_attend.wav"), 1);
}

TEST_F(overhead_test, outflow_switch_returns_to_centre_and_commands_count_only_in_the_manual_modes) {
  host.set_var("press_mode_active", 3);
  host.run_frames(1);
  press("ovhd_press", 142, 58);
  EXPECT_EQ(host.var<int>("press_outflow_cmd"), 2);
  EXPECT_EQ(shown("ovhd_press", 8), 2);
  host.run_frames(2);
  EXPECT_EQ(shown("ovhd_press", 8), 2);
  host.run_frames(1);
  EXPECT_EQ(shown("ovhd_press", 8), 0) << "centre on the fourth update";
  press("ovhd_press", 162, 58);
  EXPECT_EQ(host.var<int>("press_outflow_cmd"), 0) << "a second click ends the command";
  press("ovhd_press", 162, 58);
  EXPECT_EQ(host.var<int>("press_outflow_cmd"), 1);
  host.set_var("press_mode_active", 1);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("press_outflow_cmd"), 0);
}

TEST_F(overhead_test, pictures_follow_state_others_write_inverted_ones_and_the_yaw_damper_request) {
  host.set_var("pack_left_switch", 1);
  host.set_var("isolation_switch", 200);
  host.set_var("yaw_damper_switch", 1);
  host.set_var("yaw_damper_toggle_request", 1);
  host.run_frames(1);
  EXPECT_EQ(shown("ovhd_pneu", 15), 0) << "inverted: 0 while on";
  EXPECT_EQ(shown("ovhd_pneu", 16), 1) << "pack right off";
  EXPECT_EQ(shown("ovhd_pneu", 11), 2) << "held to the picture's images";
  EXPECT_EQ(host.var<int>("yaw_damper_switch"), 0);
  EXPECT_EQ(host.var<int>("yaw_damper_toggle_request"), 0);
  EXPECT_EQ(shown("ovhd_fltcontrol", flt_yaw_picture), 1);
}

TEST_F(overhead_test, clicks_off_the_areas_with_refused_flags_and_before_the_first_draw) {
  EXPECT_TRUE(host.click("ovhd_fuel", 22, 233)) << "before any frame";
  EXPECT_EQ(host.var<int>("fuel_pump_1a_switch"), 1);
  host.run_frames(1);
  EXPECT_FALSE(host.click("ovhd_fuel", 5, 5));
  EXPECT_FALSE(host.click("ovhd_fuel", 22, 233, right)) << "the pumps take left clicks only";
  EXPECT_FALSE(host.click("ovhd_fuel", 22, 233, repeat));
  EXPECT_EQ(host.var<int>("fuel_pump_1a_switch"), 1);
  // SPOILER A takes the pixel it shares with SPOILER B.
  press("ovhd_fltcontrol", 54, 130);
  EXPECT_EQ(host.var<int>("flight_spoiler_a_off"), 1);
  EXPECT_EQ(host.var<int>("flight_spoiler_b_off"), 0);
}

TEST_F(overhead_test, with_sounds_off_state_still_moves_in_silence_but_position_clicks) {
  host.set_var("sounds_enabled", 0);
  host.run_frames(1);
  press("ovhd_hyd", 104, 74);
  press("ovhd_pneu", 81, 110);
  EXPECT_EQ(host.var<int>("hyd_elec_pump_1_switch"), 1);
  EXPECT_EQ(host.var<int>("isolation_switch"), 2);
  host.run_frames(20);
  EXPECT_EQ(clicks(), 0);
  press("lights", 880, 30);
  host.run_frames(20);
  EXPECT_EQ(clicks(), 1);
}

TEST_F(overhead_test, lights_panel_and_the_fwd_entry_light_drive_host_events) {
  host.set(token::on_ground, 1);
  host.run_frames(1);
  host.clear_events();
  press("ovhd_doorcvr", 40, 16);
  EXPECT_EQ(host.get(token::forward_entry_door), 1);
  press("ovhd_doorcvr", 40, 16, right);
  EXPECT_EQ(host.count_events(event::ground_spoiler_toggle), 1u);
  host.set_var("link_word_0ba8", 1);
  press("ovhd_doorcvr", 40, 16, right);
  EXPECT_EQ(host.count_events(event::forward_entry_door_toggle), 2u);
  EXPECT_EQ(host.count_events(event::forward_entry_door_latch), 1u);

  host.clear_events();
  press("lights", 830, 50);
  press("lights", 1010, 50);
  EXPECT_EQ(host.count_events(event::stab_lights_toggle), 1u);
  EXPECT_EQ(host.count_events(event::wing_lights_toggle), 1u);
}

// Landing areas: which flags and host states each click leaves.
TEST_F(overhead_test, landing_light_areas_by_switches_and_host_states) {
  host.set_var("battery_bus", 0);
  const struct {
    int x, y;
    int sw1, sw2;
    double s869, s14;
    int to1, to2;
    double host869, host14;
  } cases[] = {
      {50, 50, 0, 0, 0, 0, 1, 1, 1, 1},   // outboard on: both lights
      {50, 50, 0, 0, 1, 1, 1, 1, 1, 1},   // host lights already on: no toggles
      {50, 50, 1, 1, 1, 1, 0, 1, 0, 1},   // outboard off: the inboard stays
      {150, 20, 0, 0, 0, 0, 1, 1, 1, 0},  // upper strip: no event for state 14
      {150, 60, 0, 0, 0, 0, 0, 1, 0, 1},  // inboard on
      {150, 60, 1, 1, 1, 1, 0, 0, 0, 1},  // inboard off takes the outboard flag with it
  };
  for (const auto& c : cases) {
    host.set_var("host_light_switch_1", c.sw1);
    host.set_var("host_light_switch_2", c.sw2);
    host.set(token::landing_lights_2_state, c.s869);
    host.set(token::landing_lights_state, c.s14);
    ASSERT_TRUE(host.click("lights", c.x, c.y));
    EXPECT_EQ(host.var<int>("host_light_switch_1"), c.to1) << c.x << "," << c.y;
    EXPECT_EQ(host.var<int>("host_light_switch_2"), c.to2);
    EXPECT_EQ(host.get(token::landing_lights_2_state), c.host869);
    EXPECT_EQ(host.get(token::landing_lights_state), c.host14);
  }
  host.run_frames(1);
  EXPECT_FALSE(host.element("lights", 4).hidden) << "inboard OFF picture";
  EXPECT_TRUE(host.element("lights", 2).hidden);
}

// The POSITION picture shows the position last applied to the host or taken from it.
TEST_F(overhead_test, position_switch_and_the_hosts_navigation_and_strobe_lights) {
  constexpr int position_picture = 12;
  host.set_var("battery_bus", 28);
  host.run_frames(1);
  EXPECT_EQ(shown("lights", position_picture), 1);
  // The strobes switched on from the host's own controls: STROBE & STEADY, navigation on.
  host.set(token::strobe_lights_state, 1);
  host.run_frames(1);
  EXPECT_EQ(shown("lights", position_picture), 2);
  EXPECT_EQ(host.get(token::nav_lights_state), 1);
  // To OFF: both toggles once, then only following.
  host.clear_events();
  press("lights", 880, 30);
  host.run_frames(5);
  EXPECT_EQ(host.count_events(event::nav_lights_toggle), 1u);
  EXPECT_EQ(host.count_events(event::strobe_lights_toggle), 1u);
  EXPECT_EQ(host.get(token::nav_lights_state), 0);
  EXPECT_EQ(host.get(token::strobe_lights_state), 0);
  EXPECT_EQ(shown("lights", position_picture), 1);
  // To STEADY.
  press("lights", 880, 30);
  host.run_frames(2);
  EXPECT_EQ(host.get(token::nav_lights_state), 1);
  EXPECT_EQ(host.get(token::strobe_lights_state), 0);
  EXPECT_EQ(shown("lights", position_picture), 0);
  // Without battery power the switch follows the host even when moved.
  host.set_var("battery_bus", 0);
  host.clear_events();
  press("lights", 880, 80);
  host.run_frames(1);
  EXPECT_EQ(host.count_events(event::nav_lights_toggle), 0u);
  EXPECT_EQ(host.count_events(event::strobe_lights_toggle), 0u);
  EXPECT_EQ(shown("lights", position_picture), 0);
}

TEST_F(overhead_test, apu_switch_start_spring_back_and_stop) {
  host.set_var("battery_bus", 28);
  host.set(token::battery_master_state, 1);
  host.set_var("apu_rpm", 0);
  host.run_frames(1);
  press("lights", 430, 100);
  EXPECT_EQ(host.var<int>("apu_switch"), 2);
  EXPECT_EQ(host.var<int>("apu_starting"), 1);
  host.run_frames(10);
  press("lights", 430, 100);  // a second click at START restarts the spring's frames
  host.run_frames(15);
  EXPECT_EQ(host.var<int>("apu_switch"), 2);
  host.run_frames(2);
  EXPECT_EQ(host.var<int>("apu_switch"), 1) << "back to ON 17 frames after the last click";
  EXPECT_EQ(host.var<int>("apu_starting"), 1) << "the start goes on";
  EXPECT_FALSE(host.element("lights", 8).hidden) << "the message shows while starting";

  // START, then OFF at once: the spring leaves OFF alone.
  host.set_var("apu_rpm", 50);
  press("lights", 430, 100);
  press("lights", 430, 40);
  press("lights", 430, 40);
  host.run_frames(20);
  EXPECT_EQ(host.var<int>("apu_switch"), 0);
  EXPECT_EQ(host.var<int>("apu_stopping"), 1);
  EXPECT_EQ(host.var<int>("apu_fault_latch"), 1) << "stopped below full speed";

  // No start without the battery master.
  host.set_var("apu_stopping", 0);
  host.set_var("apu_starting", 0);
  host.set(token::battery_master_state, nan_value);
  press("lights", 430, 100);
  press("lights", 430, 100);
  EXPECT_EQ(host.var<int>("apu_starting"), 0);
}

TEST_F(overhead_test, apu_message_texts_and_bad_speeds) {
  cvtest::invariant_exempt.insert("apu_rpm");
  host.set_var("battery_bus", 28);
  host.run_frames(1);
  const struct {
    double rpm;
    int starting;
    const char* text;
  } cases[] = {{2, 1, "APU START "},         {42.25, 1, "RPM 42.2%"}, {100, 0, "APU AVAIL "}, {50, 0, "          "},
               {nan_value, 1, "          "}, {inf, 1, "          "},  {150, 1, "APU AVAIL "}};
  for (const auto& c : cases) {
    host.set_var("apu_rpm", c.rpm);
    host.set_var("apu_starting", c.starting);
    host.set_var("apu_light_timer", 0);  // the message blinks after a start
    host.run_frames(1);
    EXPECT_EQ(host.text("lights", 8), c.text) << c.rpm;
  }
}

TEST_F(overhead_test, lights_follow_their_rules_and_the_overlay_its_switch) {
  host.set_var("battery_bus", 28);
  host.set_var("master_lights_switch", 1);
  host.set_var("fuel_heat_1_switch", 1);
  host.set_var("fuel_heat_1_timer", 1100);
  host.set_var("mach_trim_test_timer", 4);
  host.run_frames(1);
  EXPECT_EQ(shown("ovhd_fuel", fuel_heat_1_light), 1) << "heat valve open: dim whatever the switch";
  EXPECT_EQ(shown("ovhd_fltcontrol", 8), 0) << "MACH TRIM FAIL dark once settled";
  press("ovhd_fltcontrol", 138, 231);
  EXPECT_EQ(shown("ovhd_fltcontrol", 8), 2);
  // Panel lighting: the overlay and the lit needles show only with AC and the knob on.
  EXPECT_TRUE(host.element("ovhd_gen", 1).hidden);
  host.set_var("ac_bus_1", 28);
  press("ovhd_seat_belt", 47, 89);
  EXPECT_FALSE(host.element("ovhd_gen", 1).hidden);
  EXPECT_FALSE(host.element("ovhd_gen", 18).hidden);
  EXPECT_TRUE(host.element("ovhd_gen", 19).hidden);
  EXPECT_EQ(clicks(), 1) << "the lighting knob is silent; MACH TRIM TEST clicks";
}

TEST_F(overhead_test, cabin_altitude_horn_sounds_until_cut_out_or_the_cabin_descends) {
  host.set_var("cabin_altitude", 14000);
  host.run_frames(2);
  EXPECT_EQ(cvsound::starts("Vel732_continuous_horn.wav"), 1);
  press("ovhd_press2", 148, 44);
  EXPECT_FALSE(cvsound::playing("Vel732_continuous_horn.wav"));
  host.run_frames(10);
  EXPECT_EQ(cvsound::starts("Vel732_continuous_horn.wav"), 1) << "cut out until the cabin is below again";
  host.set_var("cabin_altitude", 10000);
  host.run_frames(1);
  host.set_var("cabin_altitude", 15000);
  host.run_frames(1);
  EXPECT_EQ(cvsound::starts("Vel732_continuous_horn.wav"), 2);
  host.set_var("sounds_enabled", 0);
  host.run_frames(1);
  EXPECT_FALSE(cvsound::playing("Vel732_continuous_horn.wav"));
}

}  // namespace
