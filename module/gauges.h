#pragma once
// The header of every gauge the module builds, in catalogue order.
#include "module/abi.h"

namespace cv::gauges {
extern abi::gauge_header test;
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
extern abi::gauge_header systems;
extern abi::gauge_header pdcs;
}  // namespace cv::gauges
