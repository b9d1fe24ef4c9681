#pragma once
// International Standard Atmosphere (ICAO Doc 7488) below 20 km, shifted by the day's
// sea-level pressure and temperature deviation as the simulator's weather shifts it.
#include <algorithm>
#include <cmath>

namespace cvair {

inline constexpr double feet_per_metre = 3.280839895;
inline constexpr double knots_per_mps = 1.943844492;
inline constexpr double metres_per_nm = 1852.0;
inline constexpr double gravity = 9.80665;
inline constexpr double sea_level_density = 1.225;  // kg/m3
inline constexpr double standard_sea_level_hpa = 1013.25;
inline constexpr double pi = 3.14159265358979323846;
inline constexpr double radians_per_degree = pi / 180.0;

struct air {
  double pressure_hpa;
  double temperature_c;
  double density;         // kg/m3
  double speed_of_sound;  // m/s
};

// `altitude_m` geometric above mean sea level, taken as geopotential (the difference is
// a few metres at the heights flown here).
inline air atmosphere_at(double altitude_m, double sea_level_hpa = standard_sea_level_hpa,
                         double isa_deviation_c = 0.0) {
  const double h = std::clamp(altitude_m, -500.0, 20000.0);
  constexpr double t0 = 288.15, lapse = 0.0065, tropopause = 11000.0;
  const double t_std = h < tropopause ? t0 - lapse * h : t0 - lapse * tropopause;
  double ratio = std::pow(1.0 - lapse * std::min(h, tropopause) / t0, 5.255876);
  if (h > tropopause) ratio *= std::exp(-gravity * (h - tropopause) / (287.05287 * t_std));
  const double p = sea_level_hpa * ratio;
  const double t = t_std + isa_deviation_c;
  return {p, t - 273.15, p * 100.0 / (287.05287 * t), std::sqrt(1.4 * 287.05287 * t)};
}

// Calibrated airspeed from true airspeed (subsonic, compressible), and back.
inline double cas_from_tas(double tas, const air& a) {
  const double p0 = standard_sea_level_hpa * 100.0, a0 = 340.294;
  const double p = a.pressure_hpa * 100.0;
  const double mach = tas / a.speed_of_sound;
  const double qc = p * (std::pow(1.0 + 0.2 * mach * mach, 3.5) - 1.0);
  return a0 * std::sqrt(5.0 * (std::pow(qc / p0 + 1.0, 1.0 / 3.5) - 1.0));
}

inline double tas_from_cas(double cas, const air& a) {
  const double p0 = standard_sea_level_hpa * 100.0, a0 = 340.294;
  const double p = a.pressure_hpa * 100.0;
  const double qc = p0 * (std::pow(1.0 + 0.2 * (cas / a0) * (cas / a0), 3.5) - 1.0);
  const double mach = std::sqrt(5.0 * (std::pow(qc / p + 1.0, 1.0 / 3.5) - 1.0));
  return mach * a.speed_of_sound;
}

}  // namespace cvair
