// The forward overhead strip: landing, runway turnoff and taxi lights, the APU switch
// and its start message, the engine start switches, and the exterior lights, some of
// them driving the host's own light states.
#include <cstdio>

#include "alerting/sound.h"
#include "module/control_rows.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/host_events.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/reset.h"
#include "overhead/elements.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"

namespace cv {
namespace {

using namespace overhead;
using namespace rows;

constexpr u8 position_steady = 0;
constexpr u8 position_off = 1;
constexpr u8 position_strobe = 2;
constexpr u8 apu_off = 0;
constexpr u8 apu_on = 1;
constexpr u8 apu_start = 2;
constexpr u8 spring_idle = 18;
constexpr u8 spring_back_at = 17;
constexpr u8 message_timer_end = 60;
constexpr u8 message_blink = 12;  // lit, dark, lit, ... in steps of 12 updates
constexpr i32 start_cap = 3;
constexpr f64 apu_full_rpm = 100.0;
constexpr f64 apu_rpm_shown_from = 5.0;

struct lights_private {
  u8 position_light_switch = position_off;
  u8 position_light_state = position_off;
  u8 apu_start_spring_timer = spring_idle;
  u8 runway_turnoff_switch = 0;
  u8 wheel_well_light_switch = 0;
};
CV_PRIVATE_STATE(lights_private, strip);

bool host_on(abi::module_var& v) { return host_flag(panel::last(v)); }
void send(u32 event) { panel::trigger_key_event(event, 0); }

// Landing lights: the outboard switch brings the inboard one with it; switching the
// inboard one off takes the outboard one too.
void outboard_on(bool with_inboard_event) {
  services.host_light_switch_1 = 1;
  if (!host_flag(panel::refresh(input::landing_lights_2_state))) send(event::landing_lights_2_toggle);
  services.host_light_switch_2 = 1;
  if (with_inboard_event && !host_flag(panel::refresh(input::landing_lights_state))) {
    send(event::landing_lights_toggle);
  }
}
void outboard_off() {
  services.host_light_switch_1 = 0;
  if (host_flag(panel::refresh(input::landing_lights_2_state))) send(event::landing_lights_2_toggle);
}
void landing_outboard(bool, u32) { services.host_light_switch_1 == 0 ? outboard_on(true) : outboard_off(); }
void landing_inboard_strip(bool, u32) { services.host_light_switch_1 == 0 ? outboard_on(false) : outboard_off(); }
void landing_inboard(bool, u32) {
  if (services.host_light_switch_2 == 0) {
    services.host_light_switch_2 = 1;
    if (!host_flag(panel::refresh(input::landing_lights_state))) send(event::landing_lights_toggle);
  } else {
    services.host_light_switch_2 = 0;
    outboard_off();
  }
}

// APU switch upper half: towards OFF; at OFF a turning APU spins down, latching the
// fault when stopped short of full speed.
void apu_up(bool, u32) {
  engines_state& e = engines;
  if (services.apu_switch != apu_off || !(e.apu_rpm > 0.0)) return;
  e.apu_starting = 0;
  e.apu_stopping = 1;
  if (e.apu_fault_latch == 0 && e.apu_rpm < apu_full_rpm) e.apu_fault_latch = 1;
}
// Lower half: towards START; at START the spring timer restarts and, with the battery
// master on, the start begins.
void apu_down(bool, u32) {
  if (services.apu_switch != apu_start) return;
  strip.apu_start_spring_timer = 0;
  if (host_flag(panel::refresh(input::battery_master_state))) {
    engines.apu_stopping = 0;
    engines.apu_starting = 1;
  }
}

void stab(bool, u32) { send(event::stab_lights_toggle); }
void wing(bool, u32) { send(event::wing_lights_toggle); }

constexpr services_state& s = services;
constexpr engines_state& e = engines;
constexpr box half(i16 x, i16 y, i16 w, i16 h, bool first) {
  return {x, y, w, h, first ? abi::cursor_downarrow : abi::cursor_uparrow};
}
constexpr control controls[] = {
    tip("LANDING lights outboard: ON (inboard too) / OFF",
        push({13, 11, 99, 83}, landing_outboard, sound_rule::landing)),
    tip("LANDING lights outboard: ON (inboard too) / OFF",
        push({112, 11, 110, 19}, landing_inboard_strip, sound_rule::landing)),
    tip("LANDING lights inboard: ON / OFF (outboard off too)",
        push({112, 30, 110, 64}, landing_inboard, sound_rule::landing)),
    tip("RUNWAY TURNOFF lights: ON / OFF", toggle({250, 25, 71, 54}, strip.runway_turnoff_switch)),
    tip("TAXI light: ON / OFF", toggle({350, 30, 29, 44}, s.host_light_switch_3)),
    tip("APU switch: one position up, toward OFF",
        step_down(half(410, 25, 45, 49, true), s.apu_switch, apu_off, apu_start, sound_rule::click, 1, 1, apu_up)),
    tip("APU switch: one position down, toward START (springs back to ON)",
        step_up(half(410, 74, 45, 51, false), s.apu_switch, apu_off, apu_start, sound_rule::click, 1, 1, apu_down)),
    tip("ENGINE START 1: one position left, toward GRD",
        step_down(half(485, 27, 44, 99, true), e.start_switch_1, 0, start_cap, sound_rule::silent)),
    tip("ENGINE START 1: one position right, toward LOW IGN and FLT",
        step_up(half(529, 27, 44, 99, false), e.start_switch_1, 0, start_cap, sound_rule::silent)),
    tip("ENGINE START 2: one position left, toward GRD",
        step_down(half(594, 27, 44, 99, true), e.start_switch_2, 0, start_cap, sound_rule::silent)),
    tip("ENGINE START 2: one position right, toward LOW IGN and FLT",
        step_up(half(638, 27, 44, 99, false), e.start_switch_2, 0, start_cap, sound_rule::silent)),
    tip("STAB lights: ON / OFF", push({813, 25, 40, 75}, stab)),
    tip("POSITION lights: one position up, toward STEADY",
        step_down(half(864, 13, 56, 46, true), strip.position_light_switch, position_steady, position_strobe,
                  sound_rule::click_ungated)),
    tip("POSITION lights: one position down, toward STROBE & STEADY",
        step_up(half(864, 59, 56, 46, false), strip.position_light_switch, position_steady, position_strobe,
                sound_rule::click_ungated)),
    tip("ANTI COLLISION light: ON / OFF", toggle({942, 26, 40, 75}, s.host_light_switch_4)),
    tip("WING lights: ON / OFF", push({993, 22, 40, 75}, wing)),
    tip("WHEEL WELL light: ON / OFF", toggle({1044, 23, 40, 75}, strip.wheel_well_light_switch)),
};
auto mouse = mouse_list<controls, std::size(controls)>();

// The message: ten characters and the end.
constexpr u16 message_length = 11;
f64 CV_HOSTCALL apu_message(abi::element_string* el) {
  if (el->string == nullptr || el->max_string_length == 0) return 0.0;
  const u32 room = el->max_string_length < message_length ? el->max_string_length : message_length;
  const f64 rpm = engines.apu_rpm;
  const bool starting = engines.apu_starting != 0;
  if (!(rpm == rpm) || rpm - rpm != 0.0) {
    std::snprintf(el->string, room, "          ");
  } else if (starting && rpm > 0.0 && rpm < apu_rpm_shown_from) {
    std::snprintf(el->string, room, "APU START ");
  } else if (starting && rpm >= apu_rpm_shown_from && rpm < apu_full_rpm) {
    std::snprintf(el->string, room, "RPM %.1f%%", clamp_f64(rpm, apu_rpm_shown_from, apu_full_rpm));
  } else {
    std::snprintf(el->string, room, rpm < apu_full_rpm ? "          " : "APU AVAIL ");
  }
  return 0.0;
}

constexpr text_style message_style{92, 18, 0x0000D0FF, 0x0000D0FF, message_length};

struct parts {
  abi::element_static_image face = static_image(bitmap::lights_face, 0, 0);
  abi::element_static_image overlay = lighting_overlay(bitmap::lights_overlay);
  abi::element_static_image inboard_on =
      static_image(bitmap::inboard_on, 149, 31, nullptr, abi::image_hidden | abi::image_use_transparency);
  abi::element_icon outboard =
      picture_icon(bitmap::outboard_switch, 42, 31, 2, picture<&services, &services_state::host_light_switch_1>);
  abi::element_static_image inboard_off =
      static_image(bitmap::inboard_off, 149, 31, nullptr, abi::image_use_transparency);
  abi::element_icon runway_turnoff =
      picture_icon(bitmap::runway_turnoff_switch, 265, 25, 2, picture<&strip, &lights_private::runway_turnoff_switch>);
  abi::element_icon taxi =
      picture_icon(bitmap::taxi_switch, 345, 30, 2, picture<&services, &services_state::host_light_switch_3>);
  abi::element_icon apu = picture_icon(bitmap::apu_switch, 410, 25, 3, picture<&services, &services_state::apu_switch>);
  abi::element_string message =
      text(295, 93, message_style, apu_message, nullptr, abi::image_hidden | lights::self_lit);
  abi::element_icon starts[2] = {
      picture_icon(bitmap::engine_start_switch, 485, 27, 4, picture<&engines, &engines_state::start_switch_1>),
      picture_icon(bitmap::engine_start_switch, 594, 27, 4, picture<&engines, &engines_state::start_switch_2>),
  };
  abi::element_static_image stab_picture =
      static_image(bitmap::stab_switch, 813, 25, nullptr, abi::image_use_transparency);
  abi::element_icon position =
      picture_icon(bitmap::position_switch, 864, 13, 3, picture<&strip, &lights_private::position_light_state>);
  abi::element_icon anti_collision =
      picture_icon(bitmap::strip_light_switch, 942, 26, 2, picture<&services, &services_state::host_light_switch_4>);
  abi::element_static_image wing_picture =
      static_image(bitmap::wing_switch, 993, 22, nullptr, abi::image_use_transparency);
  abi::element_icon wheel_well =
      picture_icon(bitmap::strip_light_switch, 1044, 23, 2, picture<&strip, &lights_private::wheel_well_light_switch>);
};
using chain_type = element_chain<parts, &parts::face, &parts::overlay, &parts::inboard_on, &parts::outboard,
                                 &parts::inboard_off, &parts::runway_turnoff, &parts::taxi, &parts::apu,
                                 &parts::message, &parts::starts, &parts::stab_picture, &parts::position,
                                 &parts::anti_collision, &parts::wing_picture, &parts::wheel_well>;
chain_type chain;
constexpr u8 inboard_on_step = chain_type::step<&parts::inboard_on>();
constexpr u8 inboard_off_step = chain_type::step<&parts::inboard_off>();
constexpr u8 message_step = chain_type::step<&parts::message>();

// The host's navigation and strobe lights as the POSITION switch positions see them.
void position_lights() {
  const bool nav = host_on(input::nav_lights_state);
  const bool strobe = host_on(input::strobe_lights_state);
  lights_private& p = strip;
  if (p.position_light_switch == p.position_light_state || !live(electrical.battery_bus)) {
    if (nav && !strobe) {
      if (p.position_light_switch != position_steady)
        p.position_light_switch = p.position_light_state = position_steady;
    } else if (strobe && p.position_light_switch != position_strobe) {
      p.position_light_switch = p.position_light_state = position_strobe;
      if (!nav) send(event::nav_lights_toggle);
    } else if (!nav && !strobe) {
      p.position_light_switch = position_off;
    }
    return;
  }
  const u8 to = p.position_light_switch;
  const bool want_nav = to != position_off;
  const bool want_strobe = to == position_strobe;
  if (nav != want_nav) send(event::nav_lights_toggle);
  if (strobe != want_strobe) send(event::strobe_lights_toggle);
  p.position_light_state = to;
}

// START springs back to ON; a switch moved off START since stays where it is.
void apu_spring() {
  if (strip.apu_start_spring_timer >= spring_idle) return;
  ++strip.apu_start_spring_timer;
  if (strip.apu_start_spring_timer == spring_back_at && services.apu_switch == apu_start) services.apu_switch = apu_on;
}

void apu_message_shown(const chain_view& root) {
  if (engines.apu_light_timer < message_timer_end) ++engines.apu_light_timer;
  const u8 t = engines.apu_light_timer;
  const bool blink_lit = t < message_timer_end && (t / message_blink) % 2 == 0;
  set_element_shown(root, message_step, engines.apu_starting != 0 || blink_lit);
}

void install() {
  sound::load(sound::id::toggle_light);
  sound::load(sound::id::landing);
  const bool nav = host_flag(panel::refresh(input::nav_lights_state));
  const bool strobe = host_flag(panel::refresh(input::strobe_lights_state));
  const bool inboard = host_flag(panel::refresh(input::landing_lights_state));
  const bool outboard_lit = host_flag(panel::refresh(input::landing_lights_2_state));
  if (!nav && strobe) {
    send(event::nav_lights_toggle);
    strip.position_light_state = position_strobe;
  } else if (nav && strobe) {
    strip.position_light_state = position_strobe;
  } else if (nav) {
    strip.position_light_state = position_steady;
  }
  if (inboard) services.host_light_switch_2 = 1;
  if (outboard_lit) services.host_light_switch_1 = 1;
}

void update(gauge_header*) {
  for (abi::module_var* v :
       {&input::landing_lights_2_state, &input::landing_lights_state, &input::battery_master_state,
        &input::engine_1_n2_pct, &input::engine_2_n2_pct, &input::nav_lights_state, &input::strobe_lights_state}) {
    panel::refresh(*v);
  }
  const chain_view root = chain;
  draw_lighting(chain);
  apu_spring();
  apu_message_shown(root);
  position_lights();
  const bool inboard = services.host_light_switch_2 != 0;
  set_element_shown(root, inboard_on_step, inboard);
  set_element_shown(root, inboard_off_step, !inboard);
}

void CV_HOSTCALL lights_callback(gauge_header* gauge, i32 service, u32) {
  switch (service) {
    case abi::service_pre_install: install(); break;
    case abi::service_pre_update: update(gauge); break;
    case abi::service_pre_kill:
      sound::free(sound::id::toggle_light);
      sound::free(sound::id::landing);
      break;
    default: break;
  }
}

}  // namespace

abi::gauge_header gauges::lights = make_gauge_header("lights", chain.list, mouse.data(), lights_callback);

}  // namespace cv
