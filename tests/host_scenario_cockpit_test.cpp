// The cockpit's scenario commands: the host's global data, a held mouse button and
// the number of times a sound started.
#include <sstream>

#include "host/scenario.h"
#include "tests/host_fixture.h"

namespace {

using cvtest::scenario_host_test;

class scenario_cockpit_test : public scenario_host_test {};

TEST_F(scenario_cockpit_test, wrong_lines_are_refused_before_anything_runs) {
  load_bundled_panel();
  for (const char* line : {"globals mode 256", "globals mode", "globals volume 1", "globals trim 40000",
                           "globals absent 1", "hold flap 100 150", "hold flap 100 150 middle 1s",
                           "hold nowhere 1 1 1s", "expect sound Vel732_chime.wav starts",
                           "expect sound Vel732_chime.wav starts -1", "expect sound Vel732_chime.wav starts 1 2"}) {
    EXPECT_EQ(fly(line).status, 2) << line;
    EXPECT_FALSE(host.running()) << line;
  }
}

TEST_F(scenario_cockpit_test, globals_set_the_host_bytes_and_the_module_can_be_absent_only_before_start) {
  load_bundled_panel();
  cvhost::scenario_result r =
      fly("globals mode 2\nrun 2f\nexpect var sounds_enabled 0\nglobals mode 0\nglobals dark 1\nrun 2f\n"
          "expect var sounds_enabled 1\nexpect var host_panel_dark 1\nglobals trim -1234\n");
  EXPECT_EQ(r.status, 0) << errors.str();
  EXPECT_EQ(host.globals().trim_word(), -1234);
  EXPECT_EQ(fly("run 1f\nglobals absent\n").status, 1) << "the gauges run";
  EXPECT_TRUE(host.globals().present());
  if (host.running()) host.stop();
  r = fly("globals absent\nrun 2f\nexpect var sounds_enabled 1\nexpect var host_panel_dark 0\nglobals dark 1\n");
  EXPECT_EQ(r.passed, 2);
  EXPECT_EQ(r.status, 1) << "nothing to set while absent";
  if (host.running()) host.stop();
  EXPECT_EQ(fly("globals present\n").status, 0);
  EXPECT_TRUE(host.globals().present());
}

TEST_F(scenario_cockpit_test, hold_clicks_once_then_repeats_every_frame_and_counts_sound_starts) {
  load_bundled_panel();
  // The dimmer takes plain clicks only: a held button moves it one step.
  cvhost::scenario_result r =
      fly("hold dimmer 20 10 left 10f\nexpect var master_lights_switch 2\n"
          "expect sound Vel732_toggle_light.wav starts 1\nexpect sound Vel732_toggle_light.wav starts 2\n");
  EXPECT_EQ(r.passed, 2);
  EXPECT_EQ(r.failed, 1);
  EXPECT_NE(errors.str().find("started 2 times, got started 1 times"), std::string::npos) << errors.str();
  EXPECT_EQ(host.frame(), 10);
  EXPECT_EQ(fly("hold caution 100 43 right 1s\n").status, 1) << "no area takes a right click";
}

}  // namespace
