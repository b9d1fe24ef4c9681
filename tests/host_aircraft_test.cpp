// The simulator's aircraft behind the host: engines, flight, radios, the two views of its
// state and what each event the module sends does to it.
#include <cmath>
#include <limits>
#include <sstream>

#include "host/aircraft/aircraft.h"
#include "host/scenario.h"
#include "host_fixture.h"
#include "links/offsets.h"

namespace {

namespace tk = cv::token;
namespace ev = cv::event;
namespace ln = cv::link;
using cvair::start_state;

constexpr double dt = 1.0 / cvhost::frames_per_second;

// --- One engine -------------------------------------------------------------------------

// From the starter alone: light-off at 20 percent N2, idle within the 737's published
// start time limits (starter engaged at most two minutes; a normal start takes well
// under one).
TEST(jt8d_test, a_start_on_the_starter_reaches_idle_within_a_minute) {
  cvair::jt8d e(17);
  cvair::engine_conditions c;
  c.starter = true;
  double t = 0.0;
  for (; t < 120.0 && e.n2() < 20.0; t += dt) e.step(c, dt);
  EXPECT_LT(t, 25.0) << "the starter alone turns N2 to 20 percent";
  EXPECT_FALSE(e.burning());
  c.fuel_on = true;
  const double fuel_at = t;
  for (; t < 200.0 && e.n2() < e.rating().idle_n2 - 0.5; t += dt) {
    c.starter = e.n2() < 38.0;  // the starter cuts out
    e.step(c, dt);
  }
  EXPECT_TRUE(e.burning());
  EXPECT_LT(t, 60.0) << "idle " << t - fuel_at << " s after fuel on";
  for (int i = 0; i < 100; ++i) e.step(c, dt);
  EXPECT_GE(e.n1(), 30.0);
  EXPECT_LE(e.n1(), 36.0);
  EXPECT_GE(e.n2(), 56.0);
  EXPECT_LE(e.n2(), 60.0);
  EXPECT_NEAR(e.fuel_flow_lbh(), e.rating().idle_ff_lbh, 1.0);
  EXPECT_GT(e.oil_pressure_psi(), 30.0);
}

TEST(jt8d_test, without_fuel_or_without_the_starter_nothing_lights) {
  cvair::jt8d e(17);
  cvair::engine_conditions c;
  c.starter = true;
  for (int i = 0; i < 60 * 18; ++i) e.step(c, dt);
  EXPECT_FALSE(e.burning());
  EXPECT_LT(e.n2(), 27.0);
  c.fuel_on = true;
  c.fuel_available = false;  // dry tanks
  for (int i = 0; i < 10 * 18; ++i) e.step(c, dt);
  EXPECT_FALSE(e.burning());
  EXPECT_EQ(e.thrust_lbf(), 0.0);
  // Fuel on a stopped engine: below light-off speed it stays dark.
  cvair::jt8d cold(17);
  cvair::engine_conditions fuel_only;
  fuel_only.fuel_on = true;
  for (int i = 0; i < 30 * 18; ++i) cold.step(fuel_only, dt);
  EXPECT_FALSE(cold.burning());
  EXPECT_EQ(cold.n2(), 0.0);
}

// Take-off figures of each rating at full lever, spool-up from idle, and a cut-off.
TEST(jt8d_test, the_lever_gives_each_ratings_take_off_figures_and_the_cut_off_stops_it) {
  for (int variant : {9, 15, 17}) {
    SCOPED_TRACE(variant);
    cvair::jt8d e(variant);
    e.run_at_idle();
    cvair::engine_conditions c{1.0, true, true, false, 1.0, 0.0, 0.0};
    double t = 0.0;
    for (; t < 20.0 && e.thrust_lbf() < 0.95 * e.rating().takeoff_lbf; t += dt) e.step(c, dt);
    EXPECT_LT(t, 8.0) << "idle to 95 percent take-off thrust";
    for (int i = 0; i < 20 * 18; ++i) e.step(c, dt);
    EXPECT_NEAR(e.thrust_lbf(), e.rating().takeoff_lbf, 0.02 * e.rating().takeoff_lbf);
    EXPECT_NEAR(e.n1(), e.rating().takeoff_n1, 0.2);
    EXPECT_NEAR(e.n2(), e.rating().takeoff_n2, 0.2);
    EXPECT_NEAR(e.fuel_flow_lbh(), e.rating().takeoff_ff_lbh, 0.03 * e.rating().takeoff_ff_lbh);
    // The module's EPR from the EPR input is the rating's.
    const double x = e.epr_source();
    EXPECT_NEAR(0.0002 * x * x - 0.0083 * x + 1.07, e.rating().takeoff_epr, 0.03);
    c.fuel_on = false;
    for (int i = 0; i < 60 * 18; ++i) e.step(c, dt);
    EXPECT_FALSE(e.burning());
    EXPECT_LT(e.n2(), 5.0);
    EXPECT_EQ(e.fuel_flow_lbh(), 0.0);
  }
  // Aloft at 250 kt the stopped engine windmills.
  cvair::jt8d wind(17);
  for (int i = 0; i < 60 * 18; ++i) wind.step({0.0, false, true, false, 0.6, 0.5, 250.0}, dt);
  EXPECT_NEAR(wind.n2(), 250.0 * 0.0709 - 0.44, 0.5);
  EXPECT_FALSE(wind.burning());
}

// --- Flight -----------------------------------------------------------------------------

// Stall speeds against the published landing-configuration figure (about 96 kt at the
// maximum landing weight), and the approach speed 1.3 Vs that follows.
TEST(flight_model_test, stall_and_approach_speeds_by_flap) {
  EXPECT_NEAR(cvair::stall_speed_kt(cvair::max_landing_weight_lb, 40.0), 97.0, 5.0);
  const double vref30 = 1.3 * cvair::stall_speed_kt(100000.0, 30.0);
  EXPECT_GT(vref30, 120.0);
  EXPECT_LT(vref30, 140.0);
  for (double flap : {0.0, 1.0, 5.0, 15.0, 30.0}) {
    EXPECT_GT(cvair::stall_speed_kt(100000.0, flap), cvair::stall_speed_kt(100000.0, flap + 5.0)) << flap;
  }
}

struct rig {
  cvair::flight_model fm;
  cvair::jt8d engines[2] = {cvair::jt8d(17), cvair::jt8d(17)};
  cvair::controls c;
  cvair::autopilot_modes ap;
  double lever = 1.0;
  rig() {
    fm.ground_elevation_m = 0.0;
    for (cvair::jt8d& e : engines) e.run_at_idle();
  }
  void step() {
    const cvair::air a = fm.atmosphere();
    c.thrust_lbf = 0.0;
    for (cvair::jt8d& e : engines) {
      e.step({lever, true, true, false, a.density / cvair::sea_level_density, fm.state.mach, fm.state.ias_kt}, dt);
      c.thrust_lbf += e.thrust_lbf();
    }
    fm.step(c, ap, {}, dt);
  }
};

// At the maximum take-off weight, flaps 5, take-off thrust from a standing start: the
// ground roll to a rotation at 140 kt stays inside the published take-off distance
// (1,830 m to 35 ft), and the aircraft then flies away climbing.
TEST(flight_model_test, take_off_roll_and_climb_at_the_maximum_weight) {
  rig r;
  r.fm.weight_lb = cvair::max_takeoff_weight_lb;
  r.c.flap_deg = 5.0;
  double t = 0.0;
  for (; t < 120.0 && r.fm.state.ias_kt < 140.0; t += dt) r.step();
  EXPECT_GT(r.fm.state.north_m, 900.0);
  EXPECT_LT(r.fm.state.north_m, 1830.0);
  EXPECT_LT(t, 50.0);
  r.c.column = -0.8;
  for (int i = 0; i < 5 * 18 && r.fm.state.on_ground; ++i) r.step();
  EXPECT_FALSE(r.fm.state.on_ground) << "lifted off after rotation";
  r.c.column = 0.0;
  r.c.gear_down = 0.0;
  for (int i = 0; i < 10 * 18; ++i) r.step();
  EXPECT_GT(r.fm.state.vertical_speed_mps, 0.0);
  EXPECT_GT(r.fm.state.ias_kt, 140.0);
}

// Clean at 250 kt and 5,000 ft, 100,000 lb, take-off thrust held in the climb: the
// autopilot's vertical speed of 2,000 ft/min is sustained (published initial climb rates
// are 1,500 to 3,760 ft/min), and level flight holds the altitude.
TEST(flight_model_test, climb_rate_and_altitude_hold_on_the_autopilot) {
  rig r;
  r.fm.weight_lb = 100000.0;
  r.c.gear_down = 0.0;
  r.fm.state.altitude_m = 5000.0 / cvair::feet_per_metre;
  r.fm.trim_in_air(250.0, 0.0, r.c);
  for (cvair::jt8d& e : r.engines) {
    for (int i = 0; i < 200; ++i) e.step({0.95, true, true, false, 0.86, 0.4, 250.0}, 0.1);
  }
  r.lever = 0.95;
  r.ap.master = r.ap.vertical_speed = true;
  r.ap.vs_target_fpm = 2000.0;
  for (int i = 0; i < 60 * 18; ++i) r.step();
  EXPECT_NEAR(r.fm.state.vertical_speed_mps * 60.0 * cvair::feet_per_metre, 2000.0, 150.0);
  EXPECT_GT(r.fm.state.ias_kt, 200.0) << "the thrust carries the climb";
  r.ap.vertical_speed = false;
  r.ap.altitude_hold = true;
  r.ap.altitude_target_ft = 8000.0;
  r.lever = 0.55;
  for (int i = 0; i < 180 * 18; ++i) r.step();
  EXPECT_NEAR(r.fm.state.altitude_m * cvair::feet_per_metre, 8000.0, 50.0);
}

// --- Radios -----------------------------------------------------------------------------

TEST(radio_world_test, ils_deviations_dme_and_markers_from_known_positions) {
  const cvair::field_layout& f = cvair::host_field();
  const double tan3 = std::tan(3.0 * cvair::radians_per_degree);
  const auto on_glideslope = [&](double east, double above) {
    return f.elevation_m + (east - f.glideslope_east_m) * tan3 + above;
  };
  const double five_nm = 5.0 * cvair::metres_per_nm;
  const struct {
    const char* where;
    double east, north, altitude;
    double loc, gs;  // expected needles
    double tolerance;
  } cases[] = {
      {"on the beams", five_nm, 0.0, on_glideslope(five_nm, 0.0), 0.0, 0.0, 0.5},
      // A localizer dot is half the 700 ft sector at the threshold, as seen from the antenna.
      {"half scale north", five_nm, 0.5 * 106.7 * (five_nm - f.localizer_east_m) / -f.localizer_east_m,
       on_glideslope(five_nm, 0.0), -63.5, 0.0, 1.0},
      {"far south: full scale", five_nm, -2000.0, on_glideslope(five_nm, 0.0), 127.0, 0.0, 1.0},
      // 0.35 degrees below the glideslope at the antenna's distance is half scale down.
      {"half scale low", five_nm, 0.0,
       f.elevation_m + (five_nm - f.glideslope_east_m) * std::tan(2.65 * cvair::radians_per_degree), 0.0, -63.5, 1.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    const cvair::nav_reading r = cvair::tune_nav(f.ils_bcd, 270.0, {c.east, c.north, c.altitude, 270.0});
    ASSERT_TRUE(r.signal);
    ASSERT_TRUE(r.glideslope || std::fabs(c.north) > 1000.0);
    EXPECT_NEAR(r.deviation, c.loc, c.tolerance);
    if (r.glideslope) {
      EXPECT_NEAR(r.glideslope_deviation, c.gs, c.tolerance);
    }
    EXPECT_NEAR(r.dme_nm,
                std::hypot(c.east - f.glideslope_east_m, c.north - f.glideslope_north_m, c.altitude - f.elevation_m) /
                    cvair::metres_per_nm,
                1e-9);
  }
  // Behind the localizer's back and beyond its range: nothing; another frequency: nothing.
  EXPECT_FALSE(cvair::tune_nav(f.ils_bcd, 270.0, {f.localizer_east_m - 5000.0, 0.0, 1000.0, 90.0}).glideslope);
  EXPECT_FALSE(cvair::tune_nav(f.ils_bcd, 270.0, {30.0 * cvair::metres_per_nm, 0.0, 3000.0, 270.0}).signal);
  EXPECT_FALSE(cvair::tune_nav(0x1090, 270.0, {five_nm, 0.0, 600.0, 270.0}).signal);
  // The VOR: course 090 set, 10 km out and a mile south of the radial: FROM, the course
  // lies to the left.
  const cvair::nav_reading vor =
      cvair::tune_nav(f.vor_bcd, 90.0, {f.vor_east_m + 10000.0, f.vor_north_m - 500.0, 1000.0, 90.0});
  EXPECT_EQ(vor.to_from, 2);
  EXPECT_NEAR(vor.deviation, -127.0 * std::atan2(500.0, 10000.0) / cvair::radians_per_degree / 10.0, 0.5);
  const cvair::nav_reading inbound =
      cvair::tune_nav(f.vor_bcd, 270.0, {f.vor_east_m + 10000.0, f.vor_north_m - 500.0, 1000.0, 270.0});
  EXPECT_EQ(inbound.to_from, 1);
  EXPECT_NEAR(inbound.deviation, -vor.deviation, 0.5) << "inbound the course lies to the right";
  // Markers over their beacons, none between; the NDB dead ahead when flying at it.
  EXPECT_EQ(cvair::marker_over({f.outer_marker_east_m, 0.0, 500.0, 270.0}), 1);
  EXPECT_EQ(cvair::marker_over({f.middle_marker_east_m, 0.0, 180.0, 270.0}), 2);
  EXPECT_EQ(cvair::marker_over({f.inner_marker_east_m, 0.0, 140.0, 270.0}), 3);
  EXPECT_EQ(cvair::marker_over({4000.0, 0.0, 300.0, 270.0}), 0);
  const cvair::adf_reading adf = cvair::tune_adf(f.ndb_bcd, {f.outer_marker_east_m + 9000.0, 0.0, 1000.0, 270.0});
  EXPECT_TRUE(adf.signal);
  EXPECT_NEAR(adf.relative_bearing_deg, 0.0, 1e-6);
}

}  // namespace

// --- The aircraft behind the host, with the module on the bundled panel -----------------

namespace {

class aircraft_test : public cvtest::host_test {
 protected:
  void start_in(start_state state) {
    load_bundled_panel();
    cvhost::start_in_state(host, state);
    host.run_frames(2);
  }
  double offset_ias_kt() { return host.offsets().peek<uint32_t>(ln::indicated_airspeed.address) / 128.0; }
  double offset_level(uint32_t at) { return host.offsets().peek<int32_t>(at) / 8388608.0; }
  // Both views negative nose up.
  double offset_pitch_deg() { return host.offsets().peek<int32_t>(ln::pitch.address) * 360.0 / 4294967296.0; }
  int scenario(const std::string& text) {
    std::ostringstream errors;
    cvhost::scenario_options options;
    options.errors = &errors;
    options.quiet = true;
    const int status = cvhost::run_scenario_text(host, text, "s.scn", options).status;
    if (status != 0) ADD_FAILURE() << errors.str();
    return status;
  }
};

// The bare start leaves every value where the host had it: nothing flies.
TEST_F(aircraft_test, the_bare_start_moves_nothing) {
  load_bundled_panel();
  host.start();
  host.run_seconds(2);
  EXPECT_FALSE(host.aircraft().active());
  EXPECT_EQ(host.get(tk::on_ground), 0.0);
  EXPECT_EQ(host.get(tk::gear_extension), 0.0);
  EXPECT_EQ(host.offsets().peek<uint32_t>(ln::tank_1_level.address), 0u);
  host.key_event(ev::engine_2_starter, 0, false);
  host.run_seconds(2);
  EXPECT_EQ(host.get(tk::engine_2_n2_pct), 0.0);
}

// Each start state as the issue describes the aircraft in it.
TEST_F(aircraft_test, start_states) {
  start_in(start_state::cold_and_dark);
  EXPECT_EQ(host.get(tk::on_ground), 1.0);
  EXPECT_EQ(host.get(tk::gear_extension), 16383.0);
  EXPECT_EQ(host.get(tk::gear_handle), 16383.0);
  EXPECT_GT(host.get(tk::parking_brake), 0.0);
  EXPECT_EQ(host.get(tk::engine_1_n2_pct), 0.0);
  EXPECT_EQ(host.var<double>("apu_rpm"), 0.0);
  EXPECT_EQ(host.var<int>("ground_power"), 28);

  host.reset();
  start_in(start_state::ready_to_taxi);
  for (int t : {tk::engine_1_n2_pct, tk::engine_2_n2_pct}) EXPECT_NEAR(host.get(t), 59.0, 1.0);
  EXPECT_EQ(host.offsets().peek<uint16_t>(ln::engine_1_combustion.address), 1);
  EXPECT_EQ(host.var<double>("apu_rpm"), 0.0);

  host.reset();
  start_in(start_state::final_approach);
  EXPECT_EQ(host.get(tk::on_ground), 0.0);
  EXPECT_NEAR(host.get(tk::trailing_edge_flaps), 30.0 / 40.0 * 16383.0, 1.0);
  EXPECT_EQ(host.get(tk::autopilot_master), 0.0);
  EXPECT_NEAR(host.get(tk::nav1_dme_distance_nm), 5.2, 0.2);
  EXPECT_NEAR(host.get(tk::nav1_course_deviation), 0.0, 1.0);
  EXPECT_NEAR(host.get(tk::glideslope_deviation), 0.0, 2.0);
  EXPECT_EQ(host.get(tk::marker_beacon_state), 0.0);
  const double vref = 1.3 * cvair::stall_speed_kt(host.aircraft().weight_lb(), 30.0);
  EXPECT_NEAR(host.get(tk::indicated_airspeed_kt), vref + 5.0, 2.0);
  // Thrust set for the approach: ten seconds on, the speed and the glideslope hold.
  host.run_seconds(10);
  EXPECT_NEAR(host.get(tk::indicated_airspeed_kt), vref + 5.0, 4.0);
  EXPECT_NEAR(host.get(tk::glideslope_deviation), 0.0, 20.0);
}

// The two views of one value agree, in the units each view uses.
TEST_F(aircraft_test, the_host_inputs_and_the_offsets_are_views_of_one_state) {
  start_in(start_state::final_approach);
  host.run_seconds(1);
  const cvair::aircraft& a = host.aircraft();
  const double lat =
      static_cast<double>(host.offsets().peek<int64_t>(ln::latitude.address)) * 90.0 / (10001750.0 * 4294967296.0);
  double lat_of_model = 0, lon_of_model = 0;
  cvair::to_latitude_longitude(a.flight.state.east_m, a.flight.state.north_m, lat_of_model, lon_of_model);
  const struct {
    const char* what;
    double token_view, offset_view, tolerance;
  } views[] = {
      {"airspeed", host.get(tk::indicated_airspeed_kt), offset_ias_kt(), 1.0 / 128.0},
      {"pitch", host.get(tk::pitch_attitude_deg), offset_pitch_deg(), 1e-6},
      {"tank 1", host.get(tk::tank_1_contents) / host.get(tk::tank_1_capacity_gal),
       offset_level(ln::tank_1_level.address), 1e-6},
      {"tank 2", host.get(tk::tank_2_contents) / host.get(tk::tank_2_capacity_gal),
       offset_level(ln::tank_2_level.address), 1e-6},
      {"fuel flow 1", host.get(tk::engine_1_fuel_flow), host.offsets().peek<double>(ln::engine_1_fuel_flow.address),
       1e-9},
      {"fuel flow 2", host.get(tk::engine_2_fuel_flow), host.offsets().peek<double>(ln::engine_2_fuel_flow.address),
       1e-9},
      {"thrust lever 1", host.get(tk::throttle_1_position),
       static_cast<double>(host.offsets().peek<int16_t>(ln::throttle_1_lever.address)), 1.0},
      {"Mach", host.get(tk::mach_number_raw) / 20480.0, host.offsets().peek<double>(ln::mach.address), 1e-4},
      {"ambient pressure", host.get(tk::ambient_pressure_raw) / 16.0,
       host.offsets().peek<double>(ln::ambient_pressure_lbf.address) / 2.08865377, 0.05},
      {"latitude", lat_of_model, lat, 1e-9},
      {"combustion", host.get(tk::engine_1_n2_pct) > 50.0 ? 1.0 : 0.0,
       static_cast<double>(host.offsets().peek<uint16_t>(ln::engine_1_combustion.address)), 0.0},
  };
  for (const auto& v : views) EXPECT_NEAR(v.token_view, v.offset_view, v.tolerance) << v.what;

  // Through either view: a module write of a tank level reaches the host's contents, a
  // host airspeed reaches the offset.
  host.offsets().poke<int32_t>(ln::tank_2_level.address, 8388608 / 4);
  host.set(tk::indicated_airspeed_kt, 150.0);
  host.run_frames(1);
  EXPECT_NEAR(host.get(tk::tank_2_contents), host.get(tk::tank_2_capacity_gal) / 4.0, 1e-6);
  EXPECT_NEAR(offset_ias_kt(), 150.0, 1.0);
}

// What each event the module sends does to the aircraft, read at once: with its panel
// off, the module's autopilot releases any host mode again in its next update.
TEST_F(aircraft_test, each_event_acts_on_the_aircraft) {
  start_in(start_state::ready_to_taxi);
  const struct {
    const char* what;
    uint32_t id;
    uint32_t value;
    int token;
    double expected;
  } cases[] = {
      {"heading hold on", ev::ap_heading_hold_on, 0, tk::autopilot_heading_hold, 1},
      {"heading hold off", ev::ap_heading_hold_off, 0, tk::autopilot_heading_hold, 0},
      {"altitude hold on", ev::ap_altitude_hold_on, 0, tk::autopilot_altitude_hold, 1},
      {"altitude hold off", ev::ap_altitude_hold_off, 0, tk::autopilot_altitude_hold, 0},
      {"altitude released", ev::ap_altitude_release, 0, tk::autopilot_altitude_hold, 0},
      {"nav track", ev::ap_nav_track, 0, tk::autopilot_nav_hold, 1},
      {"nav released", ev::ap_nav_release, 0, tk::autopilot_nav_hold, 0},
      {"vertical speed engaged", ev::ap_vs_engage, 1500, tk::autopilot_pitch_hold, 1},
      {"pitch released", ev::ap_pitch_release, 0, tk::autopilot_pitch_hold, 0},
      {"fire handle 1 shuts its fuel", ev::engine_1_fire_handle, 0, tk::engine_1_fuel_control, 0},
      {"battery master toggled off", ev::battery_master_toggle, 0, tk::battery_master_state, 0},
      {"throttle 2 set", ev::throttle_2_set, 8000, tk::throttle_2_position, 8000},
  };
  for (const auto& c : cases) {
    host.key_event(c.id, c.value, false);
    EXPECT_EQ(host.get(c.token), c.expected) << c.what;
    host.run_frames(1);
  }
  // The levers move the engines: engine 2 spools up, engine 1 (its fuel shut) runs down.
  host.run_seconds(10);
  EXPECT_GT(host.get(tk::engine_2_n1_pct), 60.0);
  EXPECT_LT(host.get(tk::engine_1_n2_pct), 50.0);
  EXPECT_EQ(host.offsets().peek<uint16_t>(ln::engine_1_combustion.address), 0);
  // The gear: up on the ground stays down; the travel takes its time in the air.
  host.reset();
  start_in(start_state::final_approach);
  host.set(tk::gear_handle, 0.0);
  host.run_seconds(4);
  EXPECT_GT(host.get(tk::gear_extension), 0.0);
  EXPECT_LT(host.get(tk::gear_extension), 16383.0);
  host.run_seconds(5);
  EXPECT_EQ(host.get(tk::gear_extension), 0.0);
}

// From the starter event the module repeats, N2 turns; fuel at 20 percent lights it.
TEST_F(aircraft_test, the_starter_event_turns_the_engine) {
  start_in(start_state::cold_and_dark);
  for (int i = 0; i < 15 * 18; ++i) {
    host.key_event(ev::engine_1_starter, 0, false);
    host.run_frames(1);
  }
  EXPECT_GT(host.get(tk::engine_1_n2_pct), 20.0);
  EXPECT_EQ(host.get(tk::engine_1_start_valve), 1.0);
  EXPECT_EQ(host.get(tk::engine_2_n2_pct), 0.0);
  host.run_seconds(2);
  EXPECT_EQ(host.get(tk::engine_1_start_valve), 0.0);
  EXPECT_LT(host.get(tk::engine_1_n2_pct), 20.0) << "without the starter it runs down";
}

// A scenario's set or poke holds over the model; the other view follows it.
TEST_F(aircraft_test, a_scenario_pin_holds_over_the_model) {
  load_bundled_panel();
  scenario(
      "start ready-to-taxi\n"
      "set engine_2_n2_pct 20\n"
      "poke 0x02BC 4 3200\n"
      "run 5s\n"
      "expect host engine_2_n2_pct 20\n"
      "expect host engine_1_n2_pct 59 tol 1\n"
      "expect offset 0x02BC 4 3200\n"
      "expect host indicated_airspeed_kt 25 tol 0.01\n");
}

}  // namespace

namespace {

// What a hostile scenario or module gives the views is taken up only as far as it makes
// sense: the aircraft keeps flying, every value it writes a number.
TEST_F(aircraft_test, hostile_values_in_either_view_leave_the_aircraft_finite) {
  start_in(start_state::final_approach);
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (int token : {tk::altitude_ft, tk::heading_deg, tk::indicated_airspeed_kt, tk::outside_air_temp_c,
                    tk::throttle_1_position, tk::tank_1_contents, tk::tank_1_capacity_gal, tk::trailing_edge_flaps,
                    tk::spoiler_position, tk::selected_heading_deg, tk::nav1_selected_course_deg}) {
    host.set(token, nan);
  }
  host.set(tk::throttle_2_position, inf);
  host.offsets().poke<uint32_t>(ln::indicated_airspeed.address, 0xFFFFFFFFu);
  host.offsets().poke<int64_t>(ln::latitude.address, std::numeric_limits<int64_t>::max());
  host.offsets().poke<double>(ln::sea_level_pressure.address, nan);
  host.offsets().poke<int32_t>(ln::tank_2_level.address, std::numeric_limits<int32_t>::min());
  host.key_event(ev::ap_vs_engage, 0x80000000u, false);
  host.run_seconds(5);
  const cvair::flight_state& s = host.aircraft().flight.state;
  for (double v : {s.east_m, s.north_m, s.altitude_m, s.heading_deg, s.tas_mps, s.pitch_deg, s.bank_deg, s.ias_kt})
    EXPECT_TRUE(std::isfinite(v)) << v;
  for (int token :
       {tk::indicated_airspeed_kt, tk::altitude_ft, tk::heading_deg, tk::pitch_attitude_deg, tk::engine_2_n1_pct,
        tk::engine_2_thrust_lbf, tk::nav1_course_deviation, tk::glideslope_deviation, tk::radio_height_m})
    EXPECT_TRUE(std::isfinite(host.get(token))) << token;
  EXPECT_LE(host.get(tk::indicated_airspeed_kt), 600.0);
  EXPECT_GE(host.get(tk::tank_2_contents), 0.0);
}

}  // namespace
