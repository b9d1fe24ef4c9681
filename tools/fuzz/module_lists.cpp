// The one place where the fuzz tool takes the module's own lists: the host inputs of
// module/host_inputs.def and the offsets of links/offsets.h. The offsets' addresses and
// sizes come from the module's definitions; only their names are listed here, so that
// the list is taken in with one edit of this file when it becomes an X-macro file.
#include "tools/fuzz/module_lists.h"

#include "links/named_var.h"
#include "links/offsets.h"
#include "module/host_tokens.h"

namespace cvfuzz {

#define CV_FUZZ_OFFSETS(X)                                                                                             \
  X(runtime_state_word)                                                                                                \
  X(pitot_heat) X(magnetic_variation) X(ground_speed) X(indicated_airspeed) X(fuel_readiness) X(latitude) X(longitude) \
      X(pitch) X(bank) X(nav2_dme_latitude) X(nav2_dme_longitude) X(nav2_dme_elevation) X(nav1_dme_latitude)           \
          X(nav1_dme_longitude) X(nav1_dme_elevation) X(throttle_1_lever) X(engine_1_combustion) X(engine_1_anti_ice)  \
              X(engine_1_fuel_flow) X(throttle_2_lever) X(engine_2_combustion) X(engine_2_anti_ice)                    \
                  X(engine_2_fuel_flow) X(centre_tank_level) X(tank_1_level) X(tank_2_level) X(word_0ba8)              \
                      X(elevator_control) X(aileron_control) X(brake_left) X(brake_right) X(spoiler_control)           \
                          X(toe_brake_left) X(toe_brake_right) X(nav1_status) X(nav2_status) X(ambient_pressure_lbf)   \
                              X(slow_exchange_flag) X(gross_weight) X(control_disconnect) X(hotkey_slot_count)         \
                                  X(hotkey_slots) X(hydraulic_failures) X(hotkey_change_counter) X(server_version)     \
                                      X(simulator_version) X(client_version) X(elevator_axis) X(aileron_axis)          \
                                          X(throttle_1_axis) X(fuel_resync_request) X(structural_deice)                \
                                              X(sea_level_pressure) X(mach) X(aircraft_title)                          \
                                                  X(external_thrust_command) X(external_command)                       \
                                                      X(transponder_standby) X(transponder_reply) X(transponder_ident)

const std::vector<int>& module_tokens() {
#define CV_HOST_INPUT(name, token, encoding) token,
  static const std::vector<int> tokens = {
#include "module/host_inputs.def"
  };
#undef CV_HOST_INPUT
  return tokens;
}

const std::vector<module_offset>& module_offsets() {
#define X(name) module_offset{#name, cv::link::name.address, cv::link::name.size},
  static const std::vector<module_offset> offsets = [] {
    std::vector<module_offset> all = {CV_FUZZ_OFFSETS(X)};
    // Every hot-key slot, not only the first, and the table as a whole.
    all.push_back({"hotkey_table", cv::link::hotkey_slots.address, 4 * cv::link::hotkey_slot_capacity});
    for (uint32_t k = 1; k < cv::link::hotkey_slot_capacity; ++k) {
      all.push_back({"hotkey_slots", cv::link::hotkey_slots.address + 4 * k, cv::link::hotkey_slots.size});
    }
    return all;
  }();
#undef X
  return offsets;
}

clock_tokens host_clock_tokens() {
  return {cv::token::clock_hours, cv::token::clock_minutes, cv::token::clock_seconds};
}

const std::vector<std::string>& named_variables() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (int v = 0; v < static_cast<int>(cv::named_var::tcas::count); ++v) {
      all.emplace_back(cv::named_var::name(static_cast<cv::named_var::tcas>(v)));
    }
    return all;
  }();
  return names;
}

}  // namespace cvfuzz
