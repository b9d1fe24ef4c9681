#pragma once
// The header of every gauge the module builds, in catalogue order.
#include "module/abi.h"

namespace cv::gauges {
#define CV_GAUGE(name, elements, mouse_areas) extern abi::gauge_header name;
#include "module/gauges.def"
#undef CV_GAUGE
}  // namespace cv::gauges
