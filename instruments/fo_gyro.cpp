// The first officer's instrument transfer panel: F/O ON AUX and F/O ON 2, each lever
// one of two images. The systems drop both switches when both AC buses die.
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

constexpr services_state& s = services;

namespace at = fo_gyro_layout;
constexpr u32 keyed = abi::image_use_transparency;
constexpr i32 lever_off = bitmap::fo_gyro_lever;
constexpr i32 lever_on = bitmap::fo_gyro_lever + 1;

// Chain steps of each switch's two lever images.
struct lever_steps {
  u8 off;
  u8 on;
};

struct parts {
  abi::element_static_image face = static_image(bitmap::fo_gyro_panel, 0, 0);
  abi::element_static_image overlay =
      lights::lighting_overlay(bitmap::fo_gyro_overlay);
  abi::element_static_image off_1 = static_image(lever_off, at::lever_1_x, at::lever_y, nullptr, keyed);
  abi::element_static_image on_1 =
      static_image(lever_on, at::lever_1_x, at::lever_y, nullptr, element_hidden_flag | keyed);
  abi::element_static_image off_2 = static_image(lever_off, at::lever_2_x, at::lever_y, nullptr, keyed);
  abi::element_static_image on_2 =
      static_image(lever_on, at::lever_2_x, at::lever_y, nullptr, element_hidden_flag | keyed);
};
using chain_type =
    element_chain<parts, &parts::face, &parts::overlay, &parts::off_1, &parts::on_1, &parts::off_2, &parts::on_2>;
chain_type chain;
constexpr lever_steps switch_1{chain_type::step<&parts::off_1>(), chain_type::step<&parts::on_1>()};
constexpr lever_steps switch_2{chain_type::step<&parts::off_2>(), chain_type::step<&parts::on_2>()};

void show_lever(const chain_view& root, lever_steps steps, i32 position) {
  set_element_shown(root, steps.off, position == 0);
  set_element_shown(root, steps.on, position != 0);
}

void draw_levers(const chain_view& root) {
  show_lever(root, switch_1, s.fo_gyro_switch_1);
  show_lever(root, switch_2, s.fo_gyro_switch_2);
}

void CV_HOSTCALL fo_gyro_callback(gauge_header*, i32 service, u32) {
  transfer_panel::service(chain, service, draw_levers);
}

constexpr rows::control controls[] = {
    // Each switch with its legend.
    rows::tip("F/O ON AUX transfer switch: left click on / off",
              rows::toggle({1, 1, at::half - 1, at::h - 2}, s.fo_gyro_switch_1)),
    rows::tip("F/O ON 2 transfer switch: left click on / off",
              rows::toggle({at::half + 1, 1, at::half - 2, at::h - 2}, s.fo_gyro_switch_2)),
};
auto mouse = rows::mouse_list<controls, std::size(controls)>();

}  // namespace

abi::gauge_header gauges::fo_gyro = make_gauge_header("fo_gyro", chain.list, mouse.data(), fo_gyro_callback);

}  // namespace cv
