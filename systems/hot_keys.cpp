// Keyboard keys that reach the panel through the link's hot-key table (flaps up and
// down, brake pulse, speed brake), the external command byte, and the brake pulse
// that a brake key press gives.
#include "links/fsuipc.h"
#include "module/reset.h"
#include "state/state.h"
#include "systems/cycle.h"
#include "systems/flight_controls.h"
#include "systems/services.h"
#include "systems/steps.h"

namespace cv::systems {
namespace {

enum key : u8 { flap_up, flap_down, brake, speed_brake, key_count };
// Windows virtual-key codes, claimed in this order.
constexpr u8 key_codes[key_count] = {117, 118, 190, 191};  // F6, F7, '.', '/'
// A press acts on the first of these whose flag is set.
constexpr key action_order[key_count] = {flap_up, flap_down, speed_brake, brake};

constexpr i32 unclaimed = -1;
constexpr u32 slot_size = 4;
constexpr u32 pressed_flag_byte = 3;
// The count sits one slot below the table, so the table's last slot is never examined.
constexpr u32 max_examined = link::hotkey_slot_capacity - 1;

constexpr u8 command_arm_speed_brake = 1;
constexpr u8 command_flap_up = 2;
constexpr u8 command_flap_down = 3;
constexpr u8 command_yaw_damper = 4;

constexpr u8 pulse_pressed = 0;
constexpr u8 pulse_idle = 5;
constexpr u8 pulse_step = 2;
constexpr u8 pulse_last_braking = 4;
constexpr u8 toe_brake_pressed = 200;

constexpr u8 zero_byte = 0;
constexpr u16 zero_word = 0;
constexpr u32 zero_slot = 0;

struct hot_key_private {
  i32 slot[key_count] = {unclaimed, unclaimed, unclaimed, unclaimed};  // link offsets
  u8 hotkey_count_seen = 0;
  bool brake_pulse_active = false;
  u8 table[max_examined * slot_size] = {};  // filled by the link
  u8 pressed[key_count] = {};               // filled by the link
};
CV_PRIVATE_STATE(hot_key_private, hk);

u32 slot_address(u32 index) { return link::hotkey_slots.address + index * slot_size; }

void press(key k) {
  switch (k) {
    case flap_up: services.flap_up_key = 1; break;
    case flap_down: services.flap_down_key = 1; break;
    case speed_brake: flight_controls.speedbrake_key = 1; break;
    default: services.brake_pulse_phase = pulse_pressed; break;
  }
}

void hot_keys() {
  const u8 counter = link_in.hotkey_change_counter;
  if (counter == hk.hotkey_count_seen) return;
  hk.hotkey_count_seen = counter;
  bool any_read = false;
  for (u32 k = 0; k < key_count; ++k) {
    hk.pressed[k] = 0;
    if (hk.slot[k] == unclaimed) continue;
    any_read |= link::read(static_cast<u32>(hk.slot[k]) + pressed_flag_byte, 1, &hk.pressed[k]);
  }
  if (!any_read) return;
  link::process();
  for (key k : action_order) {
    if (hk.slot[k] == unclaimed || hk.pressed[k] == 0) continue;
    press(k);
    link::write(static_cast<u32>(hk.slot[k]) + pressed_flag_byte, 1, &zero_byte);
    return;
  }
}

void external_command() {
  const u8 command = link_in.external_command;
  if (command == 0) return;
  switch (command) {
    case command_arm_speed_brake: flight_controls.speedbrake_arm_command = 1; break;
    case command_flap_up: services.flap_up_key = 1; break;
    case command_flap_down: services.flap_down_key = 1; break;
    case command_yaw_damper: services.yaw_damper_toggle_request = 1; break;
    default: break;
  }
  link::write(link::external_command, zero_byte);
  // Taken: a read that fails next time must not act on it again.
  link_in.external_command = 0;
}

// A press brakes for two updates, then lets go of every brake it applied.
void brake_pulse() {
  u8& phase = services.brake_pulse_phase;
  if (phase + 1 < pulse_idle) {
    phase = static_cast<u8>(phase + pulse_step);
    if (phase <= pulse_last_braking) {
      link::write(link::toe_brake_right, toe_brake_pressed);
      link::write(link::toe_brake_left, toe_brake_pressed);
      hk.brake_pulse_active = true;
    }
    return;
  }
  phase = pulse_idle;
  if (!hk.brake_pulse_active) return;
  link::write(link::toe_brake_right, zero_byte);
  link::write(link::toe_brake_left, zero_byte);
  link::write(link::brake_left, zero_word);
  link::write(link::brake_right, zero_word);
  hk.brake_pulse_active = false;
}

}  // namespace

void forget_hot_keys() {
  for (i32& slot : hk.slot) slot = unclaimed;
}

// Free slots read as a zero word. The count comes from another program: the scan
// never leaves the table, and a table that could not be read claims nothing.
void claim_hot_keys() {
  hk.hotkey_count_seen = link_in.hotkey_change_counter;
  const u32 count = link_in.hotkey_slot_count;
  if (count < 2) return;
  const u32 examined = count - 1 < max_examined ? count - 1 : max_examined;
  for (u8& byte : hk.table) byte = 0xFF;
  if (!link::read(slot_address(0), examined * slot_size, hk.table)) return;
  link::process();
  u32 next = flap_up;
  for (u32 index = 0; index < examined && next < key_count; ++index) {
    const u8* word = hk.table + index * slot_size;
    if ((word[0] | word[1] | word[2] | word[3]) != 0) continue;
    const u8 claim[slot_size] = {key_codes[next], 0, 0, 0};
    if (!link::write(slot_address(index), slot_size, claim)) return;
    hk.slot[next++] = static_cast<i32>(slot_address(index));
  }
}

void release_hot_keys() {
  for (i32& slot : hk.slot) {
    if (slot == unclaimed) continue;
    link::write(static_cast<u32>(slot), slot_size, &zero_slot);
    slot = unclaimed;
  }
}

void hot_keys_and_commands() {
  hot_keys();
  external_command();
  brake_pulse();
}

}  // namespace cv::systems
