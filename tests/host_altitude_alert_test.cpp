// The altitude alert through the host: the band and its tone, the knobs at their ends,
// the baro correction in both units, and the one setup shared by both gauges.
#include <limits>
#include <string>

#include "module/host_tokens.h"
#include "tests/host_fixture.h"
#include "tests/sound_calls.h"

namespace {

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr uint32_t left = cv::abi::mouse_left_single, right = cv::abi::mouse_right_single;

class altitude_alert_test : public cvtest::host_test {
 protected:
  void SetUp() override {
    host_test::SetUp();
    host.place("alt_alert");
    host.place("alt_alert_cont");
    host.set_var("ac_bus_1", 28);
    host.set_var("sounds_enabled", 1);
    host.set(token::altimeter_setting_inhg, 29.92);
    host.set(token::altimeter_setting_hpa, 1013);
    host.set(token::altitude_ft, 5000);
  }
  bool lit() const { return !host.element("alt_alert", 1).hidden || !host.element("alt_alert", 2).hidden; }
  size_t tones() const { return cvtest::play_frames("Vel732_alt_alert.wav").size(); }
  void select(double feet) {
    host.set_var("alt_alert_selected", feet);
    host.set_var("baro_correction", 0);
  }
  std::string drums() {
    std::string s;
    for (int step = 2; step <= 4; ++step)
      s += static_cast<char>('0' + static_cast<int>(host.element("alt_alert_cont", step).y) % 10);
    s += ' ';
    for (int step = 8; step <= 11; ++step)
      s += static_cast<char>('0' + static_cast<int>(host.element("alt_alert_cont", step).y) % 10);
    return s;
  }
};

TEST_F(altitude_alert_test, lit_with_one_tone_between_300_and_900_ft_either_side) {
  host.run_frames(1);
  select(5600);
  host.run_frames(3);
  EXPECT_TRUE(lit());
  EXPECT_EQ(tones(), 1u);
  const struct {
    double altitude;
    bool lit;
  } rows[] = {{5300, false}, {5299, true},  {5301, false},      {4701, true}, {4700, false},
              {4699, false}, {5899, false}, {5901, true},       {6499, true}, {6500, false},
              {6501, false}, {5600, false}, {nan_value, false}, {inf, false}, {-inf, false}};
  for (const auto& r : rows) {
    host.set(token::altitude_ft, r.altitude);
    host.run_frames(1);
    EXPECT_EQ(lit(), r.lit) << r.altitude;
  }
  EXPECT_EQ(tones(), 4u) << "one tone per entry into the band";
  host.set(token::altitude_ft, 4800);
  host.set_var("ac_bus_1", 0);
  host.run_frames(1);
  EXPECT_FALSE(lit()) << "no AC power";
}

TEST_F(altitude_alert_test, a_high_selection_does_not_wrap_to_a_low_alert) {
  host.run_frames(1);
  select(70000);
  host.set(token::altitude_ft, 4464 + 600);
  host.run_frames(1);
  EXPECT_FALSE(lit());
  EXPECT_EQ(host.var<int>("alert_altitude"), 70000);
}

TEST_F(altitude_alert_test, altitude_knobs_step_100_or_1000_and_stop_at_the_ends) {
  host.run_frames(1);
  const struct {
    double from;
    int x;
    uint32_t button;
    int clicks;
    int to;
  } rows[] = {{94300, 145, right, 1, 95200},
              {94200, 145, right, 1, 95200},
              {94100, 145, right, 1, 95100},
              {95100, 145, left, 1, 95200},
              {95200, 145, left, 3, 95200},
              {1400, 125, right, 1, 500},
              {1500, 125, right, 1, 500},
              {1600, 125, right, 1, 600},
              {600, 125, left, 1, 500},
              {500, 125, left, 2, 500},
              {5000, 145, left | cv::abi::mouse_down_repeat, 4, 5400}};
  for (const auto& r : rows) {
    host.set_var("alt_alert_selected", r.from);
    for (int i = 0; i < r.clicks; ++i) ASSERT_TRUE(host.click("alt_alert_cont", r.x, 40, r.button));
    EXPECT_EQ(host.var<int>("alt_alert_selected"), r.to) << r.from << " " << r.x << " " << r.button;
  }
  host.set_var("alt_alert_selected", 95200);
  host.run_frames(1);
  EXPECT_EQ(drums().substr(0, 3), "952");
  cvsound::clear_calls();
  for (int x : {5, 25, 125, 145}) host.click("alt_alert_cont", x, 40, right);
  EXPECT_TRUE(cvsound::calls().empty()) << "the knobs are silent";
}

TEST_F(altitude_alert_test, baro_knobs_in_both_units_and_the_correction_they_make) {
  host.run_frames(1);
  const struct {
    int mb;
    double from;
    int x;
    uint32_t button;
    int to;
  } rows[] = {{1, 1045, 25, right, 1054}, {1, 1044, 25, right, 1054}, {1, 1043, 25, right, 1053},
              {1, 1053, 25, left, 1054},  {1, 923, 5, right, 913},    {1, 924, 5, right, 914},
              {1, 914, 5, left, 913},     {0, 3110, 25, right, 3120}, {0, 3109, 25, right, 3119},
              {0, 3119, 25, left, 3120},  {0, 2710, 5, right, 2700},  {0, 2711, 5, right, 2701},
              {0, 2701, 5, left, 2700}};
  for (const auto& r : rows) {
    host.set_var("altimeter_units_mb", r.mb);
    host.run_frames(1);
    host.set_var("baro_setting", r.from);
    ASSERT_TRUE(host.click("alt_alert_cont", r.x, 40, r.button));
    EXPECT_EQ(host.var<int>("baro_setting"), r.to) << r.mb << " " << r.from;
  }
  host.set_var("altimeter_units_mb", 1);
  host.run_frames(1);
  host.set_var("baro_setting", 1013);
  host.click("alt_alert_cont", 25, 40, left);
  EXPECT_EQ(host.var<int>("baro_correction"), 34);
  host.set_var("altimeter_units_mb", 0);
  host.set(token::altimeter_setting_inhg, 29.9);
  host.run_frames(1);
  host.set_var("baro_setting", 2990);
  host.click("alt_alert_cont", 25, 40, left);
  EXPECT_EQ(host.var<int>("baro_correction"), 10);
  host.run_frames(1);
  EXPECT_EQ(drums().substr(4), "2991");
}

TEST_F(altitude_alert_test, one_setup_near_the_aircraft_whichever_gauge_comes_first) {
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    host.reset();
    host.clear_panel();
    host.seed(seed);
    host.place("alt_alert_cont");
    host.place("alt_alert");
    host.set(token::altitude_ft, 5049);
    host.set(token::altimeter_setting_inhg, 30.01);
    // A click before any draw steps from the first selection, not from 0.
    host.start();
    ASSERT_TRUE(host.click("alt_alert_cont", 145, 40, left));
    const int selected = host.var<int>("alt_alert_selected");
    EXPECT_EQ(selected % 100, 0) << seed;
    EXPECT_GE(selected, 5100) << seed;
    EXPECT_LE(selected, 5000 + 4900 + 100) << seed;
    host.run_frames(1);
    EXPECT_EQ(host.var<int>("alt_alert_selected"), selected) << "the other gauge does not set up again";
    EXPECT_EQ(host.var<int>("baro_setting"), 3001);
    host.stop();
  }
  host.reset();
  host.clear_panel();
  host.place("alt_alert");
  for (double bad : {-2000.0, nan_value}) {
    host.reset();
    host.set(token::altitude_ft, bad);
    host.set(token::altimeter_setting_inhg, nan_value);
    host.run_frames(1);
    EXPECT_GE(host.var<int>("alt_alert_selected"), 500);
    EXPECT_LE(host.var<int>("alt_alert_selected"), 5000);
    EXPECT_EQ(host.var<int>("baro_setting"), 2700);
  }
}

TEST_F(altitude_alert_test, units_found_after_the_first_draw_redo_the_baro_setup) {
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("baro_setting"), 2992);
  host.set_var("altimeter_units_mb", 1);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("baro_setting"), 1013);
  EXPECT_EQ(host.var<int>("baro_correction"), 0);
}

TEST_F(altitude_alert_test, drums_light_with_the_panel_lighting) {
  host.set_var("alt_alert_selected", 0);
  host.run_frames(1);
  auto lit_drums = [&] {
    std::string s;
    for (int step = 1; step <= 15; ++step) s += host.element("alt_alert_cont", step).hidden ? '-' : '#';
    return s;
  };
  EXPECT_EQ(lit_drums(), "-###---####----");
  EXPECT_EQ(host.element("alt_alert_cont", 2).y, 10) << "the first drum's hatched cell for 0";
  host.set_var("panel_lighting_switch_a", 1);
  host.run_frames(1);
  EXPECT_EQ(lit_drums(), "#---###----####");
  host.set_var("host_panel_dark", 1);
  host.run_frames(1);
  EXPECT_EQ(lit_drums(), "-###---####----");
}

}  // namespace
