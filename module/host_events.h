#pragma once
// The host events the module sends, by name (module/host_events.def holds the numbers).
#include "module/types.h"

namespace cv::event {

#define CV_HOST_EVENT(name, number, does, target, value) inline constexpr u32 name = number;
#include "module/host_events.def"
#undef CV_HOST_EVENT

}  // namespace cv::event
