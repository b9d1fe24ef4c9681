#pragma once
// Stand-in for the simulator's global module: a separate shared library that the
// host loads, named as the module looks it up, exporting "Linkage" with the bytes of
// the global data block that tests set.
#include <cstdint>
#include <string>

namespace cvhost {

class global_data {
 public:
  // Loads or unloads the stand-in module. Only while the gauges are not running:
  // the module keeps pointers into it from window connect on. False when refused.
  bool set_present(bool present);
  bool present() const { return linkage_ != nullptr; }

  void set_byte(uint32_t offset, uint8_t value);
  uint8_t byte(uint32_t offset) const;
  void set_trim_word(int16_t value);
  int16_t trim_word() const;

  // Present, sounds on, panel lit, trim word 0.
  bool reset();
  const std::string& error() const { return error_; }

 private:
  void* handle_ = nullptr;
  uint8_t* linkage_ = nullptr;
  std::string error_;
};

}  // namespace cvhost
