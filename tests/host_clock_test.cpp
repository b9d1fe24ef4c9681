// The cockpit clock and the memory counter as the pilot works them: switches clicked at
// their pixels, the display read back from the drums.
#include <string>

#include "host_fixture.h"

namespace {

constexpr uint32_t left = cv::abi::mouse_left_single;
constexpr uint32_t repeat = cv::abi::mouse_down_repeat;

constexpr int dim_drums = 2, bright_drums = 8, hold_lever = 14, mode_lever = 15, dim_lever = 16, set_lever = 17;

struct point {
  int x, y;
};
constexpr point set_up{80, 40}, set_down{110, 40}, dim_bright{145, 40}, hour_up{175, 40};
constexpr point selector_up{55, 170}, selector_down{55, 210}, zero_side{210, 170}, run_side{210, 210};

class clock_test : public cvtest::host_test {
 protected:
  void SetUp() override {
    host_test::SetUp();
    ASSERT_TRUE(host.place("timer"));
    ASSERT_TRUE(host.place("memory"));
    host.start();
    powered(28);
    set_counters("clock", 23, 59, 58);
    set_counters("flight", 1, 2, 3);
    set_counters("elapsed", 4, 5, 6);
    host.run_frames(1);
  }
  void powered(int level) {
    host.set_var("ac_bus_1", level);
    host.set_var("ac_bus_2", level);
  }
  void set_counters(const std::string& which, int h, int m, int s) {
    host.set_var(which + "_hours", h);
    host.set_var(which + "_minutes", m);
    host.set_var(which + "_seconds", s);
  }
  void press(const char* gauge, point p, uint32_t flags = left) { ASSERT_TRUE(host.click(gauge, p.x, p.y, flags)); }
  // The lever's image after one more draw.
  int lever(int element) {
    host.run_frames(1);
    return static_cast<int>(host.element("timer", element).value);
  }
  // "hh:mm ss" as the drums show it after one more draw, or blanks where they are hidden.
  std::string display() {
    host.run_frames(1);
    std::string s;
    for (int i = 0; i < 6; ++i) {
      const cvhost::element_view dim = host.element("timer", dim_drums + i);
      const cvhost::element_view bright = host.element("timer", bright_drums + i);
      EXPECT_FALSE(!dim.hidden && !bright.hidden) << "one set at a time";
      const bool shown = !dim.hidden || !bright.hidden;
      s += shown ? static_cast<char>('0' + static_cast<int>(dim.hidden ? bright.y : dim.y)) : ' ';
      if (i == 1) s += ':';
      if (i == 3) s += ' ';
    }
    return s;
  }
  bool bright_shown() { return !host.element("timer", bright_drums).hidden; }
};

TEST_F(clock_test, selector_picks_the_counter_and_hour_up_advances_only_the_time) {
  EXPECT_EQ(display(), "23:59 58");
  EXPECT_TRUE(bright_shown());
  press("timer", hour_up);
  EXPECT_EQ(display(), "23:59 58") << "B to DIM";
  EXPECT_FALSE(bright_shown());
  press("timer", hour_up);
  EXPECT_EQ(display(), "00:59 58") << "23 becomes 00, minutes and seconds kept";
  EXPECT_FALSE(bright_shown()) << "hour up is past DIM";
  host.run_frames(7);
  EXPECT_EQ(host.var<int>("clock_dim_switch"), 2);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("clock_dim_switch"), 1) << "back to DIM on the 9th draw";
  press("timer", dim_bright);
  EXPECT_EQ(display(), "00:59 58");
  EXPECT_TRUE(bright_shown());

  press("timer", selector_down);
  EXPECT_EQ(display(), "01:02 03");
  press("timer", selector_down);
  EXPECT_EQ(display(), "04:05 06");
  press("timer", selector_down);
  EXPECT_EQ(lever(mode_lever), 0) << "E.T. is the lowest";
  press("timer", hour_up);
  press("timer", hour_up);
  EXPECT_EQ(host.var<int>("clock_dim_switch"), 2);
  EXPECT_EQ(display(), "04:05 06") << "in E.T. the switch moves and no counter changes";
  EXPECT_EQ(host.var<int>("clock_hours"), 0);
  press("timer", selector_up);
  press("timer", selector_up);
  press("timer", selector_up);
  EXPECT_EQ(lever(mode_lever), 2);
}

TEST_F(clock_test, set_held_keeps_rate_a_at_zero_and_the_lever_springs_back_on_the_16th_draw) {
  for (int i = 0; i < 30; ++i) {
    press("timer", set_up, i == 0 ? left : repeat);
    EXPECT_EQ(host.var<int>("clock_rate_a"), 0);
    EXPECT_EQ(lever(set_lever), 0);
  }
  host.run_frames(14);
  EXPECT_EQ(host.var<int>("clock_set_switch"), 0);
  EXPECT_EQ(lever(set_lever), 1) << "centre on the 16th draw after the last click";
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("clock_rate_a"), 17);
  host.run_frames(5);
  EXPECT_EQ(host.var<int>("clock_rate_a"), 18) << "stays at 18";

  press("timer", set_down);
  press("timer", set_down);
  EXPECT_EQ(host.var<int>("clock_set_switch"), 2) << "D is the far stop";
  EXPECT_EQ(host.var<int>("clock_rate_b"), 0);
}

TEST_F(clock_test, zero_clears_the_elapsed_time_or_on_a_dead_aircraft_the_flight_time) {
  struct {
    int ac_1, ac_2;
    const char* cleared;
    const char* kept;
  } cases[] = {{28, 0, "elapsed", "flight"}, {0, 28, "elapsed", "flight"}, {0, 0, "flight", "elapsed"}};
  for (const auto& c : cases) {
    set_counters("flight", 1, 2, 3);
    set_counters("elapsed", 4, 5, 6);
    host.set_var("ac_bus_1", c.ac_1);
    host.set_var("ac_bus_2", c.ac_2);
    host.set_var("elapsed_hold", 0);
    press("timer", zero_side);
    EXPECT_EQ(host.var<int>("elapsed_hold"), 1) << "RUN to stop first";
    press("timer", zero_side);
    EXPECT_EQ(host.var<int>(std::string(c.cleared) + "_minutes"), 0) << c.ac_1 << c.ac_2;
    EXPECT_EQ(host.var<int>(std::string(c.kept) + "_minutes"), std::string(c.kept) == "flight" ? 2 : 5);
    host.run_frames(8);
    EXPECT_EQ(host.var<int>("elapsed_hold"), 2);
    host.run_frames(1);
    EXPECT_EQ(host.var<int>("elapsed_hold"), 1) << "ZERO holds 9 draws, then rests at stop";
  }
  press("timer", run_side);
  EXPECT_EQ(lever(hold_lever), 0);
}

TEST_F(clock_test, blank_without_ac_whatever_the_switches_and_the_lights_test) {
  powered(0);
  EXPECT_EQ(display(), "  :     ");
  host.set_var("master_lights_switch", 2);
  host.set_var("lights_test_active", 1);
  press("timer", dim_bright);
  EXPECT_EQ(display(), "  :     ");
  press("timer", selector_down);
  EXPECT_EQ(lever(mode_lever), 1) << "the switches still work";
  powered(28);
  EXPECT_EQ(display(), "01:02 03");
}

TEST_F(clock_test, memory_digits_wrap_alone_and_light_with_the_panel) {
  for (int n = 1; n <= 4; ++n) host.set_var("memory_digit_" + std::to_string(n), n + 3);
  host.set_var("memory_digit_3", 0);
  const struct {
    int x;
    int digit;
    int after;
  } clicks[] = {{140, 3, 9}, {165, 3, 0}, {165, 3, 1}, {20, 1, 3}, {240, 4, 8}, {240, 4, 9}, {240, 4, 0}};
  for (const auto& c : clicks) {
    press("memory", {c.x, 40});
    EXPECT_EQ(host.var<int>("memory_digit_" + std::to_string(c.digit)), c.after) << c.x;
  }
  EXPECT_EQ(host.var<int>("memory_digit_2"), 5) << "untouched";
  host.run_frames(1);
  EXPECT_EQ(host.element("memory", 3).value, 5.0) << "digit 2's unlit drum";

  const struct {
    int ac, lighting_switch, dark;
    bool lit;
  } cases[] = {{28, 1, 0, true}, {28, 0, 0, false}, {28, 1, 1, false}, {0, 1, 0, false}};
  for (const auto& c : cases) {
    powered(c.ac);
    host.set_var("panel_lighting_switch_a", c.lighting_switch);
    host.set_var("host_panel_dark", c.dark);
    host.run_frames(1);
    for (int n = 0; n < 4; ++n) {
      EXPECT_EQ(!host.element("memory", 2 + 2 * n).hidden, c.lit) << c.ac << c.lighting_switch << c.dark;
      EXPECT_EQ(!host.element("memory", 1 + 2 * n).hidden, !c.lit);
    }
  }
}

}  // namespace
