// The aft overhead's indications through the host: every light by its rule at DIM, BRT
// and TEST, the meters' values and calibration, the lit and unlit needles and drums, the
// pressurisation drums and the seat-belt panel's lights, and hostile values.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "module/scale.h"
#include "tests/host_fixture.h"

namespace {

using cvtest::host_test;

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
const char* const overhead_gauges[] = {"ovhd_fuel",      "ovhd_apu",     "ovhd_seat_belt",  "ovhd_gen",  "ovhd_csd",
                                       "ovhd_elecmeter", "ovhd_hyd",     "ovhd_fltcontrol", "ovhd_pneu", "ovhd_press",
                                       "ovhd_press2",    "ovhd_doorcvr", "ovhd_iceprot",    "ovhd_ac"};

// Light switch settings a row is drawn at; `off` is DIM with the battery bus dead.
enum setting { off, dim, brt, test };

class overhead_lights_test : public host_test {
 protected:
  void SetUp() override {
    host_test::SetUp();
    for (const char* g : overhead_gauges) host.place(g, "Overhead");
  }
  // A fresh aircraft with only the given setting: no systems run, so the state holds.
  // What the host found wrong so far (an icon past its images) is reported first.
  void fresh() {
    for (const std::string& v : host.violations()) ADD_FAILURE() << v;
    host.reset();
    host.seed(1);
  }
  void at(setting s) {
    host.set_var("battery_bus", s == off ? 0 : 28);
    host.set_var("master_lights_switch", s == brt ? 1 : (s == test ? 2 : 0));
    host.set_var("lights_test_active", s == test ? 1 : 0);
    host.run_frames(1);
  }
  double shown(const std::string& gauge, int index) { return host.element(gauge, index).value; }
  void click(const std::string& gauge, int x, int y) {
    ASSERT_TRUE(host.click(gauge, x, y)) << gauge << " " << x << "," << y;
    host.run_frames(1);
  }
};

struct light_case {
  const char* what;
  const char* gauge;
  int element;
  std::function<void(cvhost::host&)> given;
  int off, dim, brt, test;  // image at each setting
};

// Element numbers of the lights, counted from the background.
enum : int { fuel_valve_closed_1 = 2, fuel_heat_valve_1 = 6, fuel_crossfeed_valve = 8, fuel_low_1a = 9 };
enum : int { fuel_low_ca = 13, fuel_low_cb = 14 };
enum : int { apu_low_oil_quantity = 2, apu_low_oil_pressure = 3, apu_high_oil_temp = 4, apu_over_speed = 5 };
enum : int { gen_grd_power = 2, gen_off_bus_1 = 7, gen_off_bus_2 = 8, apu_gen_off_bus = 9 };
enum : int { csd_high_oil_temp_1 = 4, flt_stby_low_pressure = 4, flt_feel_diff = 6 };
enum : int { pneu_ram_door = 3, pneu_wing_body_left = 7, pneu_wing_body_right = 8, doorcvr_fwd_entry = 2 };
enum : int { ice_window_overheat = 2, ice_l_side = 6, ice_l_fwd = 7, ice_r_fwd = 8, ice_r_side = 9 };
enum : int { ice_capt_pitot = 10, ice_fo_pitot = 14, ice_cowl_1_l = 17, ice_wing_l = 23, ac_duct_overheat = 2 };

void var(cvhost::host& h, const char* name, double v) { h.set_var(name, v); }

TEST_F(overhead_lights_test, own_rules_and_the_variants_by_power_and_the_light_switch) {
  const light_case cases[] = {
      // Base rule.
      {"FILTER ICING", "ovhd_fuel", 4, [](auto& h) { var(h, "fuel_filter_1_bypass", 1); }, 0, 1, 2, 2},
      {"FILTER ICING clear", "ovhd_fuel", 4, [](auto&) {}, 0, 0, 0, 2},
      // FUEL VALVE CLOSED shows the fuel block's image, whatever DIM or BRT.
      {"VALVE CLOSED dim", "ovhd_fuel", fuel_valve_closed_1, [](auto& h) { var(h, "eng_valve_1_light", 1); }, 0, 1, 1,
       2},
      {"VALVE CLOSED in transit", "ovhd_fuel", fuel_valve_closed_1, [](auto& h) { var(h, "eng_valve_1_light", 2); }, 0,
       2, 2, 2},
      {"VALVE CLOSED open", "ovhd_fuel", fuel_valve_closed_1, [](auto&) {}, 0, 0, 0, 2},
      // Fuel heat VALVE OPEN: bright through updates 1 to 37 of a period, dim while on.
      {"heat period opening", "ovhd_fuel", fuel_heat_valve_1,
       [](auto& h) {
         var(h, "fuel_heat_1_switch", 1);
         var(h, "fuel_heat_1_timer", 37);
       },
       0, 2, 2, 2},
      {"heat period at its start", "ovhd_fuel", fuel_heat_valve_1,
       [](auto& h) {
         var(h, "fuel_heat_1_switch", 1);
         var(h, "fuel_heat_1_timer", 0);
       },
       0, 1, 1, 2},
      {"heat on, open", "ovhd_fuel", fuel_heat_valve_1,
       [](auto& h) {
         var(h, "fuel_heat_1_switch", 1);
         var(h, "fuel_heat_1_timer", 38);
       },
       0, 1, 1, 2},
      {"heat off at load", "ovhd_fuel", fuel_heat_valve_1, [](auto&) {}, 0, 0, 0, 2},
      // Crossfeed VALVE OPEN: its travel needs no power; the test needs the lights test.
      {"crossfeed travelling", "ovhd_fuel", fuel_crossfeed_valve, [](auto& h) { var(h, "crossfeed_valve_timer", 17); },
       2, 2, 2, 2},
      {"crossfeed open", "ovhd_fuel", fuel_crossfeed_valve,
       [](auto& h) {
         var(h, "crossfeed_valve_timer", 18);
         var(h, "crossfeed_open", 1);
       },
       1, 1, 1, 2},
      {"crossfeed shut at load", "ovhd_fuel", fuel_crossfeed_valve, [](auto&) {}, 0, 0, 0, 2},
      // Valve variant (cowl L VALVE OPEN reads valve b): 0 dark, travelling bright, full dim.
      {"cowl valve shut", "ovhd_iceprot", ice_cowl_1_l, [](auto&) {}, 0, 0, 0, 2},
      {"cowl valve travelling", "ovhd_iceprot", ice_cowl_1_l, [](auto& h) { var(h, "cowl_1_valve_b", 12); }, 0, 2, 2,
       2},
      {"cowl valve open", "ovhd_iceprot", ice_cowl_1_l, [](auto& h) { var(h, "cowl_1_valve_b", 24); }, 0, 1, 1, 2},
      {"cowl valve past full", "ovhd_iceprot", ice_cowl_1_l, [](auto& h) { var(h, "cowl_1_valve_b", 200); }, 0, 1, 1,
       2},
      {"cowl R reads valve a", "ovhd_iceprot", ice_cowl_1_l + 1, [](auto& h) { var(h, "cowl_1_valve_a", 5); }, 0, 2, 2,
       2},
      {"COWL VALVE OPEN reads valve c", "ovhd_iceprot", ice_cowl_1_l + 2, [](auto& h) { var(h, "cowl_1_valve_c", 24); },
       0, 1, 1, 2},
      // Wing VALVE OPEN: bright while valve and switch disagree.
      {"wing ON, valve shut (on the ground)", "ovhd_iceprot", ice_wing_l,
       [](auto& h) { var(h, "wing_anti_ice_switch", 1); }, 0, 2, 2, 2},
      {"wing ON, valve open", "ovhd_iceprot", ice_wing_l,
       [](auto& h) {
         var(h, "wing_anti_ice_switch", 1);
         var(h, "wing_anti_ice_left_valve", 24);
       },
       0, 1, 1, 2},
      {"wing OFF, valve closing", "ovhd_iceprot", ice_wing_l, [](auto& h) { var(h, "wing_anti_ice_left_valve", 12); },
       0, 2, 2, 2},
      {"wing OFF, valve shut", "ovhd_iceprot", ice_wing_l, [](auto&) {}, 0, 0, 0, 2},
      {"wing R reads the right valve", "ovhd_iceprot", ice_wing_l + 1,
       [](auto& h) { var(h, "wing_anti_ice_right_valve", 3); }, 0, 2, 2, 2},
      // Test only on the battery bus.
      {"FEEL DIFF PRESS", "ovhd_fltcontrol", flt_feel_diff, [](auto&) {}, 0, 0, 0, 2},
      {"DUCT OVERHEAT", "ovhd_ac", ac_duct_overheat + 1, [](auto&) {}, 0, 0, 0, 2},
      // Panel power (input 753) rows: powered by the panel whatever the battery bus.
      {"APU LOW OIL PRESSURE, panel powered", "ovhd_apu", apu_low_oil_pressure,
       [](auto& h) {
         h.set(token::panel_power, 1);
         var(h, "apu_low_rpm_starting", 1);
       },
       1, 1, 2, 2},
      {"APU OVER SPEED, panel not powered", "ovhd_apu", apu_over_speed, [](auto& h) { var(h, "apu_fault", 1); }, 0, 0,
       0, 0},
      {"APU LOW OIL QUANTITY, panel powered", "ovhd_apu", apu_low_oil_quantity,
       [](auto& h) { h.set(token::panel_power, 1); }, 0, 0, 0, 2},
      {"APU HIGH OIL TEMP, panel not powered", "ovhd_apu", apu_high_oil_temp, [](auto&) {}, 0, 0, 0, 0},
  };
  cvtest::invariant_exempt = {"cowl_1_valve_b"};  // 200, past its travel
  for (const auto& c : cases) {
    const int want[] = {c.off, c.dim, c.brt, c.test};
    for (setting s : {off, dim, brt, test}) {
      fresh();
      c.given(host);
      at(s);
      EXPECT_EQ(shown(c.gauge, c.element), want[s]) << c.what << " at setting " << s;
    }
  }
  // TEST with the battery bus dead is no lights test: the open crossfeed stays dim.
  fresh();
  host.set_var("crossfeed_open", 1);
  host.set_var("master_lights_switch", 2);
  host.run_frames(1);
  EXPECT_EQ(shown("ovhd_fuel", fuel_crossfeed_valve), 1);
}


// With the systems running from load and AC coming up, no VALVE OPEN flashes: nothing
// moved the crossfeed and no heating period started.
TEST_F(overhead_lights_test, valve_open_lights_stay_steady_from_load) {
  host.set(token::on_ground, 1);
  host.set(token::engine_1_n2_pct, 60);
  host.set(token::engine_2_n2_pct, 60);
  host.set(token::battery_master_state, 1);
  host.set(token::generator_master_state, 1);
  ASSERT_TRUE(host.place("systems"));
  bool ac_seen = false;
  for (int frame = 0; frame < 120; ++frame) {
    host.run_frames(1);
    ac_seen = ac_seen || host.var<int>("ac_bus_1") > 22;
    ASSERT_NE(shown("ovhd_fuel", fuel_crossfeed_valve), 2) << "frame " << frame;
    ASSERT_NE(shown("ovhd_fuel", fuel_heat_valve_1), 2) << "frame " << frame;
    ASSERT_NE(shown("ovhd_fuel", fuel_heat_valve_1 + 1), 2) << "frame " << frame;
  }
  EXPECT_TRUE(ac_seen);
}

TEST_F(overhead_lights_test, panel_power_reads_bad_values_as_off_and_powers_the_apu_row_alone) {
  const struct {
    double input;
    bool powered;
  } cases[] = {{0, false}, {nan_value, false}, {-inf, false}, {-1, false}, {0.5, true}, {inf, true}, {1e300, true}};
  for (const auto& c : cases) {
    fresh();
    host.set(token::panel_power, c.input);
    host.set_var("apu_fault", 1);
    at(off);  // the battery bus dead: the APU row does not need it
    EXPECT_EQ(shown("ovhd_apu", apu_over_speed), c.powered ? 1 : 0) << c.input;
    EXPECT_EQ(shown("ovhd_apu", apu_low_oil_quantity), 0) << c.input;
    EXPECT_EQ(host.element("ovhd_fltcontrol", flt_feel_diff).value, 0);
  }
}

// The conditions at BRT: whether each light is lit in each state.
TEST_F(overhead_lights_test, conditions_at_their_thresholds_buses_and_switches) {
  const struct {
    const char* what;
    const char* gauge;
    int element;
    std::function<void(cvhost::host&)> given;
    bool lit;
  } cases[] = {
      {"GEN OFF BUS 1 at 50.0 N2", "ovhd_gen", gen_off_bus_1, [](auto& h) { h.set(token::engine_1_n2_pct, 50.0); },
       false},
      {"GEN OFF BUS 1 above 50.0", "ovhd_gen", gen_off_bus_1, [](auto& h) { h.set(token::engine_1_n2_pct, 50.01); },
       true},
      {"GEN OFF BUS 1 on its bus", "ovhd_gen", gen_off_bus_1,
       [](auto& h) {
         h.set(token::engine_1_n2_pct, 80);
         var(h, "gen_bus_1_source", 1);
       },
       false},
      {"GEN OFF BUS 1, drive disconnected", "ovhd_gen", gen_off_bus_1,
       [](auto& h) {
         h.set(token::engine_1_n2_pct, 80);
         var(h, "csd_1_disconnected", 1);
       },
       false},
      {"GEN OFF BUS 2 on input 644", "ovhd_gen", gen_off_bus_2, [](auto& h) { h.set(token::engine_2_n2_pct, 60); },
       true},
      {"GEN OFF BUS 2, N2 NaN", "ovhd_gen", gen_off_bus_2, [](auto& h) { h.set(token::engine_2_n2_pct, nan_value); },
       false},
      {"APU GEN OFF BUS at 95.0", "ovhd_gen", apu_gen_off_bus, [](auto& h) { var(h, "apu_rpm", 95.0); }, false},
      {"APU GEN OFF BUS above 95.0", "ovhd_gen", apu_gen_off_bus, [](auto& h) { var(h, "apu_rpm", 95.1); }, true},
      {"APU GEN OFF BUS, one bus on the APU", "ovhd_gen", apu_gen_off_bus,
       [](auto& h) {
         var(h, "apu_rpm", 100);
         var(h, "gen_bus_1_source", 3);
       },
       true},
      {"APU GEN OFF BUS, both buses on the APU", "ovhd_gen", apu_gen_off_bus,
       [](auto& h) {
         var(h, "apu_rpm", 100);
         var(h, "gen_bus_1_source", 3);
         var(h, "gen_bus_2_source", 3);
       },
       false},
      {"GRD POWER AVAILABLE", "ovhd_gen", gen_grd_power, [](auto& h) { var(h, "ground_power", 28); }, true},
      {"GRD POWER AVAILABLE, one bus on it", "ovhd_gen", gen_grd_power,
       [](auto& h) {
         var(h, "ground_power", 28);
         var(h, "gen_bus_2_source", 4);
       },
       true},
      {"GRD POWER AVAILABLE, both buses on it", "ovhd_gen", gen_grd_power,
       [](auto& h) {
         var(h, "ground_power", 28);
         var(h, "gen_bus_1_source", 4);
         var(h, "gen_bus_2_source", 4);
       },
       false},
      {"drive HIGH OIL TEMP at 120.0", "ovhd_csd", csd_high_oil_temp_1,
       [](auto& h) { var(h, "csd_1_oil_temp", 120.0); }, false},
      {"drive HIGH OIL TEMP above 120.0", "ovhd_csd", csd_high_oil_temp_1,
       [](auto& h) { var(h, "csd_1_oil_temp", 120.05); }, true},
      {"main pump off without pressure", "ovhd_fuel", fuel_low_1a, [](auto&) {}, true},
      {"main pump at pressure", "ovhd_fuel", fuel_low_1a, [](auto& h) { var(h, "fuel_pump_1a_press", 38); }, false},
      {"centre pump off without pressure", "ovhd_fuel", fuel_low_ca, [](auto&) {}, false},
      {"centre pump on without pressure", "ovhd_fuel", fuel_low_ca, [](auto& h) { var(h, "fuel_pump_ca_switch", 1); },
       true},
      {"centre pump B on, pressure 37", "ovhd_fuel", fuel_low_cb,
       [](auto& h) {
         var(h, "fuel_pump_cb_switch", 1);
         var(h, "fuel_pump_cb_press", 37);
       },
       true},
      {"STANDBY LOW PRESSURE, pump not required", "ovhd_fltcontrol", flt_stby_low_pressure, [](auto&) {}, false},
      {"STANDBY LOW PRESSURE below its target", "ovhd_fltcontrol", flt_stby_low_pressure,
       [](auto& h) {
         var(h, "hyd_stby_pump_target", 3000);
         var(h, "hyd_stby_press", 2999);
       },
       true},
      {"WING-BODY OVERHEAT, test timer 0", "ovhd_pneu", pneu_wing_body_left, [](auto&) {}, false},
      {"WING-BODY OVERHEAT, test timer 2", "ovhd_pneu", pneu_wing_body_left,
       [](auto& h) { var(h, "duct_ovht_test_timer", 2); }, false},
      {"WING-BODY OVERHEAT, test timer 1", "ovhd_pneu", pneu_wing_body_right,
       [](auto& h) { var(h, "duct_ovht_test_timer", 1); }, true},
      {"WING-BODY OVERHEAT, duct overheat", "ovhd_pneu", pneu_wing_body_left,
       [](auto& h) { var(h, "duct_overheat_left", 1); }, true},
      {"RAM DOOR on the ground", "ovhd_pneu", pneu_ram_door, [](auto& h) { h.set(token::on_ground, 1); }, true},
      {"RAM DOOR with flaps out", "ovhd_pneu", pneu_ram_door + 1,
       [](auto& h) { h.set(token::trailing_edge_flaps, 100); }, true},
      {"RAM DOOR airborne, flaps up", "ovhd_pneu", pneu_ram_door, [](auto&) {}, false},
      {"RAM DOOR, NaN inputs", "ovhd_pneu", pneu_ram_door,
       [](auto& h) {
         h.set(token::on_ground, nan_value);
         h.set(token::trailing_edge_flaps, nan_value);
       },
       false},
      {"FWD ENTRY", "ovhd_doorcvr", doorcvr_fwd_entry, [](auto& h) { h.set(token::forward_entry_door, 1); }, true},
      {"FWD ENTRY, NaN", "ovhd_doorcvr", doorcvr_fwd_entry,
       [](auto& h) { h.set(token::forward_entry_door, nan_value); }, false},
      {"CAPT PITOT unheated", "ovhd_iceprot", ice_capt_pitot, [](auto& h) { var(h, "xfr_bus_1", 28); }, true},
      {"CAPT PITOT heated", "ovhd_iceprot", ice_capt_pitot,
       [](auto& h) {
         var(h, "xfr_bus_1", 28);
         var(h, "probe_heat_switch", 1);
       },
       false},
      {"CAPT PITOT switched on, its bus dead", "ovhd_iceprot", ice_capt_pitot,
       [](auto& h) { var(h, "probe_heat_switch", 1); }, true},
      {"F/O PITOT on switch B, not A", "ovhd_iceprot", ice_fo_pitot,
       [](auto& h) {
         var(h, "xfr_bus_2", 28);
         var(h, "probe_heat_switch", 1);
       },
       true},
  };
  for (const auto& c : cases) {
    fresh();
    c.given(host);
    at(brt);
    EXPECT_EQ(shown(c.gauge, c.element), c.lit ? 2 : 0) << c.what;
  }
}

TEST_F(overhead_lights_test, window_heat_lights_on_crossed_buses_and_at_power_test) {
  fresh();
  at(brt);
  host.set_var("gen_bus_2", 28);
  // PWR TEST (the lower half of the test switch) with every window switch off: the
  // windows on generator bus 2, L SIDE and R FWD, light.
  click("ovhd_iceprot", 93, 76);
  EXPECT_EQ(shown("ovhd_iceprot", ice_l_side), 2);
  EXPECT_EQ(shown("ovhd_iceprot", ice_r_fwd), 2);
  EXPECT_EQ(shown("ovhd_iceprot", ice_l_fwd), 0);
  EXPECT_EQ(shown("ovhd_iceprot", ice_r_side), 0);
  EXPECT_EQ(shown("ovhd_iceprot", ice_window_overheat), 0);
  click("ovhd_iceprot", 93, 60);  // back to the centre
  EXPECT_EQ(shown("ovhd_iceprot", ice_l_side), 0);
  // L FWD on generator bus 1, by its switch.
  click("ovhd_iceprot", 60, 76);
  EXPECT_EQ(shown("ovhd_iceprot", ice_l_fwd), 0) << "its bus is dead";
  host.set_var("gen_bus_1", 28);
  host.run_frames(1);
  EXPECT_EQ(shown("ovhd_iceprot", ice_l_fwd), 2);
  // OVHT lights all four OVERHEAT lights.
  click("ovhd_iceprot", 93, 60);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(shown("ovhd_iceprot", ice_window_overheat + i), 2);
}

// The lit needles and drums show with the overlay, the unlit ones without it; nothing
// else of a gauge is hidden by the panel lighting.
TEST_F(overhead_lights_test, lit_and_unlit_needles_and_drums_follow_the_overlay_and_nothing_else_hides) {
  // The shared needles, the cabin altitude panel's own and the pressurisation drums.
  const std::vector<int> lit_ids = {0x43F0, 0x43F2, 0x4526, 0x4528, 0x45D6},
                         unlit_ids = {0x43F1, 0x43F3, 0x4527, 0x4529, 0x45D8};
  auto in = [](int id, const std::vector<int>& ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
  const struct {
    double ac_1, ac_2;
    int panel_dark, knob;
    bool lit;
  } cases[] = {{28, 0, 0, 1, true},   {0, 28, 0, 1, true},   {22, 22, 0, 1, false},
               {28, 28, 1, 1, false}, {28, 28, 0, 0, false}, {0, 0, 0, 1, false}};
  cvtest::invariant_exempt = {"ac_bus_1", "ac_bus_2"};  // 22, no bus level but the edge of the test
  for (const auto& c : cases) {
    fresh();
    host.set_var("ac_bus_1", c.ac_1);
    host.set_var("ac_bus_2", c.ac_2);
    host.set_var("host_panel_dark", c.panel_dark);
    host.set_var("overhead_lighting_switch", c.knob);
    at(brt);
    int lit_pairs = 0, unlit_pairs = 0;
    for (const char* g : overhead_gauges) {
      const std::vector<cvhost::element_view> v = host.elements(g);
      for (size_t i = 0; i < v.size(); ++i) {
        SCOPED_TRACE(std::string(g) + " element " + std::to_string(i) + " ac " + std::to_string(c.ac_1) + "/" +
                     std::to_string(c.ac_2) + " dark " + std::to_string(c.panel_dark) + " knob " +
                     std::to_string(c.knob));
        if (i == 1 || in(v[i].resource_id, lit_ids)) {
          EXPECT_EQ(v[i].hidden, !c.lit);
          lit_pairs += in(v[i].resource_id, lit_ids) ? 1 : 0;
        } else if (in(v[i].resource_id, unlit_ids)) {
          EXPECT_EQ(v[i].hidden, c.lit);
          ++unlit_pairs;
        } else if (std::string(g) != "ovhd_seat_belt" || i < 2 || i > 6) {  // its dim and bright lights
          EXPECT_FALSE(v[i].hidden);
        }
      }
    }
    // Twenty needle pairs (not the four pointers) and nine drum pairs.
    EXPECT_EQ(lit_pairs, 29);
    EXPECT_EQ(unlit_pairs, 29);
  }
}

// The calibration tables as the host reads them from the needle records.
const cv::abi::element_needle* needle_at(cvhost::host& host, const std::string& gauge, int index) {
  cv::abi::element_header* e = host.gauge(gauge)->elements_list[0];
  for (int i = 0; i < index && e != nullptr; ++i) e = e->next_element != nullptr ? e->next_element[0] : nullptr;
  if (e == nullptr || e->element_type != cv::abi::kind_needle) return nullptr;
  return reinterpret_cast<const cv::abi::element_needle*>(e);
}
std::vector<double> values_of(const cv::abi::element_needle* n) {
  std::vector<double> out;
  for (cv::u32 i = 0; i < n->nonlinearity_table_size; ++i) out.push_back(n->nonlinearity_table[i].value);
  return out;
}
double degrees_at(const cv::abi::element_needle* n, double value) {
  return cv::needle_degrees(std::span<const cv::abi::nonlinearity>(n->nonlinearity_table, n->nonlinearity_table_size),
                            n->header.position.x, n->header.position.y, value);
}

TEST_F(overhead_lights_test, every_needle_carries_its_calibration_and_its_pair_the_same) {
  using v = std::vector<double>;
  const struct {
    const char* gauge;
    int element;  // the lit needle; the unlit one follows it
    v values;
    bool pair;
  } meters[] = {
      {"ovhd_fuel", 24, {-100, -60, -50, -40, -30, -20, -10, 0, 10, 20, 30, 40, 50, 60, 100}, true},
      {"ovhd_apu", 7, {-100, 0, 400, 800}, true},
      {"ovhd_apu", 9, {0, 100, 200}, true},
      {"ovhd_gen", 18, {0, 100, 200}, true},
      {"ovhd_gen", 20, {0, 100, 200}, true},
      {"ovhd_csd", 13, {0, 40, 80, 120, 160}, true},
      {"ovhd_csd", 15, {0, 40, 80, 120, 160}, true},
      {"ovhd_elecmeter", 10, {-80, 0, 80}, true},
      {"ovhd_elecmeter", 12, {0, 20, 40}, true},
      {"ovhd_elecmeter", 14, {0, 380, 400, 420}, true},
      {"ovhd_elecmeter", 16, {0, 24.3, 28.0, 31.7}, true},
      {"ovhd_pneu", 19, {0, 50, 100}, true},
      {"ovhd_pneu", 21, {0, 50, 100}, true},
      {"ovhd_press", 11, {-3000, -2000, -1000, 0, 1000, 2000, 3000}, true},
      {"ovhd_press", 13, {100, 300, 2000}, false},
      {"ovhd_press", 14, {0, 1, 2, 3, 4}, false},
      {"ovhd_press2", 4, {0, 5000, 10000, 15000, 20000, 25000, 30000, 35000, 40000}, true},
      {"ovhd_press2", 6, {0, 4, 8, 10}, true},
      {"ovhd_press2", 8, {-4000, -3000, -2000, -1000, -500, 0, 500, 1000, 2000, 3000, 4000}, true},
      {"ovhd_ac", 5, {0, 20, 40, 60, 80, 100}, true},
      {"ovhd_ac", 7, {0, 20, 40, 60, 80}, true},
      {"ovhd_ac", 9, {0, 20, 40, 60, 80}, true},
      {"ovhd_ac", 11, {0, 10, 20, 30}, false},
      {"ovhd_ac", 12, {0, 10, 20, 30}, false},
  };
  host.run_frames(1);
  for (const auto& m : meters) {
    SCOPED_TRACE(std::string(m.gauge) + " element " + std::to_string(m.element));
    const cv::abi::element_needle* n = needle_at(host, m.gauge, m.element);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(values_of(n), m.values);
    if (!m.pair) continue;
    const cv::abi::element_needle* unlit = needle_at(host, m.gauge, m.element + 1);
    ASSERT_NE(unlit, nullptr);
    EXPECT_EQ(unlit->nonlinearity_table, n->nonlinearity_table);
    EXPECT_EQ(unlit->header.position.x, n->header.position.x);
    EXPECT_EQ(unlit->header.position.y, n->header.position.y);
    EXPECT_EQ(unlit->update_cb, n->update_cb);
  }
  // Shared points: everything below the upper value stands at it.
  const auto* freq = needle_at(host, "ovhd_elecmeter", 14);
  EXPECT_NEAR(degrees_at(freq, 0), degrees_at(freq, 380), 1e-9);
  EXPECT_LT(degrees_at(freq, 380), degrees_at(freq, 400));
  const auto* volts = needle_at(host, "ovhd_elecmeter", 16);
  EXPECT_NEAR(degrees_at(volts, 0), degrees_at(volts, 24.3), 1e-9);
  EXPECT_NEAR(std::fmod(degrees_at(volts, 28.0) + 360.0, 360.0), 0.0, 1.0) << "28 volts at the centre of the arc";
  const auto* drive = needle_at(host, "ovhd_csd", 13);
  EXPECT_NEAR(degrees_at(drive, 0), degrees_at(drive, 40), 1e-9);
  // Fuel temperature: -100 and 100 just beyond the -60 and 60 marks.
  const auto* fuel = needle_at(host, "ovhd_fuel", 24);
  const double step = degrees_at(fuel, -50) - degrees_at(fuel, -60);
  EXPECT_GT(degrees_at(fuel, -60) - degrees_at(fuel, -100), 0.0);
  EXPECT_LT(degrees_at(fuel, -60) - degrees_at(fuel, -100), step);
  EXPECT_GT(degrees_at(fuel, 100) - degrees_at(fuel, 60), 0.0);
  EXPECT_LT(degrees_at(fuel, 100) - degrees_at(fuel, 60), step);
  // The temperature selectors: AUTO NORMAL at the top, the AUTO arc's WARM end next to
  // the MANUAL arc's WARM end.
  const auto* selector = needle_at(host, "ovhd_ac", 11);
  EXPECT_NEAR(std::fmod(degrees_at(selector, 20) + 360.0, 360.0), 0.0, 1.0);
  EXPECT_LT(std::fabs(std::remainder(degrees_at(selector, 30) - degrees_at(selector, 0), 360.0)), 45.0);
  // The APU and generator meters sweep over the top: half scale at 12 o'clock, not at 6,
  // and a quarter scale on the left of it.
  const struct {
    const char* gauge;
    int element;
    double half;
  } over_the_top[] = {{"ovhd_apu", 7, 400.0}, {"ovhd_apu", 9, 100.0}, {"ovhd_gen", 18, 100.0}, {"ovhd_gen", 20, 100.0}};
  for (const auto& m : over_the_top) {
    const auto* meter = needle_at(host, m.gauge, m.element);
    EXPECT_NEAR(std::remainder(degrees_at(meter, m.half), 360.0), 0.0, 1.0) << m.gauge << " " << m.element;
    EXPECT_NEAR(std::remainder(degrees_at(meter, m.half / 2), 360.0), -60.0, 1.0) << m.gauge << " " << m.element;
  }
}

TEST_F(overhead_lights_test, meters_read_their_systems_with_their_own_limits) {
  const struct {
    const char* what;
    const char* gauge;
    int element;
    std::function<void(cvhost::host&)> given;
    double value;
  } cases[] = {
      {"CABIN CLIMB full scale up", "ovhd_press2", 9, [](auto& h) { var(h, "cabin_rate", 6000); }, 4000},
      {"CABIN CLIMB full scale down", "ovhd_press2", 9, [](auto& h) { var(h, "cabin_rate", -9000); }, -4000},
      {"CABIN CLIMB NaN", "ovhd_press2", 9, [](auto& h) { var(h, "cabin_rate", nan_value); }, 0},
      {"CABIN CLIMB in range", "ovhd_press2", 9, [](auto& h) { var(h, "cabin_rate", -350); }, -350},
      {"duct TEMP with DC bus 1", "ovhd_ac", 6,
       [](auto& h) {
         var(h, "dc_bus_1", 28);
         var(h, "duct_temp", 24);
       },
       24},
      {"duct TEMP without DC bus 1", "ovhd_ac", 6, [](auto& h) { var(h, "duct_temp", 24); }, 0},
      {"AIR MIX left on target 2", "ovhd_ac", 8,
       [](auto& h) {
         var(h, "dc_bus_2", 28);
         var(h, "duct_temp_target_2", 70);
         var(h, "duct_temp_target_1", 10);
       },
       70},
      {"AIR MIX right on target 1", "ovhd_ac", 10,
       [](auto& h) {
         var(h, "dc_bus_2", 28);
         var(h, "duct_temp_target_1", 10);
       },
       10},
      {"AIR MIX mid-travel without DC bus 2", "ovhd_ac", 8, [](auto& h) { var(h, "duct_temp_target_2", 70); }, 40},
      {"left selector on select 2", "ovhd_ac", 11, [](auto& h) { var(h, "cabin_temp_select_2", 25); }, 25},
      {"right selector on select 1", "ovhd_ac", 12, [](auto& h) { var(h, "cabin_temp_select_1", 5); }, 5},
      {"rate knob", "ovhd_press", 13, [](auto& h) { var(h, "press_rate_setting", 700); }, 700},
      {"mode selector", "ovhd_press", 14, [](auto& h) { var(h, "press_mode_selector", 3); }, 3},
      {"duct pressure right", "ovhd_pneu", 22, [](auto& h) { var(h, "duct_press_right", 31); }, 31},
      {"fuel temperature NaN", "ovhd_fuel", 25, [](auto& h) { var(h, "fuel_temp_1", nan_value); }, 0},
      {"EGT infinite", "ovhd_apu", 8, [](auto& h) { var(h, "apu_egt", inf); }, 0},
  };
  cvtest::invariant_exempt = {"cabin_rate", "fuel_temp_1", "apu_egt"};
  // Unlit panel: the unlit needle of each pair shows (and the pointers, always).
  for (const auto& c : cases) {
    fresh();
    c.given(host);
    at(dim);
    EXPECT_FALSE(host.element(c.gauge, c.element).hidden) << c.what;
    EXPECT_EQ(shown(c.gauge, c.element), c.value) << c.what;
  }
}

// Drum elements: FLT ALT, CAB ALT, LAND ALT, each ten-thousands, thousands, hundreds,
// lit then unlit.
TEST_F(overhead_lights_test, drums_show_each_setting_held_to_its_knobs_range) {
  const struct {
    const char* setting;
    int first;  // the lit ten-thousands drum
    double value;
    int variant;
    int digits[3];
  } cases[] = {
      {"press_flt_alt", 15, 37000, 17, {3, 7, 0}},
      {"press_flt_alt", 15, 35000, 9, {3, 5, 0}},
      {"press_flt_alt", 15, 37000, 9, {3, 5, 0}},
      {"press_flt_alt", 15, 1e9, 17, {3, 7, 0}},
      {"press_flt_alt", 15, 100, 17, {0, 0, 1}},
      {"press_flt_alt", 15, 0, 17, {0, 0, 0}},
      {"press_cabin_alt_setting", 21, 15000, 17, {1, 5, 0}},
      {"press_cabin_alt_setting", 21, -300, 17, {0, 0, 0}},
      {"press_cabin_alt_setting", 21, 22000, 17, {1, 5, 0}},
      {"press_land_alt", 27, 18000, 17, {1, 8, 0}},
      {"press_land_alt", 27, 6400, 17, {0, 6, 4}},
      {"press_land_alt", 27, -1e12, 17, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    for (bool lit : {true, false}) {
      fresh();
      host.set_var("engine_variant", c.variant);
      host.set_var(c.setting, c.value);
      host.set_var("ac_bus_1", lit ? 28 : 0);
      host.set_var("overhead_lighting_switch", 1);
      at(brt);
      for (int d = 0; d < 3; ++d) {
        const cvhost::element_view drum = host.element("ovhd_press", c.first + (lit ? 0 : 3) + d);
        EXPECT_FALSE(drum.hidden);
        EXPECT_EQ(drum.y, c.digits[d]) << c.setting << " " << c.value << " drum " << d << (lit ? " lit" : " unlit");
      }
    }
  }
}

// The seat-belt panel's NOT ARMED and OFF pairs and the CALL light.
TEST_F(overhead_lights_test, seat_belt_lights_in_their_three_cases) {
  enum : int { not_armed_dim = 2, not_armed_bright, off_dim, off_bright, call };
  const struct {
    setting at;
    int guard_closed, cooling_off;
    bool shown[5];  // NOT ARMED dim, bright, OFF dim, bright, CALL
  } cases[] = {
      {dim, 0, 1, {true, false, true, false, false}}, {dim, 1, 0, {false, false, false, false, false}},
      {brt, 0, 1, {false, true, false, true, false}}, {brt, 0, 0, {false, true, false, false, false}},
      {test, 1, 0, {false, true, false, true, true}}, {off, 0, 1, {false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    fresh();
    host.set_var("emer_exit_guard_closed", c.guard_closed);
    host.set_var("equip_cooling_off", c.cooling_off);
    at(c.at);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(!host.element("ovhd_seat_belt", not_armed_dim + i).hidden, c.shown[i])
          << "setting " << c.at << " guard " << c.guard_closed << " cooling off " << c.cooling_off << " image " << i;
    }
  }
  // TEST with a dead battery bus: no lights test, nothing lit.
  fresh();
  host.set_var("emer_exit_guard_closed", 0);
  host.set_var("battery_bus", 0);
  host.set_var("master_lights_switch", 2);
  host.run_frames(1);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(host.element("ovhd_seat_belt", not_armed_dim + i).hidden) << i;
}

// Hostile inputs and state set by name past its range: every light and picture inside its
// images (the host reports any that is not), every needle finite.
TEST_F(overhead_lights_test, bad_inputs_and_state_out_of_range_keep_images_and_needles_sane) {
  cvtest::invariant_exempt = {"eng_valve_1_light",
                              "eng_valve_2_light",
                              "cowl_1_valve_a",
                              "cowl_2_valve_c",
                              "wing_anti_ice_left_valve",
                              "master_lights_switch",
                              "fuel_heat_1_timer",
                              "crossfeed_valve_timer",
                              "press_mode_selector",
                              "cabin_temp_select_1",
                              "fuel_temp_1",
                              "apu_egt",
                              "cabin_rate",
                              "duct_temp",
                              "cabin_altitude",
                              "manual_rate",
                              "duct_temp_target_2",
                              "gen_1_load_indication",
                              "ac_volts_indication"};
  for (double bad : {nan_value, inf, -inf, 1e300, -1e300}) {
    fresh();
    for (int t : {token::panel_power, token::engine_1_n2_pct, token::engine_2_n2_pct, token::on_ground,
                  token::trailing_edge_flaps, token::forward_entry_door}) {
      host.set(t, bad);
    }
    for (const char* name : {"fuel_temp_1", "apu_egt", "cabin_rate", "duct_temp", "cabin_altitude", "manual_rate",
                             "duct_temp_target_2", "gen_1_load_indication", "ac_volts_indication"}) {
      host.set_var(name, bad);
    }
    host.set_var("eng_valve_1_light", 9);
    host.set_var("cowl_1_valve_a", 200);
    host.set_var("wing_anti_ice_left_valve", 200);
    host.set_var("master_lights_switch", 7);
    host.set_var("press_mode_selector", 99);
    host.set_var("battery_bus", 28);
    host.set_var("dc_bus_1", 28);
    host.set_var("dc_bus_2", 28);
    host.run_frames(2);
    EXPECT_EQ(shown("ovhd_fuel", fuel_valve_closed_1), 2) << "past TEST counts as TEST";
    for (const char* g : overhead_gauges) {
      for (const cvhost::element_view& e : host.elements(g)) {
        if (e.kind == cv::abi::kind_needle) {
          EXPECT_TRUE(std::isfinite(e.value)) << g << " " << bad;
        }
        if (e.kind == cv::abi::kind_moving_image) {
          EXPECT_TRUE(e.y >= 0 && e.y <= 9) << g << " " << bad;
        }
      }
    }
  }
  // Off TEST, the valve light's image is held to its three.
  fresh();
  host.set_var("eng_valve_1_light", 9);
  at(dim);
  EXPECT_EQ(shown("ovhd_fuel", fuel_valve_closed_1), 2);
}

}  // namespace
