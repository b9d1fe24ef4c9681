// Bleed air: duct pressures from the engines and the APU with the isolation valve
// open and closed, valve travel on the pneumatic passes, duct overheat and trip reset.
#include "tests/systems_blocks_fixture.h"

namespace {

using cvtest::systems_test;

constexpr int n1_1 = cv::token::engine_1_n1_pct;
constexpr int n1_2 = cv::token::engine_2_n1_pct;
// Positions of isolation_switch, not of the valve: isolation_valve counts 0 for closed, 1 for
// halfway and 2 for open.
constexpr int iso_auto = 0, iso_open = 1, iso_close = 2;

class pneumatics_test : public systems_test {
 protected:
  // Engines turning for power, the start block (which stops the APU) behind us.
  void powered_on_ground() {
    start_aircraft(true);
    host.run_frames(40);
  }
  // Must come after powered_on_ground(), because the start block would stop the APU again.
  void apu_running(bool bleed) {
    host.set_var("apu_stopping", 0);
    host.set_var("apu_rpm", 100);
    host.set_var("apu_bleed_switch", bleed ? 1 : 0);
  }
  void packs(int on) {
    host.set_var("pack_left_switch", on);
    host.set_var("pack_right_switch", on);
  }
};

TEST_F(pneumatics_test, duct_pressures_follow_n1_apu_packs_and_isolation_valve) {
  powered_on_ground();
  struct row {
    double n1_1, n1_2;
    bool apu;
    int packs, isolation;
    double left, right;
    const char* what;
  };
  // The expected values follow from a few numbers. An engine gives half its N1 in psi, 25 at N1
  // 50, up to the regulated 65 at N1 90, and the APU gives 38. With the packs on, the left side
  // loses 9.8 and the right 9.6. An open valve pools supply and loads and halves the rest: (25 -
  // 19.4) / 2 = 2.8. The APU alone is not halved: 38 - 19.4 = 18.6.
  const row rows[] = {
      {30, 30, false, 0, iso_close, 11.0, 11.0, "N1 30: 15 psi less the 4 psi floor load"},
      {90, 90, false, 1, iso_close, 55.0, 55.0, "N1 90: 65 psi, held to 55 with the packs on"},
      {50, 50, false, 1, iso_close, 15.2, 15.4, "each side less its own pack"},
      {50, 0, false, 1, iso_open, 2.8, 2.8, "one engine shared by both packs"},
      {90, 0, false, 1, iso_open, 22.8, 22.8, "N1 90: the regulated 65 psi shared by both packs"},
      {30, 30, true, 1, iso_close, 28.2, 5.4, "APU feeds the left side only"},
      {0, 0, true, 1, iso_open, 18.6, 18.6, "APU alone, valve open: at least APU less both loads"},
      {0, 0, false, 0, iso_open, 0.0, 0.0, "nothing running: no negative duct pressure"},
      {60, 60, true, 1, iso_auto, 28.2, 20.4, "AUTO with packs and bleeds on closes the valve"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    host.set(n1_1, r.n1_1);
    host.set(n1_2, r.n1_2);
    apu_running(r.apu);
    packs(r.packs);
    host.set_var("isolation_switch", r.isolation);
    // The rows share one running aircraft, so the valves start where the previous row left them.
    // 120 frames hold twenty pneumatic passes, enough for full valve travel.
    host.run_frames(120);
    EXPECT_NEAR(host.var<double>("duct_press_left"), r.left, 1e-9);
    EXPECT_NEAR(host.var<double>("duct_press_right"), r.right, 1e-9);
  }
}

TEST_F(pneumatics_test, valves_move_one_step_per_pass_at_phases_1_7_and_13) {
  start_aircraft(true);  // packs off on the ground: AUTO opens the isolation valve
  std::vector<int> valve;
  for (int i = 0; i < 14; ++i) {
    host.run_frames(1);
    valve.push_back(host.var<int>("isolation_valve"));
  }
  // Phase 1 starts the valve off closed, phase 7 brings it to fully open at 2, and phase 13 finds
  // nothing left to move.
  EXPECT_EQ(valve, (std::vector<int>{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2}));

  host.run_frames(40 - 14);
  // With the packs on, AUTO wants the valve closed, but it has to wait for the next pass. Phases
  // repeat every 18 frames, so frame 42 is phase 6 and frame 43 is phase 7.
  packs(1);
  host.run_frames(2);  // frame 42
  EXPECT_EQ(host.var<int>("isolation_valve"), 2);
  host.run_frames(1);  // frame 43, phase 7
  EXPECT_EQ(host.var<int>("isolation_valve"), 1);
  host.run_frames(6);  // frame 49, phase 13
  EXPECT_EQ(host.var<int>("isolation_valve"), 0);
}

TEST_F(pneumatics_test, duct_overheat_trips_its_bleed_and_the_test_timer_rests_at_1_until_trip_reset) {
  powered_on_ground();
  host.set(n1_1, 60);
  host.set(n1_2, 60);
  host.set_var("isolation_switch", iso_close);
  host.run_frames(60);
  // N1 60 gives 30 psi less the 4 psi floor load. The same 26 is expected once the trip has been
  // reset, which shows that bleed valve 1 opened again.
  ASSERT_NEAR(host.var<double>("duct_press_left"), 26.0, 1e-9);

  host.set_var("duct_overheat_left", 1);
  host.set_var("duct_ovht_test_timer", 6);
  host.run_frames(60);
  EXPECT_EQ(host.var<int>("bleed_1_trip"), 1);
  EXPECT_EQ(host.var<int>("bleed_2_trip"), 0);
  EXPECT_NEAR(host.var<double>("duct_press_left"), 0.0, 1e-9) << "bleed valve 1 closed";
  EXPECT_NEAR(host.var<double>("duct_press_right"), 26.0, 1e-9);
  EXPECT_EQ(host.var<int>("duct_ovht_test_timer"), 1) << "ten passes from 6: stops at 1";

  host.set_var("trip_reset", 1);
  // This is frame 161, phase 17, which is not a pneumatic pass: the reset acts at once and clears
  // the trip, the overheat and the timer together.
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("trip_reset"), 0);
  EXPECT_EQ(host.var<int>("bleed_1_trip"), 0);
  EXPECT_EQ(host.var<int>("duct_overheat_left"), 0);
  EXPECT_EQ(host.var<int>("duct_ovht_test_timer"), 0);
  host.run_frames(60);
  EXPECT_EQ(host.var<int>("duct_ovht_test_timer"), 0) << "a cleared timer never wraps";
  EXPECT_NEAR(host.var<double>("duct_press_left"), 26.0, 1e-9);
}

}  // namespace

namespace {

// On the ramp with the engines stopped, APU air through the left duct (and across an
// open isolation valve, the right) is what runs the packs and cools a hot cabin.
TEST_F(pneumatics_test, packs_run_on_apu_bleed_with_the_engines_stopped) {
  for (int isolation : {iso_close, iso_open}) {
    SCOPED_TRACE(isolation == iso_close ? "isolation closed: left pack only" : "isolation open: both packs");
    // Both cases need the cabin to start hot, so the second one gets a fresh host. The outside
    // temperature is set before the start because the cabin begins at that temperature.
    host.reset();
    host.clear_panel();
    host.set(cv::token::outside_air_temp_c, 35.0);
    powered_on_ground();
    host.set(n1_1, 0.0);
    host.set(n1_2, 0.0);
    apu_running(true);
    packs(1);
    host.set_var("isolation_switch", isolation);
    // At about 3 degrees a minute, two minutes bring 35 down to roughly 29, just under the limit
    // checked.
    host.run_seconds(120);
    EXPECT_LT(host.var<double>("duct_temp"), 30.0) << "the cabin cools toward the selected 22 degrees";
    // The APU keeps running and the pack switches stay on, so the missing bleed air is the one
    // thing that changed.
    host.set_var("apu_bleed_switch", 0);
    host.run_seconds(240);
    EXPECT_GT(host.var<double>("duct_temp"), 34.0) << "no air, no cooling: back to the outside temperature";
  }
}

}  // namespace
