#include "host/aircraft/jt8d.h"

#include <algorithm>
#include <cmath>

namespace cvair {

namespace {

// Take-off (5 min) ratings. Ground idle is where the module's own start simulation ends
// (N1 33, N2 56; the -17 35 and 59), so the instruments hand over without a jump.
constexpr jt8d_rating ratings[] = {
    {9, 14500.0, 94.4, 93.1, 2.038, 8628.0, 33.0, 56.0, 950.0},
    {15, 15500.0, 97.4, 94.6, 2.130, 9765.0, 33.0, 56.0, 1000.0},
    {17, 16000.0, 96.6, 93.7, 2.185, 9854.0, 35.0, 59.0, 1050.0},
};

constexpr double light_off_n2 = 12.0;     // fuel lights the engine from here up
constexpr double ignition_delay_s = 2.5;  // fuel on to light-off
constexpr double starter_n2 = 26.0;       // what the air turbine alone reaches
constexpr double starter_time_constant = 9.0;
constexpr double start_acceleration = 1.9;                     // %N2 per second to idle once lit
constexpr double spool_time_constant = 1.3;                    // N1 about its demand, running
constexpr double spool_up_rate = 14.0, spool_down_rate = 9.0;  // %N1 per second
constexpr double rundown_time_constant = 12.0;
constexpr double thrust_exponent = 2.7;    // thrust against N1 over its take-off N1
constexpr double reverse_fraction = 0.45;  // reverse thrust over forward at the same N1
constexpr double reverser_travel_s = 2.0;

double slew(double value, double target, double up, double down, double dt) {
  if (target > value) return std::min(target, value + up * dt);
  return std::max(target, value - down * dt);
}

}  // namespace

const jt8d_rating& jt8d_rating_for(int variant) {
  for (const jt8d_rating& r : ratings) {
    if (r.variant == variant) return r;
  }
  return ratings[2];
}

void jt8d::set_variant(int variant) { rating_ = &jt8d_rating_for(variant); }

void jt8d::run_at_idle() {
  burning_ = true;
  ignition_timer_ = ignition_delay_s;
  n1_ = rating_->idle_n1;
  n2_ = rating_->idle_n2;
  step({0.0, true, true, false, 1.0, 0.0, 0.0}, 0.0);
}

void jt8d::stop() {
  burning_ = false;
  ignition_timer_ = 0.0;
  n1_ = n2_ = thrust_ = ff_ = oil_psi_ = reverser_ = 0.0;
  epr_ = 1.0;
}

void jt8d::step(const engine_conditions& c, double dt) {
  const jt8d_rating& r = *rating_;
  const bool can_burn = c.fuel_on && c.fuel_available;
  if (burning_ && !can_burn) burning_ = false;
  if (!burning_) {
    ignition_timer_ = can_burn && n2_ >= light_off_n2 ? ignition_timer_ + dt : 0.0;
    if (ignition_timer_ >= ignition_delay_s) burning_ = true;
  }
  // Windmilling: the ram air turns both spools roughly with the airspeed.
  const double wind_n2 = std::max(0.0, c.airspeed_kt * 0.0709 - 0.44);
  const double wind_n1 = std::max(0.0, c.airspeed_kt * 0.05);
  reverser_ =
      slew(reverser_, c.lever < -0.02 && burning_ ? 1.0 : 0.0, 1.0 / reverser_travel_s, 1.0 / reverser_travel_s, dt);
  if (burning_ && n2_ < r.idle_n2 - 0.5 && n1_ < r.idle_n1 + 1.0) {
    // Accelerating from light-off: the fuel control schedules N2 up to idle.
    const double assist = c.starter ? 0.4 : 0.0;
    n2_ = std::min(r.idle_n2, n2_ + (start_acceleration + assist) * dt);
    const double n1_target = r.idle_n1 * std::clamp((n2_ - 20.0) / (r.idle_n2 - 20.0), 0.0, 1.0);
    n1_ = slew(n1_, std::max(n1_target, (n2_ - 10.0) * 0.4), 6.0, 3.0, dt);
  } else if (burning_) {
    const double demand = std::clamp(std::fabs(c.lever), 0.0, 1.0);
    // The fuel control holds corrected speed: the same lever gives a little more N1 aloft.
    const double n1_target = r.idle_n1 + (r.takeoff_n1 - r.idle_n1) * demand;
    const double filtered = n1_ + (n1_target - n1_) * std::min(1.0, dt / spool_time_constant);
    n1_ = slew(n1_, filtered, spool_up_rate, spool_down_rate, dt);
    const double part = std::clamp((n1_ - r.idle_n1) / (r.takeoff_n1 - r.idle_n1), 0.0, 1.2);
    n2_ = r.idle_n2 + (r.takeoff_n2 - r.idle_n2) * std::pow(part, 0.6);
  } else {
    const double target = c.starter ? std::max(starter_n2, wind_n2) : wind_n2;
    const double tau = c.starter && n2_ < target ? starter_time_constant : rundown_time_constant;
    n2_ += (target - n2_) * std::min(1.0, dt / tau);
    const double n1_target = std::max(wind_n1, std::max(0.0, n2_ - 10.0) * 0.4);
    n1_ += (n1_target - n1_) * std::min(1.0, dt / tau);
  }
  n1_ = std::max(0.0, n1_);
  n2_ = std::max(0.0, n2_);

  // Thrust and flow at this N1, lapsing with density and, less, with Mach.
  const double fraction = std::pow(std::max(0.0, n1_) / r.takeoff_n1, thrust_exponent);
  const double lapse = std::pow(std::clamp(c.density_ratio, 0.05, 1.5), 0.75) * std::max(0.5, 1.0 - 0.28 * c.mach);
  const double gross = burning_ ? r.takeoff_lbf * fraction * lapse : 0.0;
  const double ram_drag = burning_ ? 0.0 : -60.0 * c.mach * 10.0 * c.density_ratio;
  thrust_ = gross * (1.0 - reverser_ * (1.0 + reverse_fraction)) + ram_drag;
  const double idle_fraction = std::pow(r.idle_n1 / r.takeoff_n1, thrust_exponent);
  const double flow_part = std::clamp((fraction - idle_fraction) / (1.0 - idle_fraction), 0.0, 1.3);
  const double flow_lapse = std::pow(std::clamp(c.density_ratio, 0.05, 1.5), 0.8);
  if (!burning_) {
    ff_ = ignition_timer_ > 0.0 ? 600.0 : 0.0;
  } else if (n2_ < r.idle_n2 - 0.5) {
    ff_ = r.idle_ff_lbh * std::clamp(n2_ / r.idle_n2, 0.6, 1.0);
  } else {
    ff_ = (r.idle_ff_lbh + (r.takeoff_ff_lbh - r.idle_ff_lbh) * flow_part) * flow_lapse;
  }
  epr_ = burning_ ? 1.02 + (r.takeoff_epr - 1.02) * std::clamp(fraction, 0.0, 1.1) : 1.0;
  // Oil pressure follows N2: about 40 psi at idle, 55 at take-off.
  const double oil = n2_ < 1.0         ? 0.0
                     : n2_ < r.idle_n2 ? 40.0 * n2_ / r.idle_n2
                                       : 40.0 + 15.0 * (n2_ - r.idle_n2) / (r.takeoff_n2 - r.idle_n2);
  oil_psi_ += (oil - oil_psi_) * std::min(1.0, dt / 1.5);
  if (dt == 0.0) oil_psi_ = oil;
}

double jt8d::epr_source() const {
  // The module's EPR is 0.0002 X^2 - 0.0083 X + 1.07; X for the engine's EPR.
  const double disc = 0.0083 * 0.0083 - 4.0 * 0.0002 * (1.07 - epr_);
  return (0.0083 + std::sqrt(std::max(0.0, disc))) / (2.0 * 0.0002);
}

}  // namespace cvair
