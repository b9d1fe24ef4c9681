// Electrical power: battery, ground power cart, constant-speed drives, generators,
// generator, transfer, DC and standby buses, the generator panel's momentary switches,
// and the loads and meters.
#include "module/helpers.h"
#include "module/host_events.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/reset.h"
#include "state/power.h"
#include "state/state.h"
#include "systems/steps.h"

namespace cv::systems {
namespace {

constexpr u8 live = 28;
constexpr u8 battery_volts = 28;
constexpr u8 switch_hold_frames = 4;
constexpr u8 switch_acts_at = 2;
constexpr u32 ground_power_wait = 540;

constexpr u8 source_none = 0;
constexpr u8 source_gen_1 = 1;
constexpr u8 source_gen_2 = 2;
constexpr u8 source_apu = 3;
constexpr u8 source_ground = 4;

constexpr u8 switch_on = 1;
constexpr u8 switch_off = 2;

constexpr f64 generator_min_n2 = 45.0;
constexpr f64 apu_gen_min_rpm = 95.0;

struct csd_constants {
  f64 cooling;   // per pass, engine slow or drive disconnected
  f64 max_temp;  // csd_N_max_temp
  f64 rise;      // csd_N_rise: what the RISE position shows
};
constexpr csd_constants csd_1{0.03, 85.0, 88.0};
constexpr csd_constants csd_2{0.033, 74.0, 76.0};
constexpr f64 csd_min_temp = 40.0;
constexpr f64 csd_heating = 0.3;
constexpr f64 csd_overheat = 135.0;
constexpr f64 csd_warm_n2 = 30.0;
constexpr f64 csd_reset_n2 = 5.0;
constexpr f64 csd_needle_step = 2.0;

struct electrical_private {
  u8 gen_1_volts = 0;
  u8 gen_2_volts = 0;
  u8 apu_gen_volts = 0;
  u8 gen_bus_2_prev = 0;
  u8 xfr_1_fed_from = 0;
  u8 xfr_2_fed_from = 0;
  u8 tr_1_volts = 0;
  u8 tr_2_volts = 0;
  u8 static_inverter = 0;
  bool dc_isolated = false;
  f64 tr_1_amps = 0.0;
  f64 tr_2_amps = 0.0;
  f64 tr_3_amps = 0.0;
  f64 ac_load = 0.0;
  f64 gen_1_load = 0.0;
  f64 gen_2_load = 0.0;
  f64 apu_gen_load = 0.0;
};
CV_PRIVATE_STATE(electrical_private, elec);

u8 larger(u8 a, u8 b) { return a > b ? a : b; }
bool airborne() { return panel::last(input::on_ground) == 0.0; }
f64 host_n2(const abi::module_var& input) { return finite_or(panel::last(input), 0.0); }
bool apu_gen_ready() { return engines.apu_rpm > apu_gen_min_rpm; }

void keep_host_master(const abi::module_var& state, bool want_on, u32 toggle_event) {
  const bool on = panel::last(state) != 0.0;
  if (on != want_on) panel::trigger_key_event(toggle_event, 0);
}

void drive(u8 disconnect_switch, f64 n2, f64& oil_temp, i32& disconnected, const csd_constants& c) {
  if (disconnect_switch != 0 || oil_temp > csd_overheat) {
    if (powered(electrical.battery_bus)) disconnected = 1;
  }
  if (disconnect_switch == 0 && !airborne() && n2 < csd_reset_n2) disconnected = 0;
  oil_temp += (n2 <= csd_warm_n2 || disconnected != 0) ? -c.cooling : csd_heating;
  // Held inside 40..max both ways: from its load value of 0 a drive that starts hot
  // would otherwise crawl up from freezing.
  oil_temp = clamp_f64(oil_temp, csd_min_temp, c.max_temp);
}

void disconnect(u8& source, u8& bus) {
  source = source_none;
  bus = 0;
}

void supervise(u8& bus, u8& source, u8 own_generator, u8 generator_volts) {
  if (source == own_generator) {
    bus = generator_volts;
    if (!powered(bus)) disconnect(source, bus);
  } else if (source == source_apu) {
    if (engines.apu_rpm < apu_gen_min_rpm) {
      disconnect(source, bus);
    } else {
      bus = live;
    }
  } else if (source == source_ground) {
    if (!powered(electrical.ground_power) || electrical.battery_switch == 0) {
      disconnect(source, bus);
    } else {
      bus = electrical.ground_power;
    }
  }
}

void transfer_buses() {
  electrical_state& e = electrical;
  const bool auto_transfer = e.bus_transfer_off == 0;
  if (auto_transfer && !powered(e.gen_bus_1) && powered(e.gen_bus_2)) {
    elec.xfr_1_fed_from = 2;
    elec.xfr_2_fed_from = 2;
    e.xfr_bus_1 = e.gen_bus_2;
    e.xfr_bus_2 = e.gen_bus_2;
  } else if (auto_transfer && !powered(e.gen_bus_2) && powered(e.gen_bus_1)) {
    elec.xfr_1_fed_from = 1;
    elec.xfr_2_fed_from = 1;
    e.xfr_bus_1 = e.gen_bus_1;
    e.xfr_bus_2 = e.gen_bus_1;
  } else {
    elec.xfr_1_fed_from = 1;
    elec.xfr_2_fed_from = 2;
    e.xfr_bus_1 = e.gen_bus_1;
    e.xfr_bus_2 = e.gen_bus_2;
  }
  elec.tr_1_volts = powered(e.xfr_bus_1) ? live : 0;
  elec.tr_2_volts = powered(e.xfr_bus_2) ? live : 0;
  e.ac_bus_1 = e.gen_bus_1;
}

// Transformer-rectifier 3 hangs directly on generator bus 2.
void dc_buses() {
  electrical_state& e = electrical;
  const u8 tr_3_volts = e.gen_bus_2;
  elec.dc_isolated = common.ap_dc_isolation != 0;
  if (e.bus_transfer_off != 0 || elec.dc_isolated) {
    e.dc_bus_1 = elec.tr_1_volts;
    e.dc_bus_2 = larger(elec.tr_2_volts, tr_3_volts);
    elec.tr_1_amps = elec.tr_1_volts * 0.8;
    if (!powered(elec.tr_2_volts) || !powered(tr_3_volts)) {
      elec.tr_2_amps = elec.tr_2_volts * 1.1;
      elec.tr_3_amps = tr_3_volts * 1.1;
    } else {
      elec.tr_2_amps = 23.0;
      elec.tr_3_amps = 11.0;
    }
    return;
  }
  e.dc_bus_1 = larger(larger(elec.tr_1_volts, elec.tr_2_volts), tr_3_volts);
  e.dc_bus_2 = e.dc_bus_1;
  if (powered(elec.tr_1_volts) && powered(elec.tr_2_volts) && powered(tr_3_volts)) {
    elec.tr_1_amps = 22.0;
    elec.tr_2_amps = 22.0;
    elec.tr_3_amps = 11.0;
  } else if (elec.tr_1_volts + elec.tr_2_volts >= 24) {
    elec.tr_1_amps = 22.0;
    elec.tr_2_amps = 22.0;
    elec.tr_3_amps = 0.0;
  } else if (powered(tr_3_volts)) {
    elec.tr_1_amps = elec.tr_1_volts * 1.43;
    elec.tr_2_amps = elec.tr_2_volts * 1.43;
    elec.tr_3_amps = 11.0;
  } else {
    elec.tr_1_amps = 0.0;
    elec.tr_2_amps = 0.0;
    elec.tr_3_amps = 0.0;
  }
}

void standby_buses() {
  electrical_state& e = electrical;
  if (e.standby_power_on_battery == 0) {
    e.ac_standby_bus = larger(e.xfr_bus_1, e.battery_bus);
    e.dc_standby_bus = larger(e.battery_bus, e.dc_bus_1);
    if (powered(e.xfr_bus_1) || !powered(e.battery_bus)) elec.static_inverter = 0;
  } else {
    elec.static_inverter = e.battery_bus;
    e.ac_standby_bus = e.battery_bus;
    e.dc_standby_bus = e.battery_bus;
  }
}

// Advances a momentary switch's timer; true in the update in which it should act.
bool momentary_acts(u8& position, u8& timer) {
  if (timer < switch_hold_frames) ++timer;
  return timer == switch_acts_at && position != 0;
}

void spring_back(u8& position, u8 timer) {
  if (timer >= switch_hold_frames) position = 0;
}

void generator_switch(u8 position, u8& bus, u8& source, u8 generator, u8 generator_volts) {
  if (position == switch_on && powered(generator_volts)) {
    source = generator;
    bus = generator_volts;
  } else if (position == switch_off && source == generator) {
    disconnect(source, bus);
  }
}

// On the ground the APU generator may feed both buses; in the air only the one
// last switched to it.
void apu_generator_switch(u8 position, u8& bus, u8& source, u8& other_bus, u8& other_source) {
  if (position == switch_on && apu_gen_ready()) {
    source = source_apu;
    bus = live;
    if (airborne() && other_source == source_apu) disconnect(other_source, other_bus);
  } else if (position == switch_off && source == source_apu) {
    disconnect(source, bus);
  }
}

void ground_power_switch(u8 position) {
  electrical_state& e = electrical;
  if (position == switch_on && powered(e.ground_power) && powered(e.battery_bus)) {
    e.gen_bus_1_source = source_ground;
    e.gen_bus_2_source = source_ground;
    e.gen_bus_1 = live;
    e.gen_bus_2 = live;
  } else if (position == switch_off) {
    if (e.gen_bus_1_source == source_ground) disconnect(e.gen_bus_1_source, e.gen_bus_1);
    if (e.gen_bus_2_source == source_ground) disconnect(e.gen_bus_2_source, e.gen_bus_2);
  }
}

f64 full_pressure_load(u8 pump_press, f64 load) { return pump_press >= 38 ? load : 0.0; }

void source_loads() {
  const electrical_state& e = electrical;
  f64 load = fuel.fuel_pump_1b_press >= 38 ? 49.2 : 45.0;
  load += full_pressure_load(fuel.fuel_pump_1a_press, 4.5);
  load += full_pressure_load(fuel.fuel_pump_2a_press, 4.3);
  load += full_pressure_load(fuel.fuel_pump_2b_press, 4.1);
  load += full_pressure_load(fuel.fuel_pump_ca_press, 4.2);
  load += full_pressure_load(fuel.fuel_pump_cb_press, 4.4);
  if (e.gen_bus_1_source == source_none) load -= 8.0;
  if (e.gen_bus_2_source == source_none) load -= 7.0;
  elec.ac_load = load;

  const f64 gen_1 = e.gen_bus_1_source == source_gen_1 ? 1.0 : 0.0;
  const f64 gen_2 = e.gen_bus_2_source == source_gen_2 ? 1.0 : 0.0;
  const f64 apu = (e.gen_bus_1_source == source_apu ? 1.0 : 0.0) + (e.gen_bus_2_source == source_apu ? 1.0 : 0.0);
  const f64 ground =
      (e.gen_bus_1_source == source_ground ? 1.0 : 0.0) + (e.gen_bus_2_source == source_ground ? 1.0 : 0.0);
  const f64 count = gen_1 + gen_2 + apu + ground;
  if (count == 0.0) {
    elec.apu_gen_load = 0.0;
    elec.gen_1_load = 0.0;
    elec.gen_2_load = 0.0;
  } else {
    elec.apu_gen_load = apu * load / count;
    elec.gen_2_load = gen_2 * load / count * 1.2;
    elec.gen_1_load = gen_1 * load / count * 0.8;
  }
  if (hydraulics.hyd_elec_pump_1_press >= 13 && elec.gen_1_load != 0.0) elec.gen_1_load += 10.0;
  if (hydraulics.hyd_elec_pump_2_press >= 13 && elec.gen_2_load != 0.0) elec.gen_2_load += 10.0;
}

struct meter_reading {
  f64 volts;
  f64 amps_or_hz;
};

meter_reading dc_meter() {
  const electrical_state& e = electrical;
  switch (e.dc_meter_selector) {
    case 0: return {static_cast<f64>(e.dc_standby_bus), 0.0};
    case 1: return {static_cast<f64>(e.battery_bus), 0.0};
    case 2:
    case 3: return {static_cast<f64>(battery_volts), 0.0};
    case 4: return {static_cast<f64>(e.dc_bus_1), elec.tr_1_amps};
    case 5: return {static_cast<f64>(e.dc_bus_2), elec.tr_2_amps};
    case 6: return {static_cast<f64>(e.gen_bus_2), elec.tr_3_amps};
    default: return {0.0, 0.0};
  }
}

// In GEN VOLTS mode the generator positions show each source's regulated voltage.
f64 generator_volts_shown(u8 level, f64 regulated) {
  if (electrical.ac_meter_gen_volts_mode == 0) return level;
  return powered(level) ? regulated : 0.0;
}

meter_reading ac_meter() {
  const electrical_state& e = electrical;
  switch (e.ac_meter_selector) {
    case 0: return {static_cast<f64>(e.ac_standby_bus), e.ac_standby_bus * 14.2};
    case 1: return {static_cast<f64>(e.ground_power), e.ground_power * 14.32};
    case 2: return {generator_volts_shown(elec.gen_1_volts, 26.0), elec.gen_1_volts * 14.3};
    case 3: return {generator_volts_shown(elec.apu_gen_volts, 25.8), elec.apu_gen_volts * 14.15};
    case 4: return {generator_volts_shown(elec.gen_2_volts, 26.2), elec.gen_2_volts * 14.25};
    case 5: return {static_cast<f64>(elec.static_inverter), elec.static_inverter * 14.32};
    case 6: return {31.6, 420.0};
    default: return {0.0, 0.0};
  }
}

}  // namespace

void electrical_install() {
  electrical_state& e = electrical;
  e.battery_switch = 1;
  e.battery_bus = battery_volts;
  e.ground_power = 0;
  e.gen_bus_1_source = source_gen_1;
  e.gen_bus_2_source = source_gen_2;
  e.bus_transfer_off = 0;
  e.standby_power_on_battery = 0;
  e.gen_1_switch = 0;
  e.gen_2_switch = 0;
  e.apu_gen_1_switch = 0;
  e.apu_gen_2_switch = 0;
  e.ground_power_switch = 0;
  e.gen_1_switch_timer = switch_hold_frames;
  e.gen_2_switch_timer = switch_hold_frames;
  e.apu_gen_1_switch_timer = switch_hold_frames;
  e.apu_gen_2_switch_timer = switch_hold_frames;
  e.ground_power_switch_timer = switch_hold_frames;
  e.csd_1_disconnected = 0;
  e.csd_2_disconnected = 0;
  e.gen_1_load_indication = 0.0;
  e.gen_2_load_indication = 0.0;
  e.apu_gen_load_indication = 0.0;
  elec.gen_bus_2_prev = live;
  elec.xfr_1_fed_from = 1;
  elec.xfr_2_fed_from = 2;
  elec.tr_1_volts = live;
  elec.tr_2_volts = live;
}

void electrical_in_flight_start() {
  electrical.csd_1_temp_indication = csd_1.max_temp;
  electrical.csd_2_temp_indication = csd_2.max_temp;
  electrical.battery_bus = battery_volts;
}

void battery_and_host_masters() {
  electrical_state& e = electrical;
  if (e.battery_switch == 0) {
    e.battery_bus = 0;
    keep_host_master(input::battery_master_state, false, event::battery_master_toggle);
    keep_host_master(input::avionics_master_state, false, event::avionics_master_toggle);
  } else if (powered(battery_volts)) {
    e.battery_bus = larger(battery_volts, elec.gen_bus_2_prev);
    keep_host_master(input::battery_master_state, true, event::battery_master_toggle);
    keep_host_master(input::avionics_master_state, true, event::avionics_master_toggle);
  }
}

void ground_power_cart() {
  electrical_state& e = electrical;
  if (e.ground_power_request != 0) {
    if (e.ground_power_timer < ground_power_wait) ++e.ground_power_timer;
    if (e.ground_power_timer >= ground_power_wait) {
      e.ground_power_request = 0;
      e.ground_power = e.ground_power != 0 ? 0 : live;
    }
  }
  if (panel::last(input::parking_brake) == 0.0) e.ground_power = 0;
}

void constant_speed_drives() {
  electrical_state& e = electrical;
  drive(e.csd_1_disconnect_switch, host_n2(input::engine_1_n2_pct), e.csd_1_oil_temp, e.csd_1_disconnected, csd_1);
  drive(e.csd_2_disconnect_switch, host_n2(input::engine_2_n2_pct), e.csd_2_oil_temp, e.csd_2_disconnected, csd_2);
}

void electrical_buses() {
  electrical_state& e = electrical;
  const bool rise = e.csd_temp_rise_selected != 0;
  e.csd_1_temp_indication = slew(e.csd_1_temp_indication, rise ? csd_1.rise : e.csd_1_oil_temp, csd_needle_step);
  e.csd_2_temp_indication = slew(e.csd_2_temp_indication, rise ? csd_2.rise : e.csd_2_oil_temp, csd_needle_step);

  elec.gen_1_volts = host_n2(input::engine_1_n2_pct) >= generator_min_n2 && e.csd_1_disconnected == 0 ? live : 0;
  elec.gen_2_volts = host_n2(input::engine_2_n2_pct) >= generator_min_n2 && e.csd_2_disconnected == 0 ? live : 0;
  elec.apu_gen_volts = apu_gen_ready() ? live : 0;

  supervise(e.gen_bus_1, e.gen_bus_1_source, source_gen_1, elec.gen_1_volts);
  supervise(e.gen_bus_2, e.gen_bus_2_source, source_gen_2, elec.gen_2_volts);
  elec.gen_bus_2_prev = e.gen_bus_2;

  transfer_buses();
  dc_buses();
  standby_buses();
}

void momentary_switches() {
  electrical_state& e = electrical;
  if (momentary_acts(e.gen_1_switch, e.gen_1_switch_timer)) {
    generator_switch(e.gen_1_switch, e.gen_bus_1, e.gen_bus_1_source, source_gen_1, elec.gen_1_volts);
  }
  if (momentary_acts(e.gen_2_switch, e.gen_2_switch_timer)) {
    generator_switch(e.gen_2_switch, e.gen_bus_2, e.gen_bus_2_source, source_gen_2, elec.gen_2_volts);
  }
  if (momentary_acts(e.apu_gen_1_switch, e.apu_gen_1_switch_timer)) {
    apu_generator_switch(e.apu_gen_1_switch, e.gen_bus_1, e.gen_bus_1_source, e.gen_bus_2, e.gen_bus_2_source);
  }
  if (momentary_acts(e.apu_gen_2_switch, e.apu_gen_2_switch_timer)) {
    apu_generator_switch(e.apu_gen_2_switch, e.gen_bus_2, e.gen_bus_2_source, e.gen_bus_1, e.gen_bus_1_source);
  }
  if (momentary_acts(e.ground_power_switch, e.ground_power_switch_timer)) {
    ground_power_switch(e.ground_power_switch);
  }
  spring_back(e.gen_1_switch, e.gen_1_switch_timer);
  spring_back(e.gen_2_switch, e.gen_2_switch_timer);
  spring_back(e.apu_gen_1_switch, e.apu_gen_1_switch_timer);
  spring_back(e.apu_gen_2_switch, e.apu_gen_2_switch_timer);
  spring_back(e.ground_power_switch, e.ground_power_switch_timer);
}

void loads_and_meters() {
  electrical_state& e = electrical;
  source_loads();
  e.gen_1_load_indication = slew(e.gen_1_load_indication, elec.gen_1_load, 2.0);
  e.gen_2_load_indication = slew(e.gen_2_load_indication, elec.gen_2_load, 2.0);
  e.apu_gen_load_indication = slew(e.apu_gen_load_indication, elec.apu_gen_load, 2.0);

  const meter_reading dc = dc_meter();
  e.dc_volts_indication = slew(e.dc_volts_indication, dc.volts, 4.0);
  e.dc_amps_indication = slew(e.dc_amps_indication, dc.amps_or_hz, 1.0);

  const meter_reading ac = ac_meter();
  e.ac_volts_indication = slew(max_f64(e.ac_volts_indication, 24.3), ac.volts, 0.8);
  e.ac_freq_indication = slew(max_f64(e.ac_freq_indication, 380.0), ac.amps_or_hz, 4.0);
}

// Published from before this update's switch actions: the one-update lag that the
// bus 2 consumers have always seen.
void publish_ac_bus_2() { electrical.ac_bus_2 = elec.gen_bus_2_prev; }

}  // namespace cv::systems
