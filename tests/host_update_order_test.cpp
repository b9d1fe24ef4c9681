// The order of the systems update where one step reads what another wrote in the same
// update, and the rates its phase gates give.
#include <string>
#include <vector>

#include "tests/systems_blocks_fixture.h"

namespace cvtest {
namespace {

class update_order_test : public systems_test {
 protected:
  int level(const char* bus) { return host.var<int>(bus); }

  // The frames (counted from 1) in which `name` changed, over `frames` frames.
  std::vector<int> frames_changing(const std::string& name, int frames) {
    std::vector<int> changed;
    double before = host.var<double>(name);
    for (int f = 1; f <= frames; ++f) {
      host.run_frames(1);
      const double now = host.var<double>(name);
      if (now != before) changed.push_back(f);
      before = now;
    }
    return changed;
  }
};

// The generator panel's switches act after the buses are worked out, and ac_bus_2 is
// published from before them: in the update generator 2 connects only its own bus has it.
TEST_F(update_order_test, the_buses_see_a_generator_switched_on_one_update_later) {
  start_aircraft(true, 0.0);  // engines stopped: both generator buses drop in the first update
  host.run_frames(1);
  ASSERT_EQ(level("gen_bus_2"), 0);
  host.set(token::engine_2_n2_pct, 60.0);
  host.set_var("gen_2_switch", 1);
  host.set_var("gen_2_switch_timer", 0);
  host.run_frames(2);  // the switch acts in the update its timer reaches 2
  EXPECT_EQ(level("gen_bus_2"), 28);
  for (const char* bus : {"ac_bus_2", "xfr_bus_1", "xfr_bus_2", "dc_bus_2"}) EXPECT_EQ(level(bus), 0) << bus;
  host.run_frames(1);
  for (const char* bus : {"ac_bus_2", "xfr_bus_1", "xfr_bus_2", "dc_bus_2"}) EXPECT_EQ(level(bus), 28) << bus;
  EXPECT_EQ(level("ac_bus_1"), 0);
}

// The host clock's tick is taken before the counters run, so they count in the same update.
TEST_F(update_order_test, the_counters_count_in_the_update_the_host_clock_ticks) {
  start_aircraft(true);
  host.run_frames(1);
  host.set_var("elapsed_hold", 0);
  host.set_var("elapsed_seconds", 10);
  host.set(token::clock_seconds, static_cast<double>((static_cast<int>(host.get(token::clock_seconds)) + 1) % 60));
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("elapsed_seconds"), 11);
  host.run_frames(5);
  EXPECT_EQ(host.var<int>("elapsed_seconds"), 11) << "no tick, no count";
}

// Each gated block runs on its phases of the 18-update cycle and nowhere else.
TEST_F(update_order_test, gated_blocks_run_on_their_phases_only) {
  start_aircraft(true, 60.0);
  host.run_frames(18);
  const struct {
    const char* var;
    double start;
    std::vector<int> frames;  // after 18 frames from install, frame_phase is 0 again
  } rows[] = {
      {"csd_1_oil_temp", 50.0, {4, 22}},                       // constant-speed drives, phase 4
      {"mach_trim_test_timer", 0.0, {12, 30}},                 // hydraulic pass, phase 12 (counts to 4)
      {"duct_ovht_test_timer", 30.0, {1, 7, 13, 19, 25, 31}},  // pneumatic pass, phases 1, 7, 13
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.var);
    host.set_var(r.var, r.start);
    EXPECT_EQ(frames_changing(r.var, 36), r.frames);
  }
}

}  // namespace
}  // namespace cvtest
