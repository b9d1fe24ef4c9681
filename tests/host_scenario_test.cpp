// Scenario files flown through the substitute host: a wrong file runs nothing, failed
// expectations are reported with their line and the run goes on, and the shipped
// default scenario passes.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/scenario.h"
#include "tests/host_fixture.h"

namespace {

using cvtest::scenario_host_test;

// An event number as the log writes it.
std::string hex(uint32_t id) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%X", id);
  return buffer;
}

const std::string overhead_event = hex(cv::event::overhead_window_toggle);

class scenario_test : public scenario_host_test {};

TEST_F(scenario_test, a_wrong_file_is_reported_line_by_line_and_nothing_runs) {
  load_bundled_panel();
  const struct {
    const char* line;
    const char* complaint;  // empty: a sound line
  } rows[] = {
      {"click toggle_overhead1 9 9", ""},
      {"run 1s   # a comment", ""},
      {"fly 1s", "unknown command 'fly'"},
      {"set 795 abc", "bad value 'abc'"},
      {"set 795", "missing value"},
      {"set -3 1", "bad token '-3'"},
      {"click nothing 1 1", "no gauge named 'nothing'"},
      {"click test 1 1 middle", "bad button 'middle' (left or right or repeat)"},
      {"click test 1.5 1", "bad x '1.5'"},
      {"expect var no_such_var 1", "no module variable named 'no_such_var'"},
      {"run 2", "bad time '2'"},
      {"run -1s", "bad time '-1s'"},
      {"run 1.5f", "bad time '1.5f'"},
      {"expect text test 7 \"x\"", "bad element index '7' (test has elements 0 to 2)"},
      {"expect text test 0 \"x\"", "test[0] shows no text"},
      {"expect shown test 0 1", "test[0] is a static and shows no value"},
      {"expect shown radio1 149 y 0", "radio1[149] has no y: it is no slider, moving image or sprite"},
      {"expect shown alt_alert_cont 2 y", "missing value"},
      {"log \"unterminated", "unterminated quoted text"},
      {"expect frobnicate 1", "unknown expectation 'frobnicate'"},
      {"expect", "missing what to expect"},
      {"ramp 61 100 in 1s", "expected 'over' before the time, not 'in'"},
      {"window Cockpit open", "no window titled 'Cockpit'"},
      {"window Overhead ajar", "bad window state 'ajar' (open or closed)"},
      {"bcd 880 0x12A4", "0x12A4 is not a binary-coded decimal word"},
      {"expect host 61 1 tol", "missing tolerance"},
      {"expect host 61 1 within 2", "expected 'tol' or the end of the line, not 'within'"},
      {"expect event overhead_window_toggle 0 0", "unexpected '0' at the end of the line"},
      {"set no_such_input 1", "bad token 'no_such_input'"},
      {"expect event no_such_event", "bad event id 'no_such_event'"},
      {"seed 1 2", "unexpected '2' at the end of the line"},
  };
  std::string text;
  std::vector<std::string> expected;
  for (size_t i = 0; i < std::size(rows); ++i) {
    text += std::string(rows[i].line) + "\n";
    if (*rows[i].complaint != '\0') expected.push_back("s.scn:" + std::to_string(i + 1) + ": " + rows[i].complaint);
  }
  const cvhost::scenario_result r = fly(text);
  EXPECT_EQ(r.status, 2);
  ASSERT_EQ(r.messages.size(), expected.size()) << errors.str();
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(r.messages[i].rfind(expected[i], 0), 0u) << r.messages[i] << "\n  should start " << expected[i];
  }
  EXPECT_EQ(errors.str().substr(0, expected[0].size()), expected[0]);
  EXPECT_EQ(host.frame(), 0);
  EXPECT_TRUE(host.events().empty());
  EXPECT_FALSE(host.window_visible("Overhead"));
  EXPECT_FALSE(host.running());
}

TEST_F(scenario_test, a_gauge_the_panel_does_not_place_is_an_error_of_the_file) {
  std::string error;
  ASSERT_TRUE(host.load_panel_text(
      "[Window Titles]\nWindow00=Main Panel\n[Window00]\nsize_mm=1024\nvisible=1\ngauge00=Corvane!test, 0, 0\n", error))
      << error;
  const cvhost::scenario_result r = fly("click toggle_go_around 3 3\n");
  EXPECT_EQ(r.status, 2);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0], "s.scn:1: gauge 'toggle_go_around' is not placed on the panel");
}

TEST_F(scenario_test, every_expectation_passes_when_the_aircraft_agrees) {
  load_bundled_panel();
  const cvhost::scenario_result r = fly(R"(
seed 7
run 1f
set 795 0.18
click test 10 10
run 1f
expect text test 2 "CG  18.0"
expect hidden test 1 no
expect host 795 0.18
expect host 795 0.2 tol 0.05
bcd 880 0x1234
expect host 880 0x1234
ramp 61 100 over 1s
run 0.5s
expect host 61 50 tol 0.1
run 18f
expect host 61 100
var fd_mode 4
set on_ground 1
click toggle_go_around 9 9
expect var go_around_request 1
expect var fd_mode 4
expect no-event go_around_speed_set
click toggle_overhead1_close 9 9   # on the closed overhead: nothing to click
expect no-event overhead_window_toggle
window Overhead open
expect window Overhead open
click toggle_overhead1_close 9 9
expect event overhead_window_toggle 0
expect window Overhead closed
click test 500 500
expect no-event overhead_window_toggle  # the close click belongs to the group before
log "done"
)");
  EXPECT_EQ(r.status, 0) << errors.str();
  EXPECT_EQ(r.failed, 0);
  EXPECT_EQ(r.passed, 15);
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(errors.str(), "");
  EXPECT_FALSE(host.running()) << "the gauges are killed at the end";

  const std::string out = log.str();
  for (const std::string& line : std::initializer_list<std::string>{
           "   0.11s  test[2] string shown \"CG  18.0\"\n",
           "   0.11s  run 0.50s\n",
           "click toggle_overhead1_close 9 9: its window is closed, nothing there\n",
           "window Overhead opened\n",
           "event " + overhead_event + " value 0 by mouse\n",
           "click test 500 500: no area\n",
           "PASS  expect host 61 50 tol 0.1\n",
           "   1.61s  done\n",
           "15 expectations: 15 passed, 0 failed\n",
       }) {
    EXPECT_NE(out.find(line), std::string::npos) << "missing: " << line << "in\n" << out;
  }
}

TEST_F(scenario_test, failed_expectations_name_their_line_and_the_run_goes_on) {
  load_bundled_panel();
  const cvhost::scenario_result r = fly(R"(set 795 0.253
click test 10 10
run 1f
expect text test 2 "CG  99.9"
expect hidden test 2 yes
expect var fd_mode 3
expect host 795 0.25 tol 0.001
expect event )" + overhead_event + R"(
expect window Overhead open
click toggle_overhead1 9 9
expect no-event overhead_window_toggle
expect window Overhead open
click test 10 10
run 1f
expect text test 2 "CG  25.3"
window "Main Panel" closed
expect text test 1 "TAT   00"
)");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.passed, 1);
  EXPECT_EQ(r.failed, 9);
  const std::vector<std::string> expected = {
      "s.scn:4: expected test[2] to show \"CG  99.9\", got \"CG  25.3\"",
      "s.scn:5: expected test[2] hidden, got not hidden",
      "s.scn:6: expected fd_mode = 3 (tol 1e-06), got 1",
      "s.scn:7: expected token 795 = 0.25 (tol 0.001), got 0.253",
      "s.scn:8: expected event " + overhead_event + ", got no " + overhead_event + " event",
      "s.scn:9: expected window Overhead open, got closed",
      "s.scn:11: expected no event " + overhead_event + ", got " + overhead_event + " 0 at 0.06s by mouse",
      "s.scn:15: expected test[2] to show \"CG  25.3\", got nothing (hidden)",
      "s.scn:17: expected test[1] to show \"TAT   00\", got nothing (its window is closed)",
  };
  EXPECT_EQ(r.messages, expected);
  EXPECT_NE(log.str().find("FAIL  expect hidden test 2 yes  (got not hidden)\n"), std::string::npos) << log.str();
}

TEST_F(scenario_test, later_parts_of_the_host_can_add_commands_and_log_lines) {
  load_bundled_panel();
  static const bool registered =
      cvhost::register_scenario_command("nudge", cvhost::scenario_step_kind::action,
                                        [](const cvhost::scenario_args& a) -> cvhost::scenario_step {
                                          const int token = a.token(0);
                                          a.end(1);
                                          return [token](cvhost::scenario_run&) {
                                            cvhost::host& h = cvhost::scenario_run::current()->target();
                                            h.set(token, h.get(token) + 1);
                                            cvhost::scenario_run::current()->log("nudged " + std::to_string(token));
                                          };
                                        }) &&
      cvhost::register_scenario_expectation("odd-frame", [](const cvhost::scenario_args& a) -> cvhost::scenario_step {
        a.end(0);
        return [](cvhost::scenario_run& run) {
          run.check(run.target().frame() % 2 == 1, "an odd frame", std::to_string(run.target().frame()));
        };
      });
  ASSERT_TRUE(registered);
  EXPECT_FALSE(cvhost::register_scenario_command("run", cvhost::scenario_step_kind::action,
                                                 [](const cvhost::scenario_args&) { return cvhost::scenario_step{}; }));
  EXPECT_FALSE(cvhost::register_scenario_command("expect", cvhost::scenario_step_kind::action,
                                                 [](const cvhost::scenario_args&) { return cvhost::scenario_step{}; }));

  EXPECT_EQ(fly("nudge\n").messages, std::vector<std::string>{"s.scn:1: missing token"});
  const cvhost::scenario_result r = fly("nudge 400\nnudge 400\nrun 3f\nexpect host 400 2\nexpect odd-frame\n");
  EXPECT_EQ(r.status, 0) << errors.str();
  EXPECT_EQ(r.passed, 2);
  EXPECT_NE(log.str().find("   0.00s  nudged 400\n"), std::string::npos) << log.str();
  EXPECT_EQ(cvhost::scenario_run::current(), nullptr);
}

// A run told to stop (the live server's Ctrl-C) ends before its next frame: the step in
// flight cuts its frames short, nothing after it runs, and the run says so.
TEST_F(scenario_test, a_run_told_to_stop_ends_before_its_next_frame) {
  load_bundled_panel();
  static std::atomic<bool> stop{false};
  static long stop_after = -1;
  static const bool hooked = (host.on_frame_end([](long frame) {
    if (frame == stop_after) stop = true;
  }),
                              true);
  ASSERT_TRUE(hooked);
  stop = false;
  stop_after = 40;
  cvhost::scenario_options options;
  options.log = &log;
  options.errors = &errors;
  options.stop = &stop;
  const cvhost::scenario_result r = cvhost::run_scenario_text(
      host, "start\nrun 2s\nexpect host 61 0\nrun 100s\nexpect host 61 5\nlog never\n", "s.scn", options);
  stop_after = -1;
  EXPECT_EQ(host.frame(), 40);
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.passed, 1);
  EXPECT_EQ(r.failed, 0);
  EXPECT_NE(log.str().find("stopped before s.scn:5\n"), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("1 expectations: 1 passed, 0 failed; stopped before its end\n"), std::string::npos);
  EXPECT_EQ(log.str().find("never"), std::string::npos);
}

TEST_F(scenario_test, the_default_scenario_passes) {
  load_bundled_panel();
  cvhost::scenario_options options;
  options.log = &log;
  options.errors = &errors;
  options.quiet = true;
  // Its traces, away from other runs of the suite.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("corvane-default-" + std::to_string(::getpid()));
  options.output_folder = folder.string();
  const cvhost::scenario_result r =
      cvhost::run_scenario_file(host, std::string(CORVANE_SOURCE_DIR) + "/scenarios/default.scn", options);
  EXPECT_EQ(r.traces.size(), 2u);
  std::filesystem::remove_all(folder);
  EXPECT_EQ(r.status, 0) << errors.str();
  EXPECT_GT(r.passed, 0);
  EXPECT_EQ(errors.str(), "");
  EXPECT_EQ(log.str(), std::to_string(r.passed) + " expectations: " + std::to_string(r.passed) + " passed, 0 failed\n")
      << "quiet prints the summary only";
}

// The host records faults of the module (text overruns and the like); reading a
// variable the module lacks is one that needs no faulty module to provoke.
TEST_F(scenario_test, a_fault_found_by_the_host_fails_the_run) {
  load_bundled_panel();
  host.var_value("no_such_variable");
  const cvhost::scenario_result r = fly("run 1f\nexpect window Overhead closed\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.failed, 0);
  EXPECT_EQ(r.messages, std::vector<std::string>{"s.scn:1: no module variable named no_such_variable"});
  EXPECT_NE(log.str().find("the module did something faulty"), std::string::npos) << log.str();
  host.reset();
}

TEST_F(scenario_test, a_missing_file_cannot_run) {
  const cvhost::scenario_result r = cvhost::run_scenario_file(host, "/nonexistent/x.scn", {});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.messages, std::vector<std::string>{"/nonexistent/x.scn: cannot read the scenario"});
}

// A file that checks nothing would pass whatever the module did.
TEST_F(scenario_test, a_file_without_an_expectation_cannot_pass) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("corvane-empty-" + std::to_string(::getpid()) + ".scn")).string();
  for (const char* text : {"", "# only a comment\n", "run 2f\nlog \"nothing checked\"\n"}) {
    std::ofstream(path, std::ios::binary) << text;
    const cvhost::scenario_result r = cvhost::run_scenario_file(host, path, {});
    EXPECT_EQ(r.status, 2) << text;
    EXPECT_EQ(r.messages, std::vector<std::string>{path + ": the scenario has no expectation"}) << text;
  }
  std::filesystem::remove(path);
}

TEST_F(scenario_test, expect_shown_reads_y_where_an_element_has_one) {
  load_bundled_panel();
  ASSERT_EQ(fly("run 2f\n").status, 0);
  const cvhost::element_view v = host.element("alt_alert_cont", 2);
  ASSERT_EQ(v.kind, cv::abi::kind_moving_image);
  ASSERT_NE(v.y, v.value) << "a drum whose x and y differ";
  const std::string y = std::to_string(static_cast<int>(v.y)), x = std::to_string(static_cast<int>(v.value));
  const cvhost::scenario_result r = fly("expect shown alt_alert_cont 2 y " + y + "\nexpect shown alt_alert_cont 2 y " +
                                        x + "\nexpect shown alt_alert_cont 2 " + x + "\n");
  EXPECT_EQ(r.passed, 2) << errors.str();
  EXPECT_NE(errors.str().find("s.scn:2: expected alt_alert_cont[2] to show y " + x + " (tol 1e-06), got " + y),
            std::string::npos)
      << errors.str();
}

}  // namespace
