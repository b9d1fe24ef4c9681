#pragma once
// An aircraft with only the systems gauge placed: engines turning, host masters on,
// the host clock ticking once per 18 frames when asked to.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/host_fixture.h"

namespace cvtest {

class systems_test : public host_test {
 protected:
  // The systems gauge started with both engines at `n2` percent.
  void start_aircraft(bool on_ground, double n2 = 60.0) {
    host.set(token::on_ground, on_ground ? 1.0 : 0.0);
    host.set(token::engine_1_n2_pct, n2);
    host.set(token::engine_2_n2_pct, n2);
    host.set(token::battery_master_state, 1.0);
    host.set(token::generator_master_state, 1.0);
    host.set(token::avionics_master_state, 1.0);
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
