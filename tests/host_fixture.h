#pragma once
// One substitute host per test binary: the module is loaded once, as the simulator
// loads it, and put back to its load state before every test.
#include <gtest/gtest.h>

#include <string>

#include "host/host.h"

namespace cvtest {

inline cvhost::host& shared_host() {
  static cvhost::host* instance = [] {
    auto* h = new cvhost::host();
    std::string error;
    if (!h->load(CORVANE_GAU_PATH, error)) {
      ADD_FAILURE() << "cannot load the module: " << error;
    }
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
