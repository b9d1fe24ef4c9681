// The captain's instrument transfer panel: VERTICAL GYRO and VHF/NAV transfer switches,
// which only move, and the compass switch whose TRUE corrects the headings shown.
#include "alerting/light_rule.h"
#include "instruments/attitude_layout.h"
#include "instruments/transfer_panel.h"
#include "module/control_rows.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {

constexpr guidance_state& g = guidance;
namespace at = gyro_capt_layout;
constexpr u32 keyed = abi::image_use_transparency;

f64 CV_HOSTCALL gyro_value(abi::element_icon*) { return g.capt_gyro_switch != 0 ? 1.0 : 0.0; }
f64 CV_HOSTCALL nav_value(abi::element_icon*) { return g.capt_nav_switch != 0 ? 1.0 : 0.0; }
f64 CV_HOSTCALL compass_value(abi::element_icon*) { return g.compass_true_selected != 0 ? 1.0 : 0.0; }

struct parts {
  abi::element_static_image face = static_image(bitmap::gyro_capt_panel, 0, 0);
  abi::element_static_image overlay =
      lights::lighting_overlay(bitmap::gyro_capt_overlay);
  abi::element_icon gyro = icon(bitmap::gyro_capt_switch, at::gyro_x, at::switch_y, 2, gyro_value, nullptr, keyed);
  abi::element_icon nav = icon(bitmap::gyro_capt_nav_switch, at::nav_x, at::switch_y, 2, nav_value, nullptr, keyed);
  abi::element_icon compass =
      icon(bitmap::compass_switch, at::compass_x, at::compass_y, 2, compass_value, nullptr, keyed);
};
using chain_type = element_chain<parts, &parts::face, &parts::overlay, &parts::gyro, &parts::nav, &parts::compass>;
chain_type chain;

// The switch icons read their state; only the overlay needs drawing.
void CV_HOSTCALL gyro_capt_callback(gauge_header*, i32 service, u32) {
  transfer_panel::service(chain, service, nullptr);
}

constexpr rows::control controls[] = {
    rows::tip("VERTICAL GYRO transfer switch: left click to flip it (AUX VG)",
              rows::toggle({at::gyro_x, at::switch_y, at::switch_w, at::switch_h}, g.capt_gyro_switch)),
    rows::tip("VHF/NAV transfer switch: left click to flip it",
              rows::toggle({at::nav_x, at::switch_y, at::switch_w, at::switch_h}, g.capt_nav_switch)),
    // The switch with its MAG and TRUE legends either side.
    rows::tip("COMPASS switch: MAG / TRUE headings (right click)",
              rows::toggle({at::compass_x - 25, at::compass_y - 1, at::switch_w + 54, at::switch_h + 2,
                            abi::cursor_hand, abi::mouse_right_single},
                           g.compass_true_selected)),
};
auto mouse = rows::mouse_list<controls, std::size(controls)>();

}  // namespace

abi::gauge_header gauges::gyro_capt = make_gauge_header("gyro_capt", chain.list, mouse.data(), gyro_capt_callback);

}  // namespace cv
