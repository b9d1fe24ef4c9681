#include "host/offset_server.h"

#include <algorithm>

#include "host/host.h"
#include "host/platform.h"

namespace cvhost {

namespace {

constexpr uint32_t caller_slot = 4;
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

offset_log::offset_log(size_t entries, size_t bytes)
    : entry_capacity_(std::max<size_t>(entries, 2)),
      byte_capacity_(std::max<size_t>(bytes, offset_server::space_size)) {
  items_.reserve(entry_capacity_);
  bytes_.reset(new uint8_t[byte_capacity_]);
}

void offset_log::add(long frame, bool write, uint32_t offset, const uint8_t* data, uint32_t size) {
  while (!items_.empty() && (items_.size() == entry_capacity_ || bytes_used_ + size > byte_capacity_))
    drop_older_half();
  if (bytes_used_ + size > byte_capacity_) return;  // larger than the whole block
  uint8_t* at = bytes_.get() + bytes_used_;
  if (size > 0) std::memcpy(at, data, size);
  bytes_used_ += size;
  items_.push_back({frame, write, offset, size, {at, size}});
}

void offset_log::clear() {
  dropped_ += items_.size();
  items_.clear();
  bytes_used_ = 0;
}

std::span<const offset_access> offset_log::since(uint64_t mark) const {
  const size_t skip = mark <= dropped_ ? 0 : static_cast<size_t>(std::min<uint64_t>(mark - dropped_, items_.size()));
  return entries().subspan(skip);
}

void offset_log::drop_older_half() {
  const size_t half = std::max<size_t>(items_.size() / 2, 1);
  const size_t cut =
      half < items_.size() ? static_cast<size_t>(items_[half].bytes.data() - bytes_.get()) : bytes_used_;
  std::memmove(bytes_.get(), bytes_.get() + cut, bytes_used_ - cut);
  bytes_used_ -= cut;
  items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(half));
  for (offset_access& a : items_) a.bytes = {a.bytes.data() - cut, a.bytes.size()};
  dropped_ += half;
}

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
  for (const offset_access& a : log_.entries())
    if (a.write && touches(a, offset, size)) out.push_back(a);
  return out;
}

std::vector<offset_access> offset_server::reads_of(uint32_t offset, uint32_t size) const {
  std::vector<offset_access> out;
  for (const offset_access& a : log_.entries())
    if (!a.write && touches(a, offset, size)) out.push_back(a);
  return out;
}

void offset_server::set_present(bool present) {
  present_ = present;
  platform::offset_server_reachable(present);
}

void offset_server::reset() {
  space_.fill(0);
  poke<uint32_t>(version_offset, version);
  poke<uint32_t>(simulator_offset, simulator);
  set_present(true);
  exchanges_ = 0;
  client_version_ = 0;
  last_buffer_.clear();
  log_.clear();
}

void offset_server::fault(const std::string& what) {
  if (report_) report_("offset server: " + what);
}

bool offset_server::exchange(uint32_t request_bytes, unsigned char* buffer) {
  if (!present_) return false;
  if (buffer == nullptr) {
    fault("exchange without a buffer");
    return false;
  }
  ++exchanges_;
  last_buffer_.clear();
  if (caller_check_ && !caller_check_(word_at(buffer))) {
    fault("the caller slot names no loaded module");
    return false;
  }
  // The whole list is checked before anything is applied: a refused exchange changes nothing.
  std::vector<request>& requests = requests_;
  requests.clear();
  const uint64_t end = uint64_t{caller_slot} + request_bytes;
  uint64_t at = caller_slot;
  while (at < end) {
    if (end - at < 4) {
      fault("request at byte " + std::to_string(at) + " cut off by the byte count");
      return false;
    }
    const uint32_t kind = word_at(buffer + at);
    if (kind != read_request && kind != write_request) {
      fault("unknown request kind " + std::to_string(kind) + " at byte " + std::to_string(at));
      return false;
    }
    const uint32_t header = kind == read_request ? read_header : write_header;
    if (end - at < header) {
      fault("request at byte " + std::to_string(at) + " cut off by the byte count");
      return false;
    }
    const uint32_t offset = word_at(buffer + at + 4);
    const uint32_t bytes = word_at(buffer + at + 8);
    if (bytes > end - at - header) {
      fault("request at byte " + std::to_string(at) + " runs past the byte count");
      return false;
    }
    if (bytes == 0 || !in_space(offset, bytes)) {
      fault("request for " + std::to_string(bytes) + " bytes at " + std::to_string(offset) +
            " outside the offset space");
      return false;
    }
    requests.push_back({kind == write_request, offset, bytes, buffer + at + header});
    at += header + bytes;
  }
  if (word_at(buffer + end) != 0) {
    fault("no zero terminator after " + std::to_string(request_bytes) + " bytes of requests");
    return false;
  }
  last_buffer_.assign(buffer, buffer + end + 4);
  const long frame = current_frame();
  for (const request& r : requests) {
    if (r.write) {
      for (uint32_t i = 0; i < r.size; ++i) {
        const uint32_t byte = r.offset + i;
        if (byte == client_version_offset || byte == client_version_offset + 1) {
          const unsigned shift = byte == client_version_offset ? 0 : 8;
          client_version_ = static_cast<uint16_t>((client_version_ & ~(0xFFu << shift)) | (r.data[i] << shift));
        } else {
          space_[byte] = r.data[i];
        }
      }
    } else {
      std::memcpy(r.data, space_.data() + r.offset, r.size);
    }
    if (logging_) log_.add(frame, r.write, r.offset, r.data, r.size);
  }
  return true;
}

}  // namespace cvhost
