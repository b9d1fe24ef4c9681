// The command bar's two callbacks as the attitude indicator calls them, pitch then roll
// in each draw, with the host inputs written into their records and the bank into the
// sprite's own variable.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "alerting/sound.h"
#include "guidance/command_bars.h"
#include "host/soundlib/soundlib.h"
#include "module/host_inputs.h"
#include "module/reset.h"
#include "state/state.h"

namespace {

namespace in = cv::input;
cv::guidance_state& g = cv::guidance;

enum mode { ga = 0, off = 1, hdg = 2, vor_loc = 3, auto_app = 4, man_gs = 5, bb = 6 };

class command_bars_test : public ::testing::Test {
 protected:
  cv::abi::element_sprite sprite{};
  std::filesystem::path root;

  void SetUp() override {
    cv::reset_shared_state();
    for (cv::abi::module_var* v : inputs()) v->var_value.n = 0.0;
    root = std::filesystem::temp_directory_path() / ("corvane-bars-" + std::to_string(getpid()));
    for (cv::sound::id s : {cv::sound::id::rotary_click, cv::sound::id::command_bars}) {
      std::string rel = cv::sound::path(s);
      for (char& c : rel) c = c == '\\' ? '/' : c;
      ASSERT_TRUE(cvsound::write_wav((root / rel).string(), 0.5));
    }
    cvsound::reset();
    cvsound::set_root(root.string());
    cv::sound::load(cv::sound::id::rotary_click);
    cv::sound::load(cv::sound::id::command_bars);
    cv::electrical.battery_bus = 28;
    cv::electrical.ac_standby_bus = 28;
    cv::common.sounds_enabled = 1;
  }
  void TearDown() override {
    cv::sound::free(cv::sound::id::rotary_click);
    cv::sound::free(cv::sound::id::command_bars);
    std::filesystem::remove_all(root);
  }

  static std::vector<cv::abi::module_var*> inputs() {
    return {&in::glideslope_deviation,     &in::nav1_glideslope_received,
            &in::nav1_selected_course_deg, &in::nav1_signal,
            &in::nav1_course_deviation,    &in::indicated_airspeed_kt,
            &in::vertical_speed_raw,       &in::altitude_ft,
            &in::pitch_attitude_deg,       &in::heading_deg,
            &in::selected_heading_deg,     &in::gps_drives_nav,
            &in::gps_cross_track,          &in::gps_active_leg,
            &in::gps_desired_track_deg,    &in::nav1_localizer};
  }

  // One draw of the attitude indicator.
  void draw(double bank = 0.0) {
    sprite.source_var_0.var_value.n = bank;
    cv::command_bars::pitch_bar(&sprite);
    cv::command_bars::roll_bar(&sprite);
  }
  static void set(cv::abi::module_var& v, double value) { v.var_value.n = value; }
  static int plays(const char* file) {
    int n = 0;
    for (const cvsound::call& c : cvsound::calls())
      if (c.what == cvsound::op::play && c.result != 0 && cvsound::file_name(c.path) == file) ++n;
    return n;
  }
};

TEST_F(command_bars_test, heading_term_limited_at_14_and_doubled) {
  g.fd_mode = hdg;
  struct row {
    double heading, selected, command;
  };
  for (const row r : {row{0, 40, 28}, row{10, 350, -28}, row{100, 105, 10}, row{350, 5, 28}, row{180, -175.0, 10}}) {
    set(in::heading_deg, r.heading);
    set(in::selected_heading_deg, r.selected);
    EXPECT_DOUBLE_EQ(cv::command_bars::roll_command(0.0), r.command) << r.heading << " to " << r.selected;
  }
  set(in::selected_heading_deg, std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isfinite(cv::command_bars::roll_command(0.0)));
}

TEST_F(command_bars_test, vor_loc_intercepts_then_tracks_once_on_course) {
  g.fd_mode = vor_loc;
  set(in::nav1_signal, 1);
  set(in::nav1_selected_course_deg, 90);
  set(in::heading_deg, 70);  // halved course error 10
  set(in::nav1_course_deviation, 60);
  EXPECT_DOUBLE_EQ(cv::command_bars::roll_command(0.0), 20.0);
  EXPECT_EQ(g.fd_course_captured, 1);
  set(in::nav1_course_deviation, -60);
  EXPECT_DOUBLE_EQ(cv::command_bars::roll_command(0.0), 0.0);
  set(in::nav1_course_deviation, 3);
  EXPECT_DOUBLE_EQ(cv::command_bars::roll_command(0.0), 11.5);
  EXPECT_EQ(g.fd_on_course, 1);
  set(in::nav1_course_deviation, 60);
  EXPECT_DOUBLE_EQ(cv::command_bars::roll_command(0.0), 25.0) << "0.5 x 60 + 10, limited";
  set(in::nav1_course_deviation, -30);
  EXPECT_DOUBLE_EQ(cv::command_bars::roll_command(0.0), -5.0);
  // Outside 79 or without the signal the capture drops: the heading term steers.
  set(in::selected_heading_deg, 75);
  set(in::nav1_course_deviation, 80);
  EXPECT_DOUBLE_EQ(cv::command_bars::roll_command(0.0), 10.0);
  EXPECT_EQ(g.fd_course_captured, 0);
  set(in::nav1_course_deviation, 0);
  set(in::nav1_signal, 0);
  EXPECT_DOUBLE_EQ(cv::command_bars::roll_command(0.0), 10.0);
}

// The on-course latch reads the needle alone: a centred needle with no station sets it, and
// the first capture then tracks at once instead of intercepting.
TEST_F(command_bars_test, a_centred_needle_latches_on_course_without_a_station) {
  for (int m : {vor_loc, bb}) {
    SCOPED_TRACE(m);
    g.fd_on_course = 0;
    g.fd_course_captured = 0;
    g.fd_mode = static_cast<cv::u16>(m);
    set(in::nav1_signal, 0);
    set(in::nav1_course_deviation, 0);
    set(in::selected_heading_deg, 0);
    cv::command_bars::roll_command(0.0);
    EXPECT_EQ(g.fd_on_course, 1);
    EXPECT_EQ(g.fd_course_captured, 0) << "captured only with the station";
    set(in::nav1_signal, 1);
    set(in::nav1_selected_course_deg, 90);
    set(in::heading_deg, m == bb ? 250 : 70);  // halved course error 10 either way
    set(in::nav1_course_deviation, 40);
    // Tracking: 0.5 x 40 + 10 limited to 25, or 10 - 0.5 x 40 on the back beam (intercepting
    // would give 20 and -5).
    EXPECT_DOUBLE_EQ(cv::command_bars::roll_command(0.0), m == bb ? -10.0 : 25.0);
  }
  // A needle off centre without a station leaves it clear; so does a GPS cross-track off centre.
  g.fd_on_course = 0;
  g.fd_mode = vor_loc;
  set(in::nav1_signal, 0);
  set(in::nav1_course_deviation, 40);
  cv::command_bars::roll_command(0.0);
  EXPECT_EQ(g.fd_on_course, 0);
  set(in::gps_drives_nav, 1);
  set(in::gps_cross_track, 0.5);
  cv::command_bars::roll_command(0.0);
  EXPECT_EQ(g.fd_on_course, 0);
  set(in::gps_cross_track, 0.0);
  cv::command_bars::roll_command(0.0);
  EXPECT_EQ(g.fd_on_course, 1);
}

TEST_F(command_bars_test, back_beam_reverses_the_course_and_the_needle) {
  g.fd_mode = bb;
  set(in::nav1_signal, 1);
  set(in::nav1_selected_course_deg, 90);
  set(in::heading_deg, 260);  // reciprocal 270: halved error 5
  set(in::nav1_course_deviation, 30);
  EXPECT_DOUBLE_EQ(cv::command_bars::roll_command(0.0), -10.0);
  set(in::nav1_course_deviation, -30);
  EXPECT_DOUBLE_EQ(cv::command_bars::roll_command(0.0), 20.0);
  set(in::nav1_course_deviation, 2);
  EXPECT_DOUBLE_EQ(cv::command_bars::roll_command(0.0), 4.0);
  // Once captured in BB the capture stays however far the needle goes.
  set(in::nav1_course_deviation, 120);
  EXPECT_DOUBLE_EQ(cv::command_bars::roll_command(0.0), -25.0);
  EXPECT_EQ(g.fd_course_captured, 1);
}

TEST_F(command_bars_test, off_stows_the_bar_and_brings_the_roll_bar_home) {
  g.fd_mode = off;
  g.fd_pitch_bar = 30.0;
  g.fd_pitch_target = 30.0;
  g.fd_roll_bar = 6.0;
  std::vector<double> bar, roll;
  for (int pass = 0; pass < 16; ++pass) {
    draw();
    bar.push_back(g.fd_pitch_bar);
    roll.push_back(g.fd_roll_bar);
  }
  const std::vector<double> expected_bar = {32,   34,   36,   38,   40,   42,   42.2, 42.4,
                                            42.6, 42.8, 43.0, 43.2, 43.4, 43.6, 43.8, 44};
  ASSERT_EQ(bar.size(), expected_bar.size());
  for (size_t k = 0; k < bar.size(); ++k) EXPECT_NEAR(bar[k], expected_bar[k], 1e-9) << k;
  EXPECT_EQ(bar.back(), 44.0);
  EXPECT_EQ(roll[0], 4.0);
  EXPECT_EQ(roll[1], 2.0);
  EXPECT_EQ(roll[2], 0.0);
  EXPECT_EQ(roll.back(), 0.0);
  EXPECT_EQ(g.fd_bars_moving, 0);
}

TEST_F(command_bars_test, the_computer_flag_and_the_bar_sound_need_the_battery) {
  g.fd_mode = hdg;
  set(in::pitch_attitude_deg, 2.0);  // target knob 5 + 2 = 7; the bar comes down from 44
  draw();
  EXPECT_EQ(g.fd_pitch_target, 7.0);
  EXPECT_EQ(g.fd_pitch_bar, 42.0);
  EXPECT_EQ(g.fd_bars_moving, 1);
  EXPECT_TRUE(cvsound::playing("Vel732_command_bars.wav"));
  cv::electrical.battery_bus = 0;
  draw();
  EXPECT_EQ(g.fd_bars_moving, 0);
  EXPECT_FALSE(cvsound::playing("Vel732_command_bars.wav"));
  cv::electrical.battery_bus = 28;
  for (int pass = 0; pass < 40; ++pass) draw();
  EXPECT_EQ(g.fd_pitch_bar, 7.0);
  EXPECT_EQ(g.fd_bars_moving, 0);
  EXPECT_FALSE(cvsound::playing("Vel732_command_bars.wav"));

  // Settled and deployed, the roll bar steers toward the command plus the bank.
  set(in::selected_heading_deg, 5);  // command 10
  draw(-4.0);
  EXPECT_NEAR(g.fd_roll_bar, 0.2, 1e-12);
  for (int pass = 0; pass < 60; ++pass) draw(-4.0);
  EXPECT_NEAR(g.fd_roll_bar, 6.0, 0.2);
}

TEST_F(command_bars_test, glideslope_capture_law_and_go_around) {
  g.fd_mode = auto_app;
  set(in::nav1_glideslope_received, 1.0);
  set(in::nav1_localizer, 1);
  set(in::glideslope_deviation, 1.0);  // outside -5..1
  draw();
  EXPECT_EQ(g.fd_gs_captured, 0);
  cv::electrical.ac_standby_bus = 0;
  set(in::glideslope_deviation, 0.0);
  draw();
  EXPECT_EQ(g.fd_gs_captured, 0) << "no capture without AC standby power";
  cv::electrical.ac_standby_bus = 28;
  g.fd_alt_hold_switch = 1;
  set(in::indicated_airspeed_kt, 100);
  set(in::vertical_speed_raw, -500 / 0.768);
  set(in::glideslope_deviation, -2.0);
  draw();
  EXPECT_EQ(g.fd_gs_captured, 1);
  EXPECT_EQ(g.fd_alt_hold_switch, 0);
  EXPECT_NEAR(g.fd_pitch_target, -(10 * -2.0 + 500 - 500) * 0.008, 1e-9);
  set(in::indicated_airspeed_kt, 250);
  draw();
  EXPECT_EQ(g.fd_pitch_target, -5.0) << "-5.84, limited";

  // The button's request turns the knob to GA with an ungated click.
  cv::common.sounds_enabled = 0;
  g.go_around_request = 1;
  set(in::pitch_attitude_deg, 3.0);
  const int clicks = plays("Vel732_rotary_click.wav");
  draw(7.0);
  EXPECT_EQ(g.fd_mode, ga);
  EXPECT_EQ(g.fd_pitch_target, 13.0);
  EXPECT_EQ(plays("Vel732_rotary_click.wav") - clicks, 1);
  EXPECT_EQ(cv::command_bars::roll_command(7.0), 7.0) << "GA holds the bank";

  // MAN G/S captures without the deviation window.
  g.fd_mode = man_gs;
  g.go_around_request = 0;
  g.fd_gs_captured = 0;
  set(in::glideslope_deviation, 40.0);
  draw();
  EXPECT_EQ(g.fd_gs_captured, 1);
}

TEST_F(command_bars_test, altitude_hold_from_a_reference_below_sea_level) {
  g.fd_mode = hdg;
  g.fd_alt_hold_active = 1;
  g.fd_alt_reference = -200;
  set(in::altitude_ft, -100);
  draw();
  EXPECT_DOUBLE_EQ(g.fd_pitch_target, -5.0) << "100 ft high: -6, limited";
  set(in::altitude_ft, -250);
  set(in::vertical_speed_raw, 200);
  draw();
  EXPECT_DOUBLE_EQ(g.fd_pitch_target, 3.0 - 1.0);
}

TEST_F(command_bars_test, hostile_inputs_keep_the_bars_finite) {
  const double bad[] = {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                        1e300, -1e300};
  for (int m = 0; m <= 6; ++m) {
    for (double v : bad) {
      g.fd_mode = static_cast<cv::u16>(m);
      g.fd_alt_hold_active = m % 2;
      for (cv::abi::module_var* var : inputs()) var->var_value.n = v;
      draw(v);
      draw(v);
      for (double x : {g.fd_pitch_bar, g.fd_pitch_target, g.fd_roll_bar})
        EXPECT_TRUE(std::isfinite(x)) << m << " " << v;
    }
  }
}

}  // namespace
