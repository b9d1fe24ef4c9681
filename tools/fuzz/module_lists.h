#pragma once
// What the module reads from outside, as its own lists give it.
#include <cstdint>
#include <string>
#include <vector>

namespace cvfuzz {

struct module_offset {
  const char* name;
  uint32_t address;
  uint32_t size;
};

// Host input tokens the module reads.
const std::vector<int>& module_tokens();
// Offsets the module reads or writes through the offset server.
const std::vector<module_offset>& module_offsets();
// The host clock's hours, minutes and seconds tokens.
struct clock_tokens {
  int hours, minutes, seconds;
};
clock_tokens host_clock_tokens();
// Names of the other gauges' variables the module binds.
const std::vector<std::string>& named_variables();

}  // namespace cvfuzz
