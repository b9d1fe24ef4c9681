// Air data that many instruments share, derived once per update from the link and
// the host: airspeed, Mach, bank, gross weight, ground speed, pressure altitude, air
// temperatures and the time since lift-off.
#include <cmath>

#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "state/state.h"
#include "systems/cycle.h"
#include "systems/steps.h"

namespace cv::systems {
namespace {

constexpr f64 airspeed_scale = 1.0 / 128.0;
constexpr f64 max_airspeed_kt = 1000.0;
constexpr f64 bank_scale = 8.381903171539307e-08;           // degrees per unit, 2^32 per turn
constexpr f64 ground_speed_scale = 3.0036986343503938e-05;  // m/s x 65536 to m/s x 1.9685
constexpr f64 pressure_raw_to_hpa = 0.0625;
constexpr f64 hpa_to_atmospheres = 0.0009869232667160128;
constexpr f64 pressure_altitude_exponent = 0.190284;
constexpr f64 pressure_altitude_ft = 145366.45;
constexpr f64 total_air_temp_scale = 256.0;
constexpr u8 air_timer_step = 2;
constexpr u8 air_timer_full = 54;

// A host or link value outside what the quantity can be keeps the last good one.
f64 sane(f64 value, f64 lo, f64 hi, f64 last) { return clamp_f64(finite_or(value, last), lo, hi); }

}  // namespace

void air_data() {
  services_state& s = services;
  const link_reads& in = link_in;
  s.ias_fsuipc = sane(static_cast<f64>(in.indicated_airspeed_raw) * airspeed_scale, 0.0, max_airspeed_kt, s.ias_fsuipc);
  s.mach_fsuipc = sane(in.mach, 0.0, 5.0, s.mach_fsuipc);
  s.bank_deg = static_cast<f64>(in.bank_raw) * bank_scale;
  s.gross_weight_lb = sane(in.gross_weight_lb, 0.0, 1.0e6, s.gross_weight_lb);
  s.gross_weight_klb = s.gross_weight_lb * 0.001;
  s.ground_speed_value = static_cast<f64>(in.ground_speed_raw) * ground_speed_scale;

  const f64 atmospheres = panel::last(input::ambient_pressure_raw) * pressure_raw_to_hpa * hpa_to_atmospheres;
  if (finite_or(atmospheres, 0.0) > 0.0) {
    const f64 ratio = std::pow(min_f64(atmospheres, 1.5), pressure_altitude_exponent);
    s.pressure_altitude = (1.0 - ratio) * pressure_altitude_ft;
  }
  s.indicated_altitude = sane(panel::last(input::altitude_ft), -2000.0, 100000.0, s.indicated_altitude);
  s.total_air_temp =
      sane(panel::last(input::total_air_temp_source) * total_air_temp_scale, -100.0, 150.0, s.total_air_temp);
  s.outside_air_temp = sane(panel::last(input::outside_air_temp_c), -100.0, 100.0, s.outside_air_temp);
  s.theta_root = std::sqrt((s.total_air_temp + 273.0) / 288.0);

  const f64 on_ground = panel::last(input::on_ground);
  s.on_ground = saturate<i32>(on_ground);
  u8& air_timer = electrical.air_timer;
  if (on_ground != 0.0) {
    air_timer = 0;
  } else {
    air_timer =
        air_timer + air_timer_step < air_timer_full ? static_cast<u8>(air_timer + air_timer_step) : air_timer_full;
  }
}

}  // namespace cv::systems
