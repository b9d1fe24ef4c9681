#pragma once
// A point-mass 737-200 Advanced over a flat earth around the host's field: lift and drag
// from a polar with flap, gear and spoiler increments, the engines' thrust, weight; on
// the runway, rolling and braking friction and nose-wheel steering. Attitude comes from
// the pilot's column and wheel or from the simulator's autopilot modes.
#include "host/aircraft/atmosphere.h"

namespace cvair {

inline constexpr double wing_area_m2 = 102.0;
inline constexpr double wing_span_m = 28.35;
inline constexpr double empty_weight_lb = 59789.0;
inline constexpr double max_takeoff_weight_lb = 115500.0;
inline constexpr double max_landing_weight_lb = 103000.0;
inline constexpr double kg_per_lb = 0.45359237;
inline constexpr double newtons_per_lbf = 4.448222;

// Maximum lift coefficient with the flaps at `flap_deg` (0..40), gear and spoilers aside.
double max_lift_coefficient(double flap_deg);
// The 1-g stall speed (calibrated, kt) at a weight and flap setting.
double stall_speed_kt(double weight_lb, double flap_deg);

struct autopilot_modes {
  bool master = false;
  bool heading_hold = false;   // bank toward the selected heading
  bool nav_hold = false;       // intercept and track the NAV1 course
  bool approach_hold = false;  // localizer tracking, as nav hold on an ILS
  bool altitude_hold = false;
  bool vertical_speed = false;  // hold vs_target_fpm
  bool wing_leveller = false;
  double selected_heading_deg = 0.0;
  double altitude_target_ft = 0.0;
  double vs_target_fpm = 0.0;
};

struct controls {
  double column = 0.0;           // -1 pulled fully back .. 1 pushed (the axis's sign)
  double wheel = 0.0;            // -1 left .. 1 right; on the ground it also steers
  double rudder = 0.0;           // pedals, -1 left .. 1 right: the nose wheel on the ground, yaw aloft
  bool aileron_by_link = false;  // the module flies the ailerons itself
  double aileron_link = 0.0;     // its command, -1 .. 1
  double flap_deg = 0.0;
  double gear_down = 1.0;      // 0 up .. 1 down and locked
  double speed_brake = 0.0;    // 0 .. 1 of the spoilers out
  double brake = 0.0;          // 0 .. 1 of the wheel brakes
  double thrust_lbf = 0.0;     // both engines
  double elevator_trim = 0.0;  // radians, nose up positive
};

// Where the localizer or VOR course lies, for nav and approach hold.
struct course_guidance {
  bool valid = false;
  double course_deg = 0.0;
  double cross_track_m = 0.0;  // positive right of the course
};

struct flight_state {
  double east_m = 0.0, north_m = 0.0;  // from the field's reference point
  double altitude_m = 0.0;             // above mean sea level
  double heading_deg = 0.0;            // true
  double tas_mps = 0.0;
  double gamma_rad = 0.0;  // flight path angle
  double pitch_deg = 0.0, bank_deg = 0.0;
  double vertical_speed_mps = 0.0;
  bool on_ground = true;
  bool stalled = false;
  double ias_kt = 0.0, mach = 0.0;
  double alpha_deg = 0.0;
  double slip = 0.0;  // ball, -1 .. 1
};

class flight_model {
 public:
  flight_state state;
  double weight_lb = 100000.0;
  double ground_elevation_m = 0.0;
  double sea_level_hpa = standard_sea_level_hpa;
  double isa_deviation_c = 0.0;

  air atmosphere() const { return atmosphere_at(state.altitude_m, sea_level_hpa, isa_deviation_c); }
  void step(const controls& c, const autopilot_modes& ap, const course_guidance& nav, double dt);
  // Puts the aircraft in steady flight at this indicated airspeed and flight path.
  void trim_in_air(double ias_kt, double gamma_deg, const controls& c);
  double lift_coefficient_at(double alpha_deg, const controls& c) const;
  double drag_coefficient(double cl, const controls& c) const;

 private:
  double roll_target(const controls& c, const autopilot_modes& ap, const course_guidance& nav) const;
  double pitch_rate(const controls& c, const autopilot_modes& ap) const;
};

}  // namespace cvair
