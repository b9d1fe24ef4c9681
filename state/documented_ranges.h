#pragma once
// The ranges that the dictionary documents for its variables, as one table for the
// checks that the substitute host's tests and the fuzz tool run after every frame.
// Each range holds from load on, whatever the host sends. Nothing in the module
// reads this table.
#include <limits>

namespace cv {

struct documented_range {
  const char* name;
  double lo;
  double hi;
};

inline constexpr double no_lower_bound = std::numeric_limits<double>::lowest();

inline constexpr documented_range documented_ranges[] = {
    // Electrical power.
    {"ac_meter_selector", 0, 6},
    {"dc_meter_selector", 0, 6},
    {"air_timer", 0, 54},
    {"ground_power_timer", 0, 540},
    // Clock.
    {"clock_set_switch", 0, 2},
    {"clock_display_mode", 0, 2},
    {"clock_dim_switch", 0, 2},
    {"clock_dim_spring_timer", 0, 10},
    {"elapsed_zero_spring_timer", 0, 10},
    // Engines and APU.
    {"apu_light_timer", 0, 60},
    {"apu_rpm", 0, 100},
    {"fire_handle_1_timer", 0, 414},
    {"fire_handle_2_timer", 0, 414},
    {"fire_handle_apu_timer", 0, 414},
    // Flaps and speed brake.
    {"flap_detent", 0, 8},
    {"speedbrake_arm_timer", 0, 36},
    {"speedbrake_handle", 0, 16383},
    // Fuel.
    {"crossfeed_valve_timer", 0, 35},
    {"fuel_pump_1a_press", 0, 38},
    {"fuel_pump_1b_press", 0, 38},
    {"fuel_pump_2a_press", 0, 38},
    {"fuel_pump_2b_press", 0, 38},
    {"fuel_pump_ca_press", 0, 38},
    {"fuel_pump_cb_press", 0, 38},
    {"eng_valve_1_light", 0, 2},
    {"eng_valve_2_light", 0, 2},
    {"fuel_heat_1_timer", 0, 1100},
    {"fuel_heat_2_timer", 0, 1100},
    // Pneumatics and pressurisation.
    {"apu_bleed_valve", 0, 2},
    {"isolation_valve", 0, 2},
    {"duct_press_left", 0, 55},
    {"duct_press_right", 0, 55},
    {"manual_rate", -3000, 3000},
    {"cabin_diff_press", no_lower_bound, 8.65},
    {"press_mode_selector", 0, 4},  // 0 is the selector's CHECK position
    {"press_mode_active", 0, 4},
    // Ice protection and services.
    {"cowl_1_valve_a", 0, 24},
    {"cowl_1_valve_b", 0, 24},
    {"cowl_1_valve_c", 0, 24},
    {"cowl_2_valve_a", 0, 24},
    {"cowl_2_valve_b", 0, 24},
    {"cowl_2_valve_c", 0, 24},
    {"wing_anti_ice_left_valve", 0, 24},
    {"wing_anti_ice_right_valve", 0, 24},
    {"wing_anti_ice_switch", 0, 2},
    {"elapsed_minutes", 0, 59},
    {"elapsed_seconds", 0, 59},
    {"flight_minutes", 0, 59},
    {"flight_seconds", 0, 59},
    {"phase_40", 0, 40},
    {"ext_cmd_period", 0, 6},
    {"ias_fsuipc", 0, 1000},
    // Performance computer.
    {"frame_slot", 0, 10},
    {"pdcs_blink", 0, 10},
    {"pdcs_to_epr_1", 0, 9.99},
    {"pdcs_to_epr_2", 0, 9.99},
    {"pdcs_reduced_epr_1", 0, 9.99},
    {"pdcs_reduced_epr_2", 0, 9.99},
    {"pdcs_climb_epr", 0, 9.99},
    {"pdcs_cruise_epr", 0, 999},
    {"pdcs_hold_epr", 0, 244},
    {"pdcs_vref_40", 0, 999},
    {"pdcs_vref_30", 0, 999},
    {"pdcs_vref_15", 0, 999},
    {"pdcs_isa_dev", -999, 999},
    {"pdcs_tat", -999, 999},
    {"pdcs_sat_c", -999, 999},
    {"pdcs_sat_f", -999, 999},
    {"pdcs_tas", 0, 999},
    {"pdcs_mach_ias", 0, 999},
    // Alerting, guidance and instruments.
    {"gpws_test_counter", 0, 1000},
    {"fd_mode", 0, 6},
    {"fd_pitch_knob", -10.9, 15.9},
    {"ap_mode_selector", 0, 3},
    {"ap_system_selector", 0, 2},
    {"ap_heading_switch", 0, 2},
    {"ap_pitch_selector", 0, 2},
    {"ap_mode_release_timer", 0, 8},
    {"ap_pitch_release_timer", 0, 8},
    {"ap_column_click_timer", 0, 10},
    {"ap_bank_target", -35, 35},
    {"ap_pitch_target", -20, 30},
    {"adf1_test_timer", 0, 18},
    {"adi_test_timer", 0, 18},
    {"dme1_test_timer", 0, 270},
    {"dme2_test_timer", 0, 270},
    {"nav1_test_down_timer", 0, 16},
    {"nav1_test_flag_timer", 0, 16},
    {"nav1_test_up_timer", 0, 16},
    {"nav2_test_flag_timer", 0, 16},
    {"gyro_erection_offset", 0, 90},
    {"adi_localizer_display", -60, 60},
    {"adi_runway_height", no_lower_bound, 200},
    {"hsi_heading", 0, 360},
    {"hsi_heading_bug", 0, 359},
    {"hsi_course", 0, 359},
    {"hsi_course_relative", 0, 360},
    {"gps_track", 0, 360},
    {"hsi_deviation_bar", -120, 120},
    {"hsi_dme_target", 0, 999.9},
    {"hsi_dme_display", 0, 999.9},
    {"ins_desired_track", 0, 360},
    {"ins_distance", 0, 999.9},
    // Air data and radio navigation instruments.
    {"flap_text_timer", 0, 40},
    {"altimeter_bug", 0, 990},
    {"altimeter_flag", 0, 10},
    {"dh_bug_position", 0, 354},
    {"ra_test_timer", 0, 8},
    {"decision_height", 0, 3400},
    {"rmi_card_heading", 0, 360},
    {"dme1_distance", -1, 999.9},
    {"dme2_distance", -1, 999.9},
    {"dme1_shutter", 0, 10},
    {"dme2_shutter", 0, 10},
    {"marker_outer_phase", 0, 8},
    {"marker_middle_phase", 0, 9},
    {"marker_inner_phase", 0, 3},
    {"ils_comparator_state", 0, 2},
    {"vg_comparator_state", 0, 2},
};

}  // namespace cv
