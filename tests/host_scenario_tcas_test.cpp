// The TCAS gauge's scenario commands and `expect named`: the stand-in publishes in the
// type a scenario names, keeps its memory while withdrawn, and a wrong value fails.
#include <cstdint>
#include <cstring>
#include <sstream>

#include "host/scenario.h"
#include "tests/host_fixture.h"

namespace {

using cvtest::scenario_host_test;

class scenario_tcas_test : public scenario_host_test {};

TEST_F(scenario_tcas_test, wrong_lines_are_refused_before_anything_runs) {
  load_bundled_panel();
  for (const char* line : {"tcas", "tcas loaded", "tcas present bcd16", "tcas absent sint32", "tcas present uint8 1",
                           "expect named", "expect named ILH_TCAS!Transponder.lit", "expect named X 1 2"}) {
    EXPECT_EQ(fly(line).status, 2) << line;
    EXPECT_FALSE(host.running()) << line;
  }
  EXPECT_EQ(fly("tcas present bcd16").messages.at(0),
            "s.scn:1: bad type 'bcd16' (bool8, uint8, sint8, uint16, sint16, bool32, uint32, sint32, uint64, sint64 "
            "or float64)");
}

// Only the lighting switch drives the value here: the buses follow the aircraft.
TEST_F(scenario_tcas_test, the_gauge_is_written_in_each_type_it_publishes_and_keeps_its_memory_while_absent) {
  load_bundled_panel();
  const cvhost::scenario_result r =
      fly("var panel_lighting_switch_a 1\n"
          "run 2f\n"
          "expect named ILH_TCAS!Transponder.lit 0\n"  // not yet loaded: nothing written
          "tcas present uint8\n"
          "run 1f\n"
          "expect named ILH_TCAS!Transponder.lit 1\n"
          "expect named ILH_TCAS!Transponder.lit 0\n"  // wrong: must fail
          "tcas absent\n"
          "var panel_lighting_switch_a 0\n"
          "run 2f\n"
          "expect named ILH_TCAS!Transponder.lit 1\n"  // withdrawn: left as last written
          "tcas present float64\n"
          "var panel_lighting_switch_a 1\n"
          "run 1f\n"
          "expect named ILH_TCAS!Transponder.lit >= 1\n"
          "expect named OTHER!gauge 0\n");  // nobody publishes it: fails
  EXPECT_EQ(r.passed, 4) << errors.str();
  EXPECT_EQ(r.failed, 2);
  EXPECT_TRUE(said("s.scn:7: expected ILH_TCAS!Transponder.lit = 0 (tol 1e-06), got 1\n")) << errors.str();
  EXPECT_TRUE(said("s.scn:16: expected OTHER!gauge = 0 (tol 1e-06), got not published")) << errors.str();
  EXPECT_NE(log.str().find("tcas present float64"), std::string::npos);

  const cvhost::named_variable* lit = host.named("ILH_TCAS!Transponder.lit");
  ASSERT_NE(lit, nullptr);
  EXPECT_EQ(lit->type, 33);
  double held = 0;
  std::memcpy(&held, lit->address, sizeof held);
  EXPECT_EQ(held, 1.0) << "a double, not an integer's bytes";
  const cvhost::named_variable* redraw = host.named("ILH_TCAS!IVSI.redraw");
  ASSERT_NE(redraw, nullptr);
  EXPECT_EQ(redraw->type, 33) << "all four published together";

  host.stop();
  host.reset();
  EXPECT_FALSE(host.tcas().present());
  EXPECT_EQ(host.tcas().value("ILH_TCAS!Transponder.lit"), 0.0) << "a reset clears the gauge's memory";
}

TEST_F(scenario_tcas_test, a_write_past_the_variable_or_a_type_without_a_number_fails) {
  load_bundled_panel();
  uint16_t bcd = 0x1200;
  host.publish_named("OTHER!code", &bcd, 14);  // BCD16
  ASSERT_EQ(fly("tcas present uint8\n").status, 0);
  // What a module writing 32 bits into the gauge's byte would leave.
  const cvhost::named_variable* power = host.named("ILH_TCAS!Transponder.power");
  ASSERT_NE(power, nullptr);
  const int32_t wide = 1;
  std::memcpy(power->address, &wide, sizeof wide);
  const cvhost::scenario_result r = fly("expect named ILH_TCAS!Transponder.power 1\nexpect named OTHER!code 1200\n");
  EXPECT_EQ(r.failed, 2);
  EXPECT_TRUE(said("got 1, and a write ran past the variable")) << errors.str();
  EXPECT_TRUE(said("got published as type 14, which holds no plain number")) << errors.str();
}

}  // namespace
