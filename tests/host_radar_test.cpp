// The weather radar control panel as the pilot works it: knobs and buttons clicked at their
// pixels, pointers and button images read back.
#include <span>
#include <string>

#include "module/scale.h"

#include "host/soundlib/soundlib.h"
#include "host_fixture.h"

namespace {

constexpr uint32_t left = cv::abi::mouse_left_single;

constexpr int overlay = 1, range = 2, tilt = 3, buttons = 4, gain = 19, intensity = 20, stab = 21;

struct point {
  int x, y;
};
constexpr point range_down{17, 48}, range_up{51, 48}, tilt_down{272, 48}, tilt_up{306, 48};
constexpr point gain_down{92, 66}, gain_up{113, 66}, stab_down{151, 66}, stab_up{172, 66};
constexpr point int_down{211, 66}, int_up{232, 66};
constexpr point mode_button[5] = {{98, 25}, {129, 25}, {161, 25}, {194, 25}, {227, 25}};

class radar_test : public cvtest::host_test {
 protected:
  void SetUp() override {
    host_test::SetUp();
    ASSERT_TRUE(host.place("radar"));
    host.start();
    host.set_var("sounds_enabled", 1);
    cvsound::clear_calls();
  }
  // Clicks `times` times and returns the element's value after the next draw.
  double turn(point p, int element, int times = 1) {
    for (int i = 0; i < times; ++i) EXPECT_TRUE(host.click("radar", p.x, p.y, left));
    host.run_frames(1);
    return host.element("radar", element).value;
  }
  // For each button: 'S' selected, 'd' dark, 'l' lit; exactly one image each.
  std::string button_images() {
    host.run_frames(1);
    std::string s;
    for (int b = 0; b < 5; ++b) {
      std::string shown;
      for (int k = 0; k < 3; ++k)
        if (!host.element("radar", buttons + 3 * b + k).hidden) shown += "Sdl"[k];
      s += shown.size() == 1 ? shown : "?";
    }
    return s;
  }
  static int clicks() {
    int n = 0;
    for (const cvsound::call& c : cvsound::calls())
      n += c.what == cvsound::op::play && cvsound::file_name(c.path) == "Vel732_toggle_light.wav";
    return n;
  }
};

TEST_F(radar_test, knobs_stop_and_wrap_as_their_scales_do) {
  host.run_frames(1);
  EXPECT_EQ(host.element("radar", range).value, 2.0);
  EXPECT_EQ(turn(range_up, range, 6), 6.0) << "TEST is the last position";
  EXPECT_EQ(turn(range_down, range, 8), 0.0);

  EXPECT_EQ(turn(gain_down, gain, 2), 3.0);
  EXPECT_EQ(turn(gain_down, gain), 0.0) << "from 9 in three";
  EXPECT_EQ(turn(gain_down, gain), 0.0);
  EXPECT_EQ(turn(gain_up, gain, 9), 27.0);
  EXPECT_EQ(turn(int_up, intensity, 2), 24.0);
  EXPECT_EQ(turn(int_up, intensity), 27.0);

  EXPECT_EQ(turn(stab_up, stab, 27), 360.0);
  EXPECT_EQ(turn(stab_up, stab), 0.0) << "360 and 0 are positions of their own";
  EXPECT_EQ(turn(stab_down, stab), 360.0);

  EXPECT_EQ(turn(tilt_up, tilt, 27), 135.0);
  EXPECT_EQ(turn(tilt_up, tilt), 135.0);
  EXPECT_EQ(turn(tilt_down, tilt, 60), -135.0);
}

TEST_F(radar_test, the_selected_button_shows_whatever_the_lighting_and_every_press_clicks) {
  EXPECT_EQ(button_images(), "Sdddd");
  host.set_var("ac_bus_1", 28);
  host.set_var("panel_lighting_switch_a", 1);
  EXPECT_EQ(button_images(), "Sllll");
  EXPECT_FALSE(host.element("radar", overlay).hidden);
  ASSERT_TRUE(host.click("radar", mode_button[2].x, mode_button[2].y));
  ASSERT_TRUE(host.click("radar", mode_button[2].x, mode_button[2].y));
  EXPECT_EQ(button_images(), "llSll");
  EXPECT_EQ(clicks(), 2) << "also on the button already selected";

  const struct { int ac, lighting_switch, dark; } unlit[] = {{0, 1, 0}, {28, 0, 0}, {28, 1, 1}};
  for (const auto& c : unlit) {
    host.set_var("ac_bus_1", c.ac);
    host.set_var("panel_lighting_switch_a", c.lighting_switch);
    host.set_var("host_panel_dark", c.dark);
    EXPECT_EQ(button_images(), "ddSdd") << c.ac << c.lighting_switch << c.dark;
    EXPECT_TRUE(host.element("radar", overlay).hidden);
  }
  ASSERT_TRUE(host.click("radar", mode_button[4].x, mode_button[4].y));
  EXPECT_EQ(button_images(), "ddddS") << "without power too";
}

TEST_F(radar_test, controls_keep_their_positions_through_kill_and_install) {
  turn(range_up, range);
  turn(tilt_down, tilt, 3);
  ASSERT_TRUE(host.click("radar", mode_button[3].x, mode_button[3].y));
  host.stop();
  host.start();
  host.run_frames(1);
  EXPECT_EQ(host.element("radar", range).value, 3.0);
  EXPECT_EQ(host.element("radar", tilt).value, -15.0);
  EXPECT_EQ(button_images(), "dddSd");
}

// GAIN and INT turn clockwise over the top, from lower left to lower right.
TEST_F(radar_test, gain_and_intensity_pointers_sweep_over_the_top) {
  host.run_frames(1);
  for (int element : {gain, intensity}) {
    SCOPED_TRACE(element);
    cv::abi::element_header* e = host.gauge("radar")->elements_list[0];
    for (int i = 0; i < element && e != nullptr; ++i) e = e->next_element != nullptr ? e->next_element[0] : nullptr;
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->element_type, cv::abi::kind_needle);
    const auto* n = reinterpret_cast<const cv::abi::element_needle*>(e);
    const auto at = [&](double value) {
      return cv::needle_degrees(
          std::span<const cv::abi::nonlinearity>(n->nonlinearity_table, n->nonlinearity_table_size),
          n->header.position.x, n->header.position.y, value);
    };
    double last = -360.0;
    for (double v = 0.0; v <= 27.0; v += 1.5) {
      double d = at(v);
      if (d > 180.0) d -= 360.0;  // lower left is about -130, lower right about +135
      EXPECT_GT(d, last) << "at " << v;
      EXPECT_LT(std::abs(d), 140.0) << "at " << v << ": under the pivot";
      last = d;
    }
  }
}

}  // namespace
