// The control stand through the host: the stand and its lever gauges alone on the Throttle
// Quadrant (no systems gauge, so the buses stay as set), opened; levers dragged and clicked at their pixel boxes, the fire panel's
// switches and handles clicked and held, its lights read from the elements.
#include <cmath>
#include <limits>
#include <string>

#include "host/soundlib/soundlib.h"
#include "module/host_events.h"
#include "module/host_tokens.h"
#include "tests/host_fixture.h"

namespace {

namespace ev = cv::event;
constexpr uint32_t left_click = cv::abi::mouse_left_single, right_click = cv::abi::mouse_right_single;

// Elements of the stand, numbered as the host numbers them.
enum stand_element {
  overlay_first = 1,
  trim_lit_left = 5,
  trim_unlit_left = 7,
  handle_1_icon = 11,
  test_switch_icon = 14,
  flap_slider = 20,
  speedbrake_slider,
  thrust_1_slider,
  parking_brake_light = 26,
  trim_light,
  pair_first = 28,
  wheel_well = 40,
  handle_light_first = 41,
  ext_light_first = 44,
};

class stand_test : public cvtest::host_test {
 protected:
  void SetUp() override {
    host_test::SetUp();
    for (const char* g : {"throttles", "throttles2", "throttles3", "throttles4"}) {
      ASSERT_TRUE(host.place(g, "Throttle Quadrant"));
    }
    host.set(token::battery_master_state, 1);
    host.start();
    host.set_var("sounds_enabled", 1);
  }
  // The buses the stand reads, and a first draw of every gauge on it.
  void powered(uint8_t ac = 28) {
    host.set_var("ac_bus_1", ac);
    host.set_var("ac_bus_2", ac);
    frame();
  }
  void frame() { host.run_frames(1); }
  bool shown(int element) { return !host.element("throttles", element).hidden; }
  double value(int element) { return host.element("throttles", element).value; }
  const cvhost::host_event* last(uint32_t id) { return host.last_event(id); }
  // Play calls of a file (a sound still playing is asked again all the same).
  static int plays(const std::string& file) {
    int n = 0;
    for (const cvsound::call& c : cvsound::calls())
      n += c.what == cvsound::op::play && cvsound::file_name(c.path) == file;
    return n;
  }
};

TEST_F(stand_test, thrust_levers_follow_the_drag_law_from_their_image_height) {
  struct row {
    int y;
    uint32_t expected;
  } rows[] = {{0, 16384}, {184, 5461}, {368, 0}, {-200, 16384}, {900, 0}};
  frame();
  for (const row& r : rows) {
    host.clear_events();
    ASSERT_TRUE(host.press("throttles2", 40, 10));
    host.move_pressed(40, r.y);
    host.release();
    ASSERT_NE(last(ev::throttle_1_set), nullptr) << r.y;
    EXPECT_EQ(last(ev::throttle_1_set)->value, r.expected) << "y " << r.y;
    EXPECT_EQ(last(ev::throttle_2_set), nullptr);
  }
  host.clear_events();
  ASSERT_TRUE(host.click("throttles2", 110, 184));
  ASSERT_TRUE(host.click("throttles2", 200, 0));
  EXPECT_EQ(host.count_events(ev::throttle_1_set), 1u) << "the middle strip moves both";
  EXPECT_EQ(host.count_events(ev::throttle_2_set), 2u);
  EXPECT_EQ(host.get(token::throttle_2_position), 16384.0);
  frame();
  EXPECT_EQ(host.element("throttles", thrust_1_slider + 1).y, 16383.0) << "the stand's lever, at most full";
}

TEST_F(stand_test, levers_do_nothing_before_their_first_draw) {
  EXPECT_TRUE(host.click("throttles2", 40, 0));
  EXPECT_TRUE(host.click("throttles3", 30, 227));
  EXPECT_TRUE(host.click("throttles4", 20, 326));
  EXPECT_EQ(host.count_events(ev::throttle_1_set), 0u);
  EXPECT_EQ(host.var<double>("speedbrake_handle"), 0.0);
  EXPECT_EQ(host.var<int>("flap_hotkey_detent"), 0);
  frame();
  host.stop();
  host.start();
  EXPECT_TRUE(host.click("throttles2", 40, 0)) << "the kill took the image away";
}

TEST_F(stand_test, speed_brake_drag_and_right_click_arm) {
  frame();
  EXPECT_TRUE(host.drag("throttles3", 30, 100, 30, 240, 6));
  EXPECT_EQ(host.var<double>("speedbrake_handle"), 16383.0);
  EXPECT_TRUE(host.drag("throttles3", 30, 227, 30, -50, 6));
  EXPECT_EQ(host.var<double>("speedbrake_handle"), 0.0) << "16383 - 16384, held at 0";
  host.set_var("speedbrake_arm_timer", 36);
  ASSERT_TRUE(host.click("throttles3", 30, 0, right_click));
  EXPECT_EQ(host.var<int>("speedbrake_arm_request"), 1);
  host.set_var("speedbrake_arm_request", 0);
  host.set_var("speedbrake_armed", 1);
  ASSERT_TRUE(host.click("throttles3", 30, 100, right_click));
  EXPECT_EQ(host.var<double>("speedbrake_handle"), 0.0) << "armed: a right click stows the handle";
  EXPECT_EQ(host.var<int>("speedbrake_arm_request"), 0);
}

TEST_F(stand_test, flap_lever_takes_the_nearest_detent_and_sounds_only_on_a_new_one) {
  frame();
  // 16383 - R near 4096 (flaps 5) at y = 327 x 0.25 / 1.75.
  ASSERT_TRUE(host.drag("throttles4", 20, 0, 20, 47, 4));
  EXPECT_EQ(host.var<int>("flap_hotkey_detent"), 4);
  EXPECT_GT(plays("FlapHandle.wav"), 0);
  host.set_var("last_lever_detent", 4);
  const int before = plays("FlapHandle.wav");
  ASSERT_TRUE(host.drag("throttles4", 20, 45, 20, 49, 4));
  EXPECT_EQ(plays("FlapHandle.wav"), before) << "within one detent";
  frame();
  EXPECT_EQ(host.element("throttles", flap_slider).y, 8192.0);
}

TEST_F(stand_test, fire_handles_pull_turn_and_push_in) {
  powered();
  struct row {
    int x;
    int from, to;
    const char* sound;
  } rows[] = {
      {151, 0, 1, "Vel732_fire_out.wav"}, {132, 1, 3, "Vel732_fire_in.wav"}, {132, 3, 3, nullptr},
      {170, 3, 1, "Vel732_fire_in.wav"},  {170, 1, 2, "Vel732_fire_in.wav"}, {170, 2, 2, nullptr},
      {132, 2, 1, "Vel732_fire_in.wav"},  {151, 1, 0, "Vel732_fire_in.wav"}, {132, 0, 0, nullptr},
  };
  for (const row& r : rows) {
    ASSERT_EQ(host.var<int>("fire_handle_1"), r.from);
    const int in_before = plays("Vel732_fire_in.wav"), out_before = plays("Vel732_fire_out.wav");
    ASSERT_TRUE(host.click("throttles", r.x, 600));
    EXPECT_EQ(host.var<int>("fire_handle_1"), r.to) << "from " << r.from << " at x " << r.x;
    EXPECT_EQ(plays("Vel732_fire_in.wav") + plays("Vel732_fire_out.wav"), in_before + out_before + (r.sound ? 1 : 0));
    frame();
    EXPECT_EQ(value(handle_1_icon), r.to);
  }
  // Pushed in before the count ends the timer restarts; after it, it stays.
  for (int timer : {413, 414}) {
    ASSERT_TRUE(host.click("throttles", 284, 600));
    host.set_var("fire_handle_apu_timer", timer);
    ASSERT_TRUE(host.click("throttles", 284, 600));
    EXPECT_EQ(host.var<int>("fire_handle_apu_timer"), timer == 413 ? 0 : 414);
  }
}

TEST_F(stand_test, test_switch_springs_back_after_16_frames_and_lights_its_lights) {
  powered();
  ASSERT_TRUE(host.hold("throttles", 70, 600, 10));
  EXPECT_EQ(host.var<int>("fire_test_switch"), 0) << "held at OVHT";
  for (int e : {pair_first + 1, pair_first + 3, pair_first + 5}) EXPECT_TRUE(shown(e)) << e;
  host.run_frames(15);
  EXPECT_EQ(host.var<int>("fire_test_switch"), 0);
  frame();
  EXPECT_EQ(host.var<int>("fire_test_switch"), 1) << "back 16 frames after the last repeat";
  frame();
  EXPECT_FALSE(shown(pair_first + 1));
  host.set_var("ovht_det_2_switch", 1);
  ASSERT_TRUE(host.click("throttles", 96, 600));
  frame();
  EXPECT_EQ(value(test_switch_icon), 2.0);
  EXPECT_TRUE(shown(wheel_well));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(shown(handle_light_first + i));
  cvtest::invariant_exempt.insert("ac_bus_1");
  host.set_var("ac_bus_1", 23);
  frame();
  EXPECT_FALSE(shown(wheel_well)) << "WHEEL WELL wants 24";
  ASSERT_TRUE(host.click("throttles", 70, 600));
  frame();
  EXPECT_TRUE(shown(pair_first + 1)) << "ENG 1 OVERHEAT";
  EXPECT_FALSE(shown(pair_first + 5)) << "ENG 2 OVERHEAT with its detector switched";
  // Closing the window mid-test leaves no switch at FIRE behind it.
  ASSERT_TRUE(host.click("throttles", 96, 600));
  host.set_window_visible("Throttle Quadrant", false);
  host.run_frames(30);
  EXPECT_EQ(host.var<int>("fire_test_switch"), 1);
}

TEST_F(stand_test, dim_and_bright_pairs_follow_the_master_lights_switch_and_the_lights_test) {
  powered();
  struct row {
    bool discharged;
    int master, test;
    bool dim, bright;
  } rows[] = {
      {true, 0, 0, true, false},   {true, 1, 0, false, true},  {true, 2, 0, false, true},
      {false, 1, 0, false, false}, {false, 1, 1, false, true}, {false, 0, 1, false, true},
  };
  const int l_bottle = pair_first + 6;
  for (const row& r : rows) {
    host.set_var("bottle_a_discharged", r.discharged ? 1 : 0);
    host.set_var("master_lights_switch", r.master);
    host.set_var("lights_test_active", r.test);
    frame();
    EXPECT_EQ(shown(l_bottle), r.dim) << r.discharged << r.master << r.test;
    EXPECT_EQ(shown(l_bottle + 1), r.bright) << r.discharged << r.master << r.test;
  }
  host.set(token::battery_master_state, 0);
  host.set_var("lights_test_active", 0);
  host.set_var("bottle_a_discharged", 1);
  frame();
  EXPECT_FALSE(shown(l_bottle) || shown(l_bottle + 1)) << "battery master off";
}

TEST_F(stand_test, extinguisher_test_lights_the_full_bottles_for_16_frames) {
  powered();
  host.set_var("bottle_b_discharged", 1);
  ASSERT_TRUE(host.click("throttles", 467, 559));
  frame();
  EXPECT_TRUE(shown(ext_light_first));
  EXPECT_FALSE(shown(ext_light_first + 1)) << "a discharged bottle";
  EXPECT_TRUE(shown(ext_light_first + 2));
  host.run_frames(15);
  EXPECT_TRUE(shown(ext_light_first)) << "the 16th frame";
  frame();
  EXPECT_FALSE(shown(ext_light_first));
}

TEST_F(stand_test, start_levers_send_fuel_on_and_cutoff_and_end_the_start) {
  powered();
  ASSERT_TRUE(host.click("throttles", 290, 420));
  EXPECT_EQ(host.get(token::engine_2_fuel_control), 1.0);
  EXPECT_EQ(plays("Vel732_fuel_lever_up.wav"), 1);
  frame();
  EXPECT_EQ(host.element("throttles", 19).value, 1.0) << "the lever at IDLE";
  host.set_var("engine_2_start_sim", 1);
  ASSERT_TRUE(host.click("throttles", 290, 420));
  EXPECT_EQ(host.get(token::engine_2_fuel_control), 0.0);
  EXPECT_EQ(host.var<int>("engine_2_start_sim"), 0);
  EXPECT_EQ(plays("Vel732_fuel_lever_down.wav"), 1);
  ASSERT_NE(last(ev::engine_2_fuel_cutoff), nullptr);
}

TEST_F(stand_test, lights_switches_brake_and_cutouts) {
  powered();
  EXPECT_FALSE(shown(overlay_first)) << "panel lighting off";
  host.set_var("panel_lighting_switch_a", 1);
  frame();
  EXPECT_TRUE(shown(overlay_first) && shown(overlay_first + 3) && shown(trim_lit_left));
  EXPECT_FALSE(shown(trim_unlit_left));
  host.set_var("host_panel_dark", 1);
  frame();
  EXPECT_FALSE(shown(overlay_first));
  ASSERT_TRUE(host.click("throttles", 120, 430));
  frame();
  EXPECT_GT(host.get(token::parking_brake), 0.0);
  EXPECT_TRUE(shown(parking_brake_light));
  host.set_var("trim_wheel_motion", 2);
  frame();
  EXPECT_TRUE(shown(trim_light));
  host.set(token::autopilot_master, 1);
  frame();
  EXPECT_FALSE(shown(trim_light)) << "not with the host autopilot on";
  EXPECT_EQ(host.var<int>("trim_wheel_motion"), 0);
  host.set_var("host_trim_capture", 5.0);
  ASSERT_TRUE(host.click("throttles", 426, 470));
  EXPECT_EQ(host.var<int>("stab_trim_cutout"), 1);
  EXPECT_EQ(host.var<double>("host_trim_capture"), 5.0) << "no host trim word bound: nothing captured";
  ASSERT_TRUE(host.click("throttles", 447, 470));
  EXPECT_EQ(host.var<int>("stab_trim_ap_cutout"), 1);
  ASSERT_TRUE(host.click("throttles", 350, 390));
  EXPECT_EQ(host.var<int>("gear_horn_armed"), 0);
  host.clear_events();
  ASSERT_TRUE(host.click("throttles", 500, 40));
  EXPECT_EQ(host.count_events(ev::throttles_window_toggle), 1u);
}

TEST_F(stand_test, hostile_host_inputs_leave_every_lever_and_indicator_a_number) {
  powered();
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), 1e300}) {
    for (int t : {token::parking_brake, token::battery_master_state, token::engine_1_fuel_control,
                  token::engine_2_fuel_control, token::speedbrake_handle_position, token::autopilot_master,
                  token::throttle_1_position, token::throttle_2_position, token::elevator_trim_rad}) {
      host.set(t, bad);
    }
    frame();
    for (const cvhost::element_view& v : host.elements("throttles")) {
      EXPECT_TRUE(std::isfinite(v.value) && std::isfinite(v.y)) << bad;
    }
    EXPECT_LE(host.element("throttles", speedbrake_slider).y, 16383.0);
  }
}

}  // namespace
