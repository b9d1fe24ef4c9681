// The performance computer through the host: first run, power, the self test, the rating
// of each phase reaching the EPR bugs, the airspeed target and the bug slewing. The pdcs
// gauge runs alone so that the air data it reads stay as the test sets them; the display
// unit's pages, entries and engagement are set by name.
#include <cmath>
#include <limits>
#include <string>

#include "module/host_tokens.h"
#include "tests/host_fixture.h"

namespace {

// Runs the pdcs gauge, by itself but for one test, puts air data, selector, page and flags in, and
// reads ratings, bug targets and bug positions after a counted number of frames. The count
// matters: ratings and EPR targets answer in the next frame, the airspeed target and the TEMP
// values wait for their own slot of an eleven-frame cycle, and the bugs then close on their
// targets by up to 3 a frame. The first frame, run by start_pdcs(), leaves the defaults from which
// the tests begin.
constexpr int mach_raw = cv::token::mach_number_raw;  // Mach x 20480
constexpr int altitude = cv::token::altitude_ft;
constexpr int metric_units = cv::token::metric_units;
constexpr int outside_air_temp = cv::token::outside_air_temp_c;
constexpr int total_air_temp_source = cv::token::total_air_temp_source;  // x 256 gives deg C
constexpr int standard_air_temp = cv::token::standard_air_temp_c;

// The positions of pdcs_mode_selector in turning order. The enum is unscoped so that a name
// converts to the double set() takes.
enum selector { stby = 0, to = 1, clb = 2, crz = 3, des = 4, hold = 5, con = 6, ga = 7 };

class pdcs_test : public cvtest::host_test {
 protected:
  // The gauge placed and its first frame run, on AC power unless `powered` is false.
  void start_pdcs(bool powered = true) {
    ASSERT_TRUE(host.place("pdcs"));
    host.start();
    set_power(powered);
    host.run_frames(1);
  }

  void set_power(bool on) {
    host.set_var("ac_bus_1", on ? 28 : 0);
    host.set_var("ac_bus_2", on ? 28 : 0);
  }

  unsigned u(const char* name) { return host.var<unsigned>(name); }
  int i(const char* name) { return host.var<int>(name); }
  double d(const char* name) { return host.var<double>(name); }

  void set(const char* name, double value) { host.set_var(name, value); }

  void expect_epr_targets(unsigned target) {
    EXPECT_EQ(u("epr_bug_1_target"), target);
    EXPECT_EQ(u("epr_bug_2_target"), target);
  }

  // Frames until `name` reads `value`, at most `limit`; -1 if it never does.
  long frames_until(const char* name, double value, long limit) {
    // The value is read after the frame, so a variable already at its goal gives at least 1, and 0
    // is never returned; callers can ask for more than 0.
    for (long n = 1; n <= limit; ++n) {
      host.run_frames(1);
      if (host.var_value(name) == value) return n;
    }
    return -1;
  }

  // Selector at TO, FULL page, JT8D-17 at sea level.
  void takeoff_at(double oat_c) {
    set("pdcs_mode_selector", to);
    set("pdcs_page", 3);
    set("to_oat_c", oat_c);
    set("pressure_altitude", 0);
  }
};

TEST_F(pdcs_test, first_run_parks_the_bugs_and_resets_the_entries) {
  start_pdcs();
  EXPECT_EQ(u("pdcs_installed"), 1u);
  EXPECT_EQ(u("pdcs_speed_bug"), 440u);
  EXPECT_EQ(u("pdcs_speed_bug_target"), 440u);
  EXPECT_EQ(u("speed_bug_auto"), 1u);
  // EPR bugs and targets are held in hundredths, so 100 is an EPR of 1.00.
  for (const char* name : {"epr_bug_1", "epr_bug_2", "epr_bug_1_target", "epr_bug_2_target"}) {
    EXPECT_EQ(u(name), 100u) << name;
  }
  EXPECT_EQ(u("epr_bug_1_auto"), 1u);
  EXPECT_EQ(u("epr_bug_2_auto"), 1u);
  // Both take-off flags start at 1. Later tests build on this: takeoff_at() sets no flag, and the
  // reduced test clears just the full one.
  EXPECT_EQ(u("pdcs_to_full_engaged"), 1u);
  EXPECT_EQ(u("pdcs_to_reduced_engaged"), 1u);
  for (const char* name : {"to_oat_c", "to_oat_f", "assumed_temp_c", "assumed_temp_f"})
    EXPECT_EQ(i(name), -999) << name;
  EXPECT_EQ(i("below_fl"), 100);
  EXPECT_EQ(i("max_ias_below"), 250);
  EXPECT_EQ(i("clb_manual_ias"), 320);
  EXPECT_EQ(i("clb_manual_mach"), 700);
  EXPECT_EQ(i("crz_manual_ias"), 320);
  EXPECT_EQ(i("crz_manual_mach"), 740);
  EXPECT_EQ(i("load_index"), 30);

  // Once only: later changes are not undone.
  set("epr_bug_1", 150);
  set("epr_bug_1_auto", 0);
  set("to_oat_c", 12);
  // The bug was put on manual first: left in automatic it would slew back toward 100 in these
  // frames, and that could not be told from a repeated first run.
  host.run_frames(5);
  EXPECT_EQ(u("epr_bug_1"), 150u);
  EXPECT_EQ(i("to_oat_c"), 12);
}

// The units come from the host input the systems gauge refreshes.
TEST_F(pdcs_test, first_run_takes_the_weight_units_from_the_host) {
  // The first run happens once per start, so each unit setting needs a fresh host and panel. After
  // the input is flipped the stored units must stay, as they are taken in the first run alone.
  for (double metric : {1.0, 0.0}) {
    host.reset();
    host.clear_panel();
    host.set(metric_units, metric);
    ASSERT_TRUE(host.place("systems"));
    ASSERT_TRUE(host.place("pdcs"));
    host.start();
    host.run_frames(1);
    EXPECT_EQ(u("pdcs_weight_kgs"), metric != 0.0 ? 1u : 0u);
    host.set(metric_units, 1.0 - metric);
    host.run_frames(2);
    EXPECT_EQ(u("pdcs_weight_kgs"), metric != 0.0 ? 1u : 0u);
    host.stop();
  }
}

TEST_F(pdcs_test, both_ac_buses_dead_clear_every_flag_and_the_bugs_stop_following) {
  start_pdcs();
  set("pdcs_mode_selector", clb);
  for (const char* flag : {"pdcs_test_engaged", "pdcs_test_seen", "pdcs_climb_engaged", "pdcs_cruise_engaged",
                           "pdcs_hold_engaged", "pdcs_limit_engaged"}) {
    set(flag, 1);
  }
  set("total_air_temp", 15);
  set("pressure_altitude", 10000);
  host.run_frames(2);
  expect_epr_targets(208);

  // One bus is enough to keep them.
  host.set_var("ac_bus_1", 0);
  host.run_frames(2);
  EXPECT_EQ(u("pdcs_climb_engaged"), 1u);

  set_power(false);
  const unsigned blink = u("pdcs_blink");
  set("total_air_temp", 40);
  // The temperature changed to 40 moves pdcs_climb_epr to 1.82, so a target still at 208 shows
  // that the cleared flag cuts the link, and not that nothing was computed.
  host.run_frames(3);
  for (const char* flag : {"pdcs_test_engaged", "pdcs_test_seen", "pdcs_to_full_engaged", "pdcs_to_reduced_engaged",
                           "pdcs_climb_engaged", "pdcs_cruise_engaged", "pdcs_hold_engaged", "pdcs_limit_engaged"}) {
    EXPECT_EQ(u(flag), 0u) << flag;
  }
  EXPECT_EQ(u("pdcs_blink"), blink) << "the blink stops without power";
  expect_epr_targets(208);
  EXPECT_NEAR(d("pdcs_climb_epr"), 1.82, 1e-9) << "the computation goes on for the display";

  // At TO nothing engaged sends the bugs home.
  set("pdcs_mode_selector", to);
  set("pdcs_page", 3);
  set("to_oat_c", 15);
  host.run_frames(1);
  // TO differs from the climb here: with neither take-off flag set the target is written as 100,
  // while in climb an unengaged rating leaves it untouched.
  expect_epr_targets(100);
}

// First power is missing, then the selector stands at TO; the flag may rise only once page 2,
// power and STBY come together.
TEST_F(pdcs_test, the_self_test_page_is_seen_only_with_power_at_standby) {
  start_pdcs(false);
  set("pdcs_page", 2);
  host.run_frames(2);
  EXPECT_EQ(u("pdcs_test_seen"), 0u);
  set_power(true);
  set("pdcs_mode_selector", to);
  host.run_frames(2);
  EXPECT_EQ(u("pdcs_test_seen"), 0u);
  set("pdcs_mode_selector", stby);
  host.run_frames(1);
  EXPECT_EQ(u("pdcs_test_seen"), 1u);
  // The blink counts 0..10.
  for (int n = 0; n < 30; ++n) {
    host.run_frames(1);
    EXPECT_LE(u("pdcs_blink"), 10u);
  }
}

TEST_F(pdcs_test, self_test_sweeps_the_airspeed_and_epr_bugs) {
  start_pdcs();
  set("pdcs_page", 2);
  set("pdcs_engaged_page", 2);
  set("pdcs_test_engaged", 1);
  // Both targets move by 1 a frame: EPR from 100 to 260 and back in 320 frames, airspeed from 440
  // down to 110 in 330. After 160 frames that gives 260 and 280, with the bugs keeping up since
  // they can move 3.
  host.run_frames(160);
  expect_epr_targets(260);
  EXPECT_EQ(u("epr_bug_1"), 260u);
  EXPECT_EQ(u("epr_bug_2"), 260u);
  EXPECT_EQ(u("pdcs_speed_bug_target"), 280u);
  EXPECT_EQ(u("pdcs_speed_bug"), 280u);
  host.run_frames(160);
  expect_epr_targets(100);
  EXPECT_EQ(u("epr_bug_1"), 100u);
  host.run_frames(9);
  EXPECT_EQ(u("pdcs_speed_bug_target"), 111u);
  host.run_frames(1);
  EXPECT_EQ(u("pdcs_speed_bug_target"), 110u);
  EXPECT_EQ(u("pdcs_speed_bug"), 110u);
  // Back up, and everything stays home while the test stays engaged.
  EXPECT_GT(frames_until("pdcs_speed_bug", 440, 400), 0);
  host.run_frames(50);
  EXPECT_EQ(u("pdcs_speed_bug"), 440u);
  expect_epr_targets(100);
}

TEST_F(pdcs_test, the_sweep_restarts_when_the_test_is_engaged_again) {
  start_pdcs();
  set("pdcs_test_engaged", 1);
  // 200 frames are 160 up and 40 down, 260 - 40 = 220, and the airspeed has come to 440 - 200 =
  // 240.
  host.run_frames(200);  // EPR sweep on its way down, at 220
  expect_epr_targets(220);
  set("pdcs_test_engaged", 0);
  host.run_frames(20);
  expect_epr_targets(220);
  EXPECT_EQ(u("pdcs_speed_bug_target"), 240u);
  set("pdcs_test_engaged", 1);
  // The new sweep goes on from where the targets stopped, but the EPR starts upward again: 220 +
  // 10 = 230 and 240 - 10 = 230.
  host.run_frames(10);
  expect_epr_targets(230);
  EXPECT_EQ(u("pdcs_speed_bug_target"), 230u);
}

TEST_F(pdcs_test, takeoff_epr_reaches_the_bugs_with_full_engaged) {
  start_pdcs();
  takeoff_at(15);
  host.run_frames(1);
  EXPECT_NEAR(d("pdcs_to_epr_1"), 2.15, 1e-9);
  EXPECT_NEAR(d("pdcs_to_epr_2"), 2.15, 1e-9);
  expect_epr_targets(215);
  // The frame before took the bug to 103. 37 steps of 3 bring it to 214 and the 38th is cut to 1,
  // so it stops on 215.
  EXPECT_EQ(frames_until("epr_bug_1", 215, 100), 38) << "3 per frame from 100, the first step this frame";
  EXPECT_EQ(u("epr_bug_2"), 215u);
  // Eleven frames pass through every slot once, so the airspeed target has had its turn and shows
  // the take-off's 200 kt.
  host.run_frames(11);
  EXPECT_EQ(u("pdcs_speed_bug_target"), 200u);

  // The JT8D-9 at 2500 ft and 40 deg C: 1.91 from the table, raised to 2.11.
  set("engine_variant", 9);
  set("pressure_altitude", 2500);
  set("to_oat_c", 40);
  host.run_frames(1);
  EXPECT_NEAR(d("pdcs_to_epr_1"), 2.11, 1e-9);
  expect_epr_targets(211);

  // Nothing engaged: the bugs go home.
  set("pdcs_to_full_engaged", 0);
  set("pdcs_to_reduced_engaged", 0);
  host.run_frames(1);
  expect_epr_targets(100);
}

TEST_F(pdcs_test, takeoff_without_a_temperature_leaves_the_bugs_alone) {
  start_pdcs();
  takeoff_at(-999);
  set("epr_bug_1_target", 123);
  set("epr_bug_2_target", 123);
  for (int variant : {17, 15, 9}) {
    set("engine_variant", variant);
    host.run_frames(2);
    // The take-off flags are still set from the first run, but with -999 there is no rating to
    // follow. 123 is neither the home position nor a rating expected here, so a write would show.
    expect_epr_targets(123);
    EXPECT_EQ(d("pdcs_to_epr_1"), 0.0);
  }
}

TEST_F(pdcs_test, reduced_rating_holds_when_the_full_page_is_shown_again) {
  start_pdcs();
  set("pdcs_to_full_engaged", 0);
  set("pdcs_page", 6);
  set("pdcs_mode_selector", to);
  set("assumed_temp_c", 30);
  set("to_oat_c", 15);
  // The reduced rating uses the assumed 30 deg C, not the OAT of 15, and so comes out lower: 2.14
  // against 2.15.
  host.run_frames(1);
  EXPECT_NEAR(d("pdcs_reduced_epr_1"), 2.14, 1e-9);
  EXPECT_NEAR(d("pdcs_reduced_epr_2"), 2.14, 1e-9);
  expect_epr_targets(214);

  set("pdcs_page", 3);
  host.run_frames(1);
  EXPECT_NEAR(d("pdcs_to_epr_1"), 2.15, 1e-9) << "the FULL page shows the full rating";
  EXPECT_NEAR(d("pdcs_reduced_epr_1"), 2.14, 1e-9);
  expect_epr_targets(214);

  // An error page keeps the temperature last used.
  set("pdcs_page", 7);
  set("assumed_temp_c", 35);
  host.run_frames(1);
  EXPECT_NEAR(d("pdcs_to_epr_1"), 2.15, 1e-9);
  set("pdcs_page", 6);
  host.run_frames(1);
  EXPECT_NEAR(d("pdcs_reduced_epr_1"), 2.09, 1e-9);
  expect_epr_targets(209);
}

TEST_F(pdcs_test, climb_continuous_cruise_and_hold_drive_the_bugs_when_engaged) {
  start_pdcs();
  set("total_air_temp", 15);
  set("pressure_altitude", 10000);
  set("pdcs_mode_selector", clb);
  host.run_frames(1);
  EXPECT_NEAR(d("pdcs_climb_epr"), 2.07, 1e-9);
  expect_epr_targets(100);  // not engaged
  set("pdcs_climb_engaged", 1);
  host.run_frames(1);
  // The target stands one hundredth above the climb EPR, 208 for 2.07; continuous thrust below
  // gives 205 for 2.04 in the same way.
  expect_epr_targets(208);

  set("engine_variant", 9);
  set("total_air_temp", 10);
  set("pdcs_mode_selector", con);
  host.run_frames(1);
  EXPECT_NEAR(d("pdcs_climb_epr"), 2.04, 1e-9);
  // No flag is set for this position; pdcs_climb_engaged is still 1 and pdcs_climb_epr holds the
  // continuous rating too.
  expect_epr_targets(205);

  set("pdcs_mode_selector", crz);
  set("pdcs_page", 14);
  set("gross_weight_lb", 100000);
  set("indicated_altitude", 33000);
  host.run_frames(1);
  EXPECT_EQ(i("pdcs_cruise_epr"), 189);
  // The rating is first computed without its flag, which leaves the old target in place, and then
  // engaged; the hold part below does the same, with 189 as the old target.
  expect_epr_targets(205);
  set("pdcs_cruise_engaged", 1);
  host.run_frames(1);
  expect_epr_targets(189);

  set("pdcs_mode_selector", hold);
  set("pressure_altitude", 10000);
  host.run_frames(1);
  EXPECT_EQ(i("pdcs_hold_epr"), 143);
  expect_epr_targets(189);
  set("pdcs_hold_engaged", 1);
  host.run_frames(1);
  expect_epr_targets(143);
}

TEST_F(pdcs_test, limit_page_gives_the_go_around_epr_and_reference_speeds) {
  start_pdcs();
  set("pdcs_mode_selector", ga);
  set("pdcs_page", 22);
  set("outside_air_temp", -3);
  set("pressure_altitude", 3000);
  set("gross_weight_klb", 100);
  host.run_frames(1);
  EXPECT_NEAR(d("pdcs_to_epr_1"), 2.26, 1e-9);
  EXPECT_NEAR(d("pdcs_to_epr_2"), 2.26, 1e-9);
  expect_epr_targets(100);
  EXPECT_EQ(i("pdcs_vref_40"), 128);  // 106.5 + 0.725 x 30
  EXPECT_EQ(i("pdcs_vref_30"), 132);  // 109.5 + 0.75 x 30
  EXPECT_EQ(i("pdcs_vref_15"), 138);  // 115.5 + 0.775 x 30
  set("pdcs_limit_engaged", 1);
  host.run_frames(1);
  expect_epr_targets(226);
}

TEST_F(pdcs_test, temp_page_fills_one_value_per_frame_slot) {
  start_pdcs();
  host.set(outside_air_temp, -40.7);
  host.set(standard_air_temp, -44.4);
  host.set(total_air_temp_source, -20.5 / 256);
  host.set(mach_raw, 0.8 * 20480);
  set("pdcs_page", 52);
  // Two turns of the eleven slots, so each value has been computed from these inputs, also one
  // that builds on another, such as the true airspeed on the TAT.
  host.run_frames(22);
  // -40.7 + 44.4 = 3.7 is cut to 3. The other temperatures also lose their fraction toward zero:
  // -40.7 deg C is -41.26 deg F, expected as -41.
  EXPECT_EQ(i("pdcs_isa_dev"), 3);
  EXPECT_EQ(i("pdcs_tat"), -20);
  EXPECT_EQ(i("pdcs_sat_c"), -40);
  EXPECT_EQ(i("pdcs_sat_f"), -41);
  EXPECT_EQ(i("pdcs_tas"), 467);  // 39 x 0.8 x sqrt(253 / 1.128)

  // Each value on its own slot.
  host.set(total_air_temp_source, 10.0 / 256);
  while (u("frame_slot") != 0) host.run_frames(1);
  host.run_frames(1);
  EXPECT_EQ(u("frame_slot"), 1u);
  EXPECT_EQ(i("pdcs_tat"), 10);
  const int tas = i("pdcs_tas");
  // Slots 2 and 3 leave the airspeed as it was although the TAT is already 10; slot 4 computes it.
  host.run_frames(2);
  EXPECT_EQ(i("pdcs_tas"), tas);
  host.run_frames(1);
  EXPECT_EQ(i("pdcs_tas"), 494);  // 39 x 0.8 x sqrt(283 / 1.128)
}

struct speed_case {
  unsigned engaged_page;
  double altitude_ft;
  double ias;
  double mach;
  unsigned target;
};

// On the Mach pages the target is the lower of the page's Mach in knots and the airspeed limit.
// For M.700 at 300 kt and M.6 that is 0.7 x 300 / 0.6 = 350, so the limit of 320 wins. The
// selector stands at DES, because at TO the take-off flags left by the first run would hold the
// target at 200.
TEST_F(pdcs_test, airspeed_target_follows_the_engaged_page_on_slot_five) {
  start_pdcs();
  set("pdcs_mode_selector", des);
  set("clb_manual_mach", 650);
  set("clb_manual_ias", 300);
  set("crz_manual_mach", 780);
  set("crz_manual_ias", 330);
  for (const speed_case& c : std::initializer_list<speed_case>{
           {9, 15000, 300, 0.6, 320},   // M.700 is 350 kt: the 320 kt limit
           {9, 15000, 250, 0.7, 250},   // M.700 is 250 kt
           {9, 5000, 300, 0.6, 250},    // below FL100: 250 kt
           {10, 15000, 300, 0.8, 270},  // M.720
           {11, 15000, 300, 0.6, 300},  // manual M.650 is 325 kt, limit 300
           {11, 15000, 200, 0.5, 260},  // manual M.650
           {13, 15000, 250, 0.8, 231},  // M.740: 231.25
           {14, 15000, 300, 0.6, 300},  // M.720 is 360 kt, LRC limit 300
           {15, 15000, 200, 0.6, 260},  // manual M.780
           {15, 15000, 300, 0.6, 330},  // manual limit
           {18, 5000, 300, 0.6, 210},   // holding
       }) {
    set("pdcs_engaged_page", c.engaged_page);
    host.set(altitude, c.altitude_ft);
    set("ias_fsuipc", c.ias);
    set("mach_fsuipc", c.mach);
    // The target changes on slot 5 only.
    for (int n = 0; n < 11; ++n) {
      const unsigned before = u("pdcs_speed_bug_target");
      host.run_frames(1);
      if (u("frame_slot") != 5) {
        EXPECT_EQ(u("pdcs_speed_bug_target"), before) << "slot " << u("frame_slot");
      }
    }
    EXPECT_EQ(u("pdcs_speed_bug_target"), c.target)
        << "page " << c.engaged_page << " at " << c.ias << " kt, M" << c.mach;
  }

  // A take-off engaged at TO wins over any page.
  set("pdcs_mode_selector", to);
  host.run_frames(11);
  EXPECT_EQ(u("pdcs_speed_bug_target"), 200u);
}

TEST_F(pdcs_test, mach_conversion_needs_a_usable_airspeed_and_mach) {
  cvtest::invariant_exempt.insert("ias_fsuipc");
  cvtest::invariant_exempt.insert("mach_fsuipc");
  start_pdcs();
  set("pdcs_engaged_page", 9);
  set("ias_fsuipc", 250);
  set("mach_fsuipc", 0.7);
  host.set(altitude, 15000);
  host.run_frames(11);
  EXPECT_EQ(u("pdcs_mach_ias"), 250u);
  for (const auto& [ias, mach] : std::initializer_list<std::pair<double, double>>{
           {29.9, 0.7}, {300, 0.049}, {300, 1e-9}, {0, 0}, {-100, 0.7}, {300, -0.7}}) {
    set("ias_fsuipc", ias);
    set("mach_fsuipc", mach);
    host.run_frames(11);
    // An airspeed under 30 or a Mach under 0.05 gives no conversion, and the last good 250 is kept
    // instead of a wild or infinite result.
    EXPECT_EQ(u("pdcs_mach_ias"), 250u) << ias << " kt, M" << mach;
    EXPECT_EQ(u("pdcs_speed_bug_target"), 250u);
  }
  set("ias_fsuipc", 999);
  set("mach_fsuipc", 0.05);
  host.run_frames(11);
  EXPECT_EQ(u("pdcs_mach_ias"), 999u);
  EXPECT_EQ(u("pdcs_speed_bug_target"), 320u);
}

struct slew_case {
  unsigned position;
  unsigned target;
  unsigned after_one_frame;
};

TEST_F(pdcs_test, bugs_slew_three_per_frame_within_their_stops) {
  start_pdcs();
  set("pdcs_mode_selector", des);  // nothing there writes the targets
  set("epr_bug_1", 100);
  set("epr_bug_1_target", 150);
  EXPECT_EQ(frames_until("epr_bug_1", 150, 40), 17);

  for (const slew_case& c : std::initializer_list<slew_case>{
           {200, 150, 197}, {151, 150, 150}, {50, 60, 100}, {300, 290, 280}, {0, 2, 100}, {2, 0, 0}}) {
    set("epr_bug_2", c.position);
    set("epr_bug_2_target", c.target);
    host.run_frames(1);
    // The stops act on the position after the step: 50 goes to 53 and is lifted to 100, 300 goes
    // to 297 and is brought down to 280. 151 moves just 1, so that it does not swing past 150.
    EXPECT_EQ(u("epr_bug_2"), c.after_one_frame) << c.position << " toward " << c.target;
  }

  // A bug on manual is the EPR gauge's.
  set("epr_bug_1_auto", 0);
  set("epr_bug_1", 180);
  host.run_frames(3);
  EXPECT_EQ(u("epr_bug_1"), 180u);

  set("pdcs_speed_bug", 300);
  set("pdcs_speed_bug_target", 305);
  host.run_frames(1);
  EXPECT_EQ(u("pdcs_speed_bug"), 303u);
  host.run_frames(1);
  EXPECT_EQ(u("pdcs_speed_bug"), 305u);
  set("speed_bug_auto", 0);
  set("pdcs_speed_bug_target", 200);
  host.run_frames(3);
  EXPECT_EQ(u("pdcs_speed_bug"), 305u);
}

TEST_F(pdcs_test, unknown_engine_variants_rate_as_the_dash_17) {
  start_pdcs();
  takeoff_at(15);
  set("engine_variant", 15);
  host.run_frames(1);
  EXPECT_NEAR(d("pdcs_to_epr_1"), 2.10, 1e-9);
  for (int variant : {0, 8, 200, 255}) {
    set("engine_variant", variant);
    host.run_frames(1);
    EXPECT_NEAR(d("pdcs_to_epr_1"), 2.15, 1e-9) << variant;
  }
}

// Whatever the air data, host tokens and entries hold, every value stays finite and in range.
TEST_F(pdcs_test, garbage_inputs_leave_finite_bounded_state) {
  const char* const shared_inputs[] = {"pressure_altitude", "indicated_altitude", "total_air_temp", "outside_air_temp",
                                       "gross_weight_lb",   "gross_weight_klb",   "ias_fsuipc",     "mach_fsuipc"};
  for (const char* name : shared_inputs) cvtest::invariant_exempt.insert(name);
  start_pdcs();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const char* const entries[] = {"to_oat_c",       "assumed_temp_c",  "below_fl",       "max_ias_below",
                                 "clb_manual_ias", "clb_manual_mach", "crz_manual_ias", "crz_manual_mach"};
  const unsigned pages[] = {3, 6, 7, 9, 11, 13, 14, 15, 18, 22, 52};
  const unsigned engaged_pages[] = {9, 11, 15, 18, 0};
  for (double bad : {nan, inf, -inf, 1e300, -1e300, -5.0}) {
    SCOPED_TRACE(bad);
    for (const char* name : shared_inputs) set(name, bad);
    for (int token : {mach_raw, outside_air_temp, total_air_temp_source, standard_air_temp, altitude}) {
      host.set(token, bad);
    }
    // The entries are whole numbers, so they get the ends of the 32-bit range instead. NaN fails
    // bad > 0 and therefore takes the lowest value.
    for (const char* name : entries) set(name, bad == -5.0 ? -5.0 : (bad > 0 ? 2147483647.0 : -2147483648.0));
    set("engine_variant", bad > 0 ? 255 : 9);
    for (const char* flag : {"pdcs_to_full_engaged", "pdcs_climb_engaged", "pdcs_cruise_engaged", "pdcs_hold_engaged",
                             "pdcs_limit_engaged"}) {
      set(flag, 1);
    }
    // The count runs to 8, one past ga, so a selector position that does not exist is tried too.
    for (unsigned selector = 0; selector < 9; ++selector) {
      set("pdcs_mode_selector", selector);
      for (unsigned page : pages) {
        set("pdcs_page", page);
        set("pdcs_engaged_page", engaged_pages[page % 5]);
        // page % 5 reaches all five engaged pages over this list. Page 52 gets a full turn of
        // eleven slots since it fills its values slot by slot.
        host.run_frames(page == 52 ? 11 : 1);
      }
    }
    for (const char* name : {"pdcs_to_epr_1", "pdcs_reduced_epr_1", "pdcs_climb_epr"}) {
      EXPECT_TRUE(std::isfinite(d(name))) << name;
      EXPECT_GE(d(name), 0.0) << name;
      EXPECT_LE(d(name), 9.99) << name;
    }
    for (const char* name :
         {"epr_bug_1_target", "epr_bug_1", "pdcs_speed_bug_target", "pdcs_speed_bug", "pdcs_mach_ias"}) {
      // Read as unsigned, a negative number would appear as a huge one, so the upper bound alone
      // covers both ends.
      EXPECT_LE(u(name), 999u) << name;
    }
    for (const char* name : {"pdcs_cruise_epr", "pdcs_hold_epr", "pdcs_vref_40", "pdcs_vref_15", "pdcs_tas"}) {
      EXPECT_GE(i(name), 0) << name;
      EXPECT_LE(i(name), 999) << name;
    }
    for (const char* name : {"pdcs_isa_dev", "pdcs_tat", "pdcs_sat_c", "pdcs_sat_f"}) {
      EXPECT_GE(i(name), -999) << name;
      EXPECT_LE(i(name), 999) << name;
    }
  }
}

}  // namespace
