// Engine start, engine data, fire protection, the thrust lever hold and the APU,
// through the systems gauge as the simulator drives it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host/soundlib/soundlib.h"
#include "tests/host_fixture.h"

namespace {

constexpr int on_ground = cv::token::on_ground;
constexpr int parking_brake = cv::token::parking_brake;
constexpr int oat = cv::token::outside_air_temp_c;
constexpr int altitude = cv::token::altitude_ft;
constexpr int fuel_1 = cv::token::engine_1_fuel_control;
constexpr int fuel_2 = cv::token::engine_2_fuel_control;
constexpr int n1_1 = cv::token::engine_1_n1_pct;
constexpr int n2_1 = cv::token::engine_1_n2_pct;
constexpr int n1_2 = cv::token::engine_2_n1_pct;
constexpr int n2_2 = cv::token::engine_2_n2_pct;

constexpr uint32_t starter_1_event = cv::event::engine_1_starter;
constexpr uint32_t starter_2_event = cv::event::engine_2_starter;

constexpr uint32_t title_readiness = 0x04D6;
constexpr uint32_t combustion_1 = 0x0894;
constexpr uint32_t throttle_1_axis = 0x3330;
constexpr uint32_t thrust_command = 0x6D10;
constexpr uint32_t throttle_1_lever = 0x088C;
constexpr uint32_t throttle_2_lever = 0x0924;
constexpr uint32_t control_disconnect = 0x310A;

// The APU bleed's 38 psi less the duct's smallest load.
constexpr double apu_bleed_duct_psi = 34.0;
// What the EGT gauges on the panel make of the host's idling engine: its EPR source at 60 %
// gives an EPR of 1.292, at a total air temperature of 0: 495 + (1.292 - 2) x 200.
constexpr double idle_epr_source = 60.0;
constexpr double idle_egt = 353.4;

struct engine_names {
  int fuel, n1, n2;
  std::string sim, start_switch, n2_sim, n1_sim, egt_sim, ff_sim, egt_value, egt_display, duct;
  uint32_t starter_event;
};
const engine_names engine_1{
    fuel_1,        n1_1,         n2_1,          "engine_1_start_sim", "start_switch_1",  "start_n2_1",   "start_n1_1",
    "start_egt_1", "start_ff_1", "egt_1_value", "egt_1_display",      "duct_press_left", starter_1_event};
const engine_names engine_2{
    fuel_2,        n1_2,         n2_2,          "engine_2_start_sim", "start_switch_2",   "start_n2_2",   "start_n1_2",
    "start_egt_2", "start_ff_2", "egt_2_value", "egt_2_display",      "duct_press_right", starter_2_event};

// One update of an engine start, as the engine instruments would show it.
struct start_frame {
  bool sim;
  int start_switch;
  double n2, n1, egt, ff;
  size_t starter_events;
};

class engines_test : public cvtest::host_test {
 protected:
  void at_the_gate(double outside_air_temp, const std::string& title = "Boeing 737-200 Advanced JT8D-17") {
    load_bundled_panel();
    host.set(on_ground, 1);
    host.set(parking_brake, 32767);
    host.set(oat, outside_air_temp);
    host.set(cv::token::tank_1_capacity_gal, 1499.0);  // tank capacities, US gallons
    host.set(cv::token::tank_2_capacity_gal, 1499.0);
    host.set(cv::token::center_tank_capacity_gal, 2300.0);
    host.offsets().poke_title(title);
    host.set_var("sounds_enabled", 1);
    host.set(cv::token::engine_1_epr_source_pct, idle_epr_source);
    host.set(cv::token::engine_2_epr_source_pct, idle_epr_source);
    host.start();
    host.run_frames(1);
  }

  // The host's own engine while the starter turns it and after it runs: the
  // simulation follows it until fuel is in.
  void start_engine(const engine_names& e, double fuel_at_n2, std::vector<start_frame>& frames, int max_frames) {
    host.set_var(e.egt_display, host.get(oat));
    host.set_var(e.start_switch, 0);
    double host_n2 = 0.0;
    for (int i = 0; i < max_frames; ++i) {
      const size_t starter_before = host.count_events(e.starter_event);
      host.set_var(e.duct, apu_bleed_duct_psi);
      if (host.get(e.fuel) == 0.0) {
        host_n2 = std::min(host_n2 + 0.06, 26.0);
        host.set(e.n2, host_n2);
        host.set(e.n1, std::max(host_n2 - 10.0, 0.0) * 0.4);
        if (host_n2 >= fuel_at_n2) host.set(e.fuel, 1);
      }
      host.run_frames(1);
      frames.push_back({host.var<int>(e.sim) != 0, host.var<int>(e.start_switch), host.var<double>(e.n2_sim),
                        host.var<double>(e.n1_sim), host.var<double>(e.egt_sim), host.var<double>(e.ff_sim),
                        host.count_events(e.starter_event) - starter_before});
      if (!frames.back().sim) return;
    }
  }

  static size_t light_off(const std::vector<start_frame>& frames) {
    for (size_t i = 1; i < frames.size(); ++i) {
      if (frames[i].egt > frames[i - 1].egt) return i;
    }
    return frames.size();
  }

  // The EGT at which the climb after light-off first holds.
  static double peak_egt(const std::vector<start_frame>& frames) {
    for (size_t i = light_off(frames) + 1; i < frames.size(); ++i) {
      if (frames[i].egt == frames[i - 1].egt) return frames[i].egt;
    }
    return 0.0;
  }

  size_t fuel_on_frame(const std::vector<start_frame>& frames, double fuel_at_n2) {
    for (size_t i = 0; i < frames.size(); ++i) {
      if (frames[i].n2 >= fuel_at_n2) return i;
    }
    return frames.size();
  }
};

TEST_F(engines_test, a_jt8d_17_engine_1_starts_from_cold_to_idle) {
  at_the_gate(15.0);
  std::vector<start_frame> f;
  start_engine(engine_1, 20.0, f, 18 * 120);
  ASSERT_FALSE(f.empty());
  ASSERT_FALSE(f.back().sim) << "the start never met the running engine";

  // Motoring: the starter valve is driven every update and the simulation follows the host.
  const size_t fuel_on = fuel_on_frame(f, 20.0);
  ASSERT_LT(fuel_on, f.size());
  for (size_t i = 0; i < fuel_on; ++i) {
    ASSERT_TRUE(f[i].sim);
    ASSERT_EQ(f[i].starter_events, 1u) << "frame " << i;
    ASSERT_LT(f[i].egt, 16.0);
  }

  // Light-off 4 to 8 seconds after fuel, with the fuel flow held at 875 lb/h meanwhile.
  const size_t lit = light_off(f);
  ASSERT_LT(lit, f.size());
  EXPECT_GE(lit - fuel_on, 73u);
  EXPECT_LE(lit - fuel_on, 145u);
  EXPECT_DOUBLE_EQ(f[lit - 1].ff, 875.0);

  // Fuel at 20 percent: the peak is the variant's 510 plus up to 19.
  const double peak = peak_egt(f);
  EXPECT_GE(peak, 510.0);
  EXPECT_LE(peak, 529.0);

  size_t cut_out = f.size();
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i].start_switch == 1) {
      cut_out = i;
      break;
    }
  }
  ASSERT_LT(cut_out, f.size());
  EXPECT_GT(f[cut_out].n2, 38.0);
  EXPECT_LE(f[cut_out - 1].n2, 38.0 + 0.1);
  EXPECT_EQ(cvsound::starts("Vel732_starter_pop.wav"), 1);
  for (size_t i = cut_out + 1; i < f.size(); ++i) EXPECT_EQ(f[i].starter_events, 0u);

  for (size_t i = lit; i < f.size(); ++i) {
    ASSERT_GE(f[i].n2, f[i - 1].n2) << "N2 climbs steadily after light-off";
    ASSERT_LE(f[i].n2, 59.0);
    ASSERT_LE(f[i].n1, 35.0);
    ASSERT_LE(f[i].egt, peak);
    ASSERT_LE(f[i].ff, 1250.0);
  }
  const start_frame& end = f.back();
  EXPECT_NEAR(end.n2, 59.0, 1.0);
  EXPECT_NEAR(end.n1, 35.0, 0.1);
  EXPECT_NEAR(end.egt, idle_egt, 2.0);
  EXPECT_NEAR(end.ff, 1250.0, 45.0);
  EXPECT_LT(f.size(), 18u * 75) << "from the start switch to idle in well under a minute and a quarter";
}

TEST_F(engines_test, fuel_timing_sets_the_peak_and_the_acceleration) {
  const struct {
    double fuel_at_n2;
    double lowest_peak, highest_peak;
    double n2_per_update;
  } rows[] = {
      {10.0, 600, 619, 0.05},  // early fuel: a hot start
      {16.0, 530, 549, 0.08},
      {22.0, 510, 529, 0.09},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "fuel at " << r.fuel_at_n2);
    host.reset();
    host.seed(7);
    at_the_gate(15.0);
    std::vector<start_frame> f;
    start_engine(engine_1, r.fuel_at_n2, f, 18 * 120);
    const double peak = peak_egt(f);
    EXPECT_GE(peak, r.lowest_peak);
    EXPECT_LE(peak, r.highest_peak);
    const size_t lit = light_off(f);
    ASSERT_LT(lit + 20, f.size());
    EXPECT_NEAR(f[lit + 20].n2 - f[lit + 10].n2, 10 * r.n2_per_update, 1e-9);
  }
}

TEST_F(engines_test, a_jt8d_9_aircraft_at_10_degrees_peaks_at_340_and_345_and_idles_at_56) {
  at_the_gate(10.0, "Boeing 737-200 JT8D-9 KGS");
  EXPECT_EQ(host.var<int>("engine_variant"), 9);
  EXPECT_DOUBLE_EQ(host.var<double>("engine_variant_factor"), 0.92);
  EXPECT_EQ(host.var<int>("fuel_units_kg"), 1);
  for (const engine_names* e : {&engine_1, &engine_2}) {
    SCOPED_TRACE(e->sim);
    std::vector<start_frame> f;
    start_engine(*e, 20.0, f, 18 * 150);
    ASSERT_FALSE(f.back().sim);
    EXPECT_EQ(peak_egt(f), e == &engine_1 ? 340.0 : 345.0);
    const size_t lit = light_off(f);
    EXPECT_DOUBLE_EQ(f[lit + 1].egt - f[lit].egt, 3.0) << "a -9 climbs 3 degrees an update";
    EXPECT_NEAR(f.back().n2, 56.0, 1.0);
    EXPECT_NEAR(f.back().n1, 33.0, 0.1);
  }
}

// Regression: the idle values were fixed at the first update, before the title arrived.
TEST_F(engines_test, idle_follows_a_title_that_arrives_before_the_fuel_system_is_ready) {
  at_the_gate(15.0, "");
  EXPECT_EQ(host.var<int>("engine_variant"), 17);
  host.run_frames(30);
  host.offsets().poke_title("B737-200 JT8D-15 -MB");
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("engine_variant"), 15);
  EXPECT_EQ(host.var<int>("altimeter_units_mb"), 1);
  EXPECT_EQ(host.var<int>("fuel_units_kg"), 0);
  std::vector<start_frame> f;
  start_engine(engine_1, 20.0, f, 18 * 150);
  ASSERT_FALSE(f.back().sim);
  EXPECT_NEAR(f.back().n2, 56.0, 1.0);
  EXPECT_NEAR(f.back().n1, 33.0, 0.1);
}

TEST_F(engines_test, the_title_is_read_until_the_fuel_system_is_ready) {
  const struct {
    const char* title;
    int variant, kg, mb;
  } rows[] = {
      {"Boeing 737-200 JT8D-15", 15, 0, 0},
      {"JT8D-9 then JT8D-15", 15, 0, 0},  // a later match wins
      {"JT8D-17A KGS -MB", 17, 1, 1},
      {"JT8D-", 17, 0, 0},
      {"", 17, 0, 0},
  };
  at_the_gate(15.0);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.title);
    host.offsets().poke_title(r.title);
    host.run_frames(1);
    EXPECT_EQ(host.var<int>("engine_variant"), r.variant);
    EXPECT_EQ(host.var<int>("fuel_units_kg"), r.kg);
    EXPECT_EQ(host.var<int>("altimeter_units_mb"), r.mb);
  }
  // An 80-byte title with no terminator is read inside its bytes.
  const std::string unterminated(80, 'X');
  host.offsets().poke_bytes(0x3D00, unterminated.data(), 80);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("engine_variant"), 17);

  host.offsets().poke<uint16_t>(title_readiness, 0xFADE);
  for (int second = 1; second <= 2; ++second) {  // the fuel system looks once a host second
    host.set(cv::token::clock_seconds, second);
    host.run_frames(18);
  }
  host.offsets().poke_title("JT8D-9");
  host.run_frames(18);
  EXPECT_EQ(host.var<int>("engine_variant"), 17) << "the variant is settled once the fuel system is ready";
}

TEST_F(engines_test, the_starter_needs_duct_pressure) {
  at_the_gate(15.0);
  host.set_var("start_switch_1", 0);
  host.set_var("duct_press_left", 15.0);
  host.run_frames(5);
  EXPECT_EQ(host.count_events(starter_1_event), 0u);
  EXPECT_EQ(host.var<int>("engine_1_start_sim"), 1);
  host.set_var("duct_press_left", 15.5);
  host.run_frames(1);
  EXPECT_EQ(host.count_events(starter_1_event), 1u);
  host.set_var("start_switch_1", 1);
  host.run_frames(3);
  EXPECT_EQ(host.count_events(starter_1_event), 1u);
  EXPECT_EQ(host.var<int>("engine_1_start_sim"), 0) << "no fuel and the switch off: the start ends";
}

// Fuel on at half a percent N2 counts as no fuel yet: light-off waits for the first
// whole percent, and then comes as late as any start's, with the early-fuel peak.
TEST_F(engines_test, fuel_at_half_a_percent_waits_for_the_first_whole_percent) {
  at_the_gate(15.0);
  host.set_var("egt_1_display", 15.0);
  host.set(n2_1, 0.5);
  host.set(fuel_1, 1);
  host.set_var("start_switch_1", 0);
  std::vector<double> egt;
  std::vector<double> n2;
  for (int i = 0; i < 18 * 50; ++i) {
    host.set_var("duct_press_left", i < 300 ? 0.0 : apu_bleed_duct_psi);  // the starter valve opens late
    host.run_frames(1);
    egt.push_back(host.var<double>("start_egt_1"));
    n2.push_back(host.var<double>("start_n2_1"));
  }
  size_t whole_percent = 0;
  while (whole_percent < n2.size() && n2[whole_percent] < 1.0) ++whole_percent;
  ASSERT_GT(whole_percent, 300u);
  size_t lit = 0;
  while (lit < egt.size() && egt[lit] == 15.0) ++lit;
  ASSERT_LT(lit, egt.size()) << "no light-off";
  EXPECT_GE(lit - whole_percent, 72u);
  EXPECT_LE(lit - whole_percent, 144u);
  const double peak = *std::max_element(egt.begin(), egt.end());
  EXPECT_GE(peak, 600.0) << "the early-fuel peak";
  EXPECT_LE(peak, 619.0);
}

TEST_F(engines_test, a_start_switch_left_at_grd_begins_again_from_the_host_values) {
  at_the_gate(15.0);
  std::vector<start_frame> f;
  start_engine(engine_1, 20.0, f, 18 * 120);
  ASSERT_FALSE(f.back().sim);
  host.set(n2_1, 59.5);
  host.set(n1_1, 35.2);
  host.set_var("start_switch_1", 0);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("engine_1_start_sim"), 1);
  EXPECT_NEAR(host.var<double>("start_n2_1"), 59.5, 0.2);
  EXPECT_NEAR(host.var<double>("start_n1_1"), 35.2, 0.1);
}

TEST_F(engines_test, thrust_hold_in_the_air_retards_to_idle_and_stays) {
  at_the_gate(15.0);
  host.set(on_ground, 0);
  host.offsets().poke<int16_t>(throttle_1_axis, 100);
  host.offsets().poke<uint8_t>(thrust_command, 2);
  std::vector<int16_t> levers;
  for (int i = 0; i < 20; ++i) {
    host.run_frames(1);
    levers.push_back(host.offsets().peek<int16_t>(throttle_1_lever));
    EXPECT_EQ(host.offsets().peek<int16_t>(throttle_2_lever), levers.back());
  }
  EXPECT_EQ(levers[0], 92);
  EXPECT_EQ(levers[11], 4);
  for (size_t i = 12; i < levers.size(); ++i) EXPECT_EQ(levers[i], 0) << i;
  EXPECT_NE(host.offsets().peek<uint8_t>(control_disconnect) & 0x08, 0);

  host.offsets().poke<int16_t>(throttle_1_axis, 2101);  // the pilot takes the levers
  host.run_frames(1);
  EXPECT_EQ(host.offsets().peek<uint8_t>(control_disconnect) & 0x08, 0);
  const size_t writes = host.offsets().writes_to(throttle_1_lever, 2).size();
  host.run_frames(5);
  EXPECT_EQ(host.offsets().writes_to(throttle_1_lever, 2).size(), writes + 5) << "hold re-engages on the command";
}

TEST_F(engines_test, thrust_hold_lets_go_when_the_pilot_moves_the_lever) {
  const struct {
    double ground;
    int engaged_at, lever;
    bool still_holding;
  } rows[] = {
      {0, 1000, 0, false},    {1, 1000, 0, true},      {0, 1000, 3000, true},    {0, 1000, 3001, false},
      {1, 1000, -1000, true}, {1, 1000, -1001, false}, {1, 15000, 16384, false}, {1, 15000, 16383, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "ground " << r.ground << " engaged at " << r.engaged_at << " lever " << r.lever);
    host.reset();
    at_the_gate(15.0);
    host.set(on_ground, r.ground);
    host.offsets().poke<int16_t>(throttle_1_axis, static_cast<int16_t>(r.engaged_at));
    host.offsets().poke<uint8_t>(thrust_command, 1);
    host.run_frames(1);
    ASSERT_NE(host.offsets().peek<uint8_t>(control_disconnect) & 0x08, 0);
    host.offsets().poke<uint8_t>(thrust_command, 0);
    host.offsets().poke<int16_t>(throttle_1_axis, static_cast<int16_t>(r.lever));
    const size_t writes = host.offsets().writes_to(throttle_1_lever, 2).size();
    host.run_frames(2);
    EXPECT_EQ((host.offsets().peek<uint8_t>(control_disconnect) & 0x08) != 0, r.still_holding);
    EXPECT_EQ(host.offsets().writes_to(throttle_1_lever, 2).size(), writes + (r.still_holding ? 2 : 0));
    if (r.still_holding) {
      EXPECT_EQ(host.offsets().peek<int16_t>(throttle_1_lever), r.engaged_at + 8);
    }
  }
}

TEST_F(engines_test, thrust_hold_commands_by_source_and_phase) {
  const struct {
    double ground;
    int link_command, epr_command, lever;
    int after_one;
  } rows[] = {
      {1, 1, 0, 1000, 1008}, {1, 2, 0, 1000, 976}, {0, 2, 0, 1000, 992},    {1, 0, 1, 1000, 1016},
      {1, 0, 2, 1000, 968},  {0, 0, 2, 1000, 984}, {1, 0, 2, -4090, -4096}, {1, 1, 0, 16380, 16384},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "ground " << r.ground << " link " << r.link_command << " epr " << r.epr_command
                                    << " lever " << r.lever);
    host.reset();
    at_the_gate(15.0);
    host.set(on_ground, r.ground);
    host.offsets().poke<int16_t>(throttle_1_axis, static_cast<int16_t>(r.lever));
    host.offsets().poke<uint8_t>(thrust_command, static_cast<uint8_t>(r.link_command));
    host.set_var("epr_thrust_command", r.epr_command);
    host.run_frames(1);
    EXPECT_EQ(host.offsets().peek<int16_t>(throttle_1_lever), r.after_one);
    EXPECT_EQ(host.var<int>("epr_thrust_command"), 0);
  }
}

TEST_F(engines_test, fire_handles_fire_their_events_and_discharge_the_bottles) {
  at_the_gate(15.0);
  host.set_var("fire_handle_1", 1);
  host.run_frames(412);
  EXPECT_EQ(host.count_events(cv::event::engine_1_fire_handle), 0u);
  host.run_frames(1);
  EXPECT_EQ(host.count_events(cv::event::engine_1_fire_handle), 1u);
  host.set_var("fire_handle_1", 3);
  host.run_frames(142);
  EXPECT_EQ(host.var<int>("bottle_a_discharged"), 0);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("bottle_a_discharged"), 1);
  EXPECT_EQ(host.var<int>("bottle_b_discharged"), 0);
  host.run_frames(500);
  EXPECT_EQ(host.count_events(cv::event::engine_1_fire_handle), 1u);
  EXPECT_EQ(host.var<int>("fire_handle_1_timer"), 414);

  host.set_var("fire_handle_apu", 2);
  host.run_frames(413);
  EXPECT_EQ(host.var<int>("apu_stopping"), 1);
  EXPECT_EQ(host.var<int>("bottle_apu_discharged"), 1);
  EXPECT_EQ(host.count_events(cv::event::engine_2_fire_handle), 0u);
}

TEST_F(engines_test, oil_temperatures_warm_while_burning_and_cool_toward_the_outside_air) {
  at_the_gate(10.0);
  host.set_var("engine_1_oil_temp", 104.9);
  host.set_var("engine_2_oil_temp", 99.5);
  host.offsets().poke<int16_t>(combustion_1, 1);
  host.offsets().poke<int16_t>(0x092C, 1);
  host.run_frames(10);
  EXPECT_EQ(host.var<double>("engine_1_oil_temp"), 105.0);
  EXPECT_EQ(host.var<double>("engine_2_oil_temp"), 99.0);
  host.offsets().poke<int16_t>(combustion_1, 0);
  host.set_var("engine_1_oil_temp", 9.5);
  host.offsets().poke<int32_t>(0x02BC, 150 * 128);
  host.set(altitude, 10000);
  host.run_frames(1);
  EXPECT_EQ(host.var<double>("engine_1_oil_temp"), 10.0) << "never below the outside air";
  EXPECT_NEAR(host.var<double>("n1_windmill"), 150 * 0.05 + 2.0, 1e-9);
  EXPECT_NEAR(host.var<double>("n2_windmill"), 150 * 0.07090909 - 0.436363636 + 2.0, 1e-9);
}

TEST_F(engines_test, apu_starts_to_100_percent_and_feeds_its_generator) {
  at_the_gate(15.0);
  host.set_var("apu_rpm", 0);
  host.set_var("apu_egt", 15);
  host.set_var("apu_starting", 1);
  host.run_frames(1);
  EXPECT_NEAR(host.var<double>("apu_rpm"), 0.2, 1e-9);
  EXPECT_EQ(host.var<int>("apu_low_rpm_starting"), 0) << "still at rest when the update began";
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("apu_low_rpm_starting"), 1);
  host.run_frames(160);
  EXPECT_EQ(host.var<int>("apu_low_rpm_starting"), 0);
  host.run_frames(350);
  EXPECT_DOUBLE_EQ(host.var<double>("apu_rpm"), 100.0);
  EXPECT_EQ(host.var<int>("apu_starting"), 0);
  EXPECT_LT(host.var<int>("apu_light_timer"), 60) << "the start has ended; the lights strip counts the message blinks";
  EXPECT_EQ(host.var<int>("apu_fault"), 0);
  host.run_frames(200);
  EXPECT_NEAR(host.var<double>("apu_egt"), 315.0, 1.1);

  host.set_var("apu_gen_1_switch", 1);
  host.set_var("apu_gen_1_switch_timer", 0);
  host.run_frames(3);
  EXPECT_EQ(host.var<int>("gen_bus_1_source"), 3);
  EXPECT_EQ(host.var<int>("xfr_bus_1"), 28);
}

TEST_F(engines_test, apu_turned_off_at_99_percent_latches_its_fault_until_a_start_passes_99_8) {
  at_the_gate(15.0);
  host.set_var("apu_rpm", 99.0);
  // What the APU switch does when turned OFF below 100 percent.
  host.set_var("apu_fault_latch", 1);
  host.set_var("apu_stopping", 1);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("apu_fault"), 1);
  host.run_frames(18 * 60);
  EXPECT_EQ(host.var<double>("apu_rpm"), 0.0);
  EXPECT_EQ(host.var<int>("apu_stopping"), 0);
  EXPECT_EQ(host.var<int>("apu_fault"), 1);

  host.set_var("apu_starting", 1);
  host.run_frames(498);
  EXPECT_EQ(host.var<int>("apu_fault"), 1);
  host.run_frames(2);
  EXPECT_EQ(host.var<int>("apu_fault"), 0);
  EXPECT_EQ(host.var<int>("apu_fault_latch"), 0);
}

TEST_F(engines_test, losing_the_battery_bus_spins_the_apu_down) {
  at_the_gate(15.0);
  host.set_var("apu_starting", 1);
  host.set_var("apu_rpm", 50);
  host.set_var("battery_switch", 0);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("apu_starting"), 0);
  EXPECT_EQ(host.var<int>("apu_stopping"), 1);
  EXPECT_NEAR(host.var<double>("apu_rpm"), 49.9, 1e-9);
}

// Every host input and link value of these blocks at NaN and far out of range, with an
// engine start, the thrust hold and the APU running.
TEST_F(engines_test, hostile_host_and_link_values_keep_the_state_in_range) {
  const int tokens[] = {on_ground,
                        parking_brake,
                        oat,
                        altitude,
                        fuel_1,
                        fuel_2,
                        n1_1,
                        n2_1,
                        n1_2,
                        n2_2,
                        token::engine_1_epr_source_pct,
                        token::engine_2_epr_source_pct,
                        token::battery_master_state,
                        token::avionics_master_state,
                        token::generator_master_state,
                        token::gps_drives_nav,
                        token::clock_seconds};
  const double values[] = {std::nan(""), 1e300, -1e300, INFINITY, -INFINITY};
  for (double v : values) {
    SCOPED_TRACE(v);
    host.reset();
    load_bundled_panel();
    for (int t : tokens) host.set(t, v);
    host.offsets().poke<int32_t>(0x02BC, INT32_MAX);
    host.offsets().poke<int16_t>(throttle_1_axis, INT16_MIN);
    host.offsets().poke<uint8_t>(thrust_command, 255);
    host.offsets().poke<double>(0x30C0, v);
    host.start();
    host.set_var("start_switch_1", 0);
    host.set_var("start_switch_2", 0);
    host.set_var("apu_starting", 1);
    host.set_var("apu_rpm", 50);
    host.set_var("duct_press_left", apu_bleed_duct_psi);
    host.run_frames(400);
    for (const char* bus : {"battery_bus", "gen_bus_1", "gen_bus_2", "xfr_bus_1", "xfr_bus_2", "dc_bus_1", "dc_bus_2",
                            "ac_standby_bus", "dc_standby_bus", "ac_bus_1", "ac_bus_2"}) {
      const int level = host.var<int>(bus);
      EXPECT_TRUE(level == 0 || level == 28) << bus << " " << level;
    }
    for (const char* name :
         {"start_n2_1", "start_n1_1", "start_egt_1", "start_ff_1", "start_n2_2", "start_egt_2", "epr_1_value",
          "epr_2_value", "n1_windmill", "n2_windmill", "engine_1_oil_temp", "engine_2_oil_temp", "apu_egt",
          "csd_1_temp_indication", "gen_1_load_indication", "ac_volts_indication", "dc_volts_indication"}) {
      EXPECT_TRUE(std::isfinite(host.var<double>(name))) << name;
    }
    EXPECT_GE(host.var<double>("apu_rpm"), 0.0);
    EXPECT_LE(host.var<double>("apu_rpm"), 100.0);
    EXPECT_GE(host.var<double>("csd_1_oil_temp"), 40.0);
    EXPECT_LE(host.var<double>("csd_1_oil_temp"), 85.0);
    EXPECT_LE(host.var<double>("start_n2_1"), 200.0);
  }
}

}  // namespace
