// The main panel's flap needle, gear lights, autobrake and antiskid, STAB OUT OF TRIM
// and yaw damper indicator through the host.
#include <limits>
#include <string>

#include "links/offsets.h"
#include "module/host_tokens.h"
#include "tests/host_fixture.h"

namespace {

using cvtest::host_test;
namespace token = cv::token;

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
      {0, 16383, 1, "----"},     {0, 2000, 1, "----"},      {0, 1999, 1, "-#--"},     {0, 1999, 0, "#---"},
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
