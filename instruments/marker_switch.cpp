// The marker sensitivity switch (LOW): it only moves and clicks; the host's markers are
// the host's.
#include "alerting/light_rule.h"
#include "alerting/sound.h"
#include "instruments/instrument_parts.h"
#include "module/gauges.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {

using namespace instruments;

f64 CV_HOSTCALL switch_image(abi::element_icon*) { return guidance.marker_sensitivity_low != 0 ? 1.0 : 0.0; }

constexpr u32 over = abi::image_use_transparency;
struct parts {
  abi::element_static_image face = static_image(bitmap::marker_switch_face, 0, 0);
  abi::element_static_image overlay =
      lights::lighting_overlay(bitmap::marker_switch_overlay);
  abi::element_icon toggle = icon(bitmap::marker_switch_toggle, 115, 0, 2, switch_image, nullptr, over);
};
using chain_type = element_chain<parts, &parts::face, &parts::overlay, &parts::toggle>;
chain_type chain;

void CV_HOSTCALL marker_switch_callback(gauge_header*, i32 service, u32) {
  switch (service) {
    case abi::service_pre_install: sound::load(sound::id::toggle_light); break;
    case abi::service_pre_update:
      set_element_shown(chain, chain_type::step<&parts::overlay>(),
                        lights::overlay_lit(services.panel_lighting_switch_a != 0));
      break;
    case abi::service_pre_kill: sound::free(sound::id::toggle_light); break;
    default: break;
  }
}

// Clicks whether or not the cockpit sounds are on.
i32 CV_HOSTCALL toggle(abi::pixpoint*, u32) {
  guidance.marker_sensitivity_low = guidance.marker_sensitivity_low != 0 ? 0 : 1;
  sound::play_ungated(sound::id::toggle_light, sound::once);
  return 0;
}

mouse_rect mouse[] = {
    mouse_parent(),
    mouse_area(115, 0, 32, 38, abi::cursor_hand, abi::mouse_left_single, toggle),
    mouse_tooltip("Marker sensitivity LOW: left click, on / off"),
    mouse_end(),
    mouse_eol(),
};

}  // namespace

abi::gauge_header gauges::marker_switch = make_gauge_header("marker_switch", chain.list, mouse, marker_switch_callback);

}  // namespace cv
