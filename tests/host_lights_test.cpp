// The annunciator light switch and the light gauges of the main panel, through the
// host: DIM/BRT/TEST, master caution and recall, engine, LE flap and speed brake lights.
#include <limits>
#include <string>
#include <vector>

#include "host/soundlib/soundlib.h"
#include "module/host_tokens.h"
#include "tests/host_fixture.h"

namespace {

using cvtest::host_test;

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr int panel_power = token::panel_power;
constexpr int probe_heat = token::probe_heat_state;
constexpr int flaps = token::trailing_edge_flaps;

enum : int { dim_position = 0, brt_position = 1, test_position = 2 };

class lights_test : public host_test {
 protected:
  void SetUp() override {
    host_test::SetUp();
    for (const char* g : {"dimmer", "caution", "engine_lights", "le_lights", "sb_lights"}) host.place(g);
    host.set_var("battery_bus", 28);
    host.set(panel_power, 1);
  }

  // Which elements of a gauge show after the last frame, as a string of 0 and 1 from step 1.
  std::string shown(const std::string& gauge) {
    std::string out;
    const std::vector<cvhost::element_view> all = host.elements(gauge);
    for (size_t i = 1; i < all.size(); ++i) out += all[i].hidden ? '0' : '1';
    return out;
  }
  bool lit(const std::string& gauge, int step) { return !host.element(gauge, step).hidden; }

  void switch_to(int position) {
    host.set_var("master_lights_switch", position);
    host.run_frames(1);
  }

  // Every caution condition gone: yaw damper on, probe heat on, pumps at pressure,
  // exit lights guard closed, equipment cooling powered.
  void no_faults() {
    host.set_var("yaw_damper_engaged", 1);
    host.set(probe_heat, 1);
    for (const char* pump : {"fuel_pump_1a_press", "fuel_pump_1b_press", "fuel_pump_2a_press", "fuel_pump_2b_press",
                             "fuel_pump_ca_press", "fuel_pump_cb_press"}) {
      host.set_var(pump, 38);
    }
    host.set_var("emer_exit_guard_closed", 1);
  }
  void press_master_caution() { ASSERT_TRUE(host.click("caution", 70, 20)); }
  void press_recall() { ASSERT_TRUE(host.click("caution", 150, 20)); }
};

// Chain steps of the caution gauge.
enum : int {
  fire_dim = 1,
  fire_bright,
  mc_dim,
  mc_bright,
  flt_dim,
  flt_bright,
  blank_dim,
  blank_bright,
  fuel_dim,
  fuel_bright,
  elec_dim,
  elec_bright,
  apu_dim,
  apu_bright,
  ovht_dim,
  ovht_bright
};

TEST_F(lights_test, dimmer_steps_between_its_three_positions_and_clicks_even_with_sounds_off) {
  host.set_var("sounds_enabled", 0);
  host.run_frames(1);
  EXPECT_EQ(host.element("dimmer", 1).value, brt_position);
  const struct {
    int y;
    int position;
    int clicks;
  } steps[] = {{10, 2, 1}, {10, 2, 1}, {50, 1, 2}, {50, 0, 3}, {50, 0, 3}, {31, 1, 4}};
  for (const auto& s : steps) {
    host.click("dimmer", 20, s.y);
    host.run_frames(20);  // past the click's length
    EXPECT_EQ(host.var<int>("master_lights_switch"), s.position) << s.y;
    EXPECT_EQ(host.element("dimmer", 1).value, s.position);
    EXPECT_EQ(cvsound::starts("Vel732_toggle_light.wav"), s.clicks) << "the click is not gated";
  }
  EXPECT_FALSE(host.click("dimmer", 20, 32)) << "between the halves";
  // Set out of range by name, the switch shows TEST, steps down from TEST and never
  // shows an image it does not have (the host reports that as a violation).
  host.set_var("master_lights_switch", 9);
  host.run_frames(1);
  EXPECT_EQ(host.element("dimmer", 1).value, test_position);
  host.click("dimmer", 20, 50);
  EXPECT_EQ(host.var<int>("master_lights_switch"), brt_position);
}

TEST_F(lights_test, lights_test_needs_test_and_the_battery_bus) {
  no_faults();
  const struct {
    int position;
    int battery;
    int active;
  } rows[] = {{test_position, 28, 1}, {test_position, 0, 0}, {brt_position, 28, 0}, {dim_position, 28, 0}, {7, 28, 1}};
  for (const auto& r : rows) {
    host.set_var("battery_bus", r.battery);
    switch_to(r.position);
    EXPECT_EQ(host.var<int>("lights_test_active"), r.active) << r.position << " " << r.battery;
  }
  // With the battery bus dead the test lights nothing.
  host.set_var("battery_bus", 0);
  switch_to(test_position);
  for (const char* g : {"caution", "engine_lights", "sb_lights"}) {
    EXPECT_EQ(shown(g).find('1'), std::string::npos) << g << " " << shown(g);
  }
}

TEST_F(lights_test, the_lights_test_shows_every_bright_image_alone) {
  no_faults();
  host.set_var("ac_bus_1", 28);
  switch_to(test_position);
  EXPECT_EQ(shown("caution"), "0001010101010101") << "FIRE WARN never shows";
  EXPECT_EQ(shown("engine_lights"), "0000000011111111");
  EXPECT_EQ(shown("le_lights"), "0101");
  EXPECT_EQ(shown("sb_lights"), "0001") << "DO NOT ARM only; ARMED stays dark unless armed";
  host.set_var("speedbrake_armed", 1);
  host.run_frames(1);
  EXPECT_EQ(shown("sb_lights"), "1001");
}

TEST_F(lights_test, an_apu_fault_raises_master_caution_until_acknowledged_and_a_recall_relights_it) {
  no_faults();
  switch_to(brt_position);
  EXPECT_EQ(shown("caution"), "0000000000000000");
  host.set_var("apu_fault", 1);
  host.run_frames(1);
  EXPECT_TRUE(lit("caution", mc_bright) && lit("caution", apu_bright));
  EXPECT_FALSE(lit("caution", mc_dim) || lit("caution", apu_dim));
  switch_to(dim_position);
  EXPECT_TRUE(lit("caution", mc_dim) && lit("caution", apu_dim));
  EXPECT_FALSE(lit("caution", mc_bright) || lit("caution", apu_bright));
  switch_to(test_position);
  EXPECT_TRUE(lit("caution", mc_dim) && lit("caution", apu_dim)) << "TEST keeps the last setting";
  switch_to(brt_position);

  press_master_caution();
  host.run_frames(1);
  EXPECT_FALSE(lit("caution", mc_bright) || lit("caution", apu_bright));
  press_recall();
  host.run_frames(1);
  EXPECT_TRUE(lit("caution", mc_bright) && lit("caution", apu_bright));
  host.run_frames(10);
  EXPECT_TRUE(lit("caution", mc_bright) && lit("caution", apu_bright)) << "while the fault persists";
  host.set_var("apu_fault", 0);
  host.run_frames(1);
  EXPECT_FALSE(lit("caution", mc_bright) || lit("caution", apu_bright));
  press_recall();
  host.run_frames(10);
  EXPECT_FALSE(lit("caution", mc_bright)) << "a cleared fault is not remembered";
  EXPECT_FALSE(host.click("caution", 5, 41)) << "below FIRE WARN";
  host.click("caution", 20, 20);  // FIRE WARN does nothing
  host.run_frames(1);
  EXPECT_EQ(shown("caution"), "0000000000000000");
}

TEST_F(lights_test, each_fault_raises_its_annunciator_and_master_caution) {
  struct fault {
    const char* what;
    void (*make)(cvhost::host&);
    int cell;  // bright step, 0 for master caution alone
  };
  const fault faults[] = {
      {"yaw damper", [](cvhost::host& h) { h.set_var("yaw_damper_engaged", 0); }, flt_bright},
      {"probe heat", [](cvhost::host& h) { h.set(probe_heat, 0); }, 0},
      {"probe heat NaN", [](cvhost::host& h) { h.set(probe_heat, nan_value); }, 0},
      {"filter bypass", [](cvhost::host& h) { h.set_var("fuel_filter_2_bypass", 1); }, fuel_bright},
      {"tank 1 pumps",
       [](cvhost::host& h) {
         h.set_var("fuel_pump_1a_press", 37);
         h.set_var("fuel_pump_1b_press", 0);
       },
       fuel_bright},
      {"centre pumps on and low",
       [](cvhost::host& h) {
         h.set_var("fuel_pump_ca_switch", 1);
         h.set_var("fuel_pump_cb_switch", 1);
         h.set_var("fuel_pump_ca_press", 0);
         h.set_var("fuel_pump_cb_press", 0);
       },
       fuel_bright},
      {"exit lights guard open", [](cvhost::host& h) { h.set_var("emer_exit_guard_closed", 0); }, 0},
      {"equipment cooling off", [](cvhost::host& h) { h.set_var("equip_cooling_off", 1); }, 0},
  };
  for (const fault& f : faults) {
    host.reset();
    host.set_var("battery_bus", 28);
    host.set(panel_power, 1);
    no_faults();
    f.make(host);
    host.run_frames(1);
    EXPECT_TRUE(lit("caution", mc_bright)) << f.what;
    std::string expected(16, '0');
    expected[mc_bright - 1] = '1';
    if (f.cell != 0) expected[static_cast<size_t>(f.cell - 1)] = '1';
    EXPECT_EQ(shown("caution"), expected) << f.what;
  }
  // Centre pumps low but switched off are no fault; one low tank pump neither.
  host.reset();
  host.set_var("battery_bus", 28);
  host.set(panel_power, 1);
  no_faults();
  host.set_var("fuel_pump_ca_press", 0);
  host.set_var("fuel_pump_cb_press", 0);
  host.set_var("fuel_pump_1a_press", 0);
  host.run_frames(1);
  EXPECT_EQ(shown("caution"), "0000000000000000");
}

TEST_F(lights_test, a_recall_without_fault_sweeps_the_cells_and_leaves_master_caution_dark) {
  no_faults();
  host.run_frames(1);
  press_recall();
  // The draw after the press sees the timer at 9, then 8 and so on down to 0.
  const struct {
    int timer;
    std::string cells;  // FLT CONT, blank, FUEL, ELEC, APU, OVHT/DET
  } rows[] = {
      {9, "000000"}, {8, "000100"}, {7, "010110"}, {6, "111111"}, {5, "111111"},
      {4, "111011"}, {3, "101010"}, {2, "000000"}, {1, "000000"}, {0, "000000"},
  };
  for (const auto& r : rows) {
    host.run_frames(1);
    const std::string all = shown("caution");
    std::string cells;
    for (int step : {flt_bright, blank_bright, fuel_bright, elec_bright, apu_bright, ovht_bright})
      cells += all[static_cast<size_t>(step - 1)];
    EXPECT_EQ(cells, r.cells) << "timer " << r.timer;
    EXPECT_FALSE(lit("caution", mc_bright)) << "timer " << r.timer;
  }
  EXPECT_EQ(shown("caution"), "0000000000000000");
}

TEST_F(lights_test, a_single_failed_tank_pump_shows_only_on_recall_until_it_recovers) {
  no_faults();
  host.set_var("fuel_pump_1b_press", 0);
  host.run_frames(2);
  EXPECT_FALSE(lit("caution", mc_bright));
  press_recall();
  host.run_frames(20);
  EXPECT_TRUE(lit("caution", mc_bright) && lit("caution", fuel_bright)) << "state 3 stays lit";
  press_master_caution();
  host.run_frames(1);
  EXPECT_FALSE(lit("caution", mc_bright));
  press_recall();
  host.run_frames(1);
  EXPECT_TRUE(lit("caution", fuel_bright));
  host.set_var("fuel_pump_1b_press", 38);
  host.run_frames(1);
  EXPECT_FALSE(lit("caution", mc_bright) || lit("caution", fuel_bright));
}

TEST_F(lights_test, without_panel_power_no_caution_lights_outside_the_test) {
  no_faults();
  host.set_var("apu_fault", 1);
  for (double power : {0.0, -1.0, nan_value, -inf}) {
    host.set(panel_power, power);
    host.run_frames(1);
    EXPECT_EQ(shown("caution"), "0000000000000000") << power;
  }
  switch_to(test_position);
  EXPECT_EQ(shown("caution"), "0001010101010101");
}

TEST_F(lights_test, engine_lights_by_switch_panel_power_and_test) {
  host.set(token::engine_1_reverser, 0.5);  // engine 1 reverser unlocked with N1
  host.set(token::engine_1_n1_pct, 20);
  host.set(token::engine_2_reverser, 0.5);  // engine 2 reverser moving, but no N1
  host.set(token::engine_2_n1_pct, 0);
  host.set(token::engine_1_start_valve, 1);      // engine 1 start valve
  host.set(token::engine_1_oil_pressure, 2500);  // engine 1 oil pressure normal
  host.set(token::engine_2_oil_pressure, 1999);  // engine 2 low
  const struct {
    int position;
    double power;
    int battery;
    std::string lights;  // dims of engines 1 and 2, then brights
  } rows[] = {
      {dim_position, 1, 28, "1100001000000000"},  {brt_position, 1, 28, "0000000011000010"},
      {dim_position, 0, 28, "0000000000000000"},  {brt_position, nan_value, 28, "0000000000000000"},
      {test_position, 1, 28, "0000000011111111"}, {test_position, 0, 28, "0000000011111111"},
      {test_position, 1, 0, "0000000000000000"},
  };
  for (const auto& r : rows) {
    host.set(panel_power, r.power);
    host.set_var("battery_bus", r.battery);
    switch_to(r.position);
    host.run_frames(1);
    EXPECT_EQ(shown("engine_lights"), r.lights) << r.position << " " << r.power << " " << r.battery;
  }
}

TEST_F(lights_test, le_flaps_transit_strictly_inside_the_slat_travel_and_ext_elsewhere) {
  host.set_var("ac_bus_2", 28);
  const struct {
    double flaps;
    std::string lights;  // TRANSIT dim, bright, EXT dim, bright at BRT
  } rows[] = {
      {0, "0000"},    {300, "0100"},  {409, "0001"},   {2048, "0001"},      {2098, "0001"}, {2099, "0100"},
      {3000, "0100"}, {4096, "0001"}, {16383, "0001"}, {nan_value, "0000"}, {inf, "0001"},  {-1e300, "0000"},
  };
  for (const auto& r : rows) {
    host.set(flaps, r.flaps);
    host.run_frames(1);
    EXPECT_EQ(shown("le_lights"), r.lights) << r.flaps;
  }
  host.set(flaps, 300);
  switch_to(dim_position);
  EXPECT_EQ(shown("le_lights"), "1000");
  switch_to(test_position);
  EXPECT_EQ(shown("le_lights"), "1000") << "the lit light keeps its last setting";
  host.set(flaps, 0);
  host.run_frames(1);
  EXPECT_EQ(shown("le_lights"), "0101") << "flaps up: the lights test";
  host.set_var("ac_bus_2", 0);
  host.set(flaps, 300);
  host.run_frames(1);
  EXPECT_EQ(shown("le_lights"), "0000") << "no AC power, no light, not even the test";
}

TEST_F(lights_test, speed_brake_armed_dims_by_input_745_whatever_the_switch) {
  host.set_var("speedbrake_armed", 1);
  const struct {
    int position;
    double select;
    std::string lights;  // ARMED bright, dim, DO NOT ARM dim, bright
  } rows[] = {
      {brt_position, 0, "1000"},         {brt_position, 5, "0100"},    {dim_position, 20, "0100"},
      {dim_position, 0, "1000"},         {dim_position, 19.5, "1000"}, {test_position, 5, "0101"},
      {brt_position, nan_value, "1000"},
  };
  for (const auto& r : rows) {
    host.set(token::speedbrake_armed_dim_select, r.select);
    switch_to(r.position);
    EXPECT_EQ(shown("sb_lights"), r.lights) << r.position << " " << r.select;
  }
  host.set_var("battery_bus", 0);
  switch_to(test_position);
  EXPECT_EQ(shown("sb_lights"), "0000") << "TEST without the lights test";
  switch_to(brt_position);
  host.set_var("speedbrake_armed", 0);
  host.run_frames(1);
  EXPECT_EQ(shown("sb_lights"), "0000");
}

TEST_F(lights_test, speed_brake_rejected_takeoff_and_stow_requests) {
  auto rto_ready = [this] {
    host.set_var("air_timer", 53);
    host.set(token::speedbrake_auto_deploy_value, 0.3);
    host.set(token::throttle_1_position, 0);
    host.set(token::throttle_2_position, -100);
    host.set_var("speedbrake_armed", 1);
    host.set_var("speedbrake_ground_ok", 1);
    host.set_var("ground_speed_value", 61);
  };
  const struct {
    const char* what;
    void (*spoil)(cvhost::host&);
  } rows[] = {
      {"ready", [](cvhost::host&) {}},
      {"long airborne", [](cvhost::host& h) { h.set_var("air_timer", 54); }},
      {"deploy value", [](cvhost::host& h) { h.set(token::speedbrake_auto_deploy_value, 0.25); }},
      {"thrust lever", [](cvhost::host& h) { h.set(token::throttle_1_position, 1); }},
      {"thrust lever NaN", [](cvhost::host& h) { h.set(token::throttle_2_position, nan_value); }},
      {"not armed", [](cvhost::host& h) { h.set_var("speedbrake_armed", 0); }},
      {"no ground permission", [](cvhost::host& h) { h.set_var("speedbrake_ground_ok", 0); }},
      {"slow", [](cvhost::host& h) { h.set_var("ground_speed_value", 60); }},
  };
  for (const auto& r : rows) {
    rto_ready();
    r.spoil(host);
    host.run_frames(1);
    EXPECT_EQ(host.var<int>("speedbrake_rto"), r.what == std::string("ready") ? 1 : 0) << r.what;
  }
  host.set(token::on_ground, 1);
  host.set(token::spoiler_position, 100);
  host.set(token::throttle_1_position, 8192);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("speedbrake_stow_request"), 0);
  host.set(token::throttle_2_position, 8193);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("speedbrake_stow_request"), 1);
  host.set_var("speedbrake_stow_request", 0);
  host.set(token::on_ground, 0);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("speedbrake_stow_request"), 0) << "only on the ground";
}

TEST_F(lights_test, pressing_armed_arms_a_settled_stowed_handle_or_stows_an_armed_one) {
  host.set_var("speedbrake_arm_timer", 35);
  host.click("sb_lights", 25, 40);
  EXPECT_EQ(host.var<int>("speedbrake_arm_request"), 0) << "the handle has not settled";
  host.set_var("speedbrake_arm_timer", 36);
  EXPECT_FALSE(host.click("sb_lights", 25, 10)) << "DO NOT ARM has no area";
  host.click("sb_lights", 25, 40);
  EXPECT_EQ(host.var<int>("speedbrake_arm_request"), 1);
  host.set_var("speedbrake_arm_request", 0);
  host.set_var("speedbrake_handle", 5000);
  host.set_var("speedbrake_armed", 1);
  host.click("sb_lights", 25, 40);
  EXPECT_EQ(host.var<double>("speedbrake_handle"), 0.0);
  EXPECT_EQ(host.var<int>("speedbrake_arm_request"), 0);
}

TEST_F(lights_test, clicks_before_the_first_draw_take_effect_at_it) {
  no_faults();
  host.place("effects");
  host.place("flap");
  host.start();
  EXPECT_TRUE(host.click("caution", 150, 20));
  EXPECT_TRUE(host.click("caution", 70, 20));
  EXPECT_TRUE(host.click("dimmer", 20, 50));
  EXPECT_TRUE(host.click("sb_lights", 25, 40));
  EXPECT_TRUE(host.click("effects", 26, 13));
  EXPECT_TRUE(host.click("effects", 26, 39));
  EXPECT_TRUE(host.click("flap", 60, 30));
  EXPECT_EQ(host.frame(), 0);
  host.run_frames(2);  // the sweep's timer was 9 at the first draw, 8 now
  EXPECT_EQ(host.var<int>("master_lights_switch"), dim_position);
  EXPECT_TRUE(lit("caution", elec_dim));
  EXPECT_FALSE(lit("caution", mc_dim));
}

}  // namespace
