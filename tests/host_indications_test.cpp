// The main panel's flap needle, gear lights, autobrake and antiskid, STAB OUT OF TRIM
// and yaw damper indicator through the host.
#include <limits>
#include <string>

#include "links/offsets.h"
#include "module/host_tokens.h"
#include "tests/host_fixture.h"

namespace {

using cvtest::host_test;

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

class flap_needle_test : public host_test {
 protected:
  void SetUp() override {
    host_test::SetUp();
    host.place("flap");
    host.set_var("dc_bus_1", 28);
  }
  double needle() { return host.element("flap", 1).value; }
  void flaps_at(double position) {
    host.set(token::trailing_edge_flaps, position);
    host.run_frames(1);
  }
};

TEST_F(flap_needle_test, follows_the_flaps_and_drops_to_zero_without_dc_bus_1) {
  flaps_at(2048);
  EXPECT_EQ(needle(), 2048);
  host.set_var("dc_bus_1", 0);
  flaps_at(2048);
  EXPECT_EQ(needle(), 0);
  host.set_var("dc_bus_1", 28);
  flaps_at(nan_value);
  EXPECT_EQ(needle(), 2048) << "an undefined flap position keeps the last";
}

TEST_F(flap_needle_test, held_while_frozen_until_the_flaps_pass_back_through_the_hold_point) {
  // Stopped at 3000 on the way down to 4096; pressure returns with the command UP (2048).
  flaps_at(3000);
  host.set_var("flaps_frozen", 1);
  flaps_at(3100);
  EXPECT_EQ(needle(), 3000);
  host.set_var("flaps_frozen", 0);
  host.set_var("flap_detent", 3);  // 2048, below the hold point
  flaps_at(3500);
  flaps_at(3001);
  EXPECT_EQ(needle(), 3000);
  flaps_at(3000);
  EXPECT_EQ(needle(), 3000);
  flaps_at(2900);
  EXPECT_EQ(needle(), 2900);
  // Commanded past the last detent: held to the last, 16383, above the hold point.
  host.set_var("flaps_frozen", 1);
  flaps_at(2900);
  host.set_var("flaps_frozen", 0);
  cvtest::invariant_exempt.insert("flap_detent");
  host.set_var("flap_detent", 4000000000.0);
  flaps_at(2800);
  flaps_at(2899);
  EXPECT_EQ(needle(), 2900);
  flaps_at(2950);
  flaps_at(3000);
  EXPECT_EQ(needle(), 3000);
}

class gear_lights_test : public host_test {
 protected:
  void SetUp() override {
    host_test::SetUp();
    host.place("gear_lights");
    host.set(token::battery_master_state, 1);
    host.set(token::throttle_1_position, 16383);
  }
  // Chain steps: red dim, red bright, green dim, green bright.
  std::string lit() {
    std::string s;
    for (int step = 1; step <= 4; ++step) s += host.element("gear_lights", step).hidden ? '-' : '#';
    return s;
  }
};

TEST_F(gear_lights_test, red_in_transit_or_up_with_the_thrust_lever_back_green_down) {
  const struct {
    double gear, lever;
    int light_switch;
    const char* lit;
  } rows[] = {
      {16383, 16383, 1, "---#"}, {16383, 16383, 0, "--#-"}, {8000, 16383, 1, "-#--"},  {1, 16383, 1, "----"},
      {0, 16383, 1, "----"},     {0, 2000, 1, "----"},      {0, 1999, 1, "-#--"},      {0, 1999, 0, "#---"},
      {nan_value, 0, 1, "----"}, {inf, 16383, 1, "---#"},   {16383, 16383, 2, "----"},
  };
  for (const auto& r : rows) {
    host.set(token::gear_extension, r.gear);
    host.set(token::throttle_1_position, r.lever);
    host.set_var("master_lights_switch", r.light_switch);
    host.run_frames(1);
    EXPECT_EQ(lit(), r.lit) << r.gear << " " << r.lever << " " << r.light_switch;
  }
  host.set_var("lights_test_active", 1);
  host.run_frames(1);
  EXPECT_EQ(lit(), "-#-#");
  host.set(token::battery_master_state, 0);
  host.run_frames(1);
  EXPECT_EQ(lit(), "----") << "no power";
  host.set_var("ac_bus_2", 28);
  host.run_frames(1);
  EXPECT_EQ(lit(), "-#-#");
}

}  // namespace

namespace {

// The autobrake with the systems simulation, which owns the link and its brake values.
class autobrake_test : public cvtest::host_test {
 protected:
  void SetUp() override {
    host_test::SetUp();
    host.place("systems");
    host.place("autobrake");
    host.set_var("battery_bus", 28);
    host.set(token::on_ground, 1);
    host.run_frames(2);
  }
  void select(int clicks) {
    for (int i = 0; i < (clicks < 0 ? -clicks : clicks); ++i) host.click("autobrake", clicks < 0 ? 30 : 70, 200);
  }
  void ground_speed(double kt) {
    host.offsets().poke<uint32_t>(cv::link::ground_speed.address, static_cast<uint32_t>(kt / 3.0036986343503938e-05));
  }
  int16_t brake(uint32_t at) const { return host.offsets().peek<int16_t>(at); }
  bool inop() const { return !host.element("autobrake", 1).hidden || !host.element("autobrake", 2).hidden; }
  void land() {
    host.set(token::on_ground, 0);
    host.run_frames(30);
    host.set(token::on_ground, 1);
    host.set(token::throttle_1_position, 0);
    host.set(token::throttle_2_position, 0);
    ground_speed(120);
  }
};

TEST_F(autobrake_test, med_lights_inop_on_the_ground_arms_in_the_air_and_ramps_8000_after_touchdown) {
  EXPECT_EQ(host.var<int>("autobrake_selector"), 1) << "OFF at install";
  select(2);
  EXPECT_EQ(host.var<int>("autobrake_selector"), 3);
  host.run_frames(30);
  EXPECT_TRUE(inop()) << "not yet airborne";
  host.offsets().poke<int16_t>(cv::link::brake_right.address, 9000);
  land();
  EXPECT_FALSE(inop());
  host.set_var("link_pitch_raw", 0);
  host.run_frames(3);
  EXPECT_EQ(brake(cv::link::brake_left.address), 0) << "nose still up";
  cvtest::invariant_exempt.insert("link_pitch_raw");
  host.set_var("link_pitch_raw", 100);
  host.run_frames(30);
  EXPECT_EQ(brake(cv::link::brake_left.address), 8000);
  EXPECT_EQ(brake(cv::link::brake_right.address), 9000) << "a higher value is never lowered";
  EXPECT_EQ(host.var<int>("autobrake_ramp"), 24);
  // Toe brakes disarm it; the brakes are zeroed once they are released.
  host.offsets().poke<uint8_t>(cv::link::toe_brake_left.address, 200);
  host.run_frames(3);
  EXPECT_TRUE(inop());
  EXPECT_EQ(brake(cv::link::brake_left.address), 8000);
  host.offsets().poke<uint8_t>(cv::link::toe_brake_left.address, 0);
  host.run_frames(3);
  EXPECT_EQ(brake(cv::link::brake_left.address), 0);
  EXPECT_EQ(brake(cv::link::brake_right.address), 0);
  EXPECT_EQ(host.offsets().peek<uint8_t>(cv::link::toe_brake_left.address), 0);
  EXPECT_TRUE(inop()) << "disarmed until flown again";
}

TEST_F(autobrake_test, selection_table_of_targets) {
  const struct {
    int clicks;  // from OFF
    int16_t written;
  } rows[] = {{1, 6250}, {2, 8000}, {3, 12250}, {4, 12250}, {0, 0}, {-1, 0}};
  for (const auto& r : rows) {
    host.reset();
    host.clear_panel();
    SetUp();
    select(r.clicks);
    cvtest::invariant_exempt.insert("link_pitch_raw");
    host.set_var("link_pitch_raw", 100);
    land();
    host.run_frames(30);
    EXPECT_EQ(brake(cv::link::brake_left.address), r.written) << r.clicks;
  }
}

TEST_F(autobrake_test, rto_brakes_12250_when_the_thrust_levers_close_above_50_kt) {
  select(-1);
  EXPECT_EQ(host.var<int>("autobrake_selector"), 0);
  select(-1);
  EXPECT_EQ(host.var<int>("autobrake_selector"), 0) << "no step below RTO";
  host.set(token::throttle_1_position, 16383);
  host.set(token::throttle_2_position, 16383);
  host.set(token::indicated_airspeed_kt, 100);
  ground_speed(100);
  host.run_frames(30);
  EXPECT_EQ(brake(cv::link::brake_left.address), 0);
  EXPECT_FALSE(inop());
  host.set(token::throttle_1_position, 0);
  host.run_frames(3);
  EXPECT_EQ(brake(cv::link::brake_left.address), 0) << "one lever still forward";
  host.set(token::throttle_2_position, nan_value);
  host.run_frames(3);
  EXPECT_EQ(brake(cv::link::brake_left.address), 0) << "an undefined lever is not closed";
  host.set(token::throttle_2_position, -100);
  host.run_frames(3);
  EXPECT_EQ(brake(cv::link::brake_left.address), 12250);
  EXPECT_EQ(brake(cv::link::brake_right.address), 12250);
}

TEST_F(autobrake_test, antiskid_switches_and_the_centre_area) {
  const struct {
    int x;
    int inbd, outbd;
  } clicks[] = {{10, 0, 1}, {80, 0, 0}, {50, 1, 1}, {50, 0, 0}, {80, 0, 1}, {50, 1, 1}, {10, 0, 1}, {50, 1, 1}};
  for (const auto& c : clicks) {
    host.click("autobrake", c.x, 60);
    EXPECT_EQ(host.var<int>("antiskid_inbd_switch"), c.inbd) << c.x;
    EXPECT_EQ(host.var<int>("antiskid_outbd_switch"), c.outbd) << c.x;
  }
  host.run_frames(1);
  EXPECT_EQ(host.element("autobrake", 4).value, 1);
  EXPECT_FALSE(host.click("autobrake", 100, 260)) << "outside every area";
}

}  // namespace

namespace {

class small_lights_test : public cvtest::host_test {
 protected:
  void SetUp() override {
    host_test::SetUp();
    host.set_var("battery_bus", 28);
  }
  bool shown(const char* gauge, int step) const { return !host.element(gauge, step).hidden; }
};

TEST_F(small_lights_test, antiskid_inop_lights_for_18_draws_after_a_parking_brake_change_with_the_gear_down) {
  host.place("antiskid");
  host.set(token::gear_extension, 16383);
  host.set(token::gear_extension_other, 16383);
  host.run_frames(30);
  EXPECT_FALSE(shown("antiskid", 1) || shown("antiskid", 2));
  host.set(token::parking_brake, 32767);
  int lit = 0;
  for (int i = 0; i < 30; ++i) {
    host.run_frames(1);
    if (shown("antiskid", 1) && shown("antiskid", 2)) ++lit;
  }
  EXPECT_EQ(lit, 18);
  for (double bad : {nan_value, inf, -inf, 1e300, 32767.0}) {
    host.set(token::parking_brake, bad);
    host.run_frames(20);
  }
  EXPECT_FALSE(shown("antiskid", 1)) << "a steady value settles whatever it is";
  host.set(token::gear_extension_other, 16380);
  host.set_var("antiskid_inbd_switch", 0);
  host.set_var("antiskid_outbd_switch", 0);
  host.run_frames(1);
  EXPECT_TRUE(shown("antiskid", 1));
  EXPECT_FALSE(shown("antiskid", 2)) << "OUTBD gear not down";
  host.set_var("battery_bus", 0);
  host.run_frames(1);
  EXPECT_FALSE(shown("antiskid", 1));
}

TEST_F(small_lights_test, stab_out_of_trim_shows_for_18_draws_after_the_timer_is_zeroed) {
  host.place("out_of_trim");
  host.run_frames(2);
  EXPECT_FALSE(shown("out_of_trim", 1) || shown("out_of_trim", 2));
  host.set_var("out_of_trim_timer", 0);
  host.set_var("master_lights_switch", 0);
  int lit = 0;
  for (int i = 0; i < 25; ++i) {
    host.run_frames(1);
    if (shown("out_of_trim", 1)) ++lit;
    EXPECT_FALSE(shown("out_of_trim", 2));
  }
  EXPECT_EQ(lit, 18);
  host.set_var("master_lights_switch", 2);
  host.set_var("lights_test_active", 1);
  host.run_frames(1);
  EXPECT_TRUE(shown("out_of_trim", 2));
}

// The pointer's 12 px from x = 69 on the 150 px face, at 0.283 px a unit, keep it on the face.
TEST_F(small_lights_test, yaw_damper_pointer_follows_the_ball_and_stays_on_the_face) {
  host.place("yaw_damp_ind");
  const struct {
    double ball, offset;
  } rows[] = {{0, 0},          {50, 50},       {-100, -100}, {1000, 243.8},
              {-1000, -243.8}, {nan_value, 0}, {inf, 243.8}, {-1e300, -243.8}};
  for (const auto& r : rows) {
    host.set(token::inclinometer_ball, r.ball);
    host.run_frames(1);
    EXPECT_NEAR(host.element("yaw_damp_ind", 1).value, r.offset, 1e-9) << r.ball;
  }
}

}  // namespace
