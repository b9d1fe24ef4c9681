#pragma once
// An aircraft with only the systems gauge placed: engines turning, host masters on,
// the host clock ticking once per 18 frames when asked to.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/host_fixture.h"

namespace cvtest {

namespace token {
inline constexpr int clock_seconds = 5;
inline constexpr int on_ground = 60;
inline constexpr int airspeed_kt = 61;
inline constexpr int yaw_damper = 114;
inline constexpr int centre_capacity = 290;
inline constexpr int tank_1_capacity = 292;
inline constexpr int tank_2_capacity = 298;
inline constexpr int centre_contents = 305;
inline constexpr int spoiler_value = 325;
inline constexpr int spoiler_position = 326;
inline constexpr int flaps = 329;
inline constexpr int outside_air_temp = 341;
inline constexpr int generator_master = 363;
inline constexpr int battery_master = 364;
inline constexpr int speedbrake_lever = 559;
inline constexpr int fuel_lever_1 = 560;
inline constexpr int fuel_lever_2 = 570;
inline constexpr int n2_1 = 625;
inline constexpr int fuel_flow_1 = 638;
inline constexpr int n2_2 = 644;
inline constexpr int fuel_flow_2 = 657;
inline constexpr int avionics_master = 740;
inline constexpr int elevator_trim = 783;
inline constexpr int ground_spoilers = 866;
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
