// The flap position indicator, whose halves step the flap lever up or down, and the
// flap motor heard while the flaps run.
#include "alerting/flap.h"
#include "alerting/sound.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/reset.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"

namespace cv {
namespace {

constexpr u32 motor_running = 12;
constexpr u8 flaps_hydraulic_failure_bit = 0x01;
constexpr u32 flap_detents = sizeof flap_detent_table / sizeof flap_detent_table[0];

struct flap_gauge_state {
  f64 flap_last_position = 0.0;
  u32 flap_motor_count = 0;  // 0 stopped; 12, 13 while the motor runs
};
CV_PRIVATE_STATE(flap_gauge_state, flap);

constexpr sound::id motor_sounds[] = {sound::id::flap_motor_start, sound::id::flap_motor_cont,
                                      sound::id::flap_motor_stop};

auto& dial = dial_table<flap_indicator::scale>::table;

f64 CV_HOSTCALL needle_value(abi::element_needle*) { return alerting.flap_indication; }

struct parts {
  abi::element_static_image dial_face = static_image(bitmap::flap_dial, 0, 0);
  abi::element_needle needle_element =
      calibrated_needle(bitmap::flap_needle, flap_indicator::pivot_x, flap_indicator::pivot_y,
                        flap_indicator::needle_pivot_x, flap_indicator::needle_pivot_y, needle_value, dial);
};
using chain_type = element_chain<parts, &parts::dial_face, &parts::needle_element>;
chain_type chain;

bool flaps_stopped(f64 position) {
  return position == flap.flap_last_position || (hydraulics.hyd_failure_flags & flaps_hydraulic_failure_bit) != 0 ||
         alerting.flap_indication_frozen != 0;
}

// Held where the flaps stopped for lack of pressure until they pass back through that
// point on their way to the commanded detent.
void flap_needle(f64 position) {
  if (!live(electrical.dc_bus_1)) {
    alerting.flap_indication = 0.0;
    return;
  }
  if (hydraulics.flaps_frozen != 0) {
    alerting.flap_indication_frozen = 1;
    alerting.flap_indication = alerting.flap_hold_position;
    return;
  }
  if (alerting.flap_indication_frozen == 0) {
    alerting.flap_indication = position;
    alerting.flap_hold_position = position;
    return;
  }
  const u32 detent = hydraulics.flap_detent < flap_detents ? hydraulics.flap_detent : flap_detents - 1;
  const f64 target = flap_detent_table[detent];
  const f64 hold = alerting.flap_hold_position;
  if (target <= hold ? position <= hold : position >= hold) alerting.flap_indication_frozen = 0;
}

void flap_motor(f64 position) {
  if (common.sounds_enabled == 0) {
    // Nothing plays on with sounds off; the motor starts again when they return.
    sound::stop(sound::id::flap_motor_cont);
    flap.flap_motor_count = 0;
  } else if (flaps_stopped(position)) {
    sound::stop(sound::id::flap_motor_cont);
    if (flap.flap_motor_count != 0) {
      sound::play(sound::id::flap_motor_stop, sound::once);
      flap.flap_motor_count = 0;
    }
  } else {
    u32& count = flap.flap_motor_count;
    if (count == 0) sound::play(sound::id::flap_motor_start, sound::once);
    if (count == motor_running) sound::play(sound::id::flap_motor_cont, sound::loop);
    count = count > motor_running ? motor_running : count + 1;
  }
  flap.flap_last_position = position;
}

void CV_HOSTCALL flap_callback(gauge_header*, i32 service, u32) {
  switch (service) {
    case abi::service_pre_install:
      for (sound::id s : motor_sounds) sound::load(s);
      break;
    case abi::service_pre_draw: {
      const f64 position = finite_or(panel::refresh(input::trailing_edge_flaps), flap.flap_last_position);
      flap_motor(position);
      flap_needle(position);
      break;
    }
    case abi::service_panel_close: sound::stop(sound::id::flap_motor_cont); break;
    case abi::service_pre_kill:
      for (sound::id s : motor_sounds) sound::free(s);
      break;
    default: break;
  }
}

// A plain click steps the lever; holding the button does not run it on.
bool plain_click(u32 flags) { return (flags & abi::mouse_left_single) != 0 && (flags & abi::mouse_down_repeat) == 0; }

i32 CV_HOSTCALL flap_up_press(abi::pixpoint*, u32 flags) {
  if (plain_click(flags)) services.flap_up_key = 1;
  return 0;
}

i32 CV_HOSTCALL flap_down_press(abi::pixpoint*, u32 flags) {
  if (plain_click(flags)) services.flap_down_key = 1;
  return 0;
}

constexpr u32 click_or_hold = abi::mouse_left_single | abi::mouse_down_repeat;
mouse_rect mouse[] = {
    mouse_parent(),
    mouse_area(24, 17, 72, 43, abi::cursor_downarrow, click_or_hold, flap_up_press),
    mouse_tooltip("Flap lever: left click one detent up (retract)"),
    mouse_area(24, 61, 72, 43, abi::cursor_uparrow, click_or_hold, flap_down_press),
    mouse_tooltip("Flap lever: left click one detent down (extend)"),
    mouse_end(),
    mouse_eol(),
};

}  // namespace

abi::gauge_header gauges::flap = make_gauge_header("flap", chain.list, mouse, flap_callback);

}  // namespace cv
