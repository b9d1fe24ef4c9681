#pragma once
// Host inputs: one module_var record per input, carrying the host token in `id`.
// Refresh with the host's lookup_var right before use; read var_value.n (the NAV frequency
// records as the 32-bit BCD var_value.d). The tokens of the "further inputs" list are added with
// the gauges that use them; the four token-0 TCAS bindings are not host inputs and live elsewhere.
#include "module/abi.h"

namespace cv::input {

extern abi::module_var clock_hours;                  // token 3: host clock hours
extern abi::module_var clock_minutes;                // token 4: host clock minutes
extern abi::module_var clock_seconds;                // token 5: host clock seconds
extern abi::module_var panel_lights_state;           // token 10: nonzero with the host panel lights on
extern abi::module_var strobe_lights_state;          // token 11: nonzero on
extern abi::module_var probe_heat_state;             // token 13: zero raises the probe heat master caution
extern abi::module_var landing_lights_state;         // token 14: kept in step with the landing light switches; event 0x100D7 toggles
extern abi::module_var takeoff_thrust_state;         // token 15: switched by the takeoff-thrust automation (events 0x10201/0x10202)
extern abi::module_var nav1_active_freq_bcd;         // token 24: BCD without the leading 1
extern abi::module_var nav2_active_freq_bcd;         // token 27: BCD without the leading 1
extern abi::module_var nav1_course_deviation;        // token 40: needle units, full scale 127
extern abi::module_var glideslope_deviation;         // token 41: needle units, negative below the glideslope
extern abi::module_var nav1_glideslope_received;     // token 44: 1.0 when received
extern abi::module_var nav1_selected_course_deg;     // token 45: degrees
extern abi::module_var nav1_signal;                  // token 49: above 0 with a signal
extern abi::module_var on_ground;                    // token 60: nonzero on the ground
extern abi::module_var indicated_airspeed_kt;        // token 61: kt
extern abi::module_var vertical_speed_raw;           // token 65: 1/256 m/s (x 0.76894 gives ft/min)
extern abi::module_var stall_warning;                // token 67: nonzero when the host signals a stall
extern abi::module_var ground_elevation_m;           // token 73: metres
extern abi::module_var altitude_ft;                  // token 74: ft
extern abi::module_var altimeter_setting_hpa;        // token 75: hPa
extern abi::module_var altimeter_setting_inhg;       // token 76: inches of mercury
extern abi::module_var speedbrake_auto_deploy_value; // token 77: must exceed 0.25 for the automatic speed brake deployment
extern abi::module_var pitch_attitude_deg;           // token 78: degrees
extern abi::module_var bank_attitude_deg;            // token 80: degrees
extern abi::module_var heading_deg;                  // token 81: aircraft heading, degrees
extern abi::module_var autopilot_master;             // token 103: host autopilot master on
extern abi::module_var selected_heading_deg;         // token 107: degrees
extern abi::module_var yaw_damper_state;             // token 114: host yaw damper state
extern abi::module_var go_around_speed_reference;    // token 116: compared with 250 by the go-around button
extern abi::module_var throttle_1_position;          // token 128: 16383 full, negative in reverse
extern abi::module_var throttle_2_position;          // token 163: 16383 full, negative in reverse
extern abi::module_var center_tank_capacity_gal;     // token 290: US gallons
extern abi::module_var tank_1_capacity_gal;          // token 292: US gallons
extern abi::module_var tank_2_capacity_gal;          // token 298: US gallons
extern abi::module_var tank_2_contents;              // token 303: tank 2 contents (host units)
extern abi::module_var tank_1_contents;              // token 304: tank 1 contents (host units)
extern abi::module_var center_tank_contents;         // token 305: centre tank contents (host units)
extern abi::module_var parking_brake;                // token 323: 0 released, up to 32767 set
extern abi::module_var spoiler_value;                // token 325: 0..16383
extern abi::module_var spoiler_position;             // token 326: 0..16383, 16383 fully out
extern abi::module_var spoiler_horn_value;           // token 327: paired with 326 in the gear horn test
extern abi::module_var trailing_edge_flaps;          // token 329: 0..16383 for 0..40 degrees
extern abi::module_var gear_handle;                  // token 331: 0 up .. 16383 down
extern abi::module_var gear_extension_third;         // token 332: third leg, 0 up
extern abi::module_var gear_extension;               // token 333: 0 up .. 16383 down and locked
extern abi::module_var gear_extension_other;         // token 334: another leg, 0 up
extern abi::module_var metric_units;                 // token 335: nonzero for metric
extern abi::module_var outside_air_temp_c;           // token 341: deg C
extern abi::module_var ambient_pressure_raw;         // token 342: sixteenths of a hectopascal
extern abi::module_var windshear_speed_value;        // token 343: change over nine frames signals windshear
extern abi::module_var total_air_temp_source;        // token 350: times 256 gives deg C
extern abi::module_var generator_master_state;       // token 363: event 0x102C2 toggles
extern abi::module_var battery_master_state;         // token 364: event 0x102C1 toggles
extern abi::module_var anticollision_light_state;    // token 368: event 0x102BF toggles
extern abi::module_var taxi_light_state;             // token 369: event 0x102C0 toggles
extern abi::module_var speedbrake_lever_value;       // token 559: 0..1, changes move the speed brake handle (1 retracted)
extern abi::module_var engine_1_fuel_control;        // token 560: nonzero with fuel on at the start lever
extern abi::module_var engine_1_oil_pressure;        // token 562: below 2000 lights LOW OIL PRESSURE
extern abi::module_var engine_1_start_valve;         // token 563: nonzero open
extern abi::module_var engine_2_fuel_control;        // token 570: nonzero with fuel on at the start lever
extern abi::module_var engine_2_oil_pressure;        // token 572: below 2000 lights LOW OIL PRESSURE
extern abi::module_var engine_2_start_valve;         // token 573: nonzero open
extern abi::module_var radio_height_m;               // token 614: metres
extern abi::module_var nav_lights_state;             // token 619: nonzero on
extern abi::module_var engine_1_n1_pct;              // token 624: percent
extern abi::module_var engine_1_n2_pct;              // token 625: percent
extern abi::module_var engine_1_epr_source_pct;      // token 626: value from which EPR is computed, percent
extern abi::module_var engine_1_thrust_lbf;          // token 633: negative in reverse
extern abi::module_var engine_1_fuel_flow;           // token 638: host fuel flow
extern abi::module_var engine_1_reverser;            // token 641: above 0.000001 with N1 above 0: reverser unlocked
extern abi::module_var engine_2_n1_pct;              // token 643: percent
extern abi::module_var engine_2_n2_pct;              // token 644: percent
extern abi::module_var engine_2_epr_source_pct;      // token 645: value from which EPR is computed
extern abi::module_var engine_2_thrust_lbf;          // token 652: negative in reverse
extern abi::module_var engine_2_fuel_flow;           // token 657: host fuel flow
extern abi::module_var engine_2_reverser;            // token 660: as engine_1_reverser
extern abi::module_var avionics_master_state;        // token 740: event 0x102F5 toggles
extern abi::module_var speedbrake_armed_dim_select;  // token 745: 5 or 20 selects the dim SPEED BRAKE ARMED image
extern abi::module_var panel_power;                  // token 753: above 0 when powered
extern abi::module_var elevator_trim_rad;            // token 783: radians
extern abi::module_var cg_fraction_mac;              // token 795: fraction of the mean aerodynamic chord
extern abi::module_var gps_drives_nav;               // token 848: GPS drives the navigation display and autopilot
extern abi::module_var gps_cross_track;              // token 849: times 127 gives needle units
extern abi::module_var gps_active_leg;               // token 851: GPS has an active leg
extern abi::module_var gps_desired_track_deg;        // token 856: degrees
extern abi::module_var nav1_localizer;               // token 858: NAV1 tuned to a localizer
extern abi::module_var ground_spoiler_state;         // token 866: event 0x10356 toggles
extern abi::module_var cabin_to_field_elevation;     // token 868: nonzero forces the cabin to field elevation on the ground
extern abi::module_var landing_lights_2_state;       // token 869: second landing light state; event 0x10357 toggles

}  // namespace cv::input
