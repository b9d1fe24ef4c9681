// The shared-state dictionary : name table and reset to load values.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "module/host_inputs.h"
#include "state/documented_ranges.h"
#include "state/state.h"

namespace cv {
namespace {

TEST(StateDictionary, NamesAreUniqueAndAddressesSet) {
  std::set<std::string> names;
  for (u32 i = 0; i < state_table_size; ++i) {
    const state_var& v = state_table[i];
    EXPECT_TRUE(names.insert(v.name).second) << "duplicate name " << v.name;
    EXPECT_NE(v.address, nullptr) << v.name;
    EXPECT_EQ(find_state_var(v.name), &v) << v.name;
  }
  EXPECT_EQ(state_table_size, 552u);
  EXPECT_EQ(find_state_var("no_such_variable"), nullptr);
}

// A range for a name the dictionary does not have would be a check that never runs.
TEST(StateDictionary, DocumentedRangesNameNumericVariables) {
  for (const documented_range& r : documented_ranges) {
    const state_var* v = find_state_var(r.name);
    ASSERT_NE(v, nullptr) << r.name;
    EXPECT_NE(v->kind, state_kind::k_ptr) << r.name;
    EXPECT_LE(r.lo, r.hi) << r.name;
  }
}

TEST(StateDictionary, TableDescribesTheFields) {
  const state_var* rpm = find_state_var("apu_rpm");
  ASSERT_NE(rpm, nullptr);
  EXPECT_EQ(rpm->kind, state_kind::k_f64);
  EXPECT_EQ(rpm->address, &engines.apu_rpm);
  const state_var* trim = find_state_var("host_trim_word");
  ASSERT_NE(trim, nullptr);
  EXPECT_EQ(trim->kind, state_kind::k_ptr);
  EXPECT_EQ(find_state_var("fd_mode")->kind, state_kind::k_u16);
}

TEST(StateDictionary, ResetRestoresLoadValues) {
  engines.apu_rpm = 3.0;
  alerting.master_lights_switch = 2;
  services.brake_pulse_phase = 0;
  guidance.fd_mode = 4;
  guidance.fd_pitch_knob = -7.0;
  electrical.ac_bus_1 = 28;
  static i16 word = 0;
  alerting.host_trim_word = &word;

  reset_shared_state();

  EXPECT_EQ(engines.apu_rpm, 100.0);
  EXPECT_EQ(alerting.master_lights_switch, 1);
  EXPECT_EQ(services.brake_pulse_phase, 5);
  EXPECT_EQ(guidance.fd_mode, 1);
  EXPECT_EQ(guidance.fd_pitch_knob, 5.0);
  EXPECT_EQ(electrical.ac_bus_1, 0);
  EXPECT_EQ(alerting.host_trim_word, nullptr);
}

TEST(HostInputs, RecordsCarryTheirTokens) {
  EXPECT_EQ(input::clock_hours.id, 3);
  EXPECT_EQ(input::on_ground.id, 60);
  EXPECT_EQ(input::landing_lights_2_state.id, 869);
  EXPECT_EQ(input::on_ground.var_ptr, nullptr);
}

}  // namespace
}  // namespace cv
