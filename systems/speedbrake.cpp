// The speed brake handle and the spoilers: arming, the speed brake key, the host's
// lever, the flight detent, automatic deployment and stowing, the hydraulic and
// electrical limits, and the host's ground spoiler state.
#include "alerting/sound.h"
#include "module/helpers.h"
#include "module/host_events.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/reset.h"
#include "state/power.h"
#include "state/state.h"
#include "systems/cycle.h"
#include "systems/flight_controls.h"

namespace cv::systems {
namespace {

constexpr f64 full_up = 16383.0;
constexpr f64 flight_detent = 11800.0;
constexpr f64 armed_detent = 2000.0;
constexpr f64 deploy_threshold = 4000.0;  // above it the handle raises the spoilers
constexpr f64 handle_to_spoiler = 1.323;
constexpr f64 lever_steady_band = 0.03;
constexpr i32 working_pressure = 1500;
constexpr i32 spoiler_min_pressure = 1501;  // below it in both systems the spoilers drop
constexpr u8 airborne_timer = 54;           // air_timer at its top: well clear of the ground
// Counts calls of speed_brake, one per update, so 36 is two seconds at 18 updates a second.
constexpr u8 arm_timer_ready = 36;
constexpr u8 armed_dwell_full = 12;
constexpr u8 sound_timer_ready = 36;
constexpr u8 lever_steady_count = 6;
constexpr u16 sync_timer_ready = 24;

struct speedbrake_private {
  // Any difference between this and speedbrake_handle makes speed_brake send the handle and work
  // out the spoilers from it again.
  f64 handle_sent = 0.0;
  // Working value of a single update: reloaded from the host, changed by each step in turn, then
  // sent if it differs from spoiler_sent.
  f64 spoiler_output = 0.0;
  f64 spoiler_sent = 0.0;
  u8 armed_dwell = 0;
  u8 spoiler_sound_timer = 0;
  f64 host_handle_accepted = 0.0;
  u8 host_handle_steady = 0;
  bool host_handle_seen = false;
  bool ground_spoilers_up = false;
  u16 spoiler_sync_timer = 0;
};
CV_PRIVATE_STATE(speedbrake_private, sb);

u32 event_value(f64 value) { return saturate<u32>(value); }

void send_handle(f64 value) { panel::trigger_key_event(event::speedbrake_handle_set, event_value(value)); }

// Spoilers follow the handle only past the armed range.
f64 spoilers_for_handle(f64 handle) {
  // Written as a negation so that a NaN handle also gives 0.
  if (!(handle > deploy_threshold)) return 0.0;
  // A handle at 11800 gives (11800 - 2000) * 1.323 = 12965; from about 14384 upwards the cap holds
  // the result at 16383.
  return min_f64((handle - armed_detent) * handle_to_spoiler, full_up);
}

// A command that comes too early stays pending until the timer is ready. With the handle down it
// becomes a request that speed_brake carries out; with the handle armed it disarms; with the
// handle raised and not armed it is dropped.
void arm_command() {
  if (flight_controls.speedbrake_arm_command == 0 || hydraulics.speedbrake_arm_timer < arm_timer_ready) return;
  if (hydraulics.speedbrake_handle <= 0.0) {
    hydraulics.speedbrake_arm_request = 1;
  } else if (hydraulics.speedbrake_armed != 0) {
    // Only the handle is moved here: speed_brake then sends it, and armed_detent_and_stow clears
    // the armed flag at 0.
    hydraulics.speedbrake_handle = 0.0;
  }
  flight_controls.speedbrake_arm_command = 0;
}

void speedbrake_key() {
  if (flight_controls.speedbrake_key == 0) return;
  flight_controls.speedbrake_key = 0;
  hydraulics.speedbrake_armed = 0;
  // The spoiler value, not the handle, decides the direction, so an armed handle with the spoilers
  // down is raised.
  if (sb.spoiler_output <= armed_detent) {
    // Full travel is for the ground; in flight the handle stops at the flight detent.
    const f64 target = electrical.air_timer < airborne_timer ? full_up : flight_detent;
    hydraulics.speedbrake_handle = target;
    sb.spoiler_output = target;
    send_handle(target);
    sb.handle_sent = target;
  } else {
    hydraulics.speedbrake_handle = 0.0;
    sb.spoiler_output = 0.0;
    send_handle(0.0);
  }
}

// The host lever also moves when the module sends the handle, so once it has stood
// still it is followed only when it jumps to an end stop.
void host_lever(bool sample_due) {
  const f64 raw = panel::last(input::speedbrake_lever_value);
  // A NaN is no sign of a lever: taken as one it would raise the handle to full.
  if (finite_or(raw, 0.0) != 0.0) sb.host_handle_seen = true;
  if (!sb.host_handle_seen) return;
  // A NaN repeats the accepted value and so counts as no movement.
  const f64 lever = clamp_f64(finite_or(raw, sb.host_handle_accepted), 0.0, 1.0);
  if (sample_due) {
    // Measured from the accepted value, which stands still once the lever is steady, so slow drift
    // adds up. With 0.50 accepted, 0.52 is steady, while 0.54 restarts the count and the lever is
    // followed again until six samples in a row are steady.
    const f64 difference = lever - sb.host_handle_accepted;
    const bool steady = difference <= lever_steady_band && difference >= -lever_steady_band;
    if (!steady) {
      sb.host_handle_steady = 0;
    } else if (sb.host_handle_steady < lever_steady_count) {
      ++sb.host_handle_steady;
    }
  }
  // The exact comparisons work because the clamp turns anything beyond the range into 0.0 or 1.0.
  const bool end_stop_jump = (lever == 0.0 || lever == 1.0) && lever != sb.host_handle_accepted;
  if (sb.host_handle_steady >= lever_steady_count && !end_stop_jump) return;
  sb.host_handle_accepted = lever;
  // The host's scale runs the other way: lever 1.0 is handle 0, 0.5 is 8191.5 and 0.0 is 16383.
  hydraulics.speedbrake_handle = clamp_f64((1.0 - lever) * full_up, 0.0, full_up);
  sb.handle_sent = hydraulics.speedbrake_handle;
  send_handle(hydraulics.speedbrake_handle);
  sb.spoiler_output = spoilers_for_handle(hydraulics.speedbrake_handle);
}

// The timer restarts only when a sound really plays, so a request made too early is dropped
// without lengthening the wait.
void play_timed(sound::id sound) {
  if (common.sounds_enabled == 0 || sb.spoiler_sound_timer != sound_timer_ready) return;
  sound::play(sound, sound::once);
  sb.spoiler_sound_timer = 0;
}

void armed_detent_and_stow(f64 host_spoiler_value) {
  const f64 handle = hydraulics.speedbrake_handle;
  // Twelve updates in a row within (0, 4000] are needed, so a handle passing through on its way up
  // does not arm.
  if (handle <= 0.0 || handle > deploy_threshold) {
    sb.armed_dwell = 0;
  } else if (sb.armed_dwell < armed_dwell_full) {
    ++sb.armed_dwell;
  }
  if (handle == 0.0) {
    hydraulics.speedbrake_armed = 0;
    hydraulics.speedbrake_stow_request = 0;
    return;
  }
  if (sb.armed_dwell == armed_dwell_full && hydraulics.speedbrake_ground_ok != 0) {
    hydraulics.speedbrake_armed = 1;
    sb.spoiler_output = 0.0;
    send_handle(armed_detent);
  } else if (handle > deploy_threshold) {
    hydraulics.speedbrake_armed = 0;
  }
  // The request outlives this update; the next one clears it on finding the handle at 0.
  if (hydraulics.speedbrake_stow_request != 0) {
    sb.spoiler_output = 0.0;
    hydraulics.speedbrake_armed = 0;
    panel::trigger_key_event(event::spoiler_set, 0);
    send_handle(0.0);
    hydraulics.speedbrake_handle = 0.0;
    // Uses the host's value from the start of the update, as spoiler_output has just been zeroed.
    if (host_spoiler_value != 0.0) play_timed(sound::id::speed_brake_retract);
  }
}

// Runs after the handle, key and lever steps so that its limits override whatever they asked for.
void hydraulic_and_electrical_limits(f64 spoiler_position) {
  const bool a_ok = hydraulics.hyd_a_press >= working_pressure;
  if (!powered(electrical.dc_bus_2) ||
      (hydraulics.hyd_a_press < spoiler_min_pressure && hydraulics.hyd_b_press < spoiler_min_pressure)) {
    sb.spoiler_output = 0.0;
    return;
  }
  sb.spoiler_output = clamp_f64(sb.spoiler_output, 0.0, full_up);
  // Travel beyond the flight detent needs system A pressure and an air_timer below its top;
  // otherwise 16383 is cut to 11800.
  if (sb.spoiler_output > flight_detent && !(a_ok && electrical.air_timer != airborne_timer)) {
    sb.spoiler_output = flight_detent;
  }
  if (hydraulics.speedbrake_rto != 0 && a_ok && electrical.air_timer < airborne_timer) {
    sb.spoiler_output = full_up;
    send_handle(full_up);
    if (spoiler_position < full_up) play_timed(sound::id::speed_brake_deploy);
  }
  // The request holds until the host reports full travel. Clearing speedbrake_ground_ok then
  // blocks arming by dwell until the spoilers and handle are both back at 0.
  if (hydraulics.speedbrake_rto != 0 && spoiler_position >= full_up) {
    hydraulics.speedbrake_rto = 0;
    hydraulics.speedbrake_ground_ok = 0;
  }
}

void ground_spoiler_sync() {
  sb.ground_spoilers_up = sb.spoiler_output > flight_detent && hydraulics.flight_spoiler_a_off == 0 &&
                          hydraulics.hyd_a_press >= working_pressure;
  if (sb.spoiler_sync_timer < sync_timer_ready) ++sb.spoiler_sync_timer;
  // The event is a toggle: a second one sent before the host's state has caught up would undo the
  // first, hence the 24 updates between them.
  if (services.link_word_0ba8 != 1 || sb.spoiler_sync_timer != sync_timer_ready) return;
  const f64 host_state = panel::last(input::ground_spoiler_state);
  if ((host_state == 1.0 && !sb.ground_spoilers_up) || (host_state == 0.0 && sb.ground_spoilers_up)) {
    panel::trigger_key_event(event::ground_spoiler_toggle, 0);
    sb.spoiler_sync_timer = 0;
  }
}

}  // namespace

void speedbrake_install() {
  hydraulics.speedbrake_handle = 0.0;
  sb.handle_sent = 0.0;
  sb.spoiler_output = 0.0;
  sb.spoiler_sent = 0.0;
}

// The order matters: the host's value is loaded first, the commands change it, the limits cut it,
// and only then is it sent and compared with the ground spoilers.
void speed_brake(bool lever_sample_due) {
  const f64 spoiler_value = clamp_f64(panel::last(input::spoiler_value), 0.0, full_up);
  const f64 spoiler_position = clamp_f64(panel::last(input::spoiler_position), 0.0, full_up);

  if (spoiler_position == 0.0 && hydraulics.speedbrake_handle <= 0.0) hydraulics.speedbrake_ground_ok = 1;
  if (hydraulics.speedbrake_arm_timer < arm_timer_ready) ++hydraulics.speedbrake_arm_timer;
  sb.spoiler_output = spoiler_value;

  arm_command();
  // An arm request waits here until the host shows the spoilers fully down.
  if (spoiler_value == 0.0 && hydraulics.speedbrake_arm_request != 0) {
    hydraulics.speedbrake_handle = armed_detent;
    sb.handle_sent = armed_detent;
    send_handle(armed_detent);
    hydraulics.speedbrake_armed = 1;
    hydraulics.speedbrake_arm_request = 0;
    hydraulics.speedbrake_arm_timer = 0;
  }
  // Catches handle changes that were not sent where they were made, such as the disarming in
  // arm_command.
  if (sb.handle_sent != hydraulics.speedbrake_handle) {
    send_handle(hydraulics.speedbrake_handle);
    sb.handle_sent = hydraulics.speedbrake_handle;
    sb.spoiler_output = spoilers_for_handle(hydraulics.speedbrake_handle);
  }
  speedbrake_key();
  host_lever(lever_sample_due);
  armed_detent_and_stow(spoiler_value);
  if (sb.spoiler_sound_timer < sound_timer_ready) ++sb.spoiler_sound_timer;
  hydraulic_and_electrical_limits(spoiler_position);

  if (sb.spoiler_sent != sb.spoiler_output) {
    panel::trigger_key_event(event::spoiler_set, event_value(sb.spoiler_output));
    sb.spoiler_sent = sb.spoiler_output;
  }
  ground_spoiler_sync();
}

}  // namespace cv::systems
