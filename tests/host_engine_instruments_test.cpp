// The EPR indicators and the engine and fuel instruments through the host: each gauge
// placed alone on a powered aircraft, host inputs set by token, the systems state it reads
// set by name, values read from the elements the host draws.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "module/host_tokens.h"
#include "tests/host_fixture.h"

namespace {

constexpr uint32_t left_click = cv::abi::mouse_left_single, right_click = cv::abi::mouse_right_single,
                   held = cv::abi::mouse_down_repeat;

// Elements of an EPR gauge, numbered as the host numbers them.
enum epr_element {
  upper_units = 1,
  upper_tenths,
  upper_hundredths,
  lower_units,
  lower_tenths,
  lower_hundredths,
  m_flag,
  upper_flag,
  lower_flag,
  knob,
  bug_needle,
  epr_needle
};

class instruments_test : public cvtest::host_test {
 protected:
  void start_with(std::initializer_list<const char*> gauges) {
    for (const char* g : gauges) ASSERT_TRUE(host.place(g));
    host.start();
    for (const char* bus :
         {"battery_bus", "dc_standby_bus", "dc_bus_1", "dc_bus_2", "xfr_bus_1", "xfr_bus_2", "ac_bus_1", "ac_bus_2"}) {
      host.set_var(bus, 28);
    }
    host.set_var("theta_root", 1.0);
    host.set_var("on_ground", 1);
  }
  double value(const char* gauge, int element) { return host.element(gauge, element).value; }
  double drum(const char* gauge, int element) { return host.element(gauge, element).y; }
  bool shown(const char* gauge, int element) { return !host.element(gauge, element).hidden; }
  void frame() { host.run_frames(1); }
  // The knob halves and centre of an EPR gauge.
  void knob_left(const char* g, uint32_t flags = left_click) { ASSERT_TRUE(host.click(g, 88, 103, flags)); }
  void knob_push(const char* g) { ASSERT_TRUE(host.click(g, 95, 103, left_click)); }
  void knob_right(const char* g, uint32_t flags = left_click) { ASSERT_TRUE(host.click(g, 102, 103, flags)); }
};

TEST_F(instruments_test, epr_comes_from_power_reverser_input_start_simulation_or_the_systems) {
  start_with({"epr_1", "epr_2"});
  host.set_var("epr_1_value", 1.85);
  host.set_var("epr_2_value", 1.85);
  frame();
  EXPECT_NEAR(value("epr_1", epr_needle), 185.0, 1e-9);
  host.set(token::engine_2_reverser, 1.0);
  host.set(token::engine_2_n1_pct, 80.0);
  frame();
  EXPECT_NEAR(value("epr_2", epr_needle), 212.8, 1e-9) << "1 + 0.024 (N1 - 33)";
  host.set(token::engine_2_n1_pct, 200.0);
  frame();
  EXPECT_NEAR(value("epr_2", epr_needle), 300.0, 1e-9) << "held at 3";
  host.set_var("engine_1_start_sim", 1);
  host.set_var("start_n1_1", 20.0);
  frame();
  EXPECT_NEAR(value("epr_1", epr_needle), 98.4, 1e-9);
  EXPECT_FALSE(shown("epr_1", upper_flag));
  host.set_var("xfr_bus_1", 0);
  frame();
  EXPECT_NEAR(value("epr_1", epr_needle), 100.0, 1e-9);
  EXPECT_TRUE(shown("epr_1", upper_flag));
  EXPECT_TRUE(shown("epr_1", lower_flag));
  EXPECT_EQ(drum("epr_1", upper_units), 1.0);
  EXPECT_EQ(drum("epr_1", upper_tenths), 0.0);
  EXPECT_EQ(drum("epr_1", upper_hundredths), 0.0);
}

TEST_F(instruments_test, upper_counter_rolls_each_drum_with_the_last_tenth_of_its_right_neighbour) {
  start_with({"epr_1"});
  struct row {
    double epr;
    double units, tenths, hundredths;
  } rows[] = {
      {2.05, 2, 0, 5},
      {2.095, 2, 0.5, 9.5},
      {1.995, 1.5, 9.5, 9.5},
      {12.0, 9, 9, 9},
  };
  for (const row& r : rows) {
    host.set_var("epr_1_value", r.epr);
    frame();
    SCOPED_TRACE(r.epr);
    EXPECT_NEAR(drum("epr_1", upper_units), r.units, 1e-6);
    EXPECT_NEAR(drum("epr_1", upper_tenths), r.tenths, 1e-6);
    EXPECT_NEAR(drum("epr_1", upper_hundredths), r.hundredths, 1e-6);
  }
}

TEST_F(instruments_test, knob_sets_the_reference_within_its_scale_only_in_manual) {
  start_with({"epr_1"});
  host.set_var("epr_bug_1_auto", 1);
  host.set_var("epr_bug_1", 205);
  host.set_var("epr_bug_1_target", 205);
  frame();
  knob_right("epr_1");
  EXPECT_EQ(value("epr_1", bug_needle), 205.0) << "the knob does nothing while the bug follows the PDCS";
  knob_push("epr_1");
  frame();
  EXPECT_TRUE(shown("epr_1", m_flag));
  EXPECT_EQ(host.var<unsigned>("epr_bug_1_auto"), 0u);
  EXPECT_EQ(value("epr_1", bug_needle), 205.0);
  struct step {
    bool up;
    uint32_t flags;
    double reference, angle;
  } steps[] = {
      {true, left_click, 206, 3},    {true, right_click, 216, 33}, {true, held, 217, 36},
      {false, left_click, 216, 33},  {false, right_click, 206, 3}, {false, left_click, 205, 0},
      {false, left_click, 204, 357}, {true, left_click, 205, 0},   {false, right_click, 195, 330},
  };
  for (const step& s : steps) {
    if (s.up) {
      knob_right("epr_1", s.flags);
    } else {
      knob_left("epr_1", s.flags);
    }
    frame();
    EXPECT_EQ(value("epr_1", bug_needle), s.reference);
    EXPECT_EQ(host.element("epr_1", knob).rotation, s.angle);
  }
  // Ends of the scale.
  for (int i = 0; i < 10; ++i) knob_right("epr_1", right_click);
  frame();
  EXPECT_EQ(value("epr_1", bug_needle), 280.0);
  knob_right("epr_1");
  frame();
  EXPECT_EQ(value("epr_1", bug_needle), 280.0) << "280 plus 1 stays at 280";
  knob_left("epr_1", right_click);
  for (int i = 0; i < 5; ++i) knob_right("epr_1");
  knob_right("epr_1", right_click);
  frame();
  EXPECT_EQ(value("epr_1", bug_needle), 280.0) << "275 plus 10 stops at 280";
  knob_right("epr_1");
  for (int i = 0; i < 20; ++i) knob_left("epr_1", right_click);
  knob_left("epr_1");
  frame();
  EXPECT_EQ(value("epr_1", bug_needle), 100.0);
  for (int i = 0; i < 2; ++i) knob_right("epr_1", right_click);
  frame();
  EXPECT_EQ(drum("epr_1", lower_units), 1.0) << "a reference of 120 shows 1, 2, 0";
  EXPECT_EQ(drum("epr_1", lower_tenths), 2.0);
  EXPECT_EQ(drum("epr_1", lower_hundredths), 0.0);
}

TEST_F(instruments_test, push_back_to_the_pdcs_hands_it_the_reference_and_the_counter_follows_its_target) {
  start_with({"epr_2"});
  host.set_var("epr_bug_2_auto", 1);
  frame();
  knob_push("epr_2");
  frame();
  EXPECT_EQ(value("epr_2", bug_needle), 100.0) << "a bug the PDCS never set reads as the scale's start";
  knob_right("epr_2", right_click);
  knob_push("epr_2");
  EXPECT_EQ(host.var<unsigned>("epr_bug_2"), 110u);
  EXPECT_EQ(host.var<unsigned>("epr_bug_2_auto"), 1u);
  host.set_var("epr_bug_2_target", 113);
  host.set_var("pdcs_test_seen", 1);
  for (double expected : {111.0, 112.0, 113.0, 113.0}) {
    frame();
    EXPECT_EQ(drum("epr_2", lower_hundredths), expected - 110.0);
  }
  EXPECT_FALSE(shown("epr_2", m_flag));
}

TEST_F(instruments_test, lower_flag_shows_an_untested_computer_whose_bug_is_far_from_its_target) {
  start_with({"epr_1"});
  host.set_var("epr_bug_1_auto", 1);
  host.set_var("epr_bug_1", 200);
  host.set_var("epr_bug_1_target", 214);
  frame();
  EXPECT_FALSE(shown("epr_1", lower_flag));
  host.set_var("epr_bug_1_target", 215);
  frame();
  EXPECT_TRUE(shown("epr_1", lower_flag));
  host.set_var("pdcs_test_seen", 1);
  frame();
  EXPECT_FALSE(shown("epr_1", lower_flag));
}

TEST_F(instruments_test, thrust_lever_areas_only_on_engine_1) {
  start_with({"epr_1", "epr_2"});
  ASSERT_TRUE(host.click("epr_1", 6, 82));
  EXPECT_EQ(host.var<int>("epr_thrust_command"), 1);
  ASSERT_TRUE(host.click("epr_1", 6, 100));
  EXPECT_EQ(host.var<int>("epr_thrust_command"), 2);
  EXPECT_FALSE(host.click("epr_2", 6, 82));
}

TEST_F(instruments_test, tachometers_fade_the_ground_correction_and_correct_all_but_the_dash_17) {
  start_with({"n1_1", "n2_1"});
  host.set_var("theta_root", 0.95);
  struct row {
    double host;
    double n1_15, n1_17, n2_15, n2_17;
  } rows[] = {
      {30, 29.7758, 31.5789, 29.9747, 31.5789},   {42, 43.8119, 44.2105, 41.9646, 44.2105},
      {58, 61.0526, 61.0526, 58.7673, 61.0526},   {62, 65.2632, 65.2632, 65.2632, 65.2632},
      {77.5, 79.4872, 79.4872, 79.4872, 79.4872}, {85, 85, 85, 85, 85},
  };
  for (const row& r : rows) {
    host.set(token::engine_1_n1_pct, r.host);
    host.set(token::engine_1_n2_pct, r.host);
    for (int variant : {15, 17}) {
      host.set_var("engine_variant", variant);
      frame();
      SCOPED_TRACE(std::to_string(r.host) + "% JT8D-" + std::to_string(variant));
      EXPECT_NEAR(value("n1_1", 2), variant == 15 ? r.n1_15 : r.n1_17, 1e-4);
      EXPECT_NEAR(value("n2_1", 2), variant == 15 ? r.n2_15 : r.n2_17, 1e-4);
      EXPECT_NEAR(host.var<double>("n2_indication_1"), value("n2_1", 2), 1e-12);
    }
  }
  host.set(token::engine_1_n1_pct, 87.25);
  frame();
  EXPECT_NEAR(drum("n1_1", 1), 7.25, 1e-9) << "the units drum";
}

TEST_F(instruments_test, tachometer_paths_airborne_fast_ground_roll_start_power_and_no_temperature_ratio) {
  start_with({"n1_1", "n1_2", "n2_1", "n2_2"});
  host.set_var("engine_variant", 17);
  host.set_var("theta_root", 0.0);  // before the systems first update
  host.set(token::engine_1_n1_pct, 30.0);
  host.set(token::engine_2_n1_pct, 30.0);
  frame();
  EXPECT_EQ(value("n1_1", 2), 30.0) << "no correction without a temperature ratio";
  host.set_var("theta_root", 0.95);
  host.set_var("ground_speed_value", 100.0);
  host.set_var("n1_windmill", 12.0);
  host.set_var("n2_windmill", 25.0);
  frame();
  EXPECT_NEAR(value("n1_1", 2), 31.5789, 1e-4) << "engine 1 stays on the ground path";
  EXPECT_EQ(value("n1_2", 2), 30.0) << "engine 2 reads the host as in the air";
  EXPECT_EQ(value("n2_2", 2), 25.0) << "N2 never below the windmill value";
  host.set_var("on_ground", 0);
  host.set(token::engine_1_n1_pct, 5.0);
  frame();
  EXPECT_EQ(value("n1_1", 2), 12.0) << "airborne: at least the windmill N1";
  host.set_var("engine_1_start_sim", 1);
  host.set_var("start_n1_1", 21.0);
  host.set_var("start_n2_1", 40.0);
  frame();
  EXPECT_EQ(value("n1_1", 2), 21.0);
  EXPECT_EQ(value("n2_1", 2), 40.0);
  host.set_var("battery_bus", 0);
  host.set_var("dc_standby_bus", 0);
  frame();
  EXPECT_EQ(value("n1_1", 2), 0.0);
  EXPECT_EQ(value("n2_1", 2), 0.0);
  EXPECT_EQ(host.var<double>("n2_indication_1"), 0.0);
}

TEST_F(instruments_test, fuel_flow_floors_with_combustion_and_the_kilogram_scale) {
  start_with({"ff_1", "ff_2"});
  host.set(token::engine_1_fuel_flow, 900.0);
  host.set_var("engine_1_combustion", 1);
  struct row {
    int variant;
    double factor, expected;
  } rows[] = {{9, 0.92, 1000}, {15, 0.96, 1200}, {17, 1.0, 1250}};
  for (const row& r : rows) {
    host.set_var("engine_variant", r.variant);
    host.set_var("engine_variant_factor", r.factor);
    frame();
    EXPECT_EQ(value("ff_1", 2), r.expected) << "JT8D-" << r.variant;
  }
  host.set_var("engine_1_combustion", 0);
  frame();
  EXPECT_EQ(value("ff_1", 2), 900.0) << "no floor without combustion";
  host.set_var("fuel_units_kg", 1);
  frame();
  EXPECT_NEAR(value("ff_1", 2), 900.0 * 0.90718, 1e-9);
  EXPECT_TRUE(host.element("ff_1", 0).hidden);
  EXPECT_FALSE(host.element("ff_1", 1).hidden);
  host.set_var("engine_2_start_sim", 1);
  host.set_var("start_ff_2", 600.0);
  host.set_var("dc_bus_1", 0);
  frame();
  EXPECT_NEAR(value("ff_2", 2), 600.0 * 0.90718, 1e-9);
  EXPECT_EQ(value("ff_1", 2), 0.0);
}

TEST_F(instruments_test, egt_value_from_epr_temperature_and_altitude) {
  start_with({"egt_1"});
  host.set_var("engine_1_combustion", 1);
  struct row {
    double epr, tat_c, altitude, expected;
  } rows[] = {
      {2.05, 0, 0, 505},  {2.2, 0, 0, 551},       {2.2, 20, 0, 551 + 2.6 * 20},
      {2.0, -10, 0, 465}, {2.0, 0, 30000, 514.1}, {0.5, 0, 0, 200},
  };
  for (const row& r : rows) {
    host.set_var("epr_1_value", r.epr);
    host.set(token::total_air_temp_source, r.tat_c / 256.0);
    host.set(token::altitude_ft, r.altitude);
    frame();
    SCOPED_TRACE(r.epr);
    EXPECT_NEAR(host.var<double>("egt_1_value"), r.expected, 1e-9);
    EXPECT_NEAR(value("egt_1", 1), r.expected, 1e-9) << "with combustion the needle shows it";
  }
}

TEST_F(instruments_test, egt_needle_cools_without_combustion_and_needs_the_standby_bus) {
  start_with({"egt_1", "egt_2"});
  host.set_var("egt_1_display", 240.1);
  host.set_var("egt_2_display", 400.0);
  host.set_var("egt_2_factor", 1.02);
  frame();
  EXPECT_NEAR(value("egt_1", 1), 240.1 - 0.11111, 1e-9);
  EXPECT_NEAR(value("egt_2", 1), (400.0 - 0.11111) * 1.02, 1e-9) << "engine 2's element only";
  const double d = 240.1 - 0.11111;
  frame();
  EXPECT_NEAR(value("egt_1", 1), d - d * 0.00009259259, 1e-9);
  host.set_var("dc_standby_bus", 0);
  frame();
  EXPECT_EQ(value("egt_1", 1), 0.0);
}

TEST_F(instruments_test, oil_pressure_slews_to_its_target_and_freezes_unpowered) {
  start_with({"n2_1", "oil_press_1", "n2_2", "oil_press_2"});
  host.set_var("oil_press_1_factor", 1.0);
  host.set(token::engine_1_n2_pct, 70.0);
  host.set(token::engine_2_n2_pct, 70.0);
  host.run_frames(200);
  EXPECT_NEAR(value("oil_press_1", 1), 45.0 + 1.1, 1e-9) << "the 45 ceiling, then 0.1 per percent above 59";
  EXPECT_NEAR(value("oil_press_2", 1), 47.0 + 1.1, 1e-9);
  host.set_var("engine_1_oil_temp", -15.0);
  frame();
  EXPECT_NEAR(value("oil_press_1", 1), 46.6, 1e-9) << "0.5 a call toward 46.1 x 1.5";
  host.set_var("xfr_bus_1", 0);
  host.set(token::engine_1_n2_pct, 0.0);
  host.run_frames(5);
  EXPECT_NEAR(value("oil_press_1", 1), 46.6, 1e-9);
}

TEST_F(instruments_test, oil_quantity_steps_at_four_phases_and_oil_temperature_holds_unpowered) {
  start_with({"oil_qty_1", "oil_qty_2", "oil_temp_2"});
  host.set(token::engine_2_n2_pct, 10.0);
  frame();
  EXPECT_EQ(value("oil_qty_1", 1), 360.0);
  EXPECT_EQ(value("oil_qty_2", 1), 330.0) << "set at the first draw from N2 above 0";
  int moved = 0;
  for (int phase = 0; phase < 40; ++phase) {
    host.set_var("phase_40", phase);
    const double before = value("oil_qty_2", 1);
    frame();
    moved += value("oil_qty_2", 1) != before ? 1 : 0;
  }
  EXPECT_EQ(moved, 4);
  EXPECT_EQ(value("oil_qty_2", 1), 334.0) << "toward 370 while N2 is 20 or less";
  host.set_var("engine_2_oil_temp", 75.0);
  frame();
  EXPECT_EQ(value("oil_temp_2", 1), 75.0);
  host.set_var("xfr_bus_2", 0);
  host.set_var("engine_2_oil_temp", 10.0);
  frame();
  EXPECT_EQ(value("oil_temp_2", 1), 75.0);
}

TEST_F(instruments_test, fuel_quantity_set_at_once_then_slewed_and_run_down_by_the_test) {
  host.set(token::tank_1_contents, 1000.0);  // 6699.2 lb
  host.set(token::center_tank_contents, 5000.0);
  host.set(token::tank_2_contents, std::numeric_limits<double>::quiet_NaN());
  start_with({"fuel_qty_left", "fuel_qty_center", "fuel_qty_right", "fuel_ptt"});
  frame();
  EXPECT_NEAR(value("fuel_qty_left", 3), 6699.2, 1e-9);
  EXPECT_EQ(host.text("fuel_qty_left", 2), "699");
  EXPECT_EQ(value("fuel_qty_center", 3), 16000.0) << "at most 16000";
  EXPECT_EQ(value("fuel_qty_right", 3), 0.0);
  ASSERT_TRUE(host.click("fuel_ptt", 12, 12));
  host.run_frames(16);
  EXPECT_NEAR(value("fuel_qty_left", 3), 6699.2 - 160.0, 1e-9);
  frame();
  EXPECT_NEAR(value("fuel_qty_left", 3), 6699.2 - 150.0, 1e-9);
  host.set_var("ac_bus_1", 0);
  host.set_var("ac_bus_2", 0);
  host.run_frames(20);
  ASSERT_TRUE(host.click("fuel_ptt", 12, 12));
  frame();
  EXPECT_NEAR(value("fuel_qty_left", 3), 6699.2, 1e-9) << "no test without AC power";
  host.set_var("fuel_units_kg", 1);
  host.run_frames(100);
  EXPECT_NEAR(value("fuel_qty_left", 3), 6077.41, 1e-9);
  EXPECT_FALSE(host.element("fuel_qty_left", 1).hidden);
}

// Whatever the host hands over, every needle and drum of these gauges stays a number.
TEST_F(instruments_test, hostile_host_inputs_leave_every_value_finite) {
  const char* gauges[] = {"epr_1",          "epr_2",     "n1_1",       "n1_2",       "n2_1",          "n2_2",
                          "ff_1",           "ff_2",      "egt_1",      "egt_2",      "oil_press_1",   "oil_press_2",
                          "oil_qty_1",      "oil_qty_2", "oil_temp_1", "oil_temp_2", "fuel_qty_left", "fuel_qty_center",
                          "fuel_qty_right", "fuel_ptt"};
  for (const char* g : gauges) ASSERT_TRUE(host.place(g));
  const int tokens[] = {token::engine_1_n1_pct,     token::engine_2_n1_pct,    token::engine_1_n2_pct,
                        token::engine_2_n2_pct,     token::engine_1_reverser,  token::engine_2_reverser,
                        token::engine_1_fuel_flow,  token::engine_2_fuel_flow, token::total_air_temp_source,
                        token::altitude_ft,         token::tank_1_contents,    token::tank_2_contents,
                        token::center_tank_contents};
  host.start();
  host.set_var("engine_1_combustion", 1);
  host.set_var("engine_2_combustion", 1);
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), 1e300, -1e300}) {
    for (int t : tokens) host.set(t, bad);
    for (const char* bus : {"battery_bus", "dc_standby_bus", "dc_bus_1", "dc_bus_2", "xfr_bus_1", "xfr_bus_2"}) {
      host.set_var(bus, 28);
    }
    host.run_frames(3);
    for (const char* g : gauges) {
      for (const cvhost::element_view& v : host.elements(g)) {
        EXPECT_TRUE(std::isfinite(v.value) && std::isfinite(v.y) && std::isfinite(v.rotation)) << g << " at " << bad;
      }
    }
    EXPECT_TRUE(std::isfinite(host.var<double>("egt_1_value"))) << bad;
  }
}

}  // namespace
