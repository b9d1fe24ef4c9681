// The light rule, its variants, the dim/bright pair and the lighting overlay.
#include <gtest/gtest.h>

#include <limits>

#include "alerting/light_rule.h"
#include "module/gauge.h"
#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/reset.h"
#include "state/state.h"

namespace {

using namespace cv;
using lights::pair_state;

class lights_test : public ::testing::Test {
 protected:
  void SetUp() override { reset_module_state(); }
  void TearDown() override { reset_module_state(); }
};

constexpr u8 dim_sw = lights::switch_dim, brt_sw = lights::switch_brt, test_sw = lights::switch_test;

TEST_F(lights_test, base_and_panel_power_rules_by_power_switch_and_condition) {
  const struct {
    bool powered;
    u8 position;
    bool condition;
    i32 image;
  } rows[] = {
      {false, dim_sw, true, 0},  {false, brt_sw, true, 0}, {false, test_sw, true, 0}, {false, test_sw, false, 0},
      {true, dim_sw, true, 1},   {true, dim_sw, false, 0}, {true, brt_sw, true, 2},   {true, brt_sw, false, 0},
      {true, test_sw, false, 2}, {true, test_sw, true, 2}, {true, 7, false, 2},  // past TEST counts as TEST
  };
  for (const auto& r : rows) {
    alerting.master_lights_switch = r.position;
    electrical.battery_bus = r.powered ? 28 : 0;
    input::panel_power.var_value.n = 0.0;
    EXPECT_EQ(lights::rule(lights::battery_powered(), r.condition), r.image)
        << "base " << r.powered << " " << int(r.position) << " " << r.condition;
    // Panel power alone decides the panel power variant, whatever the battery bus.
    electrical.battery_bus = r.powered ? 0 : 28;
    input::panel_power.var_value.n = r.powered ? 1.0 : 0.0;
    EXPECT_EQ(lights::rule(lights::panel_powered(), r.condition), r.image)
        << "panel power " << r.powered << " " << int(r.position) << " " << r.condition;
  }
  for (f64 bad : {std::numeric_limits<f64>::quiet_NaN(), -std::numeric_limits<f64>::infinity(), -1e300}) {
    input::panel_power.var_value.n = bad;
    EXPECT_FALSE(lights::panel_powered()) << bad;
  }
}

TEST_F(lights_test, test_only_and_valve_variants) {
  for (u8 position : {dim_sw, brt_sw, test_sw}) {
    alerting.master_lights_switch = position;
    EXPECT_EQ(lights::test_only(true), position == test_sw ? 2 : 0);
    EXPECT_EQ(lights::test_only(false), 0);
  }
  const struct {
    u8 battery;
    u8 position;
    f64 valve;
    i32 image;
  } rows[] = {
      {0, test_sw, 12, 0}, {0, brt_sw, 12, 0},
      {28, test_sw, 0, 2}, {28, brt_sw, 0, 0},
      {28, dim_sw, 1, 2},  {28, brt_sw, 23.9, 2},
      {28, brt_sw, 24, 1}, {28, dim_sw, 24, 1},
      {28, brt_sw, 30, 1}, {28, brt_sw, std::numeric_limits<f64>::quiet_NaN(), 0},
  };
  for (const auto& r : rows) {
    electrical.battery_bus = r.battery;
    alerting.master_lights_switch = r.position;
    EXPECT_EQ(lights::valve(r.valve, 24), r.image) << int(r.battery) << " " << int(r.position) << " " << r.valve;
  }
}

// A small chain: root, overlay, then a pair, then a lit/unlit needle pair.
struct chain {
  cv::abi::element_static_image e[6] = {};
  element_header* steps[6] = {};
  chain() {
    for (int i = 0; i < 6; ++i) {
      e[i] = static_image(0, 0, 0, nullptr, element_hidden_flag);
      steps[i] = &e[i].header;
    }
  }
  cv::chain_view root() const { return {steps, 6}; }
  bool shown(int step) const { return (e[step].header.image_flags & element_hidden_flag) == 0; }
};

TEST_F(lights_test, a_pair_shows_dim_bright_neither_or_keeps_its_last_setting) {
  chain c;
  const lights::pair p{2, 3};
  lights::show(c.root(), p, pair_state::dim);
  EXPECT_TRUE(c.shown(2));
  EXPECT_FALSE(c.shown(3));
  lights::show(c.root(), p, pair_state::keep);
  EXPECT_TRUE(c.shown(2));
  EXPECT_FALSE(c.shown(3));
  lights::show(c.root(), p, pair_state::bright);
  EXPECT_FALSE(c.shown(2));
  EXPECT_TRUE(c.shown(3));
  lights::show(c.root(), p, pair_state::off);
  EXPECT_FALSE(c.shown(2));
  EXPECT_FALSE(c.shown(3));
  EXPECT_FALSE(c.shown(1)) << "a pair touches only its own steps";
}

TEST_F(lights_test, a_lit_pair_follows_the_switch_and_an_unlit_one_the_lights_test) {
  const struct {
    u8 position;
    bool lit;
    i32 test_active;
    pair_state state;
  } rows[] = {
      {dim_sw, true, 0, pair_state::dim},   {brt_sw, true, 0, pair_state::bright},
      {test_sw, true, 1, pair_state::keep}, {dim_sw, false, 0, pair_state::off},
      {brt_sw, false, 0, pair_state::off},  {test_sw, false, 1, pair_state::bright},
      {test_sw, false, 0, pair_state::off}, {9, true, 1, pair_state::keep},
  };
  for (const auto& r : rows) {
    alerting.master_lights_switch = r.position;
    alerting.lights_test_active = r.test_active;
    EXPECT_EQ(lights::lit_or_test(true, r.lit), r.state) << int(r.position) << " " << r.lit;
    EXPECT_EQ(lights::lit_or_test(false, r.lit), lights::in_test()) << "unpowered";
  }
}

TEST_F(lights_test, overlay_shows_with_ac_power_a_lit_host_panel_and_its_switch_on) {
  const lights::lit_unlit needles[] = {{4, 5}};
  const struct {
    u8 ac_1, ac_2;
    i32 dark;
    bool switch_on;
    bool lit;
  } rows[] = {
      {28, 0, 0, true, true},   {0, 28, 0, true, true},   {0, 0, 0, true, false},
      {22, 22, 0, true, false}, {28, 28, 1, true, false}, {28, 28, 0, false, false},
  };
  for (const auto& r : rows) {
    chain c;
    electrical.ac_bus_1 = r.ac_1;
    electrical.ac_bus_2 = r.ac_2;
    common.host_panel_dark = r.dark;
    EXPECT_EQ(lights::draw_overlay(c.root(), r.switch_on, needles, 1), r.lit);
    EXPECT_EQ(c.shown(1), r.lit);
    EXPECT_EQ(c.shown(4), r.lit) << "lit needle";
    EXPECT_EQ(c.shown(5), !r.lit) << "unlit needle";
    EXPECT_FALSE(c.shown(2) || c.shown(3)) << "nothing else changes";
  }
}

}  // namespace
