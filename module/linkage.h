#pragma once
// The two records the host finds by name, and the gauge list they lead to.
#include "module/abi.h"

namespace cv {
inline constexpr u32 catalogue_size = 0
#define CV_GAUGE(name, elements, mouse_areas) +1
#include "module/gauges.def"
#undef CV_GAUGE
    ;

#if CV_HOST_PACKING
#pragma pack(push, 4)
#endif
struct module_linkage {
  i32 module_id;
  abi::module_init_fn module_init;
  abi::module_init_fn module_deinit;
  u32 module_flags;
  u32 module_priority;
  u32 module_version;
  abi::gauge_header* gauge_header_ptr[catalogue_size + 1];
};
#if CV_HOST_PACKING
#pragma pack(pop)
#endif
}  // namespace cv

#if defined(_WIN32)
#define CV_EXPORT __declspec(dllexport)
#else
#define CV_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
CV_EXPORT extern cv::abi::import_table ImportTable;
CV_EXPORT extern cv::module_linkage Linkage;
}
