// The two thrust levers: the outer thirds move one lever each, the strip between both.
#include "engines/lever.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/host_events.h"
#include "module/panel.h"
#include "module/reset.h"
#include "resources/bitmaps.h"

namespace cv {
namespace {

struct thrust_lever_state {
  element_header* root = nullptr;  // from the last draw
};
CV_PRIVATE_STATE(thrust_lever_state, thrust_levers);

struct parts {
  abi::element_static_image levers = static_image(bitmap::thrust_lever_surface, 0, 0, nullptr, abi::image_use_transparency);
};
element_chain<parts, &parts::levers> chain;

void CV_HOSTCALL thrust_levers_callback(gauge_header* gauge, i32 service, u32) {
  if (service == abi::service_pre_draw) thrust_levers.root = root_element(gauge);
}

void send(bool engine_1, bool engine_2, abi::pixpoint* point) {
  f64 raw = 0.0;
  if (point == nullptr || !engine::lever_raw(thrust_levers.root, point->y, raw)) return;
  const u32 value = static_cast<u32>(clamp_f64(std::trunc(raw), 0.0, engine::lever_full));
  if (engine_1) panel::trigger_key_event(event::throttle_1_set, value);
  if (engine_2) panel::trigger_key_event(event::throttle_2_set, value);
}

i32 CV_HOSTCALL lever_1(abi::pixpoint* point, u32) {
  send(true, false, point);
  return 0;
}
i32 CV_HOSTCALL both(abi::pixpoint* point, u32) {
  send(true, true, point);
  return 0;
}
i32 CV_HOSTCALL lever_2(abi::pixpoint* point, u32) {
  send(false, true, point);
  return 0;
}

mouse_rect mouse[] = {
    mouse_parent(),
    mouse_area(0, 0, 97, 368, abi::cursor_grab, engine::lever_drag_flags, lever_1),
    mouse_area(97, 0, 29, 368, abi::cursor_grab, engine::lever_drag_flags, both),
    mouse_area(126, 0, 97, 368, abi::cursor_grab, engine::lever_drag_flags, lever_2),
    mouse_end(),
    mouse_eol(),
};

}  // namespace

abi::gauge_header gauges::throttles2 = make_gauge_header("throttles2", chain.list, mouse, thrust_levers_callback);

}  // namespace cv
