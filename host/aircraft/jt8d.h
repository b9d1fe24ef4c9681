#pragma once
// One JT8D as the simulator runs it: the starter turns N2, fuel lights it off above the
// light-off speed, it spools to idle, then N1, N2, thrust, fuel flow and oil follow the
// lever; it flames out when the fuel is cut off or runs dry, and windmills in the air.
// Take-off figures are Pratt & Whitney's published ratings (README, "The aircraft").

namespace cvair {

struct jt8d_rating {
  int variant;         // 9, 15 or 17
  double takeoff_lbf;  // sea level, static
  double takeoff_n1, takeoff_n2;
  double takeoff_epr;
  double takeoff_ff_lbh;
  double idle_n1, idle_n2;
  double idle_ff_lbh;
};

const jt8d_rating& jt8d_rating_for(int variant);

struct engine_conditions {
  double lever = 0.0;          // -1 full reverse .. 0 idle .. 1 full forward
  bool fuel_on = false;        // start lever at IDLE
  bool fuel_available = true;  // a tank feeds it
  bool starter = false;        // the start valve is open and the starter turns
  double density_ratio = 1.0;  // ambient over sea-level standard
  double mach = 0.0;
  double airspeed_kt = 0.0;  // indicated, for windmilling
};

class jt8d {
 public:
  explicit jt8d(int variant = 17) { set_variant(variant); }
  void set_variant(int variant);
  const jt8d_rating& rating() const { return *rating_; }

  void step(const engine_conditions& c, double dt);
  // Straight to idle (or stopped), for the starting states.
  void run_at_idle();
  void stop();

  bool burning() const { return burning_; }
  double n1() const { return n1_; }
  double n2() const { return n2_; }
  double thrust_lbf() const { return thrust_; }
  double fuel_flow_lbh() const { return ff_; }
  double oil_pressure_psi() const { return oil_psi_; }
  bool reverser_deployed() const { return reverser_ > 0.5; }
  double reverser() const { return reverser_; }
  // The input from which the module computes its EPR (its quadratic of this value).
  double epr_source() const;
  double epr() const { return epr_; }

 private:
  const jt8d_rating* rating_ = nullptr;
  bool burning_ = false;
  double ignition_timer_ = 0.0;
  double n1_ = 0.0, n2_ = 0.0, thrust_ = 0.0, ff_ = 0.0, oil_psi_ = 0.0, epr_ = 1.0;
  double reverser_ = 0.0;  // 0 stowed .. 1 deployed
};

}  // namespace cvair
