#pragma once
// The simulator's aircraft behind the host: one state of which the host inputs and the
// offset server are two views, in the units each uses. Each frame it takes up what
// changed in either view (an event's input, a module write through the link, a value a
// scenario gave), steps the engines, systems and flight, and writes both views again,
// leaving alone any value a scenario pinned.
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "host/aircraft/flight_model.h"
#include "host/aircraft/jt8d.h"
#include "host/aircraft/radio_world.h"

namespace cvhost {
class host;
}

namespace cvair {

enum class start_state { today, cold_and_dark, ready_to_taxi, final_approach };
// "cold-and-dark", "ready-to-taxi", "final-approach"; false for anything else.
bool parse_start_state(const std::string& name, start_state& state);
const char* start_state_name(start_state state);

class aircraft {
 public:
  bool active() const { return active_; }
  // Loads the state and writes both views; `today` leaves the host as it was.
  void begin(cvhost::host& h, start_state state);
  // After the gauges' install: what the module keeps itself (its APU, the ground cart).
  void begin_module(cvhost::host& h);
  void end();
  // One frame before the gauges update.
  void frame(cvhost::host& h, double dt);
  // The simulator's own handling of an event that no host input shows directly.
  void on_event(cvhost::host& h, uint32_t id, uint32_t value);

  // A scenario's value holds over the model until a reset.
  void pin_token(int token) { pinned_tokens_.insert(token); }
  void pin_offset(uint32_t offset, uint32_t size) {
    for (uint32_t i = 0; i < size; ++i) pinned_bytes_.insert(offset + i);
  }
  bool token_pinned(int token) const { return pinned_tokens_.count(token) != 0; }

  // The pilot's own controls, which no gauge moves: column and wheel, rudder pedals, toe
  // brakes, gear lever.
  void set_column(double v) { column_ = v; }
  void set_wheel(double v) { wheel_ = v; }
  void set_rudder(double v) { rudder_ = v; }
  double rudder() const { return rudder_; }
  void set_toe_brakes(double v) { toe_brakes_ = v; }
  double column() const { return column_; }
  double wheel() const { return wheel_; }

  flight_model flight;
  jt8d engines[2];
  autopilot_modes autopilot;
  double payload_lb = 20000.0;
  double fuel_gal[3] = {0, 0, 0};  // tank 1, tank 2, centre
  double capacity_gal[3] = {1499.0, 1499.0, 2300.0};
  double gear = 1.0;  // 0 up .. 1 down and locked
  double weight_lb() const;

 private:
  bool active_ = false;
  start_state state_ = start_state::today;
  std::set<int> pinned_tokens_;
  std::set<uint32_t> pinned_bytes_;
  std::map<int, double> written_tokens_;
  std::map<uint32_t, int64_t> written_offsets_;
  double column_ = 0.0, wheel_ = 0.0, rudder_ = 0.0, toe_brakes_ = 0.0;
  double starter_timer_[2] = {0, 0};
  double lever_[2] = {0, 0};

  // Views: what changed since this model wrote it, and writing.
  bool token_changed(const cvhost::host& h, int token, double& value) const;
  void write_token(cvhost::host& h, int token, double value);
  template <class T>
  bool offset_changed(cvhost::host& h, uint32_t offset, T& value) const;
  template <class T>
  void write_offset(cvhost::host& h, uint32_t offset, T value);
  void take_up_changes(cvhost::host& h);
  void write_views(cvhost::host& h);
  aircraft_position position() const;
};

}  // namespace cvair
