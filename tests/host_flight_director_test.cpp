// The flight director panel through the host: PITCH CMD steps and stops, MODE SEL, the
// ALT HOLD switch and its drop on panel power loss, the lighting overlay. The command
// bar itself is tested on its callbacks (unit_command_bars_test.cpp).
#include <cmath>
#include <limits>
#include <string>

#include "host/soundlib/soundlib.h"
#include "tests/host_fixture.h"

namespace {

constexpr uint32_t left = cv::abi::mouse_left_single, right = cv::abi::mouse_right_single,
                   held_left = left | cv::abi::mouse_down_repeat;
struct point {
  int x, y;
};
constexpr point pitch_down{128, 56}, pitch_up{158, 56}, mode_left{25, 56}, mode_right{55, 56}, alt_hold{94, 34};

class flight_director_test : public cvtest::host_test {
 protected:
  void SetUp() override {
    host_test::SetUp();
    ASSERT_TRUE(host.place("fd_cont"));
    host.start();
    host.set(cv::token::panel_power, 1);
    host.set_var("sounds_enabled", 1);
    host.run_frames(1);
  }
  void click(point p, uint32_t flags = left) { ASSERT_TRUE(host.click("fd_cont", p.x, p.y, flags)); }
  double knob() { return host.var<double>("fd_pitch_knob"); }
  int i(const char* name) { return host.var<int>(name); }
  static int plays(const char* file) {
    int n = 0;
    for (const cvsound::call& c : cvsound::calls())
      if (c.what == cvsound::op::play && c.result != 0 && cvsound::file_name(c.path) == file) ++n;
    return n;
  }
};

TEST_F(flight_director_test, pitch_cmd_steps_and_stops) {
  struct row {
    double from;
    point where;
    uint32_t flags;
    double to;
  };
  const row rows[] = {
      {14.5, pitch_up, left, 15.5},    {15.0, pitch_up, left, 15.0},      {14.9, pitch_up, left, 15.9},
      {14.8, pitch_up, right, 14.9},   {14.9, pitch_up, right, 14.9},     {-9.8, pitch_down, right, -9.9},
      {-9.9, pitch_down, right, -9.9}, {-9.9, pitch_down, left, -10.9},   {-10.0, pitch_down, left, -10.0},
      {5.0, pitch_up, held_left, 6.0}, {5.0, pitch_down, held_left, 4.0},
  };
  for (const row& r : rows) {
    host.set_var("fd_pitch_knob", r.from);
    click(r.where, r.flags);
    EXPECT_EQ(knob(), r.to) << r.from;
  }
  // A hundred fine steps from 5.0 stop exactly at 14.9; back down, exactly at -9.9.
  host.set_var("fd_pitch_knob", 5.0);
  for (int k = 0; k < 100; ++k) click(pitch_up, right);
  EXPECT_EQ(knob(), 14.9);
  for (int k = 0; k < 250; ++k) click(pitch_down, right);
  EXPECT_EQ(knob(), -9.9);
  host.run_frames(1);
  EXPECT_EQ(host.element("fd_cont", 2).value, -9.9) << "both pointer needles show the knob";
  EXPECT_EQ(host.element("fd_cont", 3).value, -9.9);
}

TEST_F(flight_director_test, mode_sel_clicks_clear_the_captures_and_stop_at_the_ends) {
  const int rotary = plays("Vel732_rotary_click.wav");
  host.set_var("fd_mode", 6);
  for (const char* flag : {"fd_course_captured", "fd_gs_captured", "go_around_request"}) host.set_var(flag, 1);
  click(mode_right);
  EXPECT_EQ(i("fd_mode"), 6);
  EXPECT_EQ(plays("Vel732_rotary_click.wav"), rotary) << "BB is the end: nothing plays";
  for (const char* flag : {"fd_course_captured", "fd_gs_captured", "go_around_request"}) EXPECT_EQ(i(flag), 0) << flag;

  // Left into HDG and below clicks the ALT HOLD switch off, even when already off.
  host.set_var("fd_mode", 2);
  host.set_var("fd_alt_hold_switch", 1);
  const int toggles = plays("Vel732_toggle_light.wav");
  click(mode_left);
  EXPECT_EQ(i("fd_mode"), 1);
  EXPECT_EQ(i("fd_alt_hold_switch"), 0);
  click(mode_left);
  click(mode_left);
  EXPECT_EQ(i("fd_mode"), 0);
  EXPECT_EQ(plays("Vel732_toggle_light.wav") - toggles, 3);
  EXPECT_EQ(plays("Vel732_rotary_click.wav") - rotary, 2) << "GA is the other end";
  host.set_var("go_around_request", 1);
  click(mode_left);
  EXPECT_EQ(i("go_around_request"), 1) << "kept at GA";
  host.run_frames(1);
  EXPECT_EQ(host.element("fd_cont", 5).value, 0.0);
  click(mode_right);
  EXPECT_EQ(i("fd_mode"), 1);
  EXPECT_EQ(i("go_around_request"), 0);
}

TEST_F(flight_director_test, alt_hold_captures_the_altitude_and_drops_with_panel_power) {
  host.set(cv::token::altitude_ft, 3500.7);
  click(alt_hold);
  EXPECT_EQ(i("fd_alt_hold_switch"), 0) << "OFF: the switch does not stay on";
  host.set_var("fd_mode", 2);
  click(alt_hold);
  EXPECT_EQ(i("fd_alt_hold_switch"), 1);
  EXPECT_EQ(i("fd_alt_reference"), 3500);
  EXPECT_EQ(i("fd_alt_hold_active"), 0);
  host.run_frames(1);
  EXPECT_EQ(i("fd_alt_hold_active"), 1);
  EXPECT_EQ(host.element("fd_cont", 4).value, 1.0);
  click(alt_hold);
  EXPECT_EQ(i("fd_alt_hold_switch"), 0);

  // Below sea level the reference stays signed.
  host.set(cv::token::altitude_ft, -150.9);
  click(alt_hold);
  EXPECT_EQ(i("fd_alt_reference"), -150);

  // Panel power lost: the switch drops with its click even with sounds off.
  host.set_var("sounds_enabled", 0);
  const int toggles = plays("Vel732_toggle_light.wav");
  host.set(cv::token::panel_power, 0);
  host.run_frames(1);
  EXPECT_EQ(i("fd_alt_hold_switch"), 0);
  EXPECT_EQ(plays("Vel732_toggle_light.wav") - toggles, 1);
  host.run_frames(1);
  EXPECT_EQ(i("fd_alt_hold_active"), 0);
}

TEST_F(flight_director_test, overlay_needs_ac_the_host_lights_and_switch_a) {
  struct row {
    int ac, dark, switch_a;
    bool shown;
  };
  for (const row r : {row{28, 0, 1, true}, row{0, 0, 1, false}, row{28, 1, 1, false}, row{28, 0, 0, false}}) {
    host.set_var("ac_bus_1", r.ac);
    host.set_var("host_panel_dark", r.dark);
    host.set_var("panel_lighting_switch_a", r.switch_a);
    host.run_frames(1);
    EXPECT_EQ(!host.element("fd_cont", 1).hidden, r.shown) << r.ac << r.dark << r.switch_a;
  }
}

TEST_F(flight_director_test, hostile_altitude_and_power_leave_the_reference_bounded) {
  host.set_var("fd_mode", 3);
  for (double v : {std::nan(""), std::numeric_limits<double>::infinity(), -1e300}) {
    host.set(cv::token::altitude_ft, v);
    host.set(cv::token::panel_power, v);
    host.set_var("fd_alt_hold_switch", 0);
    click(alt_hold);
    host.run_frames(1);
    EXPECT_LE(std::abs(i("fd_alt_reference")), 100000);
  }
}

}  // namespace
