/*
 * Loads the library that exports "Linkage" and gives byte and trim-word access to its block.
 * linkage_ decides how each accessor behaves: while it is null, reads give 0 and writes do
 * nothing. Loading and unloading are refused while the current host runs, and reset loads the
 * library before it zeroes the block and sets both sound gates.
 */
#include "host/global_data.h"

#include <cstring>

#include "host/host.h"
#include "host/platform.h"
#include "links/host_globals.h"

namespace cvhost {

namespace {
namespace layout = cv::host_globals::layout;
constexpr uint32_t block_size = 0x2000;  // as the stand-in module exports it
}  // namespace

bool global_data::set_present(bool present) {
  if (present == this->present()) return true;
  if (host::current() != nullptr && host::current()->running()) {
    error_ = "the global module cannot come or go while the gauges run";
    return false;
  }
  if (!present) {
    platform::unload_library(handle_);
    handle_ = nullptr;
    linkage_ = nullptr;
    return true;
  }
  handle_ = platform::load_library(CORVANE_GLOBAL_DATA_PATH, error_);
  if (handle_ == nullptr) return false;
  linkage_ = static_cast<uint8_t*>(platform::library_export(handle_, "Linkage"));
  // The library is let go again, so that handle_ and linkage_ are both set or both null after a
  // call.
  if (linkage_ == nullptr) {
    error_ = "the global module stand-in exports no Linkage";
    platform::unload_library(handle_);
    handle_ = nullptr;
    return false;
  }
  return true;
}

void global_data::set_byte(uint32_t offset, uint8_t value) {
  if (linkage_ != nullptr && offset < block_size) linkage_[offset] = value;
}

uint8_t global_data::byte(uint32_t offset) const {
  return linkage_ != nullptr && offset < block_size ? linkage_[offset] : 0;
}

void global_data::set_trim_word(int16_t value) {
  // memcpy copies the two bytes without needing the offset to be aligned.
  if (linkage_ != nullptr) std::memcpy(linkage_ + layout::trim_word, &value, sizeof value);
}

int16_t global_data::trim_word() const {
  int16_t value = 0;
  if (linkage_ != nullptr) std::memcpy(&value, linkage_ + layout::trim_word, sizeof value);
  return value;
}

bool global_data::reset() {
  if (!set_present(true)) return false;
  std::memset(linkage_, 0, block_size);
  set_byte(layout::sound_gate_1, 1);
  set_byte(layout::sound_gate_2, 1);
  return true;
}

}  // namespace cvhost
