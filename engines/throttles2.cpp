// The two thrust levers: the outer thirds move one lever each, the strip between both.
#include "engines/lever.h"
#include "module/control_rows.h"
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
  abi::element_static_image levers =
      static_image(bitmap::thrust_lever_surface, 0, 0, nullptr, abi::image_use_transparency);
};
element_chain<parts, &parts::levers> chain;

void CV_HOSTCALL thrust_levers_callback(gauge_header* gauge, i32 service, u32) {
  if (service == abi::service_pre_draw) thrust_levers.root = root_element(gauge);
}

void send(bool engine_1, bool engine_2, i32 y) {
  f64 raw = 0.0;
  if (!engine::lever_raw(thrust_levers.root, y, raw)) return;
  const u32 value = static_cast<u32>(clamp_f64(std::trunc(raw), 0.0, engine::lever_full));
  if (engine_1) panel::trigger_key_event(event::throttle_1_set, value);
  if (engine_2) panel::trigger_key_event(event::throttle_2_set, value);
}

void lever_1(i32 y, u32) { send(true, false, y); }
void both(i32 y, u32) { send(true, true, y); }
void lever_2(i32 y, u32) { send(false, true, y); }

constexpr rows::control controls[] = {
    rows::tip("Thrust lever 1: drag up / down",
              rows::lever({0, 0, 97, 368, abi::cursor_grab, rows::left_drag}, lever_1)),
    rows::tip("Both thrust levers: drag up / down",
              rows::lever({97, 0, 29, 368, abi::cursor_grab, rows::left_drag}, both)),
    rows::tip("Thrust lever 2: drag up / down",
              rows::lever({126, 0, 97, 368, abi::cursor_grab, rows::left_drag}, lever_2)),
};
auto mouse = rows::mouse_list<controls, std::size(controls)>();

}  // namespace

abi::gauge_header gauges::throttles2 =
    make_gauge_header("throttles2", chain.list, mouse.data(), thrust_levers_callback);

}  // namespace cv
