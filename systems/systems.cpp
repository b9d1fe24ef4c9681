// The invisible systems gauge: its update turns the recorded switch positions and the
// host's values into the state of every aircraft system, in one fixed order.
#include "alerting/sound.h"
#include "links/fsuipc.h"
#include "links/named_var.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/host_events.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"
#include "systems/cycle.h"
#include "systems/steps.h"

namespace cv::systems {
namespace {

// The rates of the update: frame_phase (0..17) spreads the heavier blocks over the 18
// updates of a second, slow_phase (0..179) the rare ones over ten seconds.
constexpr u8 frame_phase_count = 18;
constexpr u16 slow_phase_count = 180;
constexpr u8 csd_phase = 4;
constexpr u8 host_lights_phase = 6;
constexpr u8 hydraulic_pass_phase = 12;
constexpr u8 speedbrake_lever_sample_every = 6;  // phases 0, 6 and 12
constexpr u8 climb_schedule_phase = 15;
constexpr u8 ice_outputs_phase = 15;
constexpr u16 start_block_phase = 36;
constexpr u16 slow_exchange_phase = 90;

bool pneumatic_pass_phase(u8 phase) { return phase == 1 || phase == 7 || phase == 13; }

using named_var::tcas;

constexpr sound::id systems_sounds[] = {sound::id::toggle_light, sound::id::starter_pop, sound::id::speed_brake_deploy,
                                        sound::id::speed_brake_retract};

abi::module_var* const install_inputs[] = {
    &input::on_ground,           &input::altitude_ft,         &input::clock_hours,
    &input::clock_minutes,       &input::clock_seconds,       &input::center_tank_contents,
    &input::tank_1_contents,     &input::tank_2_contents,     &input::center_tank_capacity_gal,
    &input::tank_1_capacity_gal, &input::tank_2_capacity_gal, &input::outside_air_temp_c,
    &input::engine_1_n2_pct,     &input::engine_2_n2_pct,     &input::spoiler_position,
    &input::parking_brake,
};

// The altimeter setting and the measurement units are refreshed here for the gauges
// that read them without refreshing them; the parking brake for the ground power cart.
abi::module_var* const update_inputs[] = {
    &input::nav1_active_freq_bcd,
    &input::nav2_active_freq_bcd,
    &input::altitude_ft,
    &input::ground_elevation_m,
    &input::clock_seconds,
    &input::on_ground,
    &input::engine_1_fuel_control,
    &input::engine_2_fuel_control,
    &input::outside_air_temp_c,
    &input::indicated_airspeed_kt,
    &input::trailing_edge_flaps,
    &input::panel_lights_state,
    &input::engine_1_n2_pct,
    &input::engine_2_n2_pct,
    &input::engine_1_n1_pct,
    &input::engine_2_n1_pct,
    &input::engine_1_epr_source_pct,
    &input::engine_2_epr_source_pct,
    &input::battery_master_state,
    &input::avionics_master_state,
    &input::yaw_damper_state,
    &input::ground_spoiler_state,
    &input::spoiler_position,
    &input::total_air_temp_source,
    &input::ambient_pressure_raw,
    &input::spoiler_value,
    &input::speedbrake_lever_value,
    &input::altimeter_setting_inhg,
    &input::metric_units,
    &input::parking_brake,
};

void send_if(bool condition, u32 event) {
  if (condition) panel::trigger_key_event(event, 0);
}

// Looked up again every update, as the TCAS gauge may load, move or go at
// any time and a stale binding must never be written through.
void named_variables() {
  const bool power = named_var::refresh(tcas::ivsi_power);
  const bool redraw = named_var::refresh(tcas::ivsi_redraw);
  if (power && redraw) named_var::write(tcas::ivsi_power, powered(electrical.xfr_bus_1) ? 1 : 0);
}

void refresh_host_inputs() {
  for (abi::module_var* record : update_inputs) panel::refresh(*record);
}

// The destinations are static, so whichever process call runs the queue fills them.
void read_link() {
  link_reads& in = link_in;
  link::read(link::fuel_resync_request, in.fuel_resync_request);
  link::read(link::indicated_airspeed, in.indicated_airspeed_raw);
  link::read(link::mach, in.mach);
  link::read(link::ground_speed, in.ground_speed_raw);
  link::read(link::gross_weight, in.gross_weight_lb);
  link::read(link::elevator_axis, in.elevator_axis);
  link::read(link::aileron_axis, in.aileron_axis);
  link::read(link::bank, in.bank_raw);
  link::read(link::engine_1_combustion, in.engine_1_combustion);
  link::read(link::engine_2_combustion, in.engine_2_combustion);
  link::read(link::brake_left, in.brake_left);
  link::read(link::brake_right, in.brake_right);
  link::read(link::runtime_state_word, in.runtime_state_word);
  link::read(link::external_thrust_command, in.external_thrust_command);
  link::read(link::throttle_1_axis, in.throttle_1_axis);
  link::read(link::external_command, in.external_command);
  link::read(link::toe_brake_right, in.toe_brake_right);
  link::read(link::toe_brake_left, in.toe_brake_left);
  if (in.hotkey_slot_count == 0) link::read(link::hotkey_slot_count, in.hotkey_slot_count);
  link::read(link::hotkey_change_counter, in.hotkey_change_counter);
  link::process();

  electrical.link_brake_left = in.brake_left;
  electrical.link_brake_right = in.brake_right;
  electrical.engine_1_combustion = in.engine_1_combustion;
  electrical.engine_2_combustion = in.engine_2_combustion;
  guidance.elevator_axis_input = in.elevator_axis;
  guidance.aileron_axis_input = in.aileron_axis;
}

void toe_brakes() {
  electrical.toe_brakes_applied = link_in.toe_brake_left > 189 || link_in.toe_brake_right > 189 ? 1 : 0;
}

void advance_phases() {
  cycle.frame_phase = cycle.frame_phase + 1 >= frame_phase_count ? 0 : static_cast<u8>(cycle.frame_phase + 1);
  cycle.slow_phase = cycle.slow_phase + 1 >= slow_phase_count ? 0 : static_cast<u16>(cycle.slow_phase + 1);
}

void clock_tick() {
  const u8 seconds = saturate<u8>(panel::last(input::clock_seconds));
  cycle.second_tick = seconds != cycle.last_clock_second;
  if (cycle.second_tick) cycle.last_clock_second = seconds;
}

// The start block sets the in-flight start values of each block itself.
void start_block_once() {
  if (cycle.start_block_done) return;
  start_block();
  cycle.start_block_done = true;
}

void install() {
  for (abi::module_var* record : install_inputs) panel::refresh(*record);
  const bool on_ground = panel::last(input::on_ground) != 0.0;

  link::open();
  link::process();

  send_if(panel::refresh(input::battery_master_state) == 0.0, event::battery_master_toggle);
  send_if(panel::refresh(input::generator_master_state) == 0.0, event::generator_master_toggle);
  send_if(panel::refresh(input::avionics_master_state) == 0.0, event::avionics_master_toggle);
  // Every load starts with NAV1 driving the navigation display.
  send_if(panel::refresh(input::gps_drives_nav) != 0.0, event::gps_drives_nav_toggle);

  electrical_install();
  engines_install(on_ground);
  hydraulics_install(on_ground);
  fuel_install(on_ground);
  pneumatics_install(on_ground);
  services_install(on_ground);

  for (sound::id s : systems_sounds) sound::load(s);

  cycle.frame_phase = 0;
  cycle.slow_phase = 0;
  link_in = link_reads{};

  panel::trigger_key_event(event::speedbrake_handle_set, 0);
  panel::trigger_key_event(event::spoiler_set, 0);
}

void initialise() {
  named_var::bind(tcas::ivsi_power);
  named_var::bind(tcas::ivsi_redraw);
}

// One update: every step in its fixed order, each with its gate; the comment names what
// the step writes. Later steps read what earlier ones wrote in the same update.
void update() {
  named_variables();      //  1 TCAS IVSI power
  refresh_host_inputs();  //  2 the host inputs of this update
  read_link();            //  3 link_in and what the blocks take of it
  toe_brakes();           //  4 toe_brakes_applied
  advance_phases();       //  5 frame_phase, slow_phase
  const u8 phase = cycle.frame_phase;
  const u16 slow_phase = cycle.slow_phase;
  clock_tick();                                                         //  6 second_tick
  fuel_resync_request();                                                //  7 fuel resynchronisation
  air_data();                                                           //  8 air data, on_ground, air_timer
  if (slow_phase == start_block_phase) start_block_once();              //  9 start values, once
  title_check();                                                        // 10 engine variant, idle values
  hot_keys_and_commands();                                              // 11 hot keys, link commands, toe brakes
  fuel_pumps();                                                         // 12 boost pump pressures
  if (cycle.second_tick) fuel_quantities();                             //    burn, tank quantities
  fuel_valves_heat_and_temperatures();                                  // 13 valve lights, crossfeed, fuel heat
  if (cycle.second_tick) clock_counters();                              // 14 clock, elapsed and flight counters
  ils_check();                                                          //    ILS tuned flags, every 40 updates
  battery_and_host_masters();                                           // 15 battery_bus, host masters
  ground_power_cart();                                                  // 16 ground_power
  if (phase == csd_phase) constant_speed_drives();                      // 17 CSD temperatures, disconnects
  if (phase == host_lights_phase) host_light_switches();                //    host light states
  electrical_buses();                                                   // 18 generator, transfer, DC, standby buses
  momentary_switches();                                                 // 19 bus sources from the generator panel
  loads_and_meters();                                                   // 20 loads, electrical meters
  publish_ac_bus_2();                                                   //    ac_bus_2: gen_bus_2 before step 19
  if (phase == hydraulic_pass_phase) hydraulic_pass();                  // 21 pressures, failures, yaw damper
  speed_brake(phase % speedbrake_lever_sample_every == 0);              //    speed brake handle, spoilers
  if (pneumatic_pass_phase(phase)) pneumatic_pass();                    // 22 bleed valves, duct supply
  duct_pressure_indications();                                          //    duct pressure needles
  bleed_trip_reset();                                                   //    bleed and pack trips
  pressurisation_and_cabin_temperature(phase == climb_schedule_phase);  // 23 cabin altitude, rate, temperatures
  control_loads();                                                      // 24 surface commands, aileron disconnect
  thrust_lever_hold();                                                  //    thrust lever hold
  engine_start_epr_windmill_apu();                                      // 25 engine start, EPR, windmill, APU
  flaps();                                                              // 26 flap lever, flap drive
  throttle_gauge_timers();                                              //    fire handle and gauge timers
  equipment_cooling_and_standby_gyro();                                 //    equipment cooling, standby gyros
  anti_ice_valves();                                                    // 27 anti-ice valves
  oil_temperatures();                                                   //    engine oil temperatures
  if (phase == ice_outputs_phase) ice_protection_outputs();             // 28 ice protection to the link
  if (slow_phase == slow_exchange_phase) slow_exchange();               // 29 slow link exchange, host events
  link::process();                                                      // 30 the link queue
}

void kill() {
  for (sound::id s : systems_sounds) sound::free(s);
  named_var::release(tcas::ivsi_power);
  named_var::release(tcas::ivsi_redraw);
  services_kill();
  link::process();
  link::close();
}

void CV_HOSTCALL systems_callback(gauge_header*, i32 service, u32) {
  switch (service) {
    case abi::service_pre_install: install(); break;
    case abi::service_pre_initialize: initialise(); break;
    case abi::service_pre_update: update(); break;
    case abi::service_pre_kill: kill(); break;
    default: break;
  }
}

// The host needs one element to place the gauge; it shows nothing.
struct parts {
  abi::element_static_image spot = static_image(bitmap::toggle_spot, 0, 0);
};
element_chain<parts, &parts::spot> chain;
mouse_rect mouse[] = {mouse_parent(), mouse_end(), mouse_eol()};

}  // namespace
}  // namespace cv::systems

namespace cv {
abi::gauge_header gauges::systems =
    make_gauge_header("systems", systems::chain.list, systems::mouse, systems::systems_callback);
}  // namespace cv
