#pragma once
// What must hold of the module's shared state after every frame, whatever the host
// sends: every real finite, every bus level 0 or 28, every variable inside the range
// the dictionary documents. Names are resolved once; a check is a walk of addresses.
#include <set>
#include <string>
#include <vector>

#include "module/host_access.h"

namespace cvhost {

class invariants {
 public:
  explicit invariants(const corvane_host_access_record& access);

  // One line per broken invariant, appended to `out`; names in `exempt` are skipped.
  void check(std::vector<std::string>& out, const std::set<std::string>& exempt = {}) const;

 private:
  struct watched {
    const cv::state_var* var;
    double lo, hi;
  };
  std::vector<const cv::state_var*> reals_;
  std::vector<const cv::state_var*> bus_levels_;
  std::vector<watched> ranged_;
};

// The value of a dictionary variable of any numeric kind (pointers read 0 or 1).
double state_value(const cv::state_var& v);

}  // namespace cvhost
