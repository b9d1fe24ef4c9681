// The speed brake lever: dragged, or set by a right click, which also arms it from stowed.
#include "engines/lever.h"
#include "module/control_rows.h"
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
  abi::element_static_image lever =
      static_image(bitmap::speedbrake_lever_surface, 0, 0, nullptr, abi::image_use_transparency);
};
element_chain<parts, &parts::lever> chain;

void CV_HOSTCALL speedbrake_lever_callback(gauge_header* gauge, i32 service, u32) {
  if (service == abi::service_pre_draw) speedbrake_lever.root = root_element(gauge);
}

void move(i32 y, u32 flags) {
  f64 raw = 0.0;
  if (!engine::lever_raw(speedbrake_lever.root, y, raw)) return;
  hydraulics_state& h = hydraulics;
  h.speedbrake_handle = clamp_f64(handle_full - raw, 0.0, handle_full);
  if ((flags & abi::mouse_right_single) == 0) return;
  if (h.speedbrake_handle == 0.0 && h.speedbrake_arm_timer == arm_settled) {
    h.speedbrake_arm_request = 1;
  } else if (h.speedbrake_armed != 0) {
    h.speedbrake_handle = 0.0;
  }
}

constexpr rows::control controls[] = {
    rows::tip("SPEED BRAKE lever: drag; right click at DOWN arms it, when armed stows it",
              rows::lever({0, 0, 68, 228, abi::cursor_grab, rows::left_drag | abi::mouse_right_single}, move)),
};
auto mouse = rows::mouse_list<controls, std::size(controls)>();

}  // namespace

abi::gauge_header gauges::throttles3 =
    make_gauge_header("throttles3", chain.list, mouse.data(), speedbrake_lever_callback);

}  // namespace cv
