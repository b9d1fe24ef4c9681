#include "module/linkage.h"

#include "links/host_globals.h"
#include "links/ins.h"
#include "module/gauges.h"
#include "module/reset.h"

namespace {
void CV_HOSTCALL module_init() { cv::snapshot_element_flags(); }
// Nothing of another module may outlive this one's unload.
void CV_HOSTCALL module_deinit() {
  cv::host_globals::release();
  cv::ins::detach();
}
}  // namespace

extern "C" {

CV_EXPORT cv::abi::import_table ImportTable = {{0x0000000F, nullptr}, {0, nullptr}};

// Gauges are listed in catalogue order; the list ends with a null pointer.
CV_EXPORT cv::module_linkage Linkage = {
    0x13,
    module_init,
    module_deinit,
    0,
    0,
    0x900,
    {
#define CV_GAUGE(name, elements, mouse_areas) &cv::gauges::name,
#include "module/gauges.def"
#undef CV_GAUGE
        nullptr,
    },
};
}
