// The lighting, signs and wiper strip: circuit breaker and panel lighting knobs,
// equipment cooling, the emergency exit lights guard, the NO SMOKING and FASTEN BELTS
// signs, the attendant and ground call buttons, rain repellent and the wiper knob.
#include "alerting/sound.h"
#include "module/control_rows.h"
#include "module/gauges.h"
#include "module/reset.h"
#include "overhead/elements.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"

namespace cv {
namespace {

using namespace overhead;
using namespace rows;

constexpr i32 sign_on = 2;
constexpr i32 wiper_park = 0;
constexpr i32 wiper_off = 1;
constexpr i32 wiper_high = 5;
constexpr u8 sweep_done = 16;

struct seat_belt_private {
  u8 circuit_breaker_lights_switch = 0;  // the picture only
  u8 wiper_sweep_position = sweep_done;
};
CV_PRIVATE_STATE(seat_belt_private, seat_belt);

void attend(bool, u32) {
  sound::play(sound::id::push_button, sound::once);
  if (ac_powered()) sound::play(sound::id::attend, sound::once);
}

// Every click that leaves the knob at PARK starts the blades' return sweep again.
void wiper_moved(bool, u32) {
  if (alerting.wiper_selector == wiper_park) seat_belt.wiper_sweep_position = 0;
}

// PARK springs back to OFF once the sweep is done.
void wiper_spring() {
  if (seat_belt.wiper_sweep_position >= sweep_done) return;
  ++seat_belt.wiper_sweep_position;
  if (seat_belt.wiper_sweep_position == sweep_done && alerting.wiper_selector == wiper_park) {
    alerting.wiper_selector = wiper_off;
  }
}

constexpr alerting_state& a = alerting;
constexpr services_state& s = services;
constexpr control controls[] = {
    tip("CIRCUIT BREAKER lights knob: ON / OFF",
        toggle({27, 12, 40, 38}, seat_belt.circuit_breaker_lights_switch, sound_rule::silent)),
    tip("PANEL lights knob: panel lighting ON / OFF",
        toggle({27, 70, 40, 38}, s.overhead_lighting_switch, sound_rule::silent)),
    tip("EQUIP COOLING switch: NORMAL / ALTERNATE", toggle({56, 130, 30, 56}, s.equip_cooling_alternate)),
    tip("EMER EXIT LIGHTS guard: open / close (closed is ARMED)",
        guard_only({56, 210, 28, 80}, s.emer_exit_guard_closed)),
    tip("NO SMOKING switch: one position toward OFF",
        step_down({5, 322, 38, 30, abi::cursor_downarrow}, a.no_smoking_switch, 0, sign_on, sound_rule::silent)),
    tip("NO SMOKING switch: one position toward ON",
        step_up({5, 352, 38, 30, abi::cursor_uparrow}, a.no_smoking_switch, 0, sign_on, sound_rule::silent)),
    tip("FASTEN BELTS switch: one position toward OFF",
        step_down({51, 322, 38, 30, abi::cursor_downarrow}, a.fasten_belts_switch, 0, sign_on, sound_rule::silent)),
    tip("FASTEN BELTS switch: one position toward ON",
        step_up({51, 352, 38, 30, abi::cursor_uparrow}, a.fasten_belts_switch, 0, sign_on, sound_rule::silent)),
    tip("ATTEND: call the cabin attendants (chime)", push({9, 414, 28, 28}, attend, sound_rule::silent)),
    tip("GRD CALL button (sound only)", push({55, 414, 28, 28}, nullptr, sound_rule::push_button)),
    tip("RAIN REPELLENT L button (sound only)", push({14, 506, 28, 28}, nullptr, sound_rule::push_button)),
    tip("RAIN REPELLENT R button (sound only)", push({52, 506, 28, 28}, nullptr, sound_rule::push_button)),
    tip("WIPER selector: turn left, toward OFF and PARK (hold to repeat)",
        step_down({8, 552, 39, 58, abi::cursor_downarrow, left_repeat}, a.wiper_selector, wiper_park, wiper_high,
                  sound_rule::silent, 1, 1, wiper_moved)),
    tip("WIPER selector: turn right, toward LOW, 1/2, 3/4 and HIGH",
        step_up({47, 552, 39, 58, abi::cursor_uparrow}, a.wiper_selector, wiper_park, wiper_high, sound_rule::silent)),
};
auto mouse = mouse_list<controls, std::size(controls)>();

struct parts {
  abi::element_static_image face = static_image(bitmap::ovhd_seat_belt_face, 0, 0);
  abi::element_static_image overlay = lighting_overlay(bitmap::ovhd_seat_belt_overlay);
  abi::element_icon pictures[7] = {
      picture_icon(bitmap::lighting_knob, 27, 12, 2,
                   picture<&seat_belt, &seat_belt_private::circuit_breaker_lights_switch>),
      picture_icon(bitmap::lighting_knob, 27, 70, 2, picture<&services, &services_state::overhead_lighting_switch>),
      picture_icon(bitmap::emer_exit_guard, 56, 210, 2, picture<&services, &services_state::emer_exit_guard_closed>),
      picture_icon(bitmap::sign_switch, 5, 322, 3, picture<&alerting, &alerting_state::no_smoking_switch>),
      picture_icon(bitmap::sign_switch, 51, 322, 3, picture<&alerting, &alerting_state::fasten_belts_switch>),
      picture_icon(bitmap::equip_cooling_switch, 56, 130, 2,
                   picture<&services, &services_state::equip_cooling_alternate>),
      picture_icon(bitmap::wiper_knob, 8, 552, 6, picture<&alerting, &alerting_state::wiper_selector>),
  };
  abi::element_static_image lamps[5] = {
      static_image(bitmap::dim(bitmap::not_armed), 6, 240, nullptr, abi::image_hidden | lights::self_lit),
      static_image(bitmap::bright(bitmap::not_armed), 6, 240, nullptr, abi::image_hidden | lights::self_lit),
      static_image(bitmap::dim(bitmap::equip_cooling_off), 8, 148, nullptr, abi::image_hidden | lights::self_lit),
      static_image(bitmap::bright(bitmap::equip_cooling_off), 8, 148, nullptr, abi::image_hidden | lights::self_lit),
      static_image(bitmap::call_light, 32, 458, nullptr, abi::image_hidden | lights::self_lit),
  };
};
using chain_type = element_chain<parts, &parts::face, &parts::overlay, &parts::lamps, &parts::pictures>;
chain_type chain;
constexpr lights::pair not_armed{chain_type::step<&parts::lamps>(0), chain_type::step<&parts::lamps>(1)};
constexpr lights::pair cooling_off{chain_type::step<&parts::lamps>(2), chain_type::step<&parts::lamps>(3)};
constexpr u8 call_step = chain_type::step<&parts::lamps>(4);

// Outside the lights test the CALL light stays dark.
void draw_lights(const chain_view& root) {
  using lights::pair_state;
  if (lights::battery_powered() && !lights::test_selected()) {
    const pair_state lit = lights::light_switch() == lights::switch_dim ? pair_state::dim : pair_state::bright;
    lights::show(root, not_armed, services.emer_exit_guard_closed == 0 ? lit : pair_state::off);
    lights::show(root, cooling_off, services.equip_cooling_off != 0 ? lit : pair_state::off);
    hide_element(root, call_step, element_hidden_flag);
    return;
  }
  const bool testing = alerting.lights_test_active != 0;
  lights::show(root, not_armed, testing ? pair_state::bright : pair_state::off);
  lights::show(root, cooling_off, testing ? pair_state::bright : pair_state::off);
  set_element_shown(root, call_step, testing);
}

constexpr sound::id sounds[] = {sound::id::toggle_light, sound::id::guard_open, sound::id::guard_close,
                                sound::id::push_button, sound::id::attend};

void CV_HOSTCALL seat_belt_callback(gauge_header*, i32 service, u32) {
  switch (service) {
    case abi::service_pre_install:
      for (sound::id id : sounds) sound::load(id);
      break;
    case abi::service_pre_draw:
      wiper_spring();
      draw_lighting(chain);
      draw_lights(chain);
      break;
    case abi::service_pre_kill:
      for (sound::id id : sounds) sound::free(id);
      break;
    default: break;
  }
}

}  // namespace

abi::gauge_header gauges::ovhd_seat_belt =
    make_gauge_header("ovhd_seat_belt", chain.list, mouse.data(), seat_belt_callback);

}  // namespace cv
