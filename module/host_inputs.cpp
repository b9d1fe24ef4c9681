#include "module/host_inputs.h"

namespace cv::input {
namespace {

// A record the host has not looked up yet: only the token is set.
constexpr abi::module_var host_token(i32 token) {
  abi::module_var record{};
  record.id = token;
  return record;
}

}  // namespace

constinit abi::module_var clock_hours = host_token(3);
constinit abi::module_var clock_minutes = host_token(4);
constinit abi::module_var clock_seconds = host_token(5);
constinit abi::module_var panel_lights_state = host_token(10);
constinit abi::module_var strobe_lights_state = host_token(11);
constinit abi::module_var probe_heat_state = host_token(13);
constinit abi::module_var landing_lights_state = host_token(14);
constinit abi::module_var takeoff_thrust_state = host_token(15);
constinit abi::module_var nav1_active_freq_bcd = host_token(24);
constinit abi::module_var nav2_active_freq_bcd = host_token(27);
constinit abi::module_var nav1_course_deviation = host_token(40);
constinit abi::module_var glideslope_deviation = host_token(41);
constinit abi::module_var nav1_glideslope_received = host_token(44);
constinit abi::module_var nav1_selected_course_deg = host_token(45);
constinit abi::module_var nav1_signal = host_token(49);
constinit abi::module_var on_ground = host_token(60);
constinit abi::module_var indicated_airspeed_kt = host_token(61);
constinit abi::module_var vertical_speed_raw = host_token(65);
constinit abi::module_var stall_warning = host_token(67);
constinit abi::module_var ground_elevation_m = host_token(73);
constinit abi::module_var altitude_ft = host_token(74);
constinit abi::module_var altimeter_setting_hpa = host_token(75);
constinit abi::module_var altimeter_setting_inhg = host_token(76);
constinit abi::module_var speedbrake_auto_deploy_value = host_token(77);
constinit abi::module_var pitch_attitude_deg = host_token(78);
constinit abi::module_var bank_attitude_deg = host_token(80);
constinit abi::module_var heading_deg = host_token(81);
constinit abi::module_var autopilot_master = host_token(103);
constinit abi::module_var selected_heading_deg = host_token(107);
constinit abi::module_var yaw_damper_state = host_token(114);
constinit abi::module_var go_around_speed_reference = host_token(116);
constinit abi::module_var throttle_1_position = host_token(128);
constinit abi::module_var throttle_2_position = host_token(163);
constinit abi::module_var center_tank_capacity_gal = host_token(290);
constinit abi::module_var tank_1_capacity_gal = host_token(292);
constinit abi::module_var tank_2_capacity_gal = host_token(298);
constinit abi::module_var tank_2_contents = host_token(303);
constinit abi::module_var tank_1_contents = host_token(304);
constinit abi::module_var center_tank_contents = host_token(305);
constinit abi::module_var parking_brake = host_token(323);
constinit abi::module_var spoiler_value = host_token(325);
constinit abi::module_var spoiler_position = host_token(326);
constinit abi::module_var spoiler_horn_value = host_token(327);
constinit abi::module_var trailing_edge_flaps = host_token(329);
constinit abi::module_var gear_handle = host_token(331);
constinit abi::module_var gear_extension_third = host_token(332);
constinit abi::module_var gear_extension = host_token(333);
constinit abi::module_var gear_extension_other = host_token(334);
constinit abi::module_var metric_units = host_token(335);
constinit abi::module_var outside_air_temp_c = host_token(341);
constinit abi::module_var ambient_pressure_raw = host_token(342);
constinit abi::module_var windshear_speed_value = host_token(343);
constinit abi::module_var total_air_temp_source = host_token(350);
constinit abi::module_var generator_master_state = host_token(363);
constinit abi::module_var battery_master_state = host_token(364);
constinit abi::module_var anticollision_light_state = host_token(368);
constinit abi::module_var taxi_light_state = host_token(369);
constinit abi::module_var speedbrake_lever_value = host_token(559);
constinit abi::module_var engine_1_fuel_control = host_token(560);
constinit abi::module_var engine_1_oil_pressure = host_token(562);
constinit abi::module_var engine_1_start_valve = host_token(563);
constinit abi::module_var engine_2_fuel_control = host_token(570);
constinit abi::module_var engine_2_oil_pressure = host_token(572);
constinit abi::module_var engine_2_start_valve = host_token(573);
constinit abi::module_var radio_height_m = host_token(614);
constinit abi::module_var nav_lights_state = host_token(619);
constinit abi::module_var engine_1_n1_pct = host_token(624);
constinit abi::module_var engine_1_n2_pct = host_token(625);
constinit abi::module_var engine_1_epr_source_pct = host_token(626);
constinit abi::module_var engine_1_thrust_lbf = host_token(633);
constinit abi::module_var engine_1_fuel_flow = host_token(638);
constinit abi::module_var engine_1_reverser = host_token(641);
constinit abi::module_var engine_2_n1_pct = host_token(643);
constinit abi::module_var engine_2_n2_pct = host_token(644);
constinit abi::module_var engine_2_epr_source_pct = host_token(645);
constinit abi::module_var engine_2_thrust_lbf = host_token(652);
constinit abi::module_var engine_2_fuel_flow = host_token(657);
constinit abi::module_var engine_2_reverser = host_token(660);
constinit abi::module_var avionics_master_state = host_token(740);
constinit abi::module_var speedbrake_armed_dim_select = host_token(745);
constinit abi::module_var panel_power = host_token(753);
constinit abi::module_var elevator_trim_rad = host_token(783);
constinit abi::module_var cg_fraction_mac = host_token(795);
constinit abi::module_var gps_drives_nav = host_token(848);
constinit abi::module_var gps_cross_track = host_token(849);
constinit abi::module_var gps_active_leg = host_token(851);
constinit abi::module_var gps_desired_track_deg = host_token(856);
constinit abi::module_var nav1_localizer = host_token(858);
constinit abi::module_var ground_spoiler_state = host_token(866);
constinit abi::module_var cabin_to_field_elevation = host_token(868);
constinit abi::module_var landing_lights_2_state = host_token(869);

}  // namespace cv::input
