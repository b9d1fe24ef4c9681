#pragma once
// An aircraft with only the systems gauge placed: engines turning, host masters on,
// the host clock ticking once per 18 frames when asked to.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/host_fixture.h"

namespace cvtest {

namespace token {
inline constexpr int clock_seconds = cv::token::clock_seconds;
inline constexpr int on_ground = cv::token::on_ground;
inline constexpr int airspeed_kt = cv::token::indicated_airspeed_kt;
inline constexpr int yaw_damper = cv::token::yaw_damper_state;
inline constexpr int centre_capacity = cv::token::center_tank_capacity_gal;
inline constexpr int tank_1_capacity = cv::token::tank_1_capacity_gal;
inline constexpr int tank_2_capacity = cv::token::tank_2_capacity_gal;
inline constexpr int centre_contents = cv::token::center_tank_contents;
inline constexpr int spoiler_value = cv::token::spoiler_value;
inline constexpr int spoiler_position = cv::token::spoiler_position;
inline constexpr int flaps = cv::token::trailing_edge_flaps;
inline constexpr int outside_air_temp = cv::token::outside_air_temp_c;
inline constexpr int generator_master = cv::token::generator_master_state;
inline constexpr int battery_master = cv::token::battery_master_state;
inline constexpr int speedbrake_lever = cv::token::speedbrake_lever_value;
inline constexpr int fuel_lever_1 = cv::token::engine_1_fuel_control;
inline constexpr int fuel_lever_2 = cv::token::engine_2_fuel_control;
inline constexpr int n2_1 = cv::token::engine_1_n2_pct;
inline constexpr int fuel_flow_1 = cv::token::engine_1_fuel_flow;
inline constexpr int n2_2 = cv::token::engine_2_n2_pct;
inline constexpr int fuel_flow_2 = cv::token::engine_2_fuel_flow;
inline constexpr int avionics_master = cv::token::avionics_master_state;
inline constexpr int elevator_trim = cv::token::elevator_trim_rad;
inline constexpr int ground_spoilers = cv::token::ground_spoiler_state;
}  // namespace token

class systems_test : public host_test {
 protected:
  // The systems gauge started with both engines at `n2` percent.
  void start_aircraft(bool on_ground, double n2 = 60.0) {
    host.set(token::on_ground, on_ground ? 1.0 : 0.0);
    host.set(token::n2_1, n2);
    host.set(token::n2_2, n2);
    host.set(token::battery_master, 1.0);
    host.set(token::generator_master, 1.0);
    host.set(token::avionics_master, 1.0);
    ASSERT_TRUE(host.place("systems"));
    host.start();
  }

  // Host clock seconds advance by one, then a second of frames runs.
  void run_ticking_seconds(int seconds) {
    for (int s = 0; s < seconds; ++s) {
      host.set(token::clock_seconds, static_cast<double>((static_cast<int>(host.get(token::clock_seconds)) + 1) % 60));
      host.run_frames(cvhost::frames_per_second);
    }
  }

  template <class T>
  std::vector<T> written(uint32_t offset) const {
    std::vector<T> values;
    for (const cvhost::offset_access& a : host.offsets().writes_to(offset, sizeof(T))) {
      if (a.offset != offset || a.bytes.size() != sizeof(T)) continue;
      T v;
      std::memcpy(&v, a.bytes.data(), sizeof(T));
      values.push_back(v);
    }
    return values;
  }

  std::vector<uint32_t> event_values(uint32_t id) const {
    std::vector<uint32_t> values;
    for (const cvhost::host_event& e : host.events())
      if (e.id == id) values.push_back(e.value);
    return values;
  }
};

}  // namespace cvtest
