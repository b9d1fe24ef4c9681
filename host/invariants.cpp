#include "host/invariants.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "state/documented_ranges.h"

namespace cvhost {

namespace {

constexpr const char* bus_level_names[] = {"ac_bus_1",  "ac_bus_2",       "battery_bus",    "dc_bus_1",
                                           "dc_bus_2",  "dc_standby_bus", "ac_standby_bus", "gen_bus_1",
                                           "gen_bus_2", "xfr_bus_1",      "xfr_bus_2",      "ground_power"};

const cv::state_var* find(const corvane_host_access_record& access, const char* name) {
  for (cv::u32 i = 0; i < access.state_table_size; ++i) {
    if (std::strcmp(access.state_table[i].name, name) == 0) return &access.state_table[i];
  }
  return nullptr;
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

}  // namespace

double state_value(const cv::state_var& v) {
  switch (v.kind) {
    case cv::state_kind::k_u8: return *static_cast<const cv::u8*>(v.address);
    case cv::state_kind::k_u16: return *static_cast<const cv::u16*>(v.address);
    case cv::state_kind::k_u32: return *static_cast<const cv::u32*>(v.address);
    case cv::state_kind::k_i16: return *static_cast<const cv::i16*>(v.address);
    case cv::state_kind::k_i32: return *static_cast<const cv::i32*>(v.address);
    case cv::state_kind::k_f64: return *static_cast<const double*>(v.address);
    case cv::state_kind::k_ptr: return *static_cast<void* const*>(v.address) != nullptr ? 1.0 : 0.0;
  }
  return 0.0;
}

invariants::invariants(const corvane_host_access_record& access) {
  for (cv::u32 i = 0; i < access.state_table_size; ++i) {
    if (access.state_table[i].kind == cv::state_kind::k_f64) reals_.push_back(&access.state_table[i]);
  }
  for (const char* name : bus_level_names) {
    if (const cv::state_var* v = find(access, name)) bus_levels_.push_back(v);
  }
  for (const cv::documented_range& r : cv::documented_ranges) {
    if (const cv::state_var* v = find(access, r.name)) ranged_.push_back({v, r.lo, r.hi});
  }
}

void invariants::check(std::vector<std::string>& out, const std::set<std::string>& exempt) const {
  auto skipped = [&exempt](const cv::state_var* v) { return !exempt.empty() && exempt.count(v->name) != 0; };
  for (const cv::state_var* v : reals_) {
    if (!std::isfinite(*static_cast<const double*>(v->address)) && !skipped(v)) {
      out.push_back(std::string(v->name) + " is not finite");
    }
  }
  for (const cv::state_var* v : bus_levels_) {
    const double level = state_value(*v);
    if (level != 0.0 && level != 28.0 && !skipped(v)) out.push_back(std::string(v->name) + " = " + number(level));
  }
  for (const watched& w : ranged_) {
    const double value = state_value(*w.var);
    if (!(value >= w.lo && value <= w.hi) && !skipped(w.var)) {
      out.push_back(std::string(w.var->name) + " = " + number(value) + ", outside " + number(w.lo) + ".." +
                    number(w.hi));
    }
  }
}

}  // namespace cvhost
