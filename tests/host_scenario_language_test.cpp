// The scenario language for whole flights: offsets and writes, event counts, comparisons,
// waits and extremes, the host's clock, reset, repeat, event behaviours turned off,
// traces and their plots.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/scenario.h"
#include "host/soundlib/soundlib.h"
#include "tests/host_fixture.h"
#ifdef CORVANE_HAVE_PLOT
#include "host/plot.h"
#endif

namespace {

namespace fs = std::filesystem;
using cvtest::scenario_host_test;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class scenario_language_test : public scenario_host_test {
 protected:
  fs::path folder = fs::temp_directory_path() / ("corvane-scenarios-" + std::to_string(::getpid()));

  void SetUp() override {
    scenario_host_test::SetUp();
    output_folder = folder.string();
#ifdef CORVANE_HAVE_PLOT
    static const bool registered = (cvhost::register_plot_scenario_command(), true);
    (void)registered;
#endif
    fs::remove_all(folder);
    load_bundled_panel();
  }
  void TearDown() override {
    scenario_host_test::TearDown();
    fs::remove_all(folder);
  }
};

// Each row a small file: its exit status, and a line its log or its error stream must hold.
TEST_F(scenario_language_test, each_command_passes_when_it_holds_and_fails_saying_why) {
  const struct {
    const char* text;
    int status;
    const char* line;
  } rows[] = {
      // What the offset server holds, as the module's reads would see it.
      {"poke 0x32F8 1 5\nexpect offset 0x32F8 1 5\n", 0, "PASS  expect offset 0x32F8 1 5"},
      {"poke 0x0BB2 2 -8000\nexpect offset 0x0BB2 s2 -8000\nexpect offset 0x0BB2 2 57536\n", 0,
       "2 expectations: 2 passed"},
      {"poke 0x32F8 1 5\nexpect offset 0x32F8 1 > 5\n", 1, "s.scn:2: expected offset 0x32F8 1 > 5, got 5"},
      {"poke 0x3000 double 2.5\nexpect offset 0x3000 double 2.4 tol 0.2\n", 0, "1 passed"},
      // What the module wrote since the previous group (the slow exchange writes 0x2F80
      // every 180 updates).
      {"run 6s\nexpect written 0x2F80 1 1\nexpect written 0x2F80 1\n", 0, "2 expectations: 2 passed"},
      {"run 6s\nexpect written 0x2F80 1 0\n", 1,
       "s.scn:2: expected offset 0x2F80 1 written = 0 (tol 1e-06), got written 1"},
      {"run 6s\nexpect written 0x2F80 1\nrun 1s\nexpect written 0x2F80 1\n", 1,
       "s.scn:4: expected offset 0x2F80 1 written, got no write"},
      // A host that ignores the battery master event: the module repeats it every frame.
      {"behaviour 0x102C1 off\nrun 1s\nexpect event 0x102C1 every frame\nexpect event 0x102C1 0 times 19\n", 0,
       "event 0x102C1 sent in every frame"},
      {"run 1s\nexpect event 0x102C1 every frame\n", 1,
       "s.scn:2: expected event 0x102C1 in every frame, got missing in 18 of 18 frames, first at 0.06s"},
      {"run 1s\nexpect event 0x102C1 times 2\n", 1, "s.scn:2: expected event 0x102C1 sent 2 times, got 1 times"},
      {"expect event 0x102C1 every frame\n", 1, "got no frame run"},
      // Comparisons, against numbers and other quantities.
      {"var battery_switch 1\nrun 1s\nexpect var battery_bus > 20\nexpect var battery_bus between 27 29\n"
       "expect var battery_bus = var dc_standby_bus\nexpect var gen_bus_1 != 28\nexpect host 61 <= 0\n",
       0, "5 expectations: 5 passed"},
      {"var battery_switch 1\nrun 1s\nexpect var gen_bus_1 >= var battery_bus\n", 1,
       "s.scn:3: expected gen_bus_1 >= battery_bus (28), got 0"},
      {"set 61 3\nexpect host 61 between 4 9\n", 1, "s.scn:2: expected token 61 between 4 and 9, got 3"},
      // A drum's digit is its vertical value (FLT ALT 25000 on the unlit drums).
      {"window Overhead open\nrun 1f\nexpect shown ovhd_press 18 y 2\nexpect shown ovhd_press 19 y 5\n", 0,
       "2 expectations: 2 passed"},
      {"window Overhead open\nrun 1f\nexpect shown ovhd_press 18 y 3\n", 1,
       "expected ovhd_press[18] to show y 3 (tol 1e-06), got 2"},
      // Waiting for something to hold, and the extremes of a stretch of time.
      {"ramp 61 100 over 2s\nwait until host 61 >= 50 within 5s\n", 0, "   1.00s  held after 1.00s"},
      {"ramp 61 100 over 2s\nwait until host 61 >= 50 within 0.5s\n", 1,
       "s.scn:2: expected token 61 >= 50 within 0.50s, got 25 at the end"},
      {"set 61 60\nwait until host 61 > 50 within 1s\n", 0, "   0.00s  held after 0.00s"},
      {"ramp 61 100 over 1s\nexpect max host 61 <= 90 over 2s\n", 1,
       "s.scn:2: expected max of token 61 <= 90 over 2.00s, got 100 at 1.00s"},
      {"set 61 20\nramp 61 5 over 1s\nexpect min host 61 between 4 6 over 1s\n", 0, "PASS  expect min host 61"},
      // A repeated block, `{i}` standing for the pass.
      {"repeat 3\nset 400 {i}\nrun 1f\nend\nexpect host 400 3\n", 0, "repeat: pass 2 of 3"},
      {"repeat 2\nrepeat 2\nset 401 {i}\nend\nset 400 {i}\nend\nexpect host 400 2\nexpect host 401 2\n", 0,
       "2 expectations: 2 passed"},
      // The host's clock runs from its setting; a set of one of its tokens stops it.
      {"clock 12:34:56\nrun 5s\nexpect host 3 12\nexpect host 4 35\nexpect host 5 1\n", 0, "3 expectations: 3 passed"},
      {"clock 10:00:00\nset 5 30\nrun 2s\nexpect host 5 30\nexpect host 3 10\n", 0, "2 expectations: 2 passed"},
      {"clock 10:00:00\nramp 5 59 over 59s\nrun 10s\nexpect host 5 10\nclock 10:00:00\nrun 2s\nexpect host 5 2\n", 0,
       "2 expectations: 2 passed"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    host.reset();
    host.seed(1);
    const cvhost::scenario_result r = fly(row.text);
    EXPECT_EQ(r.status, row.status) << errors.str() << log.str();
    EXPECT_NE((log.str() + errors.str()).find(row.line), std::string::npos) << log.str() << errors.str();
  }
}

TEST_F(scenario_language_test, mistakes_in_the_new_commands_name_their_line_and_nothing_flies) {
  const struct {
    const char* line;
    const char* complaint;
  } rows[] = {
      {"set 795 0x", "bad value '0x'"},
      {"expect var battery_bus > 2O", "bad value '2O'"},
      {"run 5", "bad time '5'"},
      {"wait until host 61 > 5 within 2", "bad time '2'"},
      {"expect offset 0x32F8 3 1", "bad size '3' (1 or 2 or 4 or 8 or double or float or s1 or s2 or s4)"},
      {"expect offset 0xFFFF 2 1", "the value runs past the end of the offset space"},
      {"expect written 0x10000 1", "bad offset '0x10000'"},
      {"clock 24:00:00", "bad time of day '24:00:00' (HH:MM:SS, 00:00:00 to 23:59:59, or 'off')"},
      {"clock 7:30", "bad time of day '7:30'"},
      {"wait until host 61 > 5 in 2s", "expected 'within' before the time, not 'in'"},
      {"wait host 61 > 5 within 2s", "bad 'until' 'host'"},
      {"expect max var battery_bus < 5", "missing 'over'"},
      {"expect max battery_bus < 5 over 2s", "expected var, host or offset, not 'battery_bus'"},
      {"expect var battery_bus between 5 1", "the lower bound is above the upper one"},
      {"expect event 0x102C1 times", "missing count"},
      {"expect event 0x102C1 every second", "bad 'frame' after 'every' 'second'"},
      {"behaviour 0x12345 off", "the host does nothing with event 0x12345"},
      {"behaviour 0x102C1 on", "bad behaviour state 'on' (off)"},
      {"trace battery_bus every 1s to bus.txt", "a trace is written to a .csv file, not 'bus.txt'"},
      {"trace battery_bus [vol,ts] every 1s to bus.csv", "a unit holds no comma, quote or parenthesis"},
      {"trace every 1s to bus.csv", "nothing to trace before 'every'"},
      {"trace stop bus.csv", "no trace writes 'bus.csv' before this line"},
      {"trace battery_bus every 1s to ../bus.csv", "'../bus.csv' is outside the output folder"},
      {"trace battery_bus every 1s to /tmp/bus.csv", "'/tmp/bus.csv' is outside the output folder"},
#ifdef CORVANE_HAVE_PLOT
      {"plot missing.csv to missing.png", "no trace writes 'missing.csv' before this line, and there is no such file"},
#endif
      {"log \"deg \\xB\"", "\\x in quoted text takes two hexadecimal digits"},
      {"log \"deg \\xG0\"", "\\x in quoted text takes two hexadecimal digits"},
      {"end", "'end' without a 'repeat'"},
      {"repeat 2", "'repeat' without its 'end'"},
  };
  std::string text;
  std::vector<std::string> expected;
  for (size_t i = 0; i < std::size(rows); ++i) {
    text += std::string(rows[i].line) + "\n";
    expected.push_back("s.scn:" + std::to_string(i + 1) + ": " + rows[i].complaint);
  }
  const cvhost::scenario_result r = fly(text);
  EXPECT_EQ(r.status, 2);
  ASSERT_EQ(r.messages.size(), expected.size()) << errors.str();
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(r.messages[i].rfind(expected[i], 0), 0u) << r.messages[i] << "\n  should start " << expected[i];
  }
  EXPECT_EQ(host.frame(), 0);
  EXPECT_FALSE(fs::exists(folder)) << "nothing ran, nothing was written";
}

// Every step is built before the first runs: a file may unroll to a million of them and
// nest its repeats 64 deep; past either it is refused at the line, before anything runs.
TEST_F(scenario_language_test, repeats_that_unroll_too_far_or_nest_too_deep_are_refused_at_their_line) {
  const auto nested = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "repeat 1\n";
    text += "run 1f\n";
    for (int i = 0; i < depth; ++i) text += "end\n";
    return text;
  };
  std::string six_blocks;
  for (int i = 0; i < 6; ++i) six_blocks += "repeat 100000\nlog a\nend\n";
  const struct {
    std::string text;
    const char* complaint;  // empty: it runs
  } rows[] = {
      {"log a\nrepeat 100000\nrepeat 100000\nrepeat 100000\nrun 1f\nend\nend\nend\n",
       "s.scn:2: the repeats unroll to more than 1000000 steps"},
      {"repeat 10\nrepeat {i}0000\nlog a\nend\nend\n", "s.scn:1: the repeats unroll to more than 1000000 steps"},
      // Each block is 200,000 steps: the sixth is one too many.
      {six_blocks, "s.scn:16: the repeats unroll to more than 1000000 steps"},
      {nested(20000), "s.scn:65: 'repeat' nested more than 64 deep"},
      {nested(64), ""},
      {"repeat 1000\nrepeat 499\nlog a\nend\nend\n", ""},
  };
  for (const auto& row : rows) {
    const cvhost::scenario_result r = fly(row.text);
    if (*row.complaint == '\0') {
      EXPECT_EQ(r.status, 0) << row.text.substr(0, 60) << errors.str();
      continue;
    }
    EXPECT_EQ(r.status, 2) << row.text.substr(0, 60);
    EXPECT_EQ(r.messages, std::vector<std::string>{row.complaint}) << row.text.substr(0, 60);
  }
}

// The module counts its clock from the host's seconds: across midnight both roll over.
TEST_F(scenario_language_test, the_host_clock_runs_across_midnight_and_the_module_clock_follows) {
  const cvhost::scenario_result r = fly(R"(
clock 23:59:50
run 8s
expect host 3 23
expect host 5 58
expect var clock_hours 23
run 4s
expect host 3 0
expect host 4 0
expect host 5 2
expect var clock_hours 0
expect var clock_minutes 0
expect var clock_seconds = host 5 tol 1
run 60s
expect host 4 1
expect var clock_minutes 1
expect var clock_seconds = host 5 tol 1
)");
  EXPECT_EQ(r.status, 0) << errors.str();
  EXPECT_EQ(r.passed, 12);
}

TEST_F(scenario_language_test, a_reset_between_two_cases_leaves_nothing_of_the_first) {
  const cvhost::scenario_result r = fly(R"(
log "case 1"
var sounds_enabled 1
var battery_switch 1
var fo_gyro_switch_1 1
var press_flt_alt 31000
set 61 120
ramp 74 10000 over 60s
poke 0x32F8 1 7
window Overhead open
clock 08:00:00
trace battery_bus every 1s to case1.csv
run 2s
expect var battery_bus 28
expect sound Vel732_toggle_light.wav played
expect window Overhead open
reset
log "case 2"
expect var sounds_enabled 0
expect host 61 0
expect offset 0x32F8 1 0
expect window Overhead closed
expect no-event 0x102C1
set 60 1
run 2s
expect host 74 0
expect host 5 0
expect var press_flt_alt 25000
)");
  EXPECT_EQ(r.status, 0) << errors.str() << log.str();
  EXPECT_EQ(r.passed, 11);
  EXPECT_EQ(cvsound::starts("Vel732_toggle_light.wav"), 0) << "the sound log began again at the reset";
  const std::string out = log.str();
  EXPECT_NE(out.find("   2.00s  trace case1.csv: 3 rows\n   0.00s  reset\n   0.00s  case 2\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("   0.06s  event 0x102C1", out.find("case 2")), std::string::npos)
      << "the panel is installed afresh: the install's events again\n"
      << out;
}

TEST_F(scenario_language_test, a_trace_records_variables_tokens_and_offsets_until_it_stops) {
  const cvhost::scenario_result r = fly(R"(
poke 0x0BB2 2 -300
trace host 61 as speed [kt] battery_bus [V] offset 0x0BB2 s2 every 0.5s to run/t.csv
ramp 61 10 over 1s
var battery_switch 1
run 1s
trace stop run/t.csv
run 1s
trace stop run/t.csv
)");
  EXPECT_EQ(r.status, 0) << errors.str();
  ASSERT_EQ(r.traces, std::vector<std::string>{(folder / "run/t.csv").string()});
  const std::string csv = read_file(folder / "run/t.csv");
  EXPECT_EQ(csv.substr(0, csv.find('\n')), "time (s),speed (kt),battery_bus (V),offset 0xBB2 s2");
  EXPECT_NE(csv.find("\n0.000,0,0,-300\n0.500,5,28,-300\n1.000,10,28,-300\n"), std::string::npos) << csv;
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4) << "nothing after its stop\n" << csv;
  EXPECT_NE(log.str().find("trace run/t.csv is not recording"), std::string::npos);
}

#ifdef CORVANE_HAVE_PLOT
// One panel per unit: the picture's height tells how many panels it holds.
TEST_F(scenario_language_test, a_plot_draws_one_panel_per_unit_and_refuses_a_broken_trace) {
  fs::create_directories(folder);
  std::ofstream(folder / "p.csv") << "time (s),N1 (%),N2 (%),EGT (degC),bare\n0,1,2,300,nan\n1,2,4,500,1\n";
  std::ofstream(folder / "bad.csv") << "time (s),N1 (%)\n0,1\n1,x\n";
  std::string error;
  ASSERT_TRUE(cvhost::plot_trace((folder / "p.csv").string(), (folder / "p.png").string(), error)) << error;
  const std::string png = read_file(folder / "p.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 1000);
  EXPECT_EQ(be32(20), 44 + 3 * 210 + 2 * 58 + 46) << "%, degC and the column without a unit";

  EXPECT_FALSE(cvhost::plot_trace((folder / "bad.csv").string(), (folder / "bad.png").string(), error));
  EXPECT_NE(error.find("bad.csv:3: 'x' is not a number"), std::string::npos) << error;
  EXPECT_FALSE(cvhost::plot_trace((folder / "none.csv").string(), (folder / "none.png").string(), error));

  const cvhost::scenario_result r = fly("trace host 61 every 1s to q.csv\nrun 2s\nplot q.csv to q.png\n");
  EXPECT_EQ(r.status, 0) << errors.str();
  EXPECT_TRUE(fs::exists(folder / "q.png"));
  EXPECT_NE(log.str().find("plot q.csv to q.png"), std::string::npos);
}

// corvane-host itself: traces into --output, a plot beside each with --plot.
TEST_F(scenario_language_test, corvane_host_plots_every_trace_of_the_run) {
  fs::create_directories(folder);
  std::ofstream(folder / "f.scn") << "trace host 61 [kt] every 1s to speed.csv\nramp 61 80 over 2s\nrun 3s\n"
                                     "expect host 61 80\n";
  const std::string command = std::string(CORVANE_HOST_PATH) + " --quiet --plot --output " + (folder / "out").string() +
                              " " + (folder / "f.scn").string() + " > " + (folder / "log.txt").string() + " 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << read_file(folder / "log.txt");
  EXPECT_TRUE(fs::exists(folder / "out/speed.csv"));
  EXPECT_TRUE(fs::exists(folder / "out/speed.png"));
  EXPECT_EQ(read_file(folder / "log.txt"), "1 expectations: 1 passed, 0 failed\n");
}
#endif

}  // namespace
