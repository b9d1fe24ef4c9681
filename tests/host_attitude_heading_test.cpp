// The captain's attitude director, HSI, instrument transfer panels and RAD/NAV button
// through the host: elements as drawn, clicks at their areas, events sent, the INS
// stand-in's area.
#include <cmath>
#include <limits>
#include <string>

#include "host/soundlib/soundlib.h"
#include "tests/host_fixture.h"

namespace {

using cv::token::bank_attitude_deg;
using cv::token::pitch_attitude_deg;
constexpr uint32_t left = cv::abi::mouse_left_single, right = cv::abi::mouse_right_single;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Element indices, root first.
enum adi_element {
  sphere = 1,
  bank_pointer = 2,
  command_bar = 3,
  runway = 6,
  runway_flag = 7,
  adi_gs_pointer = 8,
  adi_gs_flag = 9,
  gyro_flag = 10,
  computer_flag = 11,
  ball = 12,
  minimums_dim = 13,
  minimums_bright = 14
};
enum hsi_element {
  card = 1,
  course_head = 2,
  deviation = 4,
  heading_bug = 5,
  dme_hundreds = 6,
  dme_tens = 7,
  dme_units = 8,
  course_hundreds = 9,
  course_tens = 10,
  course_units = 11,
  to_arrow = 12,
  from_arrow = 13,
  hsi_gs_pointer = 14,
  shutter = 15,
  hsi_gs_flag = 16,
  nav_flag = 17
};

int file_calls(cvsound::op what, const char* file) {
  int n = 0;
  for (const cvsound::call& c : cvsound::calls())
    if (c.what == what && cvsound::file_name(c.path) == file) ++n;
  return n;
}

class attitude_heading_test : public cvtest::host_test {
 protected:
  void start(std::initializer_list<const char*> gauges, bool battery = true) {
    if (battery) host.set_var("battery_bus", 28);
    for (const char* g : gauges) ASSERT_TRUE(host.place(g));
    host.start();
  }
  void power_all() {
    for (const char* bus : {"battery_bus", "ac_standby_bus", "dc_standby_bus", "xfr_bus_1", "ac_bus_1", "ac_bus_2"})
      host.set_var(bus, 28);
  }
  double v(const char* name) { return host.var_value(name); }
  cvhost::element_view adi(int i) { return host.element("adi", i); }
  cvhost::element_view hsi(int i) { return host.element("hsi", i); }
  void clear_erection() { host.set_var("gyro_erection_offset", 0); }
};

// ---------------------------------------------------------------------------------- ADI

TEST_F(attitude_heading_test, adi_test_button_shows_its_attitude_and_gyro_flag_for_eighteen_passes) {
  start({"adi"});
  power_all();
  clear_erection();
  host.set(pitch_attitude_deg, 3);
  host.set(bank_attitude_deg, 20);
  host.run_frames(3);
  EXPECT_EQ(adi(sphere).y, 3.0);
  EXPECT_EQ(adi(sphere).rotation, 20.0);
  EXPECT_EQ(adi(bank_pointer).value, 20.0) << "the bank through the element's own variable";
  EXPECT_TRUE(adi(gyro_flag).hidden);

  // Held down: the area repeats, and each repeat restarts the test.
  ASSERT_TRUE(host.hold("adi", 10, 156, 5));
  for (int pass = 1; pass <= 17; ++pass) {
    host.run_frames(1);
    EXPECT_EQ(adi(sphere).y, -5.0) << pass;
    EXPECT_EQ(adi(sphere).rotation, -15.0) << pass;
    EXPECT_FALSE(adi(gyro_flag).hidden) << pass;
  }
  host.run_frames(1);
  EXPECT_EQ(adi(sphere).y, 3.0);
  EXPECT_EQ(adi(sphere).rotation, 20.0);
  EXPECT_TRUE(adi(gyro_flag).hidden);

  // Without the battery the sphere shows its pitch and no bank, test or not.
  host.set_var("battery_bus", 0);
  ASSERT_TRUE(host.click("adi", 10, 156));
  host.run_frames(1);
  EXPECT_EQ(adi(sphere).y, 3.0);
  EXPECT_EQ(adi(sphere).rotation, 0.0);
}

TEST_F(attitude_heading_test, adi_gyro_topples_without_standby_power_and_erects_with_it) {
  start({"adi"}, false);
  EXPECT_EQ(v("gyro_erection_offset"), 90.0) << "installed without the battery: toppled";
  EXPECT_EQ(v("adi_pitch_display"), 90.0);
  EXPECT_EQ(v("fd_pitch_bar"), 44.0);
  power_all();
  host.set(pitch_attitude_deg, 10);
  host.run_frames(1);
  EXPECT_EQ(v("gyro_erection_offset"), 89.5);
  EXPECT_EQ(v("adi_pitch_display"), -79.5);
  EXPECT_FALSE(adi(gyro_flag).hidden);
  host.set(pitch_attitude_deg, -30);
  host.run_frames(1);
  EXPECT_EQ(v("adi_pitch_display"), -90.0) << "not below -90 while erecting";
  host.run_frames(178);
  EXPECT_EQ(v("gyro_erection_offset"), 0.0);
  EXPECT_EQ(v("adi_pitch_display"), -30.0);
  EXPECT_TRUE(adi(gyro_flag).hidden);

  // Standby power lost: the sphere freezes, the gyro topples 0.5 a pass, the flag shows,
  // the glideslope pointer parks.
  host.set_var("ac_standby_bus", 0);
  host.set(pitch_attitude_deg, 5);
  host.run_frames(4);
  EXPECT_EQ(v("gyro_erection_offset"), 2.0);
  EXPECT_EQ(v("adi_pitch_display"), -30.0);
  EXPECT_FALSE(adi(gyro_flag).hidden);
  host.run_frames(400);
  EXPECT_EQ(v("gyro_erection_offset"), 90.0);
  EXPECT_EQ(v("adi_gs_pointer"), -140.0);
}

TEST_F(attitude_heading_test, adi_installed_after_the_systems_finds_the_battery_and_stays_erect) {
  // The systems' install sets the battery bus; placed first, the ADI sees it.
  ASSERT_TRUE(host.place("systems"));
  ASSERT_TRUE(host.place("adi"));
  host.start();
  EXPECT_EQ(v("gyro_erection_offset"), 0.0);
  host.stop();
  host.reset();
  host.clear_panel();
  ASSERT_TRUE(host.place("adi"));
  ASSERT_TRUE(host.place("systems"));
  host.start();
  EXPECT_EQ(v("gyro_erection_offset"), 90.0) << "placed before the systems: the battery bus is still 0";
}

TEST_F(attitude_heading_test, adi_loads_its_two_sounds_and_frees_them_at_kill) {
  start({"adi"});
  EXPECT_EQ(file_calls(cvsound::op::load, "Vel732_command_bars.wav"), 1);
  EXPECT_EQ(file_calls(cvsound::op::load, "Vel732_rotary_click.wav"), 1);
  host.stop();
  EXPECT_EQ(file_calls(cvsound::op::free, "Vel732_command_bars.wav"), 1);
  EXPECT_EQ(file_calls(cvsound::op::free, "Vel732_rotary_click.wav"), 1);
}

TEST_F(attitude_heading_test, minimums_light_per_switch_and_lights_test) {
  start({"adi"});
  struct row {
    int xfr, below, light_switch, test;
    bool dim, bright;
  };
  const row rows[] = {
      {28, 1, 0, 0, true, false}, {28, 1, 1, 0, false, true}, {28, 1, 2, 1, false, true}, {28, 0, 0, 0, false, false},
      {0, 1, 1, 0, false, false}, {28, 0, 2, 1, false, true}, {0, 1, 2, 1, false, true},
  };
  for (const row& r : rows) {
    host.set_var("xfr_bus_1", r.xfr);
    host.set_var("below_decision_height", r.below);
    host.set_var("master_lights_switch", r.light_switch);
    host.set_var("lights_test_active", r.test);
    host.run_frames(1);
    EXPECT_EQ(!adi(minimums_dim).hidden, r.dim) << r.xfr << r.below << r.light_switch << r.test;
    EXPECT_EQ(!adi(minimums_bright).hidden, r.bright) << r.xfr << r.below << r.light_switch << r.test;
  }
  // At TEST without the test running a due light keeps what it showed.
  for (int before : {0, 1}) {
    host.set_var("xfr_bus_1", 28);
    host.set_var("below_decision_height", 1);
    host.set_var("lights_test_active", 0);
    host.set_var("master_lights_switch", before);
    host.run_frames(1);
    host.set_var("master_lights_switch", 2);
    host.run_frames(3);
    EXPECT_EQ(!adi(minimums_dim).hidden, before == 0);
    EXPECT_EQ(!adi(minimums_bright).hidden, before == 1);
  }
}

TEST_F(attitude_heading_test, adi_pointers_flags_and_runway) {
  start({"adi"});
  power_all();
  clear_erection();
  host.set_var("nav1_ils_tuned", 1);
  host.run_frames(15);
  EXPECT_EQ(v("adi_gs_pointer"), -140.0) << "parked without a glideslope";
  host.set(token::nav1_glideslope_received, 1);
  host.set(token::glideslope_deviation, 25);
  host.run_frames(1);
  EXPECT_EQ(v("adi_gs_pointer"), -130.0) << "10 a pass from its parking place";
  host.run_frames(15);
  EXPECT_EQ(v("adi_gs_pointer"), 20.0);
  host.run_frames(4);
  EXPECT_EQ(v("adi_gs_pointer"), 24.0) << "then 1 a pass";
  host.run_frames(1);
  EXPECT_EQ(v("adi_gs_pointer"), 25.0);
  EXPECT_EQ(adi(adi_gs_pointer).y, 25.0);
  host.set(token::glideslope_deviation, 25.4);
  host.run_frames(1);
  EXPECT_EQ(v("adi_gs_pointer"), 25.4) << "within 1 it takes the target";

  // Flags: GS hidden with a glideslope on the standby bus, RUNWAY only without a signal.
  EXPECT_TRUE(adi(adi_gs_flag).hidden);
  host.set_var("dc_standby_bus", 0);
  host.run_frames(1);
  EXPECT_FALSE(adi(adi_gs_flag).hidden);
  host.set(token::gps_drives_nav, 1);
  host.run_frames(1);
  EXPECT_TRUE(adi(adi_gs_flag).hidden) << "GPS navigation";
  EXPECT_TRUE(adi(runway).hidden);
  EXPECT_TRUE(adi(runway_flag).hidden);
  host.set(token::gps_drives_nav, 0);
  host.run_frames(1);
  EXPECT_FALSE(adi(runway).hidden);
  EXPECT_FALSE(adi(runway_flag).hidden) << "no NAV1 signal";
  host.set(token::nav1_signal, 1);
  host.run_frames(1);
  EXPECT_TRUE(adi(runway_flag).hidden);

  // The rising runway follows the localizer and the radio height (at most 200 ft).
  host.set(token::nav1_localizer, 1);
  host.set(token::nav1_course_deviation, 100);
  host.set(token::radio_height_m, 100);
  host.run_frames(10);
  EXPECT_EQ(v("adi_localizer_display"), 60.0) << "limited to 60";
  EXPECT_EQ(v("adi_runway_height"), 200.0);
  host.set(token::radio_height_m, 10);
  host.run_frames(1);
  EXPECT_NEAR(v("adi_runway_height"), 32.8084, 1e-9);
  host.set(token::nav1_localizer, 0);
  host.run_frames(1);
  EXPECT_EQ(v("adi_localizer_display"), 50.0) << "back toward 0 without a localizer";
  EXPECT_NEAR(v("adi_runway_height"), 32.8084, 1e-9) << "the height keeps its value";

  // The NAV1 test drives both pointers to its marks.
  host.set_var("nav1_test_up_timer", 0);
  host.run_frames(1);
  EXPECT_EQ(v("adi_gs_pointer"), 35.4);
  EXPECT_EQ(v("adi_localizer_display"), 60.0);

  host.set_var("fd_bars_moving", 1);
  host.run_frames(1);
  EXPECT_FALSE(adi(computer_flag).hidden);
}

TEST_F(attitude_heading_test, inclinometer_reads_its_own_token) {
  start({"adi"});
  host.set(token::inclinometer_ball, -40);
  host.run_frames(1);
  EXPECT_EQ(adi(ball).value, -40.0);
  EXPECT_EQ(adi(command_bar).y, 44.0) << "the stowed command bar";
}

// ---------------------------------------------------------------------------------- HSI

struct knob_case {
  double magvar;
  double host_setting;  // the host's selected heading or course
  int x, y;
  uint32_t flags;
  uint32_t sent;
};

// A knob click steps the setting as the HSI shows it, less the rounded correction; where a
// fraction in the correction would leave the host's setting still or move it against the
// click, the click steps the host's own setting instead.
TEST_F(attitude_heading_test, hsi_knobs_send_the_setting_less_the_correction) {
  start({"hsi"});
  host.set_var("compass_true_selected", 1);
  auto turn = [&](const knob_case& k, int setting_token, uint32_t event_id) {
    host.set_var("magvar_deg", k.magvar);
    host.set(setting_token, k.host_setting);
    host.run_frames(1);
    host.clear_events();
    ASSERT_TRUE(host.click("hsi", k.x, k.y, k.flags));
    ASSERT_EQ(host.count_events(event_id), 1u);
    EXPECT_EQ(host.last_event(event_id)->value, k.sent) << k.magvar << " " << k.host_setting << " at " << k.x;
  };
  // Heading knob down (0, 286) and up (48, 286).
  const knob_case heading[] = {
      // As the rule gives it.
      {0, 355, 30, 148, right, 5},
      {0, 360, 10, 148, left, 359},
      {0, 1, 10, 148, left, 360},
      {0, 350, 30, 148, right, 360},
      {0, 100.6, 30, 148, left, 101},
      {0, 100.6, 10, 148, left, 99},
      {7.6, 100, 30, 148, right, 109},
      {-7.6, 100, 30, 148, right, 109},
      {-7.6, 100, 10, 148, left, 98},
      {7.6, 3, 30, 148, right, 12},
      {7.3, 100, 30, 148, left, 101},
      {7.6, 100, 10, 148, left, 98},
      {7.6, 359.4, 30, 148, left, 360},
      {-7.3, 0.2, 10, 148, left, 358},
      // Still or backwards by the rule: one step from the host's setting.
      {7.6, 100, 30, 148, left, 101},
      {-7.6, 100, 30, 148, left, 101},
      {-7.3, 100, 30, 148, left, 101},
      {-7.0, 100, 30, 148, left, 101},
      {-7.3, 0.2, 30, 148, left, 1},
  };
  for (const knob_case& k : heading) turn(k, token::selected_heading_deg, 0x101FA);
  // Course knob down (281, 286) and up (329, 286).
  const knob_case course[] = {
      {0, 3, 145, 148, right, 353},     {0, 355, 165, 148, right, 5},     {0, 1, 145, 148, left, 360},
      {7.6, 100, 165, 148, left, 101},  {-7.6, 100, 145, 148, right, 89}, {7.3, 100.3, 165, 148, left, 102},
      {-7.6, 100, 165, 148, left, 101}, {-7.3, 100, 165, 148, left, 101},
  };
  for (const knob_case& k : course) turn(k, token::nav1_selected_course_deg, 0x100B4);

  // Clicks that follow one another without a draw between them each take their step.
  host.set_var("magvar_deg", 7.6);
  host.set(token::selected_heading_deg, 100);
  host.run_frames(1);
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(host.click("hsi", 30, 148, left));
    EXPECT_EQ(host.get(token::selected_heading_deg), 100.0 + i);
  }
  host.set(token::nav1_selected_course_deg, 100);
  host.run_frames(1);
  ASSERT_TRUE(host.click("hsi", 145, 148, left));
  ASSERT_TRUE(host.click("hsi", 145, 148, left));
  EXPECT_EQ(host.get(token::nav1_selected_course_deg), 98.0) << "the host takes the value";

  // The course knob works on NAV only.
  host.set(token::gps_drives_nav, 1);
  host.run_frames(1);
  host.clear_events();
  ASSERT_TRUE(host.click("hsi", 165, 148, left));
  EXPECT_EQ(host.count_events(0x100B4), 0u);
}

TEST_F(attitude_heading_test, hsi_install_rounds_and_draw_truncates) {
  host.set(token::selected_heading_deg, 359.6);
  host.set(token::nav1_selected_course_deg, 360);
  start({"hsi"});
  EXPECT_EQ(v("hsi_heading_bug"), 0.0) << "359.6 rounds to 360, brought to 0";
  EXPECT_EQ(v("hsi_course"), 0.0) << "360 is north";
  host.set(token::heading_deg, 350.0);
  host.run_frames(1);
  EXPECT_EQ(v("hsi_heading_bug"), 359.0) << "the draw truncates";
  EXPECT_EQ(hsi(heading_bug).value, 189.0);
  EXPECT_EQ(hsi(card).rotation, 350.0);
  EXPECT_EQ(v("hsi_course_relative"), 10.0);
  EXPECT_EQ(hsi(course_head).value, 10.0);
  host.set(token::selected_heading_deg, 10.0);
  host.run_frames(1);
  EXPECT_EQ(hsi(heading_bug).value, 10.0 - 350.0 + 180.0 + 360.0);
}

struct source_case {
  const char* name;
  bool ins_selected, ins_valid, gps;
  double course_shown;  // the course window's value
  double bar;           // deviation bar target
  double dme;           // DME target
  bool nav_flag;
};

TEST_F(attitude_heading_test, hsi_per_source) {
  host.ins().set_present(0, true);
  start({"hsi"});
  power_all();
  host.set_var("dme1_power", 1);
  host.set_var("nav1_ils_tuned", 1);
  host.set(token::instrument_power, 1);
  host.set(token::heading_deg, 40);
  host.set(token::nav1_selected_course_deg, 123);
  host.set(token::nav1_course_deviation, 7);
  host.set(token::nav1_signal, 1);
  host.set(token::nav1_dme_distance_nm, 12.3);
  host.set(token::gps_track_rad, 1.0);  // 57.29578 degrees
  host.set(token::gps_cross_track, 0.1);
  host.set(token::gps_distance_m, 18520);
  host.set(token::gps_distance_valid, 1);
  host.set_var("magvar_deg", 10);
  const source_case rows[] = {
      {"NAV", false, false, false, 123, 7, 12.3, false},
      {"GPS", false, false, true, 57.29578, 12.7, 18520 * 0.000539, false},
      {"INS valid", true, true, false, 245, -12.7, 250.5, false},
      {"INS invalid", true, false, false, 245, -12.7, 250.5, true},
  };
  for (const source_case& r : rows) {
    host.set_var("ins_nav_selected", r.ins_selected);
    host.set(token::gps_drives_nav, r.gps);
    // Track 255 true less 10 variation, cross-track 0.5 left, 250.5 nm to go.
    host.ins().write_record(0, {r.ins_valid ? 1 : 0, 255.0, 0, 250.5, 0, 0, 0.5});
    host.set_var("hsi_deviation_bar", 0);
    host.run_frames(40);
    EXPECT_NEAR(v("hsi_course_relative"), std::fmod(r.course_shown - 40 + 360, 360), 1e-6) << r.name;
    EXPECT_NEAR(v("hsi_deviation_bar"), r.bar, 1e-9) << r.name;
    EXPECT_NEAR(v("hsi_dme_target"), r.dme, 1e-9) << r.name;
    EXPECT_EQ(hsi(nav_flag).hidden, !r.nav_flag) << r.name;
    EXPECT_EQ(hsi(hsi_gs_flag).hidden, r.ins_selected || r.gps) << r.name << ": no glideslope received";
    const double window = hsi(course_hundreds).value * 100 + hsi(course_tens).value * 10 + hsi(course_units).value;
    if (r.ins_selected) {
      EXPECT_EQ(window, 245.0) << r.name;
    }
  }
  // TRUE: the INS track as it comes, the NAV course plus the variation.
  host.set_var("compass_true_selected", 1);
  host.ins().write_record(0, {1, -100.0, 0, 5000.0, 0, 0, 0.5});
  host.run_frames(1);
  EXPECT_EQ(v("ins_desired_track"), 260.0) << "a track of -100 brought into 0..360";
  EXPECT_EQ(v("ins_distance"), 999.9) << "a distance the drums can show";
  host.set_var("ins_nav_selected", 0);
  host.run_frames(1);
  EXPECT_NEAR(v("hsi_course_relative"), 123 + 10 - 50, 1e-9);
  EXPECT_EQ(v("hsi_heading"), 50.0);

  // No INS at all: the last INS values stay and the data-valid flag is unchanged.
  host.ins().reset();
  host.set_var("ins_nav_selected", 1);
  host.run_frames(2);
  EXPECT_EQ(v("ins_desired_track"), 260.0);
  EXPECT_EQ(v("ins_data_valid"), 1.0);
}

TEST_F(attitude_heading_test, hsi_dme_jumps_within_ten_then_runs_at_point_four) {
  start({"hsi"});
  power_all();
  host.set_var("dme1_power", 1);
  host.set(token::instrument_power, 1);
  host.set(token::nav1_signal, 1);
  host.set(token::nav1_dme_distance_nm, 50);
  host.run_frames(1);
  EXPECT_NEAR(v("hsi_dme_display"), 40.4, 1e-9) << "to 40 at once, then 0.4";
  EXPECT_FALSE(hsi(shutter).hidden) << "running: the shutter covers the drums";
  host.run_frames(23);
  EXPECT_NEAR(v("hsi_dme_display"), 49.6, 1e-9);
  host.run_frames(2);
  EXPECT_EQ(v("hsi_dme_display"), 50.0);
  EXPECT_EQ(v("hsi_dme_settled"), 1.0);
  host.run_frames(1);
  EXPECT_TRUE(hsi(shutter).hidden);
  EXPECT_EQ(hsi(dme_hundreds).value, 0.0);
  EXPECT_EQ(hsi(dme_tens).value, 5.0);
  EXPECT_EQ(hsi(dme_units).y, 0.0);
  host.set(token::nav1_dme_distance_nm, 123.4);
  host.run_frames(300);
  EXPECT_EQ(hsi(dme_hundreds).value, 1.0);
  EXPECT_EQ(hsi(dme_tens).value, 2.0);
  EXPECT_NEAR(hsi(dme_units).y, 3.4, 1e-9);

  // The DME test: 000.0 for its 270 passes; no signal gives 0 and the shutter.
  host.set_var("dme1_test_timer", 0);
  host.run_frames(1);
  EXPECT_EQ(v("hsi_dme_target"), 0.0);
  host.set_var("dme1_test_timer", 270);
  host.set(token::nav1_signal, 0);
  host.run_frames(40);
  EXPECT_EQ(v("hsi_dme_display"), 0.0);
  EXPECT_FALSE(hsi(shutter).hidden);
  // Without AC bus 1 the target keeps its value.
  host.set(token::nav1_signal, 1);
  host.set_var("ac_bus_1", 0);
  host.run_frames(5);
  EXPECT_EQ(v("hsi_dme_target"), 0.0);
}

TEST_F(attitude_heading_test, hsi_to_from_glideslope_and_test_marks) {
  start({"hsi"});
  power_all();
  host.set_var("nav1_ils_tuned", 1);
  host.set(token::instrument_power, 1);
  host.set(token::nav1_signal, 1);
  const struct {
    double to_from;
    bool to, from;
  } arrows[] = {{1, true, false}, {2, false, true}, {0, false, false}, {nan, false, false}};
  for (const auto& a : arrows) {
    host.set(token::nav1_to_from, a.to_from);
    host.run_frames(1);
    EXPECT_EQ(!hsi(to_arrow).hidden, a.to);
    EXPECT_EQ(!hsi(from_arrow).hidden, a.from);
  }
  host.set(token::nav1_to_from, 1);
  host.set(token::nav1_localizer, 1);
  host.run_frames(1);
  EXPECT_TRUE(hsi(to_arrow).hidden) << "no TO/FROM on a localizer";

  EXPECT_FALSE(hsi(hsi_gs_flag).hidden);
  host.run_frames(12);
  EXPECT_EQ(v("hsi_gs_pointer"), -120.0) << "parked";
  host.set(token::nav1_glideslope_received, 1);
  host.set(token::glideslope_deviation, -20);
  host.run_frames(1);
  EXPECT_TRUE(hsi(hsi_gs_flag).hidden);
  EXPECT_EQ(v("hsi_gs_pointer"), -110.0);
  host.run_frames(20);
  EXPECT_EQ(hsi(hsi_gs_pointer).y, -20.0);
  host.set_var("nav1_test_down_timer", 0);
  host.set_var("nav1_test_flag_timer", 0);
  host.run_frames(30);
  EXPECT_EQ(v("hsi_gs_pointer"), -43.0);
  EXPECT_EQ(v("hsi_deviation_bar"), -54.0);
  EXPECT_FALSE(hsi(nav_flag).hidden) << "the NAV flag drops in the test";
}

// A hostile host and INS: every value the instruments show stays a number in its range.
TEST_F(attitude_heading_test, hostile_inputs_keep_every_value_finite) {
  host.ins().set_present(0, true);
  host.set(token::selected_heading_deg, inf);
  host.set(token::nav1_selected_course_deg, nan);
  start({"adi", "hsi", "gps_switch"});
  power_all();
  host.set_var("dme1_power", 1);
  host.set_var("ins_nav_selected", 1);
  const double bad[] = {nan, inf, -inf, 1e300, -1e300};
  const int tokens[] = {token::heading_deg,        token::selected_heading_deg,  token::nav1_selected_course_deg,
                        token::gps_track_rad,      token::nav1_dme_distance_nm,  token::gps_distance_m,
                        token::gps_cross_track,    token::nav1_course_deviation, token::glideslope_deviation,
                        token::pitch_attitude_deg, token::bank_attitude_deg,     token::radio_height_m,
                        token::instrument_power,   token::nav1_signal,           token::nav1_to_from,
                        token::inclinometer_ball};
  for (double b : bad) {
    for (int t : tokens) host.set(t, b);
    host.ins().write_record(0, {1, 1e300, 0, -1e300, 0, 0, b});
    host.run_frames(3);
    for (const char* name :
         {"hsi_heading", "hsi_heading_bug", "hsi_course", "hsi_course_relative", "gps_track", "hsi_deviation_bar",
          "hsi_dme_display", "hsi_dme_target", "ins_desired_track", "ins_distance", "ins_cross_track",
          "adi_pitch_display", "adi_gs_pointer", "adi_localizer_display", "adi_runway_height"}) {
      EXPECT_TRUE(std::isfinite(v(name))) << name << " after " << b;
    }
    ASSERT_TRUE(host.click("hsi", 10, 148, left));
    ASSERT_TRUE(host.click("hsi", 30, 148, right));
    EXPECT_LE(host.last_event(0x101FA)->value, 360u);
    EXPECT_GE(host.last_event(0x101FA)->value, 1u);
  }
}

// Clicks before the first frame work from what the installs set.
TEST_F(attitude_heading_test, clicks_before_the_first_frame) {
  host.set(token::selected_heading_deg, 45.4);
  host.set(token::nav1_selected_course_deg, 359.5);
  start({"adi", "hsi", "gps_switch", "gyro_capt", "fo_gyro"});
  ASSERT_TRUE(host.click("hsi", 30, 148, left));
  ASSERT_TRUE(host.click("hsi", 165, 148, left));
  EXPECT_EQ(host.last_event(0x101FA)->value, 46u);
  EXPECT_EQ(host.last_event(0x100B4)->value, 1u) << "359.5 rounds to 0; one up";
  ASSERT_TRUE(host.click("adi", 1, 145));
  EXPECT_EQ(v("adi_test_timer"), 0.0);
  ASSERT_TRUE(host.click("gps_switch", 1, 1));
  EXPECT_EQ(host.count_events(0x10347), 1u) << "no INS: the GPS";
  ASSERT_TRUE(host.click("gyro_capt", 20, 28));
  ASSERT_TRUE(host.click("fo_gyro", 70, 15));
  host.run_frames(1);
  EXPECT_FALSE(adi(gyro_flag).hidden) << "the test runs";
}

// ------------------------------------------------------------- transfer panels, RAD/NAV

TEST_F(attitude_heading_test, gyro_panels_switch_with_a_click_and_light_with_ac_power) {
  host.set_var("sounds_enabled", 1);
  start({"gyro_capt", "fo_gyro"});
  EXPECT_EQ(file_calls(cvsound::op::load, "Vel732_toggle_light.wav"), 1)
      << "the first of the two loads the shared click";
  host.set_var("sounds_enabled", 1);
  ASSERT_TRUE(host.click("gyro_capt", 24, 29));
  ASSERT_TRUE(host.click("gyro_capt", 111, 29));
  EXPECT_FALSE(host.click("gyro_capt", 70, 60, left)) << "the compass switch takes a right click";
  ASSERT_TRUE(host.click("gyro_capt", 70, 60, right));
  ASSERT_TRUE(host.click("fo_gyro", 20, 15));
  host.run_frames(1);
  EXPECT_EQ(v("capt_gyro_switch"), 1.0);
  EXPECT_EQ(v("capt_nav_switch"), 1.0);
  EXPECT_EQ(v("compass_true_selected"), 1.0);
  EXPECT_EQ(v("fo_gyro_switch_1"), 1.0);
  EXPECT_EQ(v("fo_gyro_switch_2"), 0.0);
  EXPECT_EQ(host.element("gyro_capt", 4).value, 1.0);
  EXPECT_TRUE(host.element("fo_gyro", 2).hidden);
  EXPECT_FALSE(host.element("fo_gyro", 3).hidden);
  EXPECT_FALSE(host.element("fo_gyro", 4).hidden);
  EXPECT_TRUE(host.element("fo_gyro", 5).hidden);
  EXPECT_EQ(file_calls(cvsound::op::play, "Vel732_toggle_light.wav"), 4);

  // The lighting overlays: an AC bus above 22, the host's panel lit, switch A on.
  cvtest::invariant_exempt.insert("ac_bus_2");
  host.set_var("panel_lighting_switch_a", 1);
  for (int bus : {22, 23}) {
    host.set_var("ac_bus_2", bus);
    host.run_frames(1);
    EXPECT_EQ(host.element("gyro_capt", 1).hidden, bus == 22);
    EXPECT_EQ(host.element("fo_gyro", 1).hidden, bus == 22);
  }
  host.set_var("host_panel_dark", 1);
  host.run_frames(1);
  EXPECT_TRUE(host.element("fo_gyro", 1).hidden);
  host.stop();
  EXPECT_GE(file_calls(cvsound::op::free, "Vel732_toggle_light.wav"), 1);
}

TEST_F(attitude_heading_test, rad_nav_cycles_through_the_ins_when_one_is_present) {
  host.ins().set_present(0, true);
  start({"hsi", "gps_switch"});
  host.set_var("fd_course_captured", 1);
  host.ins().write_record(0, {1, 90, 0, 10, 0, 0, 0});
  host.run_frames(1);
  ASSERT_TRUE(host.click("gps_switch", 17, 17));
  EXPECT_EQ(v("ins_nav_selected"), 1.0);
  EXPECT_EQ(v("fd_course_captured"), 0.0);
  EXPECT_EQ(host.ins().coupling_request(0, 0), 1);
  EXPECT_EQ(host.ins().coupling_request(0, 1), 1);
  host.ins().serve_requests(0);
  EXPECT_EQ(host.ins().coupling(0, 0), 1);
  ASSERT_TRUE(host.click("gps_switch", 17, 17));
  EXPECT_EQ(v("ins_nav_selected"), 0.0);
  EXPECT_EQ(host.ins().coupling_request(0, 0), 1) << "asked back to 0";
  host.ins().serve_requests(0);
  EXPECT_EQ(host.ins().coupling(0, 0), 0);
  EXPECT_EQ(host.count_events(0x10347), 0u);

  // Selected with invalid data: no couplings asked for.
  host.ins().write_record(0, {0, 90, 0, 10, 0, 0, 0});
  host.run_frames(1);
  ASSERT_TRUE(host.click("gps_switch", 17, 17));
  EXPECT_EQ(v("ins_nav_selected"), 1.0);
  EXPECT_EQ(host.ins().coupling_request(0, 0), 0);
}

TEST_F(attitude_heading_test, rad_nav_without_an_ins_toggles_the_gps_and_lights_its_legend) {
  start({"gps_switch"});
  cvtest::invariant_exempt.insert("ac_bus_1");
  host.set_var("ac_bus_1", 23);
  struct row {
    int light_switch;
    double image_rad, image_nav;
  };
  const row rows[] = {{0, 0, 2}, {1, 1, 3}, {2, 4, 4}};
  for (const row& r : rows) {
    host.set_var("master_lights_switch", r.light_switch);
    host.set(token::gps_drives_nav, 0);
    host.run_frames(2);
    EXPECT_EQ(host.element("gps_switch", 1).value, r.image_rad);
    ASSERT_TRUE(host.click("gps_switch", 17, 17));
    host.run_frames(2);
    EXPECT_EQ(host.get(token::gps_drives_nav), 1.0) << "the host's GPS coupling on";
    EXPECT_EQ(host.element("gps_switch", 1).value, r.image_nav);
  }
  ASSERT_TRUE(host.click("gps_switch", 17, 17));
  EXPECT_EQ(host.get(token::gps_drives_nav), 0.0) << "and off again";
  EXPECT_EQ(host.count_events(0x10347), 4u);
  EXPECT_EQ(v("ins_nav_selected"), 0.0);
  host.set_var("ac_bus_1", 22);
  host.run_frames(1);
  EXPECT_TRUE(host.element("gps_switch", 1).hidden) << "dark below 23";
}

}  // namespace
