#pragma once
// One substitute host per test binary: the module is loaded once, as the simulator
// loads it, and put back to its load state before every test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "host/host.h"
#include "host/invariants.h"
#include "host/scenario.h"
#include "module/host_events.h"
#include "module/host_tokens.h"

namespace cvtest {

// Checked after every frame while set: what must hold of the shared state whatever
// the host feeds the module (host/invariants.h).
inline bool check_invariants = true;
// Variables a test itself fills with absurd values, as another gauge might.
inline std::set<std::string> invariant_exempt;

inline void check_shared_state(cvhost::host& h, long frame) {
  const corvane_host_access_record* access = h.module().access;
  if (!check_invariants || access == nullptr) return;
  static const cvhost::invariants checks(*access);
  std::vector<std::string> broken;
  checks.check(broken, invariant_exempt);
  for (const std::string& what : broken) h.report_violation("frame " + std::to_string(frame) + ": " + what);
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

// A scenario flown from its text, its log and its errors kept for the test to read.
class scenario_host_test : public host_test {
 protected:
  std::ostringstream log;
  std::ostringstream errors;
  std::string output_folder;  // where a run's traces and plots go

  cvhost::scenario_result fly(const std::string& text, bool quiet = false) {
    log.str("");
    errors.str("");
    cvhost::scenario_options options;
    options.log = &log;
    options.errors = &errors;
    options.quiet = quiet;
    options.output_folder = output_folder;
    return cvhost::run_scenario_text(host, text, "s.scn", options);
  }
  bool said(const std::string& text) const { return errors.str().find(text) != std::string::npos; }
};

}  // namespace cvtest

namespace token = cv::token;
