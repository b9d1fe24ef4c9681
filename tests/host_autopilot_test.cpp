// The autopilot panel through the host: paddles and their interlocks, the host master,
// the vertical-speed sequence of the pitch and glideslope laws, roll steering, the
// selectors' spring-back and hostile inputs. The panel runs alone with its power, axes
// and bank set by name, except where the systems gauge carries them from the link.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/soundlib/soundlib.h"
#include "tests/systems_blocks_fixture.h"

namespace {

using cv::token::autopilot_master;
namespace ev = cv::event;

struct point {
  int x, y;
};
// The centres of the panel's areas.
constexpr point ail{161, 49}, both{186, 49}, elev{211, 49};
constexpr point mode_left{35, 52}, mode_right{57, 52};
constexpr point system_left{101, 34}, system_right{119, 34};
constexpr point heading_up{110, 59}, heading_down{110, 87};
constexpr point pitch_left{234, 50}, pitch_right{254, 50};

constexpr double fpm_raw = 1.0 / 0.768;  // host vertical speed units per ft/min

class autopilot_test : public cvtest::host_test {
 protected:
  void start_panel() {
    ASSERT_TRUE(host.place("ap"));
    host.start();
    power(true);
    host.set_var("sounds_enabled", 1);
    host.set_var("dc_standby_bus", 28);
    host.run_frames(1);
    host.clear_events();
  }

  void power(bool on) {
    host.set_var("ac_bus_1", on ? 28 : 0);
    host.set_var("ac_bus_2", on ? 28 : 0);
  }

  void click(point p) { ASSERT_TRUE(host.click("ap", p.x, p.y)); }
  int i(const char* name) { return host.var<int>(name); }
  double d(const char* name) { return host.var<double>(name); }
  void set(const char* name, double v) { host.set_var(name, v); }
  // Plays asked for (a sound still playing goes on without a new start).
  static int starts(const char* file) {
    int n = 0;
    for (const cvsound::call& c : cvsound::calls())
      if (c.what == cvsound::op::play && c.result != 0 && cvsound::file_name(c.path) == file) ++n;
    return n;
  }

  // Both channels engaged on B with the host master on.
  void engage_both() {
    click(both);
    host.run_frames(1);
    ASSERT_EQ(i("ap_engage_a"), 1);
    ASSERT_EQ(i("ap_engage_b"), 1);
    ASSERT_EQ(host.get(autopilot_master), 1.0);
    host.clear_events();
  }

  // The events of the last frame, in order.
  std::vector<cvhost::host_event> last_frame_events() const {
    std::vector<cvhost::host_event> out;
    for (const cvhost::host_event& e : host.events())
      if (e.frame == host.frame()) out.push_back(e);
    return out;
  }

  // The six events of the vertical-speed sequence, the last ones sent, with their values.
  void expect_vs_sequence(int fpm) {
    const std::vector<cvhost::host_event> events = last_frame_events();
    ASSERT_GE(events.size(), 6u);
    const uint32_t ids[] = {ev::ap_altitude_set, ev::ap_vs_arm,    ev::ap_vs_value,
                            ev::ap_vs_value_2,   ev::ap_vs_engage, ev::ap_vs_commit};
    const uint32_t v = static_cast<uint32_t>(fpm);
    const uint32_t values[] = {0, 0, v, v, v, 0};
    const size_t first = events.size() - 6;
    for (size_t k = 0; k < 6; ++k) {
      EXPECT_EQ(events[first + k].id, ids[k]) << "event " << k;
      EXPECT_EQ(events[first + k].value, values[k]) << "event " << k << " for " << fpm << " ft/min";
    }
  }
};

TEST_F(autopilot_test, install_turns_the_host_autopilot_off) {
  host.set(autopilot_master, 1);
  ASSERT_TRUE(host.place("ap"));
  host.start();
  EXPECT_EQ(host.count_events(ev::autopilot_off), 1u);
  EXPECT_EQ(host.get(autopilot_master), 0.0);
}

TEST_F(autopilot_test, paddle_clicks_by_axes_system_selector_and_master) {
  enum paddle { p_ail, p_both, p_elev };
  struct row {
    const char* what;
    paddle which;
    int wheel, column, system, master;
    int a, b, toggles, paddle_on;
  };
  const row rows[] = {
      {"AIL centred", p_ail, 0, 0, 1, 0, 0, 1, 1, 1},
      {"AIL with the master on", p_ail, 0, 0, 1, 1, 0, 1, 0, 1},
      {"AIL wheel displaced", p_ail, 3000, 0, 1, 0, 0, 0, 0, 0},
      {"AIL column displaced still engages", p_ail, 0, 3000, 1, 0, 0, 1, 1, 1},
      {"ELEV centred on B, silent", p_elev, 0, 0, 1, 0, 1, 0, 1, 0},
      {"ELEV on A", p_elev, 0, 0, 0, 0, 0, 0, 0, 0},
      {"ELEV on AB", p_elev, 0, 0, 2, 0, 0, 0, 0, 0},
      {"ELEV wheel at 100", p_elev, 100, 0, 1, 0, 0, 0, 0, 0},
      {"ELEV column at -100", p_elev, 0, -100, 1, 0, 0, 0, 0, 0},
      {"both on A engage pitch too", p_both, 0, 0, 0, 0, 1, 1, 1, 1},
      {"both, wheel displaced: pitch only", p_both, -99 - 1, 0, 1, 0, 1, 0, 1, 0},
      {"both, column displaced: nothing", p_both, 0, 99 + 1, 1, 0, 0, 0, 0, 0},
      {"both at the dead band's edge", p_both, 99, -99, 1, 0, 1, 1, 1, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    host.reset();
    host.clear_panel();
    start_panel();
    set("aileron_axis_input", r.wheel);
    set("elevator_axis_input", r.column);
    set("ap_system_selector", r.system);
    host.run_frames(1);
    host.set(autopilot_master, r.master);
    host.clear_events();
    const int on_before = starts("Vel732_paddle_on.wav");
    click(r.which == p_ail ? ail : r.which == p_both ? both : elev);
    EXPECT_EQ(i("ap_engage_a"), r.a);
    EXPECT_EQ(i("ap_engage_b"), r.b);
    EXPECT_EQ(host.count_events(ev::autopilot_master_toggle), static_cast<size_t>(r.toggles));
    EXPECT_EQ(starts("Vel732_paddle_on.wav") - on_before, r.paddle_on);
    host.stop();
  }
}

TEST_F(autopilot_test, releasing_the_only_elev_paddle_sends_one_master_toggle_on_the_next_pass) {
  start_panel();
  click(elev);
  ASSERT_EQ(i("ap_engage_a"), 1);
  host.run_frames(3);
  host.clear_events();
  click(elev);
  EXPECT_EQ(i("ap_engage_a"), 0);
  EXPECT_TRUE(host.events().empty()) << "the release itself sends nothing";
  host.run_frames(10);
  EXPECT_EQ(host.count_events(ev::autopilot_master_toggle), 1u);
  EXPECT_EQ(host.get(autopilot_master), 0.0);
  EXPECT_EQ(i("ap_disconnect_warning"), 1);
}

TEST_F(autopilot_test, releasing_the_ail_paddle_drops_the_master_and_the_roll_mode) {
  start_panel();
  click(ail);
  host.run_frames(1);
  set("ap_mode_selector", 1);
  set("ap_course_captured", 1);
  host.clear_events();
  click(ail);
  EXPECT_EQ(i("ap_engage_b"), 0);
  EXPECT_EQ(i("ap_mode_selector"), 0);
  EXPECT_EQ(i("ap_course_captured"), 0);
  EXPECT_EQ(host.count_events(ev::ap_roll_release), 1u);
  EXPECT_EQ(host.count_events(ev::autopilot_master_toggle), 1u);
  EXPECT_EQ(host.get(autopilot_master), 0.0);
}

TEST_F(autopilot_test, outside_master_off_drops_both_channels_with_both_files_in_one_pass) {
  start_panel();
  engage_both();
  set("ap_mode_selector", 2);
  host.set(cv::token::autopilot_altitude_hold, 1);
  const int both_before = starts("Vel732_paddles_off.wav");
  const int one_before = starts("Vel732_paddle_off.wav");
  host.set(autopilot_master, 0);
  host.run_frames(1);
  EXPECT_EQ(starts("Vel732_paddles_off.wav") - both_before, 1);
  EXPECT_EQ(starts("Vel732_paddle_off.wav") - one_before, 1);
  EXPECT_EQ(i("ap_engage_a"), 0);
  EXPECT_EQ(i("ap_engage_b"), 0);
  EXPECT_EQ(i("ap_mode_selector"), 0);
  EXPECT_EQ(i("ap_disconnect_warning"), 1);
  EXPECT_EQ(host.count_events(ev::ap_roll_release), 1u);
  EXPECT_EQ(host.count_events(ev::ap_altitude_release), 1u);
  host.run_frames(5);
  EXPECT_EQ(i("ap_disconnect_warning"), 1) << "the light flashes until clicked or a paddle engages";
  click(ail);
  host.run_frames(1);
  EXPECT_EQ(i("ap_disconnect_warning"), 0);
}

TEST_F(autopilot_test, master_on_with_no_paddle_inverts_the_warning_each_time) {
  start_panel();
  host.set_event_behaviour(ev::autopilot_master_toggle, {});  // the host ignores the toggle
  host.set(autopilot_master, 1);
  host.run_frames(1);
  EXPECT_EQ(i("ap_disconnect_warning"), 1);
  host.run_frames(1);
  EXPECT_EQ(i("ap_disconnect_warning"), 0);
  EXPECT_EQ(host.count_events(ev::autopilot_master_toggle), 2u);
}

TEST_F(autopilot_test, pitch_interlock_drops_the_elev_paddle) {
  struct row {
    const char* what;
    int system, cutout;
  };
  for (const row r : {row{"A", 0, 0}, row{"AB", 2, 0}, row{"cutout", 1, 1}}) {
    SCOPED_TRACE(r.what);
    host.reset();
    host.clear_panel();
    start_panel();
    engage_both();
    const int off_before = starts("Vel732_paddle_off.wav");
    set("ap_system_selector", r.system);
    set("stab_trim_ap_cutout", r.cutout);
    host.run_frames(1);
    EXPECT_EQ(i("ap_engage_a"), 0);
    EXPECT_EQ(i("ap_engage_b"), 1);
    EXPECT_EQ(starts("Vel732_paddle_off.wav") - off_before, 1);
    host.stop();
  }
}

TEST_F(autopilot_test, pitch_law_sends_the_six_events_with_the_commanded_vertical_speed) {
  start_panel();
  host.set(cv::token::pitch_attitude_deg, 2.0);
  host.set(cv::token::vertical_speed_raw, 1000 * fpm_raw);
  engage_both();  // captures pitch 2 and 1000 ft/min
  EXPECT_NEAR(d("ap_pitch_target"), 2.0, 1e-12);
  EXPECT_NEAR(d("ap_vs_reference"), 1000.0, 1e-9);
  host.set(cv::token::pitch_attitude_deg, 2.5);
  host.run_frames(1);
  expect_vs_sequence(2500);

  // Column steering: 9830.4 units for a tenth of a degree per pass.
  set("elevator_axis_input", 9830);
  host.run_frames(1);
  EXPECT_NEAR(d("ap_pitch_target"), 2.0 - 9830 / 98304.0, 1e-12);
  // Held for long, the target stops at -20.
  set("elevator_axis_input", 32767);
  host.run_frames(200);
  EXPECT_EQ(d("ap_pitch_target"), -20.0);
  set("elevator_axis_input", -32768);
  host.run_frames(200);
  EXPECT_EQ(d("ap_pitch_target"), 30.0);
}

TEST_F(autopilot_test, glideslope_laws_command_from_airspeed_and_deviation) {
  start_panel();
  engage_both();
  set("nav1_ils_tuned", 1);
  host.set(cv::token::nav1_signal, 1);
  host.set(cv::token::nav1_glideslope_received, 1.0);
  host.set(cv::token::nav1_localizer, 1);
  host.set(cv::token::indicated_airspeed_kt, 140);
  host.set(cv::token::glideslope_deviation, 0);
  host.set(cv::token::autopilot_altitude_hold, 1);
  set("ap_pitch_selector", 2);
  set("ap_mode_selector", 2);
  host.run_frames(1);
  EXPECT_EQ(i("ap_dc_isolation"), 1);
  EXPECT_EQ(i("ap_pitch_selector"), 1);
  EXPECT_EQ(host.count_events(ev::ap_altitude_release), 1u);
  expect_vs_sequence(-700);

  struct row {
    double ias, deviation;
    int fpm;
  };
  for (const row r : {row{140, -50, -400}, row{600, 0, -2500}, row{20, -200, 250}, row{140, 10, -760}}) {
    host.set(cv::token::indicated_airspeed_kt, r.ias);
    host.set(cv::token::glideslope_deviation, r.deviation);
    host.run_frames(1);
    expect_vs_sequence(r.fpm);
  }

  // The capture needs the glideslope above -1 and the standby DC bus.
  set("ap_mode_selector", 1);
  host.run_frames(1);
  EXPECT_EQ(i("ap_dc_isolation"), 0);
  set("ap_mode_selector", 2);
  host.set(cv::token::glideslope_deviation, -1.0);
  host.run_frames(1);
  EXPECT_EQ(i("ap_dc_isolation"), 0);
  host.set(cv::token::glideslope_deviation, 0.0);
  set("dc_standby_bus", 0);
  host.run_frames(1);
  EXPECT_EQ(i("ap_dc_isolation"), 0);

  // MAN G/S flies it unconditionally, every pass.
  set("ap_mode_selector", 3);
  set("ap_pitch_selector", 0);
  const int alt_off = starts("Vel732_ap_alt_off.wav");
  host.set(cv::token::indicated_airspeed_kt, 130);
  host.run_frames(1);
  EXPECT_EQ(i("ap_dc_isolation"), 1);
  EXPECT_EQ(i("ap_pitch_selector"), 1);
  EXPECT_EQ(starts("Vel732_ap_alt_off.wav") - alt_off, 1);
  expect_vs_sequence(-650);
}

TEST_F(autopilot_test, turb_limits_the_reference_keeping_its_sign) {
  start_panel();
  set("ap_pitch_selector", 0);
  for (const auto& [in, out] : {std::pair{-1500.0, -200.0}, {900.0, 200.0}, {150.0, 150.0}}) {
    set("ap_vs_reference", in);
    host.run_frames(1);
    EXPECT_EQ(d("ap_vs_reference"), out);
  }
}

TEST_F(autopilot_test, roll_steering_targets_and_the_aileron_command) {
  start_panel();
  struct row {
    const char* what;
    double bank;
    int wheel;
    double target;
  };
  const row rows[] = {
      {"+8000 at 10 deg", 10, 8000, 8},
      {"-8000 at 34 deg, limited", 34, -8000, 35},
      {"released at 3 deg: wings level", 3, 0, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    set("bank_deg", r.bank);
    set("aileron_axis_input", r.wheel);
    host.run_frames(1);
    EXPECT_NEAR(d("ap_bank_target"), r.target, 1e-9);
  }
  // Released at 12 degrees it holds 12, and keeps it after the wheel has come back.
  set("bank_deg", 12);
  set("aileron_axis_input", 5000);
  host.run_frames(1);
  set("aileron_axis_input", 0);
  host.run_frames(1);
  EXPECT_EQ(d("ap_bank_target"), 12.0);
  set("bank_deg", 15);
  host.run_frames(3);
  EXPECT_EQ(d("ap_bank_target"), 12.0);

  click(ail);
  host.run_frames(1);
  EXPECT_EQ(i("ap_aileron_drive"), 1);
  EXPECT_EQ(d("ap_bank_target"), 15.0) << "engaging takes the bank";
  set("bank_deg", 16);
  host.run_frames(1);
  EXPECT_EQ(d("ap_aileron_cmd"), 4000.0);
  set("bank_deg", 25);
  host.run_frames(1);
  EXPECT_EQ(d("ap_aileron_cmd"), 12000.0);

  // Without AC the targets freeze; the drive goes on with the last one.
  power(false);
  set("aileron_axis_input", -20000);
  host.run_frames(2);
  EXPECT_EQ(d("ap_bank_target"), 15.0);
  EXPECT_EQ(i("ap_aileron_drive"), 1);

  // HDG SEL hands roll to the host.
  power(true);
  set("aileron_axis_input", 0);
  click(heading_down);
  click(heading_down);
  host.run_frames(1);
  EXPECT_EQ(i("ap_heading_switch"), 2);
  EXPECT_EQ(host.count_events(ev::ap_heading_hold_on), 2u);
  EXPECT_EQ(i("ap_aileron_drive"), 0);
}

// The axes and the bank from the link, the command to the link.
class autopilot_link_test : public cvtest::systems_test {};

TEST_F(autopilot_link_test, the_command_reaches_the_aileron_offset_held_to_12000) {
  ASSERT_TRUE(host.place("ap"));
  start_aircraft(false);
  host.run_frames(60);  // past the start block
  ASSERT_TRUE(host.click("ap", ail.x, ail.y));
  for (const auto& [bank_deg, cmd] : {std::pair{-30.0, -12000}, {1.5, 6000}, {30.0, 12000}}) {
    host.offsets().poke<int32_t>(0x057C, static_cast<int32_t>(bank_deg / 360.0 * 4294967296.0));
    host.run_frames(2);
    EXPECT_NEAR(host.offsets().peek<int16_t>(0x0BB6), cmd, 1) << bank_deg;
    EXPECT_NE(host.offsets().peek<uint8_t>(0x310A) & 0x02, 0);
  }
  // The wheel out of the dead band on the link moves the target.
  host.offsets().poke<int16_t>(0x332A, 4000);
  host.run_frames(2);
  EXPECT_NEAR(host.var<double>("ap_bank_target"), 30.0 - 1.0, 1e-6);
  ASSERT_TRUE(host.click("ap", ail.x, ail.y));
  host.run_frames(cvhost::frames_per_second);
  EXPECT_EQ(host.var<int>("ap_aileron_drive"), 0);
  const std::vector<uint8_t> bits = written<uint8_t>(0x310A);
  ASSERT_FALSE(bits.empty());
  EXPECT_EQ(bits.back() & 0x02, 0);
}

// Released in any update of the 18, the hydraulic pass's among them, the host's aileron
// comes back to the pilot at once.
TEST_F(autopilot_link_test, a_release_in_any_update_clears_the_aileron_disconnect) {
  ASSERT_TRUE(host.place("ap"));
  start_aircraft(false);
  host.run_frames(40);
  // Each round takes 19 frames, so the release falls one update later in the cycle each time.
  for (int round = 0; round < 18; ++round) {
    SCOPED_TRACE(testing::Message() << "released in frame " << host.frame() + 3);
    ASSERT_TRUE(host.click("ap", ail.x, ail.y));
    host.run_frames(3);
    ASSERT_EQ(host.offsets().peek<uint8_t>(0x310A), 0x02);
    ASSERT_TRUE(host.click("ap", ail.x, ail.y));
    host.run_frames(2);
    EXPECT_EQ(host.offsets().peek<uint8_t>(0x310A), 0);
    host.run_frames(14);
  }
}

TEST_F(autopilot_test, course_capture_by_source_and_deviation) {
  start_panel();
  engage_both();
  struct row {
    const char* what;
    double gps, leg, signal, needle, cross_track;
    int captured;
  };
  const row rows[] = {
      {"needle 80 with a signal", 0, 0, 1, 80, 0, 1},
      {"needle 81", 0, 0, 1, 81, 0, 0},
      {"needle -80.9 truncates to -80", 0, 0, 1, -80.9, 0, 1},
      {"no signal", 0, 0, 0, 0, 0, 0},
      {"GPS leg inside", 1, 1, 0, 0, 0.6, 1},
      {"GPS leg outside", 1, 1, 0, 0, 0.64, 0},
      {"GPS without a leg", 1, 0, 1, 0, 0, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    set("ap_course_captured", 0);
    set("ap_heading_switch", 1);
    set("ap_mode_selector", 1);
    host.set(cv::token::gps_drives_nav, r.gps);
    host.set(cv::token::gps_active_leg, r.leg);
    host.set(cv::token::nav1_signal, r.signal);
    host.set(cv::token::nav1_course_deviation, r.needle);
    host.set(cv::token::gps_cross_track, r.cross_track);
    host.run_frames(1);
    EXPECT_EQ(i("ap_course_captured"), r.captured);
  }
}

TEST_F(autopilot_test, selectors_step_within_their_stops_and_spring_back) {
  start_panel();
  // Mode: end stops do nothing and play nothing.
  const int left = starts("Vel732_ap_mode_left.wav");
  click(mode_left);
  EXPECT_EQ(starts("Vel732_ap_mode_left.wav"), left);
  EXPECT_EQ(i("ap_mode_release_timer"), 8);
  const int right = starts("Vel732_ap_mode_right.wav");
  for (int k = 0; k < 4; ++k) click(mode_right);
  EXPECT_EQ(i("ap_mode_selector"), 3);
  EXPECT_EQ(starts("Vel732_ap_mode_right.wav") - right, 3);
  // With the master off it springs to MAN two passes after its release sound.
  int passes_to_sound = 0;
  while (starts("Vel732_ap_mode_left.wav") == left && passes_to_sound < 20) {
    host.run_frames(1);
    ++passes_to_sound;
  }
  EXPECT_EQ(passes_to_sound, 7);
  host.run_frames(1);
  EXPECT_EQ(i("ap_mode_selector"), 3);
  host.run_frames(1);
  EXPECT_EQ(i("ap_mode_selector"), 0);

  // Pitch selector: clicks at a stop still send the altitude event; it springs to OFF on
  // the seventh pass with the pitch channel off.
  click(pitch_right);
  click(pitch_right);
  EXPECT_EQ(i("ap_pitch_selector"), 2);
  host.clear_events();
  host.set(cv::token::altitude_ft, 4321.9);
  click(pitch_right);
  ASSERT_EQ(host.events().size(), 2u);
  EXPECT_EQ(host.events()[0].id, ev::ap_altitude_set);
  EXPECT_EQ(host.events()[0].value, 4321u);
  EXPECT_EQ(host.events()[1].id, ev::ap_altitude_hold_on);
  host.run_frames(6);
  EXPECT_EQ(i("ap_pitch_selector"), 2);
  host.run_frames(1);
  EXPECT_EQ(i("ap_pitch_selector"), 1);
  host.clear_events();
  click(pitch_left);
  click(pitch_left);
  EXPECT_EQ(i("ap_pitch_selector"), 0);
  EXPECT_EQ(host.count_events(ev::ap_altitude_set), 2u) << "sent at the stop as well";

  // System selector: its click needs an AC bus above 20.
  const int sys = starts("Vel732_ap_sys.wav");
  click(system_left);
  set("ac_bus_1", 20);
  set("ac_bus_2", 0);
  click(system_right);
  click(system_right);
  click(system_right);
  EXPECT_EQ(i("ap_system_selector"), 2);
  EXPECT_EQ(starts("Vel732_ap_sys.wav") - sys, 1);

  // Heading switch: back to the centre while the roll channel is off.
  power(true);
  click(heading_down);
  EXPECT_EQ(i("ap_heading_switch"), 2);
  host.run_frames(1);
  EXPECT_EQ(i("ap_heading_switch"), 1);
  click(heading_up);
  EXPECT_EQ(i("ap_heading_switch"), 0);
  EXPECT_EQ(host.count_events(ev::ap_heading_hold_off), 1u);
}

TEST_F(autopilot_test, column_clicks_with_the_pitch_channel_off_every_ten_passes_at_most) {
  start_panel();
  host.run_frames(12);
  const int c1 = starts("Vel732_ap_click1.wav");
  const int c2 = starts("Vel732_ap_click2.wav");
  set("elevator_axis_input", 500);
  host.run_frames(2);
  EXPECT_EQ(starts("Vel732_ap_click1.wav") - c1, 1);
  set("elevator_axis_input", 0);
  host.run_frames(2);
  EXPECT_EQ(starts("Vel732_ap_click2.wav"), c2) << "inside ten passes of the last click";
  host.run_frames(12);
  set("elevator_axis_input", 500);
  host.run_frames(2);
  set("elevator_axis_input", 0);
  host.run_frames(12);
  EXPECT_EQ(starts("Vel732_ap_click1.wav") - c1, 2);
  EXPECT_EQ(starts("Vel732_ap_click2.wav") - c2, 0);
}

TEST_F(autopilot_test, hostile_inputs_and_early_clicks_leave_every_real_finite) {
  cvtest::invariant_exempt = {"bank_deg"};  // set here as no link value could
  ASSERT_TRUE(host.place("ap"));
  host.set(cv::token::pitch_attitude_deg, 3.0);
  host.set(cv::token::vertical_speed_raw, 500 * fpm_raw);
  host.start();
  // Before the first draw: what a paddle captures is read at the click.
  set("ap_wheel_centred", 1);
  set("ap_column_centred", 1);
  ASSERT_TRUE(host.click("ap", both.x, both.y));
  EXPECT_EQ(d("ap_pitch_target"), 3.0);
  EXPECT_NEAR(d("ap_vs_reference"), 500.0, 1e-9);
  power(true);
  set("ap_mode_selector", 3);
  const double bad[] = {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                        1e300, -1e300};
  const int tokens[] = {40, 41, 44, 49, 61, 65, 74, 78, 103, 105, 106, 108, 112, 120, 848, 849, 851, 858};
  for (double v : bad) {
    for (int t : tokens) host.set(t, v);
    set("bank_deg", v);
    for (int axis : {-32768, 32767}) {
      set("aileron_axis_input", axis);
      set("elevator_axis_input", axis);
      host.run_frames(2);
      for (point p : {ail, both, elev, pitch_right, pitch_left, heading_up, mode_left}) host.click("ap", p.x, p.y);
      host.click("ap", 5, 5);
      host.click("ap", 999, 999);
      host.run_frames(1);
    }
    for (const char* name : {"ap_bank_target", "ap_pitch_target", "ap_vs_reference", "ap_vs_command", "ap_aileron_cmd"})
      EXPECT_TRUE(std::isfinite(d(name))) << name << " after " << v;
    EXPECT_LE(std::abs(d("ap_aileron_cmd")), 12000.0);
  }
}

}  // namespace

namespace {

class disconnect_light_test : public cvtest::host_test {
 protected:
  void SetUp() override {
    host_test::SetUp();
    ASSERT_TRUE(host.place("ap_disc"));
    host.start();
    host.set_var("battery_bus", 28);
  }
  // 0 dark, 1 dim, 2 bright.
  int shows() const {
    const bool dim = !host.element("ap_disc", 1).hidden, bright = !host.element("ap_disc", 2).hidden;
    EXPECT_FALSE(dim && bright);
    return dim ? 1 : bright ? 2 : 0;
  }
};

TEST_F(disconnect_light_test, flashes_nine_passes_in_twenty_one_until_clicked) {
  for (int master_lights : {0, 1}) {
    SCOPED_TRACE(master_lights);
    host.set_var("master_lights_switch", master_lights);
    host.set_var("ap_disconnect_warning", 1);
    host.set_var("ap_disc_flash_counter", 0);
    std::string seen;
    for (int pass = 0; pass < 42; ++pass) {
      host.run_frames(1);
      seen += static_cast<char>('0' + shows());
    }
    const std::string lit(9, master_lights == 0 ? '1' : '2');
    const std::string cycle = lit + std::string(12, '0');
    EXPECT_EQ(seen, cycle + cycle);
  }
  host.run_frames(3);
  ASSERT_TRUE(host.click("ap_disc", 19, 17));
  EXPECT_EQ(host.var<int>("ap_disconnect_warning"), 0);
  host.run_frames(1);
  EXPECT_EQ(shows(), 0);
  EXPECT_EQ(host.var<int>("ap_disc_flash_counter"), 0);
}

TEST_F(disconnect_light_test, stays_dark_without_the_battery_bus) {
  host.set_var("ap_disconnect_warning", 1);
  host.set_var("battery_bus", 0);
  for (int pass = 0; pass < 21; ++pass) {
    host.run_frames(1);
    EXPECT_EQ(shows(), 0) << pass;
  }
  host.set_var("battery_bus", 28);
  host.run_frames(1);
  EXPECT_EQ(shows(), 2);
}

}  // namespace
