#include "host/offset_server.h"

#include <algorithm>

#include "host/host.h"

namespace cvhost {

namespace {

constexpr uint32_t read_request = 1;
constexpr uint32_t write_request = 2;
constexpr uint32_t read_header = 16;
constexpr uint32_t write_header = 12;

uint32_t word_at(const unsigned char* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

bool touches(const offset_access& a, uint32_t offset, uint32_t size) {
  return a.offset < offset + size && offset < a.offset + a.size;
}

long current_frame() { return host::current() != nullptr ? host::current()->frame() : 0; }

}  // namespace

void offset_server::poke_bytes(uint32_t offset, const void* bytes, uint32_t size) {
  if (!in_space(offset, size)) {
    fault("poke outside the offset space");
    return;
  }
  std::memcpy(space_.data() + offset, bytes, size);
}

void offset_server::poke_title(const std::string& title) {
  char bytes[title_size] = {};
  std::memcpy(bytes, title.data(), std::min<size_t>(title.size(), title_size - 1));
  poke_bytes(title_offset, bytes, title_size);
}

std::string offset_server::title() const {
  const char* at = reinterpret_cast<const char*>(space_.data() + title_offset);
  return std::string(at, strnlen(at, title_size));
}

std::vector<offset_access> offset_server::writes_to(uint32_t offset, uint32_t size) const {
  std::vector<offset_access> out;
  for (const offset_access& a : log_)
    if (a.write && touches(a, offset, size)) out.push_back(a);
  return out;
}

std::vector<offset_access> offset_server::reads_of(uint32_t offset, uint32_t size) const {
  std::vector<offset_access> out;
  for (const offset_access& a : log_)
    if (!a.write && touches(a, offset, size)) out.push_back(a);
  return out;
}

void offset_server::reset() {
  space_.fill(0);
  present_ = true;
  exchanges_ = 0;
  log_.clear();
}

void offset_server::fault(const std::string& what) {
  if (report_) report_("offset server: " + what);
}

bool offset_server::exchange(unsigned char* buffer, uint32_t size) {
  if (!present_) return false;
  if (buffer == nullptr) {
    fault("exchange without a buffer");
    return false;
  }
  ++exchanges_;
  const long frame = current_frame();
  uint32_t at = 0;
  while (true) {
    if (at + 4 > size) {
      fault("request buffer ends without a terminator");
      return false;
    }
    const uint32_t kind = word_at(buffer + at);
    if (kind == 0) return true;
    const uint32_t header = kind == read_request ? read_header : write_header;
    if ((kind != read_request && kind != write_request) || at + header > size) {
      fault("malformed request at byte " + std::to_string(at));
      return false;
    }
    const uint32_t offset = word_at(buffer + at + 4);
    const uint32_t bytes = word_at(buffer + at + 8);
    unsigned char* data = buffer + at + header;
    if (bytes > size - at - header) {
      fault("request at byte " + std::to_string(at) + " runs past the buffer");
      return false;
    }
    if (!in_space(offset, bytes)) {
      fault("request for " + std::to_string(bytes) + " bytes at " + std::to_string(offset) +
            " outside the offset space");
    } else if (kind == read_request) {
      std::memcpy(data, space_.data() + offset, bytes);
      if (logging_) log_.push_back({frame, false, offset, bytes, std::vector<uint8_t>(data, data + bytes)});
    } else {
      std::memcpy(space_.data() + offset, data, bytes);
      if (logging_) log_.push_back({frame, true, offset, bytes, std::vector<uint8_t>(data, data + bytes)});
    }
    at += header + bytes;
  }
}

}  // namespace cvhost

// The entry points the module looks up by name in the process.
extern "C" {
using corvane_exchange_fn = int (*)(unsigned char* buffer, unsigned size);

__attribute__((visibility("default"))) int corvane_offset_exchange(unsigned char* buffer, unsigned size) {
  cvhost::host* h = cvhost::host::current();
  return h != nullptr && h->offsets().exchange(buffer, size) ? 1 : 0;
}

__attribute__((visibility("default"))) corvane_exchange_fn corvane_offset_server() {
  cvhost::host* h = cvhost::host::current();
  return h != nullptr && h->offsets().present() ? corvane_offset_exchange : nullptr;
}
}
