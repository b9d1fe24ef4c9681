// The airspeed indicator, altimeter, vertical speed indicator and radio altimeter through
// the host: bugs from weight, flaps and variant; knob pushes and wraps; counters, baro
// window and event; the decision height and its alert.
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "links/offsets.h"
#include "module/host_events.h"
#include "module/host_tokens.h"
#include "tests/host_fixture.h"

namespace {

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr uint32_t left = cv::abi::mouse_left_single, right = cv::abi::mouse_right_single;

class air_data_test : public cvtest::host_test {
 protected:
  // The systems gauge first, as the panel places it: it brings weight, airspeed and the
  // ground flag in from the host.
  void place_with_systems(const char* gauge, const char* title = "Boeing 737-200 Advanced JT8D-17") {
    host.offsets().poke_title(title);
    host.place("systems");
    host.place(gauge);
  }
  void weigh(double klb) { host.offsets().poke<double>(cv::link::gross_weight.address, klb * 1000.0); }
  std::string bugs() const {
    std::string s;
    for (const char* v : {"v1_speed", "vr_speed", "v2_speed", "flaps_up_bug", "climb_bug"}) {
      s += (s.empty() ? "" : " ") + std::to_string(host.var<int>(v));
    }
    return s;
  }
  void set_bugs(int v1, int vr, int v2, int fourth, int fifth) {
    host.set_var("v1_speed", v1);
    host.set_var("vr_speed", vr);
    host.set_var("v2_speed", v2);
    host.set_var("flaps_up_bug", fourth);
    host.set_var("climb_bug", fifth);
  }
  double y(const char* gauge, int step) const { return host.element(gauge, step).y; }
  double value(const char* gauge, int step) const { return host.element(gauge, step).value; }
  bool hidden(const char* gauge, int step) const { return host.element(gauge, step).hidden; }
};

// asi steps: knots drums 1-3, Mach 4-5, Mach shutter 6, bugs 7-11, airspeed bug 12,
// second pointer 13, pointer 14, OFF 15, MAN 16, PDCS 17, flap text 18.
TEST_F(air_data_test, dial_clicks_set_the_bugs_per_weight_variant_flap_and_ground_or_air) {
  const struct {
    const char* title;
    double klb;
    bool ground;
    int clicks;
    const char* text;
    const char* bugs;
  } rows[] = {
      {"JT8D-17", 100, true, 1, "T/O FLAP 05", "128 131 136 151 210"},
      {"JT8D-17", 100, true, 2, "T/O FLAP 10", "123 126 131 146 210"},
      {"JT8D-17", 100, true, 3, "T/O FLAP 15", "119 122 127 142 210"},
      {"JT8D-17", 100, true, 4, "T/O FLAP 25", "109 112 117 132 210"},
      {"JT8D-17", 100, true, 5, "T/O FLAP 01", "134 137 142 157 210"},
      {"JT8D-15", 100, true, 1, "T/O FLAP 05", "131 134 139 154 210"},
      {"JT8D-9", 60, true, 4, "T/O FLAP 25", "105 108 111 125 210"},
      {"JT8D-17", 120, false, 1, "LND FLAP 30", "147 150 155 162 220"},
      {"JT8D-17", 120, false, 2, "LND FLAP 40", "142 145 150 157 220"},
      {"JT8D-17", 120, false, 3, "LND FLAP 15", "154 157 162 169 220"},
      // The heaviest weight the systems take: the slopes run past the top of every
      // bug, the quadratics far below zero; each bug stays on its dial.
      {"JT8D-17", 1000, true, 1, "T/O FLAP 05", "401 404 407 410 220"},
      {"JT8D-15", 1000, true, 1, "T/O FLAP 05", "105 108 114 129 220"},
      {"JT8D-17", 1000, false, 1, "LND FLAP 30", "401 404 407 410 220"},
  };
  for (const auto& r : rows) {
    host.reset();
    host.clear_panel();
    place_with_systems("asi", (std::string("Boeing 737-200 Advanced ") + r.title).c_str());
    weigh(r.klb);
    host.set(token::on_ground, r.ground ? 1 : 0);
    host.run_frames(42);  // the first draw's own computation and its text come and go
    for (int i = 0; i < r.clicks; ++i) {
      ASSERT_TRUE(host.click("asi", 75, 75));
      host.run_frames(1);
    }
    EXPECT_EQ(host.text("asi", 17), r.text) << r.title << " " << r.klb << " x" << r.clicks;
    EXPECT_FALSE(hidden("asi", 17));
    EXPECT_EQ(bugs(), r.bugs) << r.title << " " << r.klb << " x" << r.clicks;
  }
}

TEST_F(air_data_test, flap_text_shows_40_passes_then_the_cycle_starts_again) {
  place_with_systems("asi");
  weigh(100);
  host.set(token::on_ground, 1);
  host.run_frames(1);
  EXPECT_EQ(host.text("asi", 17), "T/O FLAP 05") << "the first draw on the ground sets the bugs";
  EXPECT_EQ(bugs(), "128 131 136 151 210");
  host.run_frames(39);
  EXPECT_FALSE(hidden("asi", 17));
  host.run_frames(1);
  EXPECT_TRUE(hidden("asi", 17));
  host.click("asi", 75, 75);
  host.run_frames(1);
  EXPECT_EQ(host.text("asi", 17), "T/O FLAP 05") << "a click after the text has gone starts at 5";
}

TEST_F(air_data_test, first_draw_in_the_air_leaves_the_load_values) {
  place_with_systems("asi");
  weigh(100);
  host.set(token::on_ground, 0);
  host.run_frames(3);
  EXPECT_EQ(bugs(), "120 135 165 180 210");
  EXPECT_TRUE(hidden("asi", 17));
}

TEST_F(air_data_test, bug_knobs_push_their_neighbours_three_knots_apart_and_stop_at_their_ends) {
  host.place("asi");
  host.run_frames(1);
  const struct {
    int x, y;
    int from[5];
    const char* after;
  } rows[] = {
      {143, 15, {199, 150, 155, 162, 220}, "200 203 206 209 220"},   // V1 up pushes VR, V2, fourth
      {143, 15, {401, 404, 407, 410, 413}, "401 404 407 410 413"},   // V1 at its top
      {143, 15, {400, 403, 406, 409, 412}, "401 404 407 410 413"},   // to the top, every bug carried
      {45, 6, {100, 120, 140, 160, 162}, "100 120 140 158 161"},   // fifth down pushes the fourth
      {45, 6, {59, 62, 65, 68, 71}, "59 62 65 68 71"},             // fifth at its bottom
      {45, 6, {60, 63, 66, 69, 72}, "59 62 65 68 71"},             // to the bottom, every bug carried
      {134, 15, {59, 62, 65, 68, 71}, "59 62 65 68 71"},             // V1 at its bottom
      {61, 149, {100, 102, 140, 160, 180}, "98 101 140 160 180"},   // VR down pushes V1
      {70, 149, {100, 120, 122, 160, 180}, "100 121 124 160 180"},  // VR up pushes V2
      {13, 93, {100, 120, 140, 160, 180}, "100 120 141 160 180"},   // V2 up, room enough
      {15, 22, {100, 120, 140, 160, 162}, "100 120 140 161 164"},    // fourth up pushes the fifth
  };
  for (const auto& r : rows) {
    set_bugs(r.from[0], r.from[1], r.from[2], r.from[3], r.from[4]);
    ASSERT_TRUE(host.click("asi", r.x, r.y));
    EXPECT_EQ(bugs(), r.after) << r.x << "," << r.y << " from " << r.from[0];
    host.run_frames(1);
    EXPECT_EQ(value("asi", 8), host.var<int>("v1_speed"));
    EXPECT_EQ(value("asi", 12), host.var<int>("climb_bug"));
  }
}

TEST_F(air_data_test, airspeed_bug_switch_carries_the_value_and_the_manual_knob_keeps_its_range) {
  host.place("asi");
  host.set_var("battery_bus", 28);
  host.set_var("speed_bug_auto", 1);
  host.set_var("pdcs_speed_bug", 180);
  host.run_frames(1);
  EXPECT_EQ(value("asi", 13), 180);
  EXPECT_TRUE(hidden("asi", 15)) << "MAN flag";
  host.click("asi", 18, 140, right);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("speed_bug_auto"), 0);
  EXPECT_EQ(host.var<int>("manual_speed_bug"), 180);
  EXPECT_FALSE(hidden("asi", 15));
  EXPECT_TRUE(hidden("asi", 16)) << "no PDCS flag on the manual bug with the battery up";
  host.set_var("manual_speed_bug", 63);
  host.click("asi", 6, 140);
  host.click("asi", 6, 140);
  EXPECT_EQ(host.var<int>("manual_speed_bug"), 61) << "down only while above 62";
  host.set_var("manual_speed_bug", 358);
  host.hold("asi", 30, 140, 5);
  EXPECT_EQ(host.var<int>("manual_speed_bug"), 360) << "up only while below 359";
  host.click("asi", 18, 140);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("speed_bug_auto"), 1);
  EXPECT_EQ(host.var<int>("pdcs_speed_bug"), 360);
  EXPECT_FALSE(hidden("asi", 16)) << "PDCS flag: automatic bug before the computer's self test";
  host.set_var("pdcs_test_seen", 1);
  host.set_var("battery_bus", 0);
  host.run_frames(1);
  EXPECT_TRUE(hidden("asi", 16));
  EXPECT_FALSE(hidden("asi", 14)) << "OFF flag without the battery bus";
}

TEST_F(air_data_test, knots_and_mach_counters_pointers_and_shutter) {
  cvtest::invariant_exempt = {"ias_fsuipc", "mach_fsuipc"};
  host.place("asi");
  const struct {
    double kt, mach;
    double h, t, u;  // knots drums
    double tenths, hundredths;
    bool shutter;
    double pointer;
  } rows[] = {
      {0, 0, 0, 4, 5, 0, 0, true, 60},
      {44.9, 0.1, 0, 4, 5, 1, 0, true, 60},
      {187.4, 0.452, 1, 8, 7.4, 4, 5.2, false, 187.4},
      {459.9, 0.82, 4, 5, 9.9, 8, 2, false, 450},
      {999, 0.999999, 9, 9, 9, 9, 9.9999, false, 450},
      {nan_value, nan_value, 0, 4, 5, 0, 0, true, 60},
  };
  for (const auto& r : rows) {
    host.set_var("ias_fsuipc", r.kt);
    host.set_var("mach_fsuipc", r.mach);
    host.set(token::second_airspeed_raw, 340 * 128.0);
    host.run_frames(1);
    EXPECT_EQ(y("asi", 1), r.h) << r.kt;
    EXPECT_EQ(y("asi", 2), r.t) << r.kt;
    EXPECT_NEAR(y("asi", 3), r.u, 1e-6) << r.kt;
    EXPECT_EQ(y("asi", 4), r.tenths) << r.mach;
    EXPECT_NEAR(y("asi", 5), r.hundredths, 1e-5) << r.mach;
    EXPECT_EQ(hidden("asi", 18), !r.shutter) << r.mach;
    EXPECT_NEAR(value("asi", 6), r.pointer, 1e-9) << r.kt;
    EXPECT_EQ(value("asi", 7), 340);
  }
}

// altimeter steps: drums 1-4 (tens upward, a painted 0 after them), NEG 5, shutter 6, baro 7-14, bug 15,
// pointer 16.
TEST_F(air_data_test, altimeter_drums_roll_into_each_other_and_show_negative_and_full) {
  host.place("altimeter");
  const struct {
    double ft;
    double d[4];
    bool negative;
    double pointer;
  } rows[] = {
      {12345, {4.5, 3, 2, 1}, false, 345}, {9950, {5, 9, 9, 0}, false, 950}, {9995, {9.5, 9.5, 9.5, 0.5}, false, 995},
      {35000, {0, 0, 5, 3}, false, 0},     {-450, {5, 4, 0, 0}, true, 550},  {-95, {9.5, 0.5, 0, 0}, true, 905},
      {99999, {9, 9, 9, 9}, false, 999},   {1e300, {9, 9, 9, 9}, false, 0},  {nan_value, {0, 0, 0, 0}, false, 0},
  };
  for (const auto& r : rows) {
    host.set(token::altitude_ft, r.ft);
    host.run_frames(1);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(y("altimeter", 1 + i), r.d[i], 1e-6) << r.ft << " drum " << i;
    EXPECT_EQ(hidden("altimeter", 5), !r.negative) << r.ft;
    EXPECT_NEAR(value("altimeter", 16), r.pointer, 1e-6) << r.ft;
  }
}

TEST_F(air_data_test, baro_knob_sends_the_setting_and_the_window_follows_on_a_differing_sample) {
  host.place("altimeter");
  host.set(token::altimeter_setting_inhg, 29.92);
  host.set(token::altimeter_setting_hpa, 1013.25);
  host.run_frames(2);
  auto window = [&] {
    std::string s;
    for (int i = 0; i < 8; ++i) s += static_cast<char>('0' + static_cast<int>(y("altimeter", 7 + i)));
    return s;
  };
  EXPECT_EQ(window(), "29921013");
  host.click("altimeter", 20, 140);
  const auto* sent = host.last_event(cv::event::kohlsman_set);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->value, static_cast<uint32_t>(std::lround(29.93 / 29.92 * 1013.25 * 16.0)));
  EXPECT_NEAR(host.get(token::altimeter_setting_inhg), 29.93, 0.001) << "the host takes the setting";
  host.run_frames(2);
  EXPECT_EQ(window(), "29931014");
  host.hold("altimeter", 6, 140, 3);
  EXPECT_EQ(host.count_events(cv::event::kohlsman_set), 5u) << "one up, then four down while held";
  host.run_frames(2);
  char want[16];
  std::snprintf(want, sizeof want, "%04ld%04ld", std::lround(host.get(token::altimeter_setting_inhg) * 100.0),
                std::lround(host.get(token::altimeter_setting_hpa)));
  EXPECT_EQ(window(), want);
  EXPECT_NEAR(host.get(token::altimeter_setting_inhg), 29.89, 0.001);
  // Every click moves the window by one hundredth, both ways, however many there are: the
  // setting neither lags nor walks down.
  const uint32_t start = host.last_event(cv::event::kohlsman_set)->value;
  for (int round = 0; round < 3; ++round) {
    for (int i = 1; i <= 40; ++i) {
      host.click("altimeter", 20, 140);
      EXPECT_EQ(std::lround(host.get(token::altimeter_setting_inhg) * 100.0), 2989 + i) << "up " << i;
    }
    for (int i = 1; i <= 40; ++i) {
      host.click("altimeter", 6, 140);
      EXPECT_EQ(std::lround(host.get(token::altimeter_setting_inhg) * 100.0), 2989 + 40 - i) << "down " << i;
    }
    EXPECT_EQ(host.last_event(cv::event::kohlsman_set)->value, start);
  }
  // A setting the host cannot have is held to what the window can show.
  const struct {
    double inhg;
    uint32_t event;
  } hostile[] = {{nan_value, 0},
                 {-5, 0},
                 {inf, static_cast<uint32_t>(std::lround(99.98 / 29.92 * 1013.25 * 16.0))},
                 {1e300, static_cast<uint32_t>(std::lround(99.98 / 29.92 * 1013.25 * 16.0))}};
  for (const auto& h : hostile) {
    host.set(token::altimeter_setting_inhg, h.inhg);
    host.click("altimeter", 6, 140);
    EXPECT_EQ(host.last_event(cv::event::kohlsman_set)->value, h.event) << h.inhg;
  }
}

TEST_F(air_data_test, altimeter_bug_wraps_within_0_to_990_and_the_flag_follows_transfer_bus_1) {
  host.place("altimeter");
  host.run_frames(1);
  const int first = host.var<int>("altimeter_bug");
  EXPECT_TRUE(first >= 0 && first <= 990 && first % 10 == 0) << first;
  const struct {
    int from;
    int x;
    uint32_t button;
    int after;
  } rows[] = {{0, 130, left, 990},  {0, 130, right, 900},  {990, 145, left, 0},
              {900, 145, right, 0}, {950, 145, right, 50}, {500, 130, left, 490}};
  for (const auto& r : rows) {
    host.set_var("altimeter_bug", r.from);
    host.click("altimeter", r.x, 140, r.button);
    EXPECT_EQ(host.var<int>("altimeter_bug"), r.after) << r.from;
  }
  host.run_frames(1);
  EXPECT_EQ(value("altimeter", 15), host.var<int>("altimeter_bug"));
  EXPECT_EQ(y("altimeter", 6), 10) << "closed without transfer bus 1";
  host.set_var("xfr_bus_1", 28);
  host.run_frames(5);
  EXPECT_EQ(y("altimeter", 6), 0);
  host.set_var("xfr_bus_1", 0);
  host.run_frames(2);
  EXPECT_EQ(y("altimeter", 6), 4);
}

TEST_F(air_data_test, vsi_follows_the_climb_within_6000_and_stops_without_ac_standby) {
  host.place("vsi");
  host.set_var("ac_standby_bus", 28);
  const struct {
    double raw, shown;
  } rows[] = {{1300, 1300 * 0.76894}, {-2600, -2600 * 0.76894}, {20000, 6000}, {-inf, -6000}, {nan_value, 0}};
  for (const auto& r : rows) {
    host.set(token::vertical_speed_raw, r.raw);
    host.run_frames(1);
    EXPECT_NEAR(value("vsi", 1), r.shown, 1e-9) << r.raw;
  }
  host.set(token::vertical_speed_raw, 1300);
  host.run_frames(1);
  host.set_var("ac_standby_bus", 0);
  host.set(token::vertical_speed_raw, -1300);
  host.run_frames(3);
  EXPECT_NEAR(value("vsi", 1), 1300 * 0.76894, 1e-9) << "frozen";
}

// ra steps: bug 1, pointer 2, flag 3.
TEST_F(air_data_test, decision_height_bug_steps_wraps_and_reads_its_table) {
  host.place("ra");
  host.run_frames(1);
  const int dh = host.var<int>("decision_height");
  EXPECT_TRUE(dh == 0 || dh == 200 || dh == 400) << dh;
  const struct {
    int from;
    bool up;
    int bug, dh;
  } rows[] = {
      {354, true, 0, 0},
      {0, false, 354, 3400},
      {348, true, 354, 3400},
      {174, true, 180, 500},
      {180, true, 186, 540},
      {66, true, 72, 200},
      {312, false, 306, 2334},
      {6, false, 0, 0},
      // Off the 6-degree steps (set from outside): the table's step below, never past its ends.
      {181, true, 187, 540},
      {193, false, 187, 540},
      {400, false, 394, 3400},
      {3, false, 0, 0},
  };
  for (const auto& r : rows) {
    host.set_var("dh_bug_position", r.from);
    host.click("ra", r.up ? 56 : 10, 67);
    EXPECT_EQ(host.var<int>("dh_bug_position"), r.bug) << r.from << (r.up ? " up" : " down");
    EXPECT_EQ(host.var<int>("decision_height"), r.dh) << r.from << (r.up ? " up" : " down");
  }
}

TEST_F(air_data_test, radio_height_pointer_test_flag_and_the_decision_height_alert) {
  host.place("ra");
  host.set_var("ac_bus_1", 28);
  host.run_frames(10);
  host.set_var("decision_height", 200);
  host.set(token::radio_height_m, 100);
  host.run_frames(1);
  EXPECT_NEAR(host.var<double>("radio_height_ft"), 328.084, 1e-9);
  EXPECT_NEAR(value("ra", 2), 328.084, 1e-9);
  EXPECT_TRUE(hidden("ra", 3));
  EXPECT_EQ(host.var<int>("below_decision_height"), 0);
  host.set(token::radio_height_m, 50);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("below_decision_height"), 1);
  host.click("ra", 33, 81);
  for (int pass = 0; pass < 8; ++pass) {
    host.run_frames(1);
    EXPECT_EQ(value("ra", 2), 50) << pass;
    EXPECT_FALSE(hidden("ra", 3)) << pass;
  }
  host.run_frames(1);
  EXPECT_TRUE(hidden("ra", 3));
  host.set(token::radio_height_m, 2000);
  host.run_frames(1);
  EXPECT_EQ(value("ra", 2), 3000) << "held to the dial";
  host.set_var("decision_height", 2500);
  host.set(token::radio_height_m, 10);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("below_decision_height"), 0) << "no alerting from 2500 ft";
  host.set(token::radio_height_m, nan_value);
  host.run_frames(1);
  EXPECT_NEAR(host.var<double>("radio_height_ft"), 32.8084, 1e-9) << "a height the host cannot give keeps the last";
  host.set_var("ac_bus_1", 0);
  host.run_frames(1);
  EXPECT_FALSE(hidden("ra", 3)) << "both generator buses dead";
}

// Clicks before a gauge's first draw: the knobs act on the load values, and a bug the
// pilot has set is not replaced by the first draw's random one.
TEST_F(air_data_test, clicks_before_the_first_draw) {
  for (const char* gauge : {"asi", "altimeter", "ra"}) host.place(gauge);
  host.start();
  host.click("altimeter", 130, 140);
  host.click("asi", 143, 15);
  host.click("asi", 18, 140);
  host.click("ra", 33, 81);
  EXPECT_EQ(host.var<int>("altimeter_bug"), 990);
  EXPECT_EQ(host.var<int>("v1_speed"), 121);
  host.run_frames(2);
  EXPECT_EQ(host.var<int>("altimeter_bug"), 990);
  EXPECT_EQ(value("altimeter", 15), 990);
  EXPECT_EQ(value("ra", 2), 50) << "the test runs from the first draw";
}

}  // namespace
