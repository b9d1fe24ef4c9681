// Trailing-edge flaps: the flap keys, normal and alternate operation, load relief,
// and the flaps stopping where they are without hydraulic pressure.
#include "module/helpers.h"
#include "module/host_events.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/reset.h"
#include "state/state.h"
#include "systems/steps.h"

namespace cv::systems {
namespace {

constexpr i32 working_pressure = 1500;
constexpr u8 last_detent = 8;
constexpr u32 relief_detent = 7;  // 30 degrees
constexpr f64 relief_position = 12288.0;
constexpr f64 relief_on_kt = 158.0;
constexpr f64 relief_off_kt = 148.0;
constexpr u32 standby_min_detent = 2;  // the standby drive does not retract past 2 degrees
constexpr f64 standby_min_position = 819.0;
constexpr f64 full_travel = 16383.0;

struct flaps_private {
  bool flap_relief_active = false;
  f64 flap_hold_value = 0.0;
  bool flap_resync = false;
  bool frozen_event_sent = false;
  bool alternate_was_on = false;
};
CV_PRIVATE_STATE(flaps_private, fl);

// The host's flap handle takes the detent in equal steps of 2048.
void send_detent(u32 detent) {
  const u32 value = detent * 2048u;
  panel::trigger_key_event(event::flaps_set, value < 16383u ? value : 16383u);
}

void flap_keys() {
  if (services.flap_up_key != 0) {
    if (hydraulics.flap_hotkey_detent > 0) --hydraulics.flap_hotkey_detent;
  } else if (services.flap_down_key != 0) {
    if (hydraulics.flap_hotkey_detent < last_detent) ++hydraulics.flap_hotkey_detent;
  }
  services.flap_up_key = 0;
  services.flap_down_key = 0;
}

void load_relief(f64 position) {
  const f64 airspeed = panel::last(input::indicated_airspeed_kt);
  if (airspeed > relief_on_kt && position > relief_position) fl.flap_relief_active = true;
  if (fl.flap_relief_active && airspeed < relief_off_kt) {
    // Slow again: the flaps go back to the lever's detent.
    fl.flap_relief_active = false;
    hydraulics.flap_detent = hydraulics.flap_hotkey_detent;
  }
  if (fl.flap_relief_active && hydraulics.flap_detent >= relief_detent) hydraulics.flap_detent = relief_detent;
}

void move(f64 position) {
  fl.flap_hold_value = position;
  hydraulics.flaps_frozen = 0;
  fl.frozen_event_sent = false;
  if (hydraulics.hyd_a_press < working_pressure && position > standby_min_position &&
      hydraulics.flap_detent < standby_min_detent) {
    hydraulics.flap_detent = standby_min_detent;
  }
  // Repeated until the host's flaps arrive.
  if (hydraulics.flap_detent != flap_detent_index(position)) send_detent(hydraulics.flap_detent);
}

void freeze() {
  hydraulics.flaps_frozen = 1;
  fl.flap_resync = true;
  hydraulics.flap_detent = flap_detent_index(fl.flap_hold_value);
  if (!fl.frozen_event_sent) {
    send_detent(hydraulics.flap_detent);
    fl.frozen_event_sent = true;
  }
}

}  // namespace

// An aircraft loaded with its flaps out keeps them: the lever takes the host's detent.
void flaps_install() {
  fl = flaps_private{};
  const u32 detent = flap_detent_index(clamp_f64(panel::refresh(input::trailing_edge_flaps), 0.0, full_travel));
  hydraulics.flap_detent = detent;
  hydraulics.flap_hotkey_detent = static_cast<u8>(detent);
  hydraulics.last_lever_detent = static_cast<u8>(detent);
}

void flaps() {
  flap_keys();
  const f64 position = clamp_f64(panel::last(input::trailing_edge_flaps), 0.0, full_travel);
  // Back from alternate operation, the flaps answer the lever again.
  if (fl.alternate_was_on && hydraulics.alt_flaps_master == 0) fl.flap_resync = true;
  fl.alternate_was_on = hydraulics.alt_flaps_master != 0;
  if (hydraulics.alt_flaps_master == 0) {
    if (hydraulics.flap_hotkey_detent != hydraulics.last_lever_detent || fl.flap_resync) {
      hydraulics.flap_detent = hydraulics.flap_hotkey_detent;
      fl.flap_resync = false;
      hydraulics.last_lever_detent = hydraulics.flap_hotkey_detent;
    }
    load_relief(position);
    if (hydraulics.hyd_a_press >= working_pressure) {
      move(position);
    } else {
      freeze();
    }
    return;
  }
  if (hydraulics.alt_flaps_switch == 1 || hydraulics.alt_flaps_switch == 2) {
    hydraulics.flap_detent = hydraulics.alt_flaps_switch == 1 ? last_detent : 0;
    if (hydraulics.hyd_stby_press >= working_pressure) {
      move(position);
      return;
    }
  }
  freeze();
}

}  // namespace cv::systems
