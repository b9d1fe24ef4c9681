#pragma once
// One substitute host per test binary: the module is loaded once, as the simulator
// loads it, and put back to its load state before every test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "host/host.h"
#include "module/host_events.h"
#include "module/host_tokens.h"

namespace cvtest {

// Checked after every frame while set: what must hold of the shared state whatever
// the host feeds the module.
inline bool check_invariants = true;
// Variables a test itself fills with absurd values, as another gauge might.
inline std::set<std::string> invariant_exempt;

inline void check_shared_state(cvhost::host& h, long frame) {
  const corvane_host_access_record* access = h.module().access;
  if (!check_invariants || access == nullptr) return;
  static const char* const levels[] = {"ac_bus_1",   "ac_bus_2",       "battery_bus",    "dc_bus_1",
                                       "dc_bus_2",   "dc_standby_bus", "ac_standby_bus", "gen_bus_1",
                                       "gen_bus_2",  "xfr_bus_1",      "xfr_bus_2",      "ground_power"};
  for (uint32_t i = 0; i < access->state_table_size; ++i) {
    const cv::state_var& v = access->state_table[i];
    if (invariant_exempt.count(v.name) != 0) continue;
    if (v.kind == cv::state_kind::k_f64 && !std::isfinite(*static_cast<const double*>(v.address))) {
      h.report_violation("frame " + std::to_string(frame) + ": " + v.name + " is not finite");
    }
    if (v.kind != cv::state_kind::k_u8) continue;
    for (const char* level : levels) {
      const uint8_t value = *static_cast<const uint8_t*>(v.address);
      if (std::strcmp(level, v.name) == 0 && value != 0 && value != 28) {
        h.report_violation("frame " + std::to_string(frame) + ": " + v.name + " = " + std::to_string(value));
      }
    }
  }
}

inline cvhost::host& shared_host() {
  static cvhost::host* instance = [] {
    auto* h = new cvhost::host();
    std::string error;
    if (!h->load(CORVANE_GAU_PATH, error)) {
      ADD_FAILURE() << "cannot load the module: " << error;
    }
    h->on_frame_end([h](long frame) { check_shared_state(*h, frame); });
    return h;
  }();
  return *instance;
}

inline const std::string bundled_panel = std::string(CORVANE_SOURCE_DIR) + "/panel/panel.cfg";

// A fresh aircraft: module at its load values, no gauges placed, host state cleared.
class host_test : public ::testing::Test {
 protected:
  cvhost::host& host = shared_host();

  void SetUp() override {
    check_invariants = true;
    invariant_exempt.clear();
    host.reset();
    host.clear_panel();
    host.seed(1);
  }

  void TearDown() override {
    for (const std::string& v : host.violations()) ADD_FAILURE() << v;
    if (host.running()) host.stop();
  }

  void load_bundled_panel() {
    std::string error;
    ASSERT_TRUE(host.load_panel(bundled_panel, error)) << error;
  }
};

}  // namespace cvtest
