// The speed brake lever: dragged, or set by a right click, which also arms it from stowed.
#include "engines/lever.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/reset.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {

struct speedbrake_lever_state {
  element_header* root = nullptr;  // from the last draw
};
CV_PRIVATE_STATE(speedbrake_lever_state, speedbrake_lever);

inline constexpr f64 handle_full = 16383.0;
inline constexpr u8 arm_settled = 36;

struct parts {
  abi::element_static_image lever = static_image(bitmap::speedbrake_lever_surface, 0, 0, nullptr, abi::image_use_transparency);
};
element_chain<parts, &parts::lever> chain;

void CV_HOSTCALL speedbrake_lever_callback(gauge_header* gauge, i32 service, u32) {
  if (service == abi::service_pre_draw) speedbrake_lever.root = root_element(gauge);
}

i32 CV_HOSTCALL move(abi::pixpoint* point, u32 flags) {
  f64 raw = 0.0;
  if (point == nullptr || !engine::lever_raw(speedbrake_lever.root, point->y, raw)) return 0;
  hydraulics_state& h = hydraulics;
  h.speedbrake_handle = clamp_f64(handle_full - raw, 0.0, handle_full);
  if ((flags & abi::mouse_right_single) == 0) return 0;
  if (h.speedbrake_handle == 0.0 && h.speedbrake_arm_timer == arm_settled) {
    h.speedbrake_arm_request = 1;
  } else if (h.speedbrake_armed != 0) {
    h.speedbrake_handle = 0.0;
  }
  return 0;
}

mouse_rect mouse[] = {
    mouse_parent(),
    mouse_area(0, 0, 68, 228, abi::cursor_grab, engine::lever_drag_flags | abi::mouse_right_single, move),
    mouse_end(),
    mouse_eol(),
};

}  // namespace

abi::gauge_header gauges::throttles3 = make_gauge_header("throttles3", chain.list, mouse, speedbrake_lever_callback);

}  // namespace cv
