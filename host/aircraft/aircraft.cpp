#include "host/aircraft/aircraft.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/aircraft/angles.h"
#include "host/host.h"
#include "links/offsets.h"
#include "module/host_events.h"
#include "module/host_tokens.h"

namespace cvair {

namespace {

namespace tk = cv::token;
namespace ln = cv::link;

constexpr double lb_per_gal = 6.6992;  // jet fuel, as the module counts it
constexpr double full_level = 8388608.0;
constexpr double gear_travel_s = 8.0;
constexpr double starter_hold_s = 0.5;  // the module repeats the starter event every update
constexpr double latitude_units = 10001750.0;
constexpr uint16_t fuel_ready_word = 0xFADE;
constexpr double psf_per_psi = 144.0;
constexpr double lbf_per_ft2_per_hpa = 2.08865377;
constexpr double hpa_per_inhg = 1013.25 / 29.92;

int64_t latitude_word(double deg) { return std::llround(deg * latitude_units * std::ldexp(1.0, 32) / 90.0); }
int64_t longitude_word(double deg) {
  return static_cast<int64_t>(static_cast<uint64_t>(std::llround(deg / 360.0 * std::ldexp(1.0, 63)) * 2));
}
double latitude_of(int64_t w) { return static_cast<double>(w) * 90.0 / (latitude_units * std::ldexp(1.0, 32)); }
double longitude_of(int64_t w) { return static_cast<double>(w) * 360.0 / std::ldexp(1.0, 64); }
int32_t angle_word(double deg) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(std::llround(deg / 360.0 * 4294967296.0))));
}

// A value a view gave, or what the model had when it is not a number.
double finite_or(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// A lever for this thrust of one engine at this air, from the engine's own laws.
double lever_for_thrust(const jt8d_rating& r, double lbf, double density_ratio, double mach) {
  const double lapse = std::pow(density_ratio, 0.75) * std::max(0.5, 1.0 - 0.28 * mach);
  const double fraction = std::max(0.0, lbf / (r.takeoff_lbf * lapse));
  const double n1 = r.takeoff_n1 * std::pow(fraction, 1.0 / 2.7);
  return std::clamp((n1 - r.idle_n1) / (r.takeoff_n1 - r.idle_n1), 0.0, 1.0);
}

}  // namespace

bool parse_start_state(const std::string& name, start_state& state) {
  if (name == "cold-and-dark") state = start_state::cold_and_dark;
  else if (name == "ready-to-taxi") state = start_state::ready_to_taxi;
  else if (name == "final-approach") state = start_state::final_approach;
  else return false;
  return true;
}

const char* start_state_name(start_state state) {
  switch (state) {
    case start_state::cold_and_dark: return "cold-and-dark";
    case start_state::ready_to_taxi: return "ready-to-taxi";
    case start_state::final_approach: return "final-approach";
    case start_state::today: break;
  }
  return "";
}

double aircraft::weight_lb() const {
  return empty_weight_lb + payload_lb + (fuel_gal[0] + fuel_gal[1] + fuel_gal[2]) * lb_per_gal;
}

aircraft_position aircraft::position() const {
  return {flight.state.east_m, flight.state.north_m, flight.state.altitude_m, flight.state.heading_deg};
}

void aircraft::end() { *this = aircraft{}; }

bool aircraft::token_changed(const cvhost::host& h, int token, double& value) const {
  value = h.get(token);
  auto it = written_tokens_.find(token);
  return it == written_tokens_.end() ? value != 0.0 : it->second != value;
}

void aircraft::write_token(cvhost::host& h, int token, double value) {
  if (pinned_tokens_.count(token) != 0) return;
  if (h.get(token) != value) h.set(token, value);
  written_tokens_[token] = value;
}

template <class T>
bool aircraft::offset_changed(cvhost::host& h, uint32_t offset, T& value) const {
  value = h.offsets().peek<T>(offset);
  int64_t bits = 0;
  std::memcpy(&bits, &value, sizeof(T));
  auto it = written_offsets_.find(offset);
  return it == written_offsets_.end() ? bits != 0 : it->second != bits;
}

template <class T>
void aircraft::write_offset(cvhost::host& h, uint32_t offset, T value) {
  for (uint32_t i = 0; i < sizeof(T); ++i) {
    if (pinned_bytes_.count(offset + i) != 0) return;
  }
  h.offsets().poke<T>(offset, value);
  int64_t bits = 0;
  std::memcpy(&bits, &value, sizeof(T));
  written_offsets_[offset] = bits;
}

void aircraft::begin(cvhost::host& h, start_state state) {
  *this = aircraft{};
  if (state == start_state::today) return;
  active_ = true;
  const field_layout& f = host_field();
  flight.ground_elevation_m = f.elevation_m;
  flight_state& s = flight.state;
  s = {};
  s.altitude_m = f.elevation_m;
  s.heading_deg = f.runway_heading_deg;
  const int variant = [&] {
    const std::string title = h.offsets().title();
    const size_t at = title.find("JT8D-");
    if (at == std::string::npos) return 17;
    if (title.compare(at + 5, 2, "15") == 0) return 15;
    if (title.compare(at + 5, 1, "9") == 0) return 9;
    return 17;
  }();
  if (h.offsets().title().empty()) h.offsets().poke_title("Boeing 737-200 Advanced JT8D-17");
  for (jt8d& e : engines) e.set_variant(variant);
  controls c;
  // On the apron behind the threshold of runway 27, lined up with it.
  s.east_m = 600.0;
  fuel_gal[0] = fuel_gal[1] = 1000.0;
  fuel_gal[2] = 0.0;
  double battery = 0.0, fuel_on = 0.0, flaps = 0.0;
  double parking = 32767.0;
  switch (state) {
    case start_state::cold_and_dark: break;
    case start_state::ready_to_taxi:
      for (jt8d& e : engines) e.run_at_idle();
      battery = fuel_on = 1.0;
      break;
    case start_state::final_approach: {
      for (jt8d& e : engines) e.run_at_idle();
      battery = fuel_on = 1.0;
      parking = 0.0;
      flaps = 30.0;
      fuel_gal[0] = fuel_gal[1] = 700.0;
      // Five miles out on the localizer, on the glideslope.
      s.east_m = 5.0 * metres_per_nm;
      s.altitude_m = f.elevation_m + (s.east_m - f.glideslope_east_m) * std::tan(f.glideslope_deg * radians_per_degree);
      c.flap_deg = flaps;
      flight.weight_lb = weight_lb();
      const double vref = 1.3 * stall_speed_kt(flight.weight_lb, flaps);
      flight.trim_in_air(vref + 5.0, -f.glideslope_deg, c);
      // The thrust that holds the speed down the glideslope.
      const air a = flight.atmosphere();
      const double q = 0.5 * a.density * s.tas_mps * s.tas_mps;
      const double cl = flight.lift_coefficient_at(s.alpha_deg, c);
      const double drag = q * wing_area_m2 * flight.drag_coefficient(cl, c);
      const double need = (drag + flight.weight_lb * newtons_per_lbf * std::sin(s.gamma_rad)) / newtons_per_lbf / 2.0;
      const double lever = lever_for_thrust(engines[0].rating(), need, a.density / sea_level_density, s.mach);
      for (int i = 0; i < 2; ++i) {
        lever_[i] = lever;
        for (int n = 0; n < 200; ++n) {
          engines[i].step({lever, true, true, false, a.density / sea_level_density, s.mach, s.ias_kt}, 0.1);
        }
      }
      break;
    }
    case start_state::today: break;
  }
  flight.weight_lb = weight_lb();
  // The radios as the last crew left them: the ILS of runway 27, the VOR, the NDB.
  h.set_bcd(tk::nav1_active_freq_bcd, f.ils_bcd);
  h.set(tk::nav1_selected_course_deg, f.runway_heading_deg);
  h.set_bcd(tk::nav2_active_freq_bcd, f.vor_bcd);
  h.set_bcd(tk::adf1_freq_main_bcd, f.ndb_bcd);
  h.set(tk::selected_heading_deg, f.runway_heading_deg);
  h.set(tk::cg_fraction_mac, 0.20);
  h.set(tk::battery_master_state, battery);
  h.set(tk::generator_master_state, battery);
  h.set(tk::avionics_master_state, battery);
  h.set(tk::engine_1_fuel_control, fuel_on);
  h.set(tk::engine_2_fuel_control, fuel_on);
  h.set(tk::parking_brake, parking);
  h.set(tk::gear_handle, 16383.0);
  h.set(tk::trailing_edge_flaps, flaps / 40.0 * 16383.0);
  h.set(tk::throttle_1_position, lever_[0] * 16383.0);
  h.set(tk::throttle_2_position, lever_[1] * 16383.0);
  h.set(tk::tank_1_capacity_gal, capacity_gal[0]);
  h.set(tk::tank_2_capacity_gal, capacity_gal[1]);
  h.set(tk::center_tank_capacity_gal, capacity_gal[2]);
  h.set(tk::altimeter_setting_hpa, standard_sea_level_hpa);
  h.set(tk::altimeter_setting_inhg, standard_sea_level_hpa / hpa_per_inhg);
  h.set(tk::probe_heat_state, 1.0);
  h.offsets().poke<uint16_t>(ln::fuel_readiness.address, fuel_ready_word);
  h.offsets().poke<int16_t>(ln::throttle_1_axis.address, static_cast<int16_t>(std::lround(lever_[0] * 16383.0)));
  write_views(h);
  state_ = state;
}

void aircraft::begin_module(cvhost::host& h) {
  // The module's own APU and ground cart, as the aircraft stands.
  if (state_ != start_state::final_approach && h.has_var("apu_rpm")) h.set_var("apu_rpm", 0.0);
  if (state_ == start_state::cold_and_dark && h.has_var("ground_power")) h.set_var("ground_power", 28.0);
}

void aircraft::on_event(cvhost::host& h, uint32_t id, uint32_t value) {
  if (!active_) return;
  namespace ev = cv::event;
  const auto set_mode = [&](int token, bool on) { h.set(token, on ? 1.0 : 0.0); };
  const double v = static_cast<double>(static_cast<int32_t>(value));
  switch (id) {
    case ev::engine_1_starter: starter_timer_[0] = starter_hold_s; break;
    case ev::engine_2_starter: starter_timer_[1] = starter_hold_s; break;
    case ev::ap_nav_track:
      // One lateral mode at a time, as the simulator's autopilot has it.
      set_mode(tk::autopilot_nav_hold, true);
      set_mode(tk::autopilot_heading_hold, false);
      break;
    case ev::ap_nav_release: set_mode(tk::autopilot_nav_hold, false); break;
    case ev::ap_track_release:
    case ev::ap_track_release_2: set_mode(tk::autopilot_approach_hold, false); break;
    case ev::ap_altitude_hold_on: set_mode(tk::autopilot_altitude_hold, true); break;
    case ev::ap_altitude_hold_off:
    case ev::ap_altitude_release: set_mode(tk::autopilot_altitude_hold, false); break;
    case ev::ap_altitude_set: autopilot.altitude_target_ft = v; break;
    case ev::ap_heading_hold_on:
      set_mode(tk::autopilot_heading_hold, true);
      set_mode(tk::autopilot_nav_hold, false);
      break;
    case ev::ap_heading_hold_off: set_mode(tk::autopilot_heading_hold, false); break;
    case ev::ap_vs_value:
    case ev::ap_vs_value_2: autopilot.vs_target_fpm = v; break;
    case ev::ap_vs_engage:
      autopilot.vs_target_fpm = v;
      set_mode(tk::autopilot_pitch_hold, true);
      break;
    case ev::ap_pitch_release: set_mode(tk::autopilot_pitch_hold, false); break;
    case ev::ap_roll_release: autopilot.wing_leveller = false; break;
    case ev::elevator_trim_set: h.set(tk::elevator_trim_rad, v / 16383.0 * 0.26); break;
    case ev::panel_lights_on: h.set(tk::panel_lights_state, 1.0); break;
    case ev::panel_lights_off: h.set(tk::panel_lights_state, 0.0); break;
    case ev::go_around_speed_set: h.set(tk::go_around_speed_reference, v); break;
    case ev::engine_1_fire_handle: h.set(tk::engine_1_fuel_control, 0.0); break;
    case ev::engine_2_fire_handle: h.set(tk::engine_2_fuel_control, 0.0); break;
    default: break;
  }
}

void aircraft::take_up_changes(cvhost::host& h) {
  double v = 0.0;
  flight_state& s = flight.state;
  // The thrust levers: the lever events, and the module holding them through the link.
  const int lever_tokens[2] = {tk::throttle_1_position, tk::throttle_2_position};
  const uint32_t lever_offsets[2] = {ln::throttle_1_lever.address, ln::throttle_2_lever.address};
  for (int i = 0; i < 2; ++i) {
    int16_t w = 0;
    if (offset_changed(h, lever_offsets[i], w)) lever_[i] = std::clamp(w / 16383.0, -1.0, 1.0);
    if (token_changed(h, lever_tokens[i], v) && std::isfinite(v)) {
      lever_[i] = std::clamp(v / 16383.0, -1.0, 1.0);
      if (i == 0)
        write_offset<int16_t>(h, ln::throttle_1_axis.address, static_cast<int16_t>(std::lround(lever_[i] * 16383.0)));
    }
  }
  // The pilot's axes: elevator positive pulled back, aileron positive to the right.
  int16_t axis = 0;
  if (offset_changed(h, ln::elevator_axis.address, axis)) column_ = -axis / 16383.0;
  if (offset_changed(h, ln::aileron_axis.address, axis)) wheel_ = axis / 16383.0;
  // Tanks: the module's levels through the link, or contents given as host inputs.
  const uint32_t level_offsets[3] = {ln::tank_1_level.address, ln::tank_2_level.address, ln::centre_tank_level.address};
  const int content_tokens[3] = {tk::tank_1_contents, tk::tank_2_contents, tk::center_tank_contents};
  const int capacity_tokens[3] = {tk::tank_1_capacity_gal, tk::tank_2_capacity_gal, tk::center_tank_capacity_gal};
  for (int i = 0; i < 3; ++i) {
    if (token_changed(h, capacity_tokens[i], v))
      capacity_gal[i] = std::clamp(finite_or(v, capacity_gal[i]), 0.0, 100000.0);
    int32_t level = 0;
    if (offset_changed(h, level_offsets[i], level))
      fuel_gal[i] = std::clamp(level / full_level, 0.0, 1.0) * capacity_gal[i];
    if (token_changed(h, content_tokens[i], v))
      fuel_gal[i] = std::clamp(finite_or(v, fuel_gal[i]), 0.0, capacity_gal[i]);
  }
  // The aircraft's place, height, heading and speed where a view was given one.
  int64_t lat = 0, lon = 0;
  const bool lat_moved = offset_changed(h, ln::latitude.address, lat);
  const bool lon_moved = offset_changed(h, ln::longitude.address, lon);
  if (lat_moved || lon_moved) {
    from_latitude_longitude(latitude_of(h.offsets().peek<int64_t>(ln::latitude.address)),
                            longitude_of(h.offsets().peek<int64_t>(ln::longitude.address)), s.east_m, s.north_m);
    // Anywhere on earth is a few thousand kilometres at most from the field.
    s.east_m = std::clamp(s.east_m, -2.0e7, 2.0e7);
    s.north_m = std::clamp(s.north_m, -1.0e7, 1.0e7);
  }
  if (token_changed(h, tk::altitude_ft, v) && std::isfinite(v)) {
    s.altitude_m = std::clamp(v, -1000.0, 60000.0) / feet_per_metre;
    s.on_ground = s.altitude_m <= flight.ground_elevation_m + 0.01;
  }
  if (token_changed(h, tk::heading_deg, v) && std::isfinite(v)) s.heading_deg = wrap_360(v);
  const air a = flight.atmosphere();
  uint32_t ias_word = 0;
  const auto take_airspeed = [&](double kt) {
    s.ias_kt = std::clamp(finite_or(kt, s.ias_kt), 0.0, 600.0);
    s.tas_mps = tas_from_cas(s.ias_kt / knots_per_mps, a);
    s.mach = s.tas_mps / a.speed_of_sound;
  };
  if (offset_changed(h, ln::indicated_airspeed.address, ias_word)) take_airspeed(ias_word / 128.0);
  if (token_changed(h, tk::indicated_airspeed_kt, v)) take_airspeed(v);
  double sea_level = 0.0;
  if (offset_changed(h, ln::sea_level_pressure.address, sea_level) && sea_level > 800.0 && sea_level < 1100.0)
    flight.sea_level_hpa = sea_level;
  if (token_changed(h, tk::outside_air_temp_c, v) && std::isfinite(v))
    flight.isa_deviation_c = std::clamp(v, -90.0, 60.0) - atmosphere_at(s.altitude_m).temperature_c;
  // The autopilot's modes as the host inputs show them.
  autopilot.master = h.get(tk::autopilot_master) != 0.0;
  autopilot.heading_hold = h.get(tk::autopilot_heading_hold) != 0.0;
  autopilot.nav_hold = h.get(tk::autopilot_nav_hold) != 0.0;
  autopilot.approach_hold = h.get(tk::autopilot_approach_hold) != 0.0;
  autopilot.altitude_hold = h.get(tk::autopilot_altitude_hold) != 0.0;
  autopilot.vertical_speed = h.get(tk::autopilot_pitch_hold) != 0.0;
  autopilot.selected_heading_deg = finite_or(h.get(tk::selected_heading_deg), autopilot.selected_heading_deg);
}

void aircraft::frame(cvhost::host& h, double dt) {
  if (!active_) return;
  take_up_changes(h);
  flight_state& s = flight.state;
  const air a = flight.atmosphere();
  const double sigma = a.density / sea_level_density;
  // Engines.
  const int fuel_tokens[2] = {tk::engine_1_fuel_control, tk::engine_2_fuel_control};
  double thrust = 0.0;
  for (int i = 0; i < 2; ++i) {
    starter_timer_[i] = std::max(0.0, starter_timer_[i] - dt);
    const bool fuel = fuel_gal[i] > 0.5 || fuel_gal[2] > 0.5;
    engines[i].step({lever_[i], h.get(fuel_tokens[i]) != 0.0, fuel, starter_timer_[i] > 0.0, sigma, s.mach, s.ias_kt},
                    dt);
    thrust += engines[i].thrust_lbf();
  }
  // Controls.
  controls c;
  c.column = std::clamp(column_, -1.0, 1.0);
  c.wheel = std::clamp(wheel_, -1.0, 1.0);
  c.rudder = std::clamp(rudder_, -1.0, 1.0);
  const uint8_t disconnect = h.offsets().peek<uint8_t>(ln::control_disconnect.address);
  if ((disconnect & ln::disconnect_aileron) != 0) {
    c.aileron_by_link = true;
    c.aileron_link = h.offsets().peek<int16_t>(ln::aileron_control.address) / 16383.0;
  }
  if ((disconnect & ln::disconnect_elevator) != 0)
    c.column = -h.offsets().peek<int16_t>(ln::elevator_control.address) / 16383.0;
  c.flap_deg = std::clamp(finite_or(h.get(tk::trailing_edge_flaps), 0.0), 0.0, 16383.0) / 16383.0 * 40.0;
  const double handle = h.get(tk::gear_handle) > 8191.0 ? 1.0 : 0.0;
  if (handle > gear) gear = std::min(handle, gear + dt / gear_travel_s);
  if (handle < gear && !s.on_ground) gear = std::max(handle, gear - dt / gear_travel_s);
  c.gear_down = gear;
  c.speed_brake = std::clamp(finite_or(h.get(tk::spoiler_position), 0.0) / 16383.0, 0.0, 1.0);
  double brake = h.get(tk::parking_brake) > 0.0 ? 1.0 : 0.0;
  brake = std::max(brake, std::max(h.offsets().peek<uint16_t>(ln::brake_left.address),
                                   h.offsets().peek<uint16_t>(ln::brake_right.address)) /
                              16383.0);
  if (std::max(h.offsets().peek<uint8_t>(ln::toe_brake_left.address),
               h.offsets().peek<uint8_t>(ln::toe_brake_right.address)) > 189)
    brake = 1.0;
  c.brake = std::max(brake, toe_brakes_);
  c.thrust_lbf = thrust;
  flight.weight_lb = weight_lb();
  const nav_reading nav1 =
      tune_nav(h.get_bcd(tk::nav1_active_freq_bcd), finite_or(h.get(tk::nav1_selected_course_deg), 0.0), position());
  course_guidance guide{nav1.signal, nav1.course_deg, nav1.cross_track_m};
  flight.step(c, autopilot, guide, dt);
  // A pinned view holds its value over what the step made of it.
  take_up_changes(h);
  write_views(h);
}

void aircraft::write_views(cvhost::host& h) {
  const flight_state& s = flight.state;
  const air a = flight.atmosphere();
  const field_layout& f = host_field();
  const aircraft_position p = position();
  const double feet = s.altitude_m * feet_per_metre;
  // Air data.
  write_token(h, tk::on_ground, s.on_ground ? 1.0 : 0.0);
  write_token(h, tk::indicated_airspeed_kt, s.ias_kt);
  write_offset<uint32_t>(h, ln::indicated_airspeed.address,
                         static_cast<uint32_t>(std::lround(std::max(0.0, s.ias_kt) * 128.0)));
  write_token(h, tk::mach_number_raw, std::round(s.mach * 20480.0));
  write_offset<double>(h, ln::mach.address, s.mach);
  write_token(h, tk::vertical_speed_raw, std::round(s.vertical_speed_mps * 256.0));
  write_token(h, tk::stall_warning, s.stalled ? 1.0 : 0.0);
  write_token(h, tk::altitude_ft, feet);
  write_token(h, tk::ground_elevation_m, flight.ground_elevation_m);
  write_token(h, tk::radio_height_m, std::max(0.0, s.altitude_m - flight.ground_elevation_m));
  write_token(h, tk::outside_air_temp_c, a.temperature_c);
  write_token(h, tk::standard_air_temp_c, atmosphere_at(s.altitude_m).temperature_c);
  const double tat = a.temperature_c + (a.temperature_c + 273.15) * 0.2 * s.mach * s.mach;
  write_token(h, tk::total_air_temp_source, tat / 256.0);
  write_token(h, tk::ambient_pressure_raw, std::round(a.pressure_hpa * 16.0));
  write_offset<double>(h, ln::ambient_pressure_lbf.address, a.pressure_hpa * lbf_per_ft2_per_hpa);
  write_offset<double>(h, ln::sea_level_pressure.address, flight.sea_level_hpa);
  // Attitude, heading and place.
  // The simulator's signs: pitch negative nose up, bank positive to the left.
  write_token(h, tk::pitch_attitude_deg, -s.pitch_deg);
  write_token(h, tk::bank_attitude_deg, -s.bank_deg);
  write_token(h, tk::heading_deg, s.heading_deg);
  write_token(h, tk::inclinometer_ball, s.slip);
  write_offset<int32_t>(h, ln::pitch.address, angle_word(-s.pitch_deg));
  write_offset<int32_t>(h, ln::bank.address, angle_word(-s.bank_deg));
  write_offset<int16_t>(h, ln::magnetic_variation.address, 0);
  write_offset<int16_t>(h, ln::elevator_axis.address,
                        static_cast<int16_t>(std::lround(std::clamp(-column_, -1.0, 1.0) * 16383.0)));
  write_offset<int16_t>(h, ln::aileron_axis.address,
                        static_cast<int16_t>(std::lround(std::clamp(wheel_, -1.0, 1.0) * 16383.0)));
  double lat = 0, lon = 0;
  to_latitude_longitude(s.east_m, s.north_m, lat, lon);
  write_offset<int64_t>(h, ln::latitude.address, latitude_word(lat));
  write_offset<int64_t>(h, ln::longitude.address, longitude_word(lon));
  write_offset<uint32_t>(h, ln::ground_speed.address,
                         static_cast<uint32_t>(std::lround(s.tas_mps * std::cos(s.gamma_rad) * 65536.0)));
  write_offset<double>(h, ln::gross_weight.address, weight_lb());
  write_offset<uint16_t>(h, ln::runtime_state_word.address, 0);
  // Engines.
  const int n1[2] = {tk::engine_1_n1_pct, tk::engine_2_n1_pct}, n2[2] = {tk::engine_1_n2_pct, tk::engine_2_n2_pct};
  const int epr[2] = {tk::engine_1_epr_source_pct, tk::engine_2_epr_source_pct};
  const int thrust[2] = {tk::engine_1_thrust_lbf, tk::engine_2_thrust_lbf};
  const int flow[2] = {tk::engine_1_fuel_flow, tk::engine_2_fuel_flow};
  const int reverser[2] = {tk::engine_1_reverser, tk::engine_2_reverser};
  const int oil[2] = {tk::engine_1_oil_pressure, tk::engine_2_oil_pressure};
  const int valve[2] = {tk::engine_1_start_valve, tk::engine_2_start_valve};
  const uint32_t combustion[2] = {ln::engine_1_combustion.address, ln::engine_2_combustion.address};
  const uint32_t flow_offsets[2] = {ln::engine_1_fuel_flow.address, ln::engine_2_fuel_flow.address};
  const uint32_t lever_offsets[2] = {ln::throttle_1_lever.address, ln::throttle_2_lever.address};
  const int lever_tokens[2] = {tk::throttle_1_position, tk::throttle_2_position};
  for (int i = 0; i < 2; ++i) {
    const jt8d& e = engines[i];
    write_token(h, n1[i], e.n1());
    write_token(h, n2[i], e.n2());
    write_token(h, epr[i], e.epr_source());
    write_token(h, thrust[i], e.thrust_lbf());
    write_token(h, flow[i], e.fuel_flow_lbh());
    write_token(h, reverser[i], e.reverser());
    write_token(h, oil[i], e.oil_pressure_psi() * psf_per_psi);
    write_token(h, valve[i], starter_timer_[i] > 0.0 ? 1.0 : 0.0);
    write_offset<uint16_t>(h, combustion[i], e.burning() ? 1 : 0);
    write_offset<double>(h, flow_offsets[i], e.fuel_flow_lbh());
    write_offset<int16_t>(h, lever_offsets[i], static_cast<int16_t>(std::lround(lever_[i] * 16383.0)));
    write_token(h, lever_tokens[i], std::round(lever_[i] * 16383.0));
  }
  // Fuel.
  const uint32_t level_offsets[3] = {ln::tank_1_level.address, ln::tank_2_level.address, ln::centre_tank_level.address};
  const int content_tokens[3] = {tk::tank_1_contents, tk::tank_2_contents, tk::center_tank_contents};
  const int capacity_tokens[3] = {tk::tank_1_capacity_gal, tk::tank_2_capacity_gal, tk::center_tank_capacity_gal};
  for (int i = 0; i < 3; ++i) {
    write_token(h, capacity_tokens[i], capacity_gal[i]);
    write_token(h, content_tokens[i], fuel_gal[i]);
    const double level = capacity_gal[i] > 0.0 ? fuel_gal[i] / capacity_gal[i] * full_level : 0.0;
    write_offset<int32_t>(h, level_offsets[i], static_cast<int32_t>(std::clamp(level, 0.0, full_level)));
  }
  // Gear and power.
  write_token(h, tk::gear_extension, std::round(gear * 16383.0));
  write_token(h, tk::gear_extension_other, std::round(gear * 16383.0));
  write_token(h, tk::gear_extension_third, std::round(gear * 16383.0));
  const bool battery = h.get(tk::battery_master_state) != 0.0;
  write_token(h, tk::panel_power, battery ? 1.0 : 0.0);
  write_token(h, tk::instrument_power, battery && h.get(tk::avionics_master_state) != 0.0 ? 1.0 : 0.0);
  // Radios.
  const nav_reading nav1 =
      tune_nav(h.get_bcd(tk::nav1_active_freq_bcd), finite_or(h.get(tk::nav1_selected_course_deg), 0.0), p);
  const nav_reading nav2 = tune_nav(h.get_bcd(tk::nav2_active_freq_bcd), 0.0, p);
  write_token(h, tk::nav1_signal, nav1.signal ? 1.0 : 0.0);
  write_token(h, tk::nav1_localizer, nav1.is_localizer ? 1.0 : 0.0);
  write_token(h, tk::nav1_course_deviation, nav1.deviation);
  write_token(h, tk::nav1_to_from, nav1.to_from);
  write_token(h, tk::nav1_glideslope_received, nav1.glideslope ? 1.0 : 0.0);
  write_token(h, tk::glideslope_deviation, nav1.glideslope_deviation);
  write_token(h, tk::nav1_dme_distance_nm, nav1.dme ? nav1.dme_nm : 0.0);
  write_token(h, tk::vor1_bearing_deg, nav1.bearing_to_deg);
  write_token(h, tk::nav2_signal, nav2.signal ? 1.0 : 0.0);
  write_token(h, tk::vor2_bearing_deg, nav2.bearing_to_deg);
  const nav_reading* dme[2] = {&nav1, &nav2};
  const uint32_t dme_lat[2] = {ln::nav1_dme_latitude.address, ln::nav2_dme_latitude.address};
  const uint32_t dme_lon[2] = {ln::nav1_dme_longitude.address, ln::nav2_dme_longitude.address};
  const uint32_t status[2] = {ln::nav1_status.address, ln::nav2_status.address};
  for (int i = 0; i < 2; ++i) {
    double dlat = 0, dlon = 0;
    to_latitude_longitude(dme[i]->dme_east_m, dme[i]->dme_north_m, dlat, dlon);
    write_offset<int32_t>(h, dme_lat[i],
                          dme[i]->dme ? static_cast<int32_t>(std::lround(dlat * latitude_units / 90.0)) : 0);
    write_offset<int32_t>(
        h, dme_lon[i],
        dme[i]->dme ? static_cast<int32_t>(static_cast<int64_t>(std::llround(dlon / 360.0 * 4294967296.0))) : 0);
    write_offset<uint8_t>(h, status[i], dme[i]->dme ? 0x01 : 0x08);
  }
  write_offset<int16_t>(h, ln::nav1_dme_elevation.address, static_cast<int16_t>(std::lround(nav1.dme_elevation_m)));
  write_offset<int32_t>(h, ln::nav2_dme_elevation.address, static_cast<int32_t>(std::lround(nav2.dme_elevation_m)));
  const adf_reading adf = tune_adf(h.get_bcd(tk::adf1_freq_main_bcd), p);
  write_token(h, tk::adf1_signal, adf.signal ? 1.0 : 0.0);
  write_token(h, tk::adf1_bearing_deg, adf.relative_bearing_deg);
  write_token(h, tk::marker_beacon_state, marker_over(p));
  (void)f;
}

}  // namespace cvair
