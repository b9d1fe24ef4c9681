// The one place where the fuzz tool takes the module's own lists: the host input
// records of module/host_inputs.h and the offsets of links/offsets.h. Tokens, sizes and
// addresses come from the module's definitions; only the names are listed here, so
// that a list that becomes an X-macro file is taken in with one edit of this file.
#include "tools/fuzz/module_lists.h"

#include "links/named_var.h"
#include "links/offsets.h"
#include "module/host_inputs.h"

namespace cvfuzz {

#define CV_FUZZ_HOST_INPUTS(X) \
    X(clock_hours) X(clock_minutes) X(clock_seconds) X(panel_lights_state) X(strobe_lights_state) \
    X(probe_heat_state) X(landing_lights_state) X(takeoff_thrust_state) X(nav1_active_freq_bcd) \
    X(nav2_active_freq_bcd) X(nav1_course_deviation) X(glideslope_deviation) X(nav1_glideslope_received) \
    X(nav1_selected_course_deg) X(nav1_signal) X(on_ground) X(indicated_airspeed_kt) X(vertical_speed_raw) \
    X(stall_warning) X(ground_elevation_m) X(altitude_ft) X(altimeter_setting_hpa) X(altimeter_setting_inhg) \
    X(speedbrake_auto_deploy_value) X(pitch_attitude_deg) X(bank_attitude_deg) X(heading_deg) \
    X(autopilot_master) X(selected_heading_deg) X(yaw_damper_state) X(go_around_speed_reference) \
    X(throttle_1_position) X(throttle_2_position) X(center_tank_capacity_gal) X(tank_1_capacity_gal) \
    X(tank_2_capacity_gal) X(tank_2_contents) X(tank_1_contents) X(center_tank_contents) X(parking_brake) \
    X(spoiler_value) X(spoiler_position) X(spoiler_horn_value) X(trailing_edge_flaps) X(gear_handle) \
    X(gear_extension_third) X(gear_extension) X(gear_extension_other) X(metric_units) X(outside_air_temp_c) \
    X(ambient_pressure_raw) X(windshear_speed_value) X(total_air_temp_source) X(generator_master_state) \
    X(battery_master_state) X(anticollision_light_state) X(taxi_light_state) X(speedbrake_lever_value) \
    X(engine_1_fuel_control) X(engine_1_oil_pressure) X(engine_1_start_valve) X(engine_2_fuel_control) \
    X(engine_2_oil_pressure) X(engine_2_start_valve) X(radio_height_m) X(nav_lights_state) X(engine_1_n1_pct) \
    X(engine_1_n2_pct) X(engine_1_epr_source_pct) X(engine_1_thrust_lbf) X(engine_1_fuel_flow) \
    X(engine_1_reverser) X(engine_2_n1_pct) X(engine_2_n2_pct) X(engine_2_epr_source_pct) X(engine_2_thrust_lbf) \
    X(engine_2_fuel_flow) X(engine_2_reverser) X(avionics_master_state) X(speedbrake_armed_dim_select) \
    X(panel_power) X(elevator_trim_rad) X(cg_fraction_mac) X(gps_drives_nav) X(gps_cross_track) \
    X(gps_active_leg) X(gps_desired_track_deg) X(nav1_localizer) X(ground_spoiler_state) \
    X(cabin_to_field_elevation) X(landing_lights_2_state)

#define CV_FUZZ_OFFSETS(X) \
    X(runtime_state_word) X(pitot_heat) X(magnetic_variation) X(ground_speed) X(indicated_airspeed) \
    X(fuel_readiness) X(latitude) X(longitude) X(pitch) X(bank) X(nav2_dme_latitude) X(nav2_dme_longitude) \
    X(nav2_dme_elevation) X(nav1_dme_latitude) X(nav1_dme_longitude) X(nav1_dme_elevation) X(throttle_1_lever) \
    X(engine_1_combustion) X(engine_1_anti_ice) X(engine_1_fuel_flow) X(throttle_2_lever) X(engine_2_combustion) \
    X(engine_2_anti_ice) X(engine_2_fuel_flow) X(centre_tank_level) X(tank_1_level) X(tank_2_level) X(word_0ba8) \
    X(elevator_control) X(aileron_control) X(brake_left) X(brake_right) X(spoiler_control) X(toe_brake_left) \
    X(toe_brake_right) X(nav1_status) X(nav2_status) X(ambient_pressure_lbf) X(slow_exchange_flag) \
    X(gross_weight) X(control_disconnect) X(hotkey_slot_count) X(hotkey_slots) X(hydraulic_failures) \
    X(hotkey_change_counter) X(elevator_axis) X(aileron_axis) X(throttle_1_axis) X(fuel_resync_request) \
    X(structural_deice) X(sea_level_pressure) X(mach) X(aircraft_title) X(external_thrust_command) \
    X(external_command) X(transponder_standby) X(transponder_reply) X(transponder_ident)

const std::vector<int>& module_tokens() {
#define X(name) cv::input::name.id,
  static const std::vector<int> tokens = {CV_FUZZ_HOST_INPUTS(X)};
#undef X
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
  return {cv::input::clock_hours.id, cv::input::clock_minutes.id, cv::input::clock_seconds.id};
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
