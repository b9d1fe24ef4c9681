// The fuel quantity test button: pressed with AC power, it runs every fuel needle down for
// 16 frames.
#include "module/gauge.h"
#include "module/gauges.h"
#include "resources/bitmaps.h"
#include "state/power.h"

namespace cv {
namespace {

inline constexpr u16 test_frames = 16;

struct parts {
  abi::element_static_image button = static_image(bitmap::fuel_ptt_button, 0, 0);
};
element_chain<parts, &parts::button> chain;

void CV_HOSTCALL fuel_ptt_callback(gauge_header*, i32 service, u32) {
  if (service == abi::service_pre_update && performance.fuel_test_frames < test_frames) ++performance.fuel_test_frames;
}

i32 CV_HOSTCALL press(abi::pixpoint*, u32) {
  if (ac_powered()) performance.fuel_test_frames = 0;
  return 0;
}

mouse_rect mouse[] = {
    mouse_parent(),
    mouse_area(0, 0, 24, 24, abi::cursor_hand, abi::mouse_left_single, press),
    mouse_tooltip("Fuel quantity TEST: runs the fuel gauges down (needs AC power)"),
    mouse_end(),
    mouse_eol(),
};

}  // namespace

abi::gauge_header gauges::fuel_ptt = make_gauge_header("fuel_ptt", chain.list, mouse, fuel_ptt_callback);

}  // namespace cv
