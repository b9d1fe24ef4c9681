// The fuzz tool: what it finds and where, that an episode replays exactly, and the soak.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <vector>

#include "host/invariants.h"
#include "host/soundlib/soundlib.h"
#include "tools/fuzz/fuzz.h"

namespace {

cvhost::host& loaded_host() {
  static cvhost::host* h = [] {
    auto* made = new cvhost::host();
    std::string error;
    if (!made->load(CORVANE_GAU_PATH, error)) ADD_FAILURE() << error;
    return made;
  }();
  return *h;
}

class fuzz_test : public ::testing::Test {
 protected:
  cvhost::host& host = loaded_host();
  cvfuzz::fuzzer fuzzer{host};
};

TEST_F(fuzz_test, a_broken_invariant_is_found_at_its_frame_and_named) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* var;
    double value;
    const char* what;
  } rows[] = {
      {"cabin_rate", nan, "cabin_rate is not finite"},
      {"ac_bus_1", 27, "ac_bus_1 = 27"},
      {"manual_rate", 3001, "manual_rate = 3001, outside -3000..3000"},
      {"fuel_pump_cb_press", 39, "fuel_pump_cb_press = 39, outside 0..38"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.var);
    fuzzer.after_frame = [&r](cvhost::host& h, long frame) {
      if (frame == 150) h.set_var(r.var, r.value);
    };
    const std::vector<cvfuzz::finding> found = fuzzer.episode(5, 2, 400, nullptr);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].seed, 5u);
    EXPECT_EQ(found[0].episode, 2);
    EXPECT_EQ(found[0].frame, 150);
    EXPECT_EQ(found[0].what, r.what);
  }
}

TEST_F(fuzz_test, a_fault_the_host_reports_is_a_finding) {
  fuzzer.after_frame = [](cvhost::host& h, long frame) {
    if (frame == 40) h.report_violation("text written past the end of a 16-byte buffer");
  };
  const std::vector<cvfuzz::finding> found = fuzzer.episode(1, 0, 100, nullptr);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].frame, 40);
  EXPECT_EQ(found[0].what, "host: text written past the end of a 16-byte buffer");
}

// The same seed and episode give the same actions and leave the same aircraft.
TEST_F(fuzz_test, an_episode_replays_action_for_action) {
  const corvane_host_access_record& access = *host.module().access;
  auto state = [&access] {
    std::vector<double> values;
    for (uint32_t i = 0; i < access.state_table_size; ++i) values.push_back(cvhost::state_value(access.state_table[i]));
    return values;
  };
  std::ostringstream first, second;
  EXPECT_TRUE(fuzzer.episode(11, 7, 1500, &first).empty());
  const std::vector<double> after_first = state();
  fuzzer.episode(11, 8, 300, nullptr);  // something else in between
  EXPECT_TRUE(fuzzer.episode(11, 7, 1500, &second).empty());
  EXPECT_GT(first.str().size(), 1000u);
  EXPECT_EQ(first.str(), second.str());
  EXPECT_EQ(after_first, state());
  std::ostringstream other;
  fuzzer.episode(12, 7, 1500, &other);
  EXPECT_NE(first.str(), other.str()) << "the seed chooses the actions";
}

TEST_F(fuzz_test, a_run_counts_its_frames_and_keeps_to_its_budget) {
  cvfuzz::fuzz_options o;
  o.seed = 3;
  o.frames = 5000;
  o.episode_frames = 1200;
  const cvfuzz::figures f = fuzzer.run(o);
  EXPECT_EQ(f.frames, 5000);
  EXPECT_EQ(f.episodes, 5);
  for (const cvfuzz::finding& found : f.findings) {
    ADD_FAILURE() << found.episode << ":" << found.frame << " " << found.what;
  }
  EXPECT_GT(f.worst.ms, 0.0);
}

TEST_F(fuzz_test, soak_flies_the_scenario_then_cruises_with_the_clock_running) {
  std::ostringstream report;
  cvfuzz::soak_options o;
  o.scenario = std::string(CORVANE_SOURCE_DIR) + "/scenarios/default.scn";
  o.hours = 0.02;
  o.report = &report;
  o.output_folder = ::testing::TempDir();
  const cvfuzz::soak_figures s = cvfuzz::soak(host, o);
  EXPECT_EQ(s.scenario_status, 0) << report.str();
  EXPECT_TRUE(s.findings.empty()) << s.findings.front().what;
  EXPECT_NE(report.str().find("hour 1: "), std::string::npos) << report.str();
  EXPECT_NEAR(s.clock_ticks, 72, 1) << "0.02 h of cruise on the host clock";
  EXPECT_GT(host.var<double>("cabin_diff_press"), 7.0) << "still pressurised in cruise";
  // Hours of it must not keep every call: what is left is the last frame's and the kill's.
  EXPECT_LT(cvsound::calls().size(), 400u);
  EXPECT_LT(host.events().size(), 100u);
}

// Held buttons are fuzzed as the harness holds them: pressed on an area, held through
// frames, moved in and out of it, let go; and their episodes replay too.
TEST_F(fuzz_test, episodes_press_hold_move_and_release_buttons) {
  std::ostringstream actions;
  for (long e = 0; e < 6; ++e) EXPECT_TRUE(fuzzer.episode(21, e, 1500, &actions).empty());
  const std::string said = actions.str();
  for (const char* gesture : {": press ", ": move held ", ": release"})
    EXPECT_NE(said.find(gesture), std::string::npos) << gesture;
  std::ostringstream again;
  for (long e = 0; e < 6; ++e) fuzzer.episode(21, e, 1500, &again);
  EXPECT_EQ(said, again.str());
}

}  // namespace
