// SPEED BRAKE ARMED and DO NOT ARM, and the speed brake's automatic deployment on a
// rejected takeoff and stowing when thrust is advanced on the ground.
#include "alerting/light_rule.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/reset.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {

constexpr u8 rto_air_timer_limit = 53;
constexpr f64 rto_deploy_value_above = 0.25;
constexpr f64 rto_ground_speed_above = 60.0;
constexpr f64 stow_thrust_lever_above = 8192.0;
constexpr u8 arm_timer_settled = 36;

struct sb_lights_state {
  i32 do_not_arm_fault = 0;  // no rule raises it: the light shows only in the lights test
};
CV_PRIVATE_STATE(sb_lights_state, sb_lights);


struct parts {
  abi::element_static_image face = static_image(bitmap::sb_lights_face, 0, 0);
  abi::element_static_image armed_bright = lights::lens(bitmap::bright(bitmap::speedbrake_armed), 0, 25);
  abi::element_static_image armed_dim = lights::lens(bitmap::dim(bitmap::speedbrake_armed), 0, 25);
  abi::element_static_image do_not_arm[2] = {lights::lens(bitmap::dim(bitmap::speedbrake_do_not_arm), 0, 0),
                                             lights::lens(bitmap::bright(bitmap::speedbrake_do_not_arm), 0, 0)};
};
using chain_type = element_chain<parts, &parts::face, &parts::armed_bright, &parts::armed_dim, &parts::do_not_arm>;
chain_type chain;

constexpr lights::pair armed = lights::pair_of<chain_type, &parts::armed_dim, &parts::armed_bright>();
constexpr lights::pair do_not_arm = lights::pair_of<chain_type, &parts::do_not_arm>();

abi::module_var* const update_inputs[] = {
    &input::spoiler_value,
    &input::spoilers_armed_state,
    &input::speedbrake_armed_dim_select,
    &input::throttle_1_position,
    &input::throttle_2_position,
    &input::speedbrake_auto_deploy_value,
    &input::spoiler_position,
    &input::on_ground,
};

bool thrust_levers_closed() {
  return panel::last(input::throttle_1_position) <= 0.0 && panel::last(input::throttle_2_position) <= 0.0;
}

bool rejected_takeoff() {
  return electrical.air_timer <= rto_air_timer_limit &&
         panel::last(input::speedbrake_auto_deploy_value) > rto_deploy_value_above && thrust_levers_closed() &&
         hydraulics.speedbrake_armed != 0 && hydraulics.speedbrake_ground_ok != 0 &&
         services.ground_speed_value > rto_ground_speed_above;
}

bool thrust_advanced_with_speed_brake_out() {
  return host_flag(panel::last(input::on_ground)) && host_flag(panel::last(input::spoiler_position)) &&
         (panel::last(input::throttle_1_position) > stow_thrust_lever_above ||
          panel::last(input::throttle_2_position) > stow_thrust_lever_above);
}

// Lit whenever armed, dim or bright by input 745 whatever the switch; at TEST only
// during the lights test.
lights::pair_state armed_light() {
  if (hydraulics.speedbrake_armed == 0) return lights::pair_state::off;
  if (lights::test_selected() && alerting.lights_test_active == 0) return lights::pair_state::off;
  const f64 select = panel::last(input::speedbrake_armed_dim_select);
  return select == 5.0 || select == 20.0 ? lights::pair_state::dim : lights::pair_state::bright;
}

void CV_HOSTCALL sb_lights_callback(gauge_header*, i32 service, u32) {
  if (service != abi::service_pre_update) return;
  for (abi::module_var* record : update_inputs) panel::refresh(*record);
  hydraulics.speedbrake_rto = rejected_takeoff() ? 1 : 0;
  if (thrust_advanced_with_speed_brake_out()) hydraulics.speedbrake_stow_request = 1;
  const chain_view root = chain;
  lights::show(root, armed, armed_light());
  const bool fault = sb_lights.do_not_arm_fault != 0 && host_flag(panel::last(input::spoiler_value));
  lights::show(root, do_not_arm, lights::lit_or_test(true, fault));
}

i32 CV_HOSTCALL armed_press(abi::pixpoint*, u32) {
  if (hydraulics.speedbrake_handle == 0.0 && hydraulics.speedbrake_arm_timer == arm_timer_settled) {
    hydraulics.speedbrake_arm_request = 1;
  } else if (hydraulics.speedbrake_armed != 0) {
    hydraulics.speedbrake_handle = 0.0;
  }
  return 0;
}

mouse_rect mouse[] = {
    mouse_parent(),
    mouse_area(0, 25, 51, 25, abi::cursor_hand, abi::mouse_left_single, armed_press),
    mouse_tooltip("SPEED BRAKE ARMED: arms the speed brake (lever down) / disarms it"),
    mouse_end(),
    mouse_eol(),
};

}  // namespace

abi::gauge_header gauges::sb_lights = make_gauge_header("sb_lights", chain.list, mouse, sb_lights_callback);

}  // namespace cv
