// Services of the systems update: install and kill of the link services, the start
// block once per load, the host's exterior lights kept in step with the panel, the
// equipment cooling flag, the first officer's gyro switches on power loss, and the
// slow exchange with the link every 180 updates.
#include "alerting/sound.h"
#include "links/fsuipc.h"
#include "module/helpers.h"
#include "module/host_events.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/random.h"
#include "module/reset.h"
#include "state/power.h"
#include "state/state.h"
#include "systems/flight_controls.h"
#include "systems/services.h"
#include "systems/steps.h"

namespace cv::systems {
namespace {

constexpr f64 gross_weight_at_install_lb = 65000.0;
constexpr u8 switch_on = 2;  // FASTEN BELTS and NO SMOKING
constexpr f64 engine_running_n2 = 10.0;
constexpr u16 max_ext_cmd_period = 6;
constexpr f64 magvar_scale = 0.0054931640625;  // degrees per unit, 65536 per turn

constexpr u8 exchange_flag_value = 1;
constexpr u8 zero_byte = 0;

struct slow_exchange_private {
  i16 magvar_raw = 0;        // filled by the link
  u8 transponder_reply = 0;  // filled by the link
};
CV_PRIVATE_STATE(slow_exchange_private, slow);

bool airborne() { return panel::last(input::on_ground) == 0.0; }

f64 host_n2(const abi::module_var& input) { return finite_or(panel::last(input), 0.0); }

void random_start_values() {
  services_state& s = services;
  u8* const digits[] = {&s.memory_digit_1, &s.memory_digit_2, &s.memory_digit_3, &s.memory_digit_4};
  for (u8* digit : digits) *digit = static_cast<u8>(random_below(9));
  s.oil_press_1_factor = static_cast<f64>(random_below(13104)) / 65536.0 + 0.95;
  s.egt_2_factor = static_cast<f64>(random_below(4586)) / 65536.0 + 0.965;
}

void in_flight_start() {
  electrical_in_flight_start();
  engines_in_flight_start();
  pneumatics_in_flight_start();
  alerting.fasten_belts_switch = switch_on;
  alerting.no_smoking_switch = switch_on;
  services.emer_exit_guard_closed = 1;
}

// Cold aircraft: everything that has a temperature stands at the outside air's.
void ground_start() {
  const f64 oat = services.outside_air_temp;
  pneumatics_ground_start();
  engines.engine_1_oil_temp = oat;
  engines.engine_2_oil_temp = oat;
  electrical.csd_1_temp_indication = oat;
  electrical.csd_2_temp_indication = oat;
  engines.egt_1_display = oat;
  engines.egt_2_display = oat;
}

void keep_host_light(abi::module_var& state, bool want_on, u32 toggle_event) {
  const bool on = panel::refresh(state) != 0.0;
  if (on != want_on) panel::trigger_key_event(toggle_event, 0);
}

void drop_gyro_switch(i32& position) {
  if (position == 0) return;
  position = 0;
  sound::play(sound::id::toggle_light, sound::once);
}

}  // namespace

void services_install(bool) {
  services.gross_weight_lb = gross_weight_at_install_lb;
  services.gross_weight_klb = gross_weight_at_install_lb * 0.001;
  clock_install();
  forget_hot_keys();
}

void services_kill() { release_hot_keys(); }

void start_block() {
  services_state& s = services;
  random_start_values();
  if (common.host_panel_dark == 0 && panel::last(input::panel_lights_state) != 0.0) {
    s.panel_lighting_switch_a = 1;
    s.panel_lighting_switch_b = 1;
    s.overhead_lighting_switch = 1;
  }
  if (airborne()) {
    in_flight_start();
  } else {
    ground_start();
  }
  // Loaded with the engines running: the APU is shut down.
  if (host_n2(input::engine_1_n2_pct) > engine_running_n2 || host_n2(input::engine_2_n2_pct) > engine_running_n2) {
    s.emer_exit_guard_closed = 1;
    s.apu_switch = 0;
    engines.apu_stopping = 1;
  }
  claim_hot_keys();
}

void host_light_switches() {
  const services_state& s = services;
  const bool ac = ac_powered();
  keep_host_light(input::landing_lights_state, (s.host_light_switch_1 != 0 || s.host_light_switch_2 != 0) && ac,
                  event::landing_lights_toggle);
  keep_host_light(input::taxi_light_state, s.host_light_switch_3 != 0 && ac, event::taxi_light_toggle);
  keep_host_light(input::anticollision_light_state, s.host_light_switch_4 != 0 && powered(electrical.battery_bus),
                  event::anticollision_light_toggle);
}

void equipment_cooling_and_standby_gyro() {
  services_state& s = services;
  const electrical_state& e = electrical;
  const bool alternate = s.equip_cooling_alternate != 0;
  s.equip_cooling_off =
      (!alternate && !powered_from_26(e.ac_bus_1)) || (alternate && !powered_from_26(e.ac_bus_2)) ? 1 : 0;
  if (!ac_powered()) {
    drop_gyro_switch(s.fo_gyro_switch_1);
    drop_gyro_switch(s.fo_gyro_switch_2);
  }
}

void slow_exchange() {
  services_state& s = services;
  link::read(link::magnetic_variation, slow.magvar_raw);
  link::read(link::word_0ba8, s.link_word_0ba8);
  link::write(link::slow_exchange_flag, exchange_flag_value);
  link::process();

  if (common.host_panel_dark != 0) {
    panel::trigger_key_event(event::panel_lights_off, 0);
  } else if (powered(electrical.xfr_bus_2)) {
    panel::trigger_key_event(event::panel_lights_on, 0);
  }
  const u8 disconnect = flight_controls.control_disconnect_bits;
  if (disconnect != 0) link::write(link::control_disconnect, disconnect);
  s.magvar_deg = static_cast<f64>(slow.magvar_raw) * magvar_scale;

  // The transponder's reply byte: periods since it was last seen set, for its reply light.
  if (slow.transponder_reply == 0) {
    if (s.ext_cmd_period < max_ext_cmd_period) ++s.ext_cmd_period;
    link::read(link::transponder_reply, slow.transponder_reply);
  } else {
    s.ext_cmd_period = 0;
    slow.transponder_reply = 0;
    link::write(link::transponder_reply, zero_byte);
  }
}

}  // namespace cv::systems
