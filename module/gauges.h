#pragma once
// The header of every gauge the module builds, in catalogue order.
#include "module/abi.h"

namespace cv::gauges {
extern abi::gauge_header test;
extern abi::gauge_header flap;
extern abi::gauge_header dimmer;
extern abi::gauge_header gear_lights;
extern abi::gauge_header toggle_go_around;
extern abi::gauge_header toggle_atc;
extern abi::gauge_header toggle_gps;
extern abi::gauge_header toggle_overhead1;
extern abi::gauge_header toggle_overhead1_close;
extern abi::gauge_header toggle_lights;
extern abi::gauge_header toggle_map;
extern abi::gauge_header toggle_throttles;
extern abi::gauge_header toggle_radio;
extern abi::gauge_header toggle_radio2;
extern abi::gauge_header toggle_clock;
extern abi::gauge_header effects;
extern abi::gauge_header systems;
extern abi::gauge_header sb_lights;
extern abi::gauge_header fd_cont;
extern abi::gauge_header ap;
extern abi::gauge_header apd;
extern abi::gauge_header ap_disc;
extern abi::gauge_header engine_lights;
extern abi::gauge_header windshear;
extern abi::gauge_header alt_alert;
extern abi::gauge_header out_of_trim;
extern abi::gauge_header autobrake;
extern abi::gauge_header antiskid;
extern abi::gauge_header le_lights;
extern abi::gauge_header caution;
extern abi::gauge_header yaw_damp_ind;
extern abi::gauge_header timer;
extern abi::gauge_header radio1;
extern abi::gauge_header pdcs;
extern abi::gauge_header transp;
extern abi::gauge_header alt_alert_cont;
extern abi::gauge_header radar;
extern abi::gauge_header memory;
extern abi::gauge_header pdcs_cdu;
}  // namespace cv::gauges
