// The flap lever: dragged to the nearest detent, with the handle's sound on a new one.
#include "alerting/sound.h"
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

struct flap_lever_state {
  element_header* root = nullptr;  // from the last draw
};
CV_PRIVATE_STATE(flap_lever_state, flap_lever);

struct parts {
  abi::element_static_image lever =
      static_image(bitmap::flap_lever_surface, 0, 0, nullptr, abi::image_use_transparency);
};
element_chain<parts, &parts::lever> chain;

void CV_HOSTCALL flap_lever_callback(gauge_header* gauge, i32 service, u32) {
  switch (service) {
    case abi::service_pre_install: sound::load(sound::id::flap_handle); break;
    case abi::service_pre_draw: flap_lever.root = root_element(gauge); break;
    case abi::service_pre_kill: sound::free(sound::id::flap_handle); break;
    default: break;
  }
}

void move(i32 y, u32) {
  f64 raw = 0.0;
  if (!engine::lever_raw(flap_lever.root, y, raw)) return;
  const u32 detent = flap_detent_index(clamp_f64(16383.0 - raw, 0.0, 16383.0));
  hydraulics.flap_hotkey_detent = static_cast<u8>(detent);
  if (detent != hydraulics.last_lever_detent) sound::play(sound::id::flap_handle, sound::once);
}

constexpr rows::control controls[] = {
    rows::tip("FLAPS lever: drag to a detent, UP to 40",
              rows::lever({0, 0, 52, 327, abi::cursor_grab, rows::left_drag}, move)),
};
auto mouse = rows::mouse_list<controls, std::size(controls)>();

}  // namespace

abi::gauge_header gauges::throttles4 = make_gauge_header("throttles4", chain.list, mouse.data(), flap_lever_callback);

}  // namespace cv
