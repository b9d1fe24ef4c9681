#pragma once
// Stand-in for the simulator's offset server: a 64 KiB space of numbered bytes that
// the module's link reads and writes in one exchange per process call, in the real
// server's buffer format (a 4-byte caller slot, then the requests, then a zero word).
// Every request is logged with its frame (the log keeps the newest when nobody drains
// it); the server can be made absent.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "links/offsets.h"

namespace cvhost {

struct offset_access {
  long frame;
  bool write;
  uint32_t offset;
  uint32_t size;
  // What was written, or what the read returned: held by the log, until it next changes.
  std::span<const uint8_t> bytes;
};

// Requests with their bytes, which lie in one block of the log's own. Both are set aside
// at the start, so adding allocates nothing; when either is full the older half goes.
class offset_log {
 public:
  offset_log(size_t entries, size_t bytes);
  offset_log(const offset_log&) = delete;
  offset_log& operator=(const offset_log&) = delete;

  void add(long frame, bool write, uint32_t offset, const uint8_t* data, uint32_t size);
  void clear();
  std::span<const offset_access> entries() const { return items_; }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  // Sequence numbers: of entries()[0], and of the next entry to come.
  uint64_t first_sequence() const { return dropped_; }
  uint64_t end_sequence() const { return dropped_ + items_.size(); }
  // The entries from sequence number `mark` on (all that are left when older ones went).
  std::span<const offset_access> since(uint64_t mark) const;

 private:
  void drop_older_half();
  std::vector<offset_access> items_;
  // Set aside whole at the start (address space until written); `bytes_used_` of it hold entries.
  std::unique_ptr<uint8_t[]> bytes_;
  size_t bytes_used_ = 0;
  size_t entry_capacity_, byte_capacity_;
  uint64_t dropped_ = 0;
};

class offset_server {
 public:
  offset_server() { reset(); }
  static constexpr uint32_t space_size = 0x10000;
  static constexpr uint32_t title_offset = cv::link::aircraft_title.address;
  static constexpr uint32_t title_size = 80;
  // What a live server reports: its version, and the simulator's version in the low
  // word of the next offset with the check pattern in the high word.
  static constexpr uint32_t version_offset = cv::link::server_version.address;
  static constexpr uint32_t simulator_offset = cv::link::simulator_version.address;
  static constexpr uint32_t version = 0x20040000;
  static constexpr uint32_t simulator = 0xFADE0009;
  // Where a client leaves its library's version for the server's log. It shares bytes
  // with the check pattern, which a client's write does not change.
  static constexpr uint32_t client_version_offset = cv::link::client_version.address;
  uint16_t client_version() const { return client_version_; }

  // Absent: the module's open finds nothing, and exchanges already under way fail.
  void set_present(bool present);
  bool present() const { return present_; }

  template <class T>
  T peek(uint32_t offset) const {
    static_assert(std::is_arithmetic_v<T>);
    T value{};
    if (in_space(offset, sizeof(T))) std::memcpy(&value, space_.data() + offset, sizeof(T));
    return value;
  }
  template <class T>
  void poke(uint32_t offset, T value) {
    static_assert(std::is_arithmetic_v<T>);
    poke_bytes(offset, &value, sizeof(T));
  }
  void poke_bytes(uint32_t offset, const void* bytes, uint32_t size);
  // The aircraft title: at most 79 characters, zero-filled to 80 bytes.
  void poke_title(const std::string& title);
  std::string title() const;

  // The newest requests (a reader that needs them all takes them as they come, by
  // their sequence numbers).
  std::span<const offset_access> log() const { return log_.entries(); }
  const offset_log& log_entries() const { return log_; }
  void clear_log() { log_.clear(); }
  static constexpr size_t log_capacity = 1 << 16;
  // Off, exchanges leave no log (a lean host for timing the module).
  void set_logging(bool on) { logging_ = on; }
  // Requests that touch any byte of [offset, offset + size).
  std::vector<offset_access> writes_to(uint32_t offset, uint32_t size = 1) const;
  std::vector<offset_access> reads_of(uint32_t offset, uint32_t size = 1) const;
  long exchanges() const { return exchanges_; }
  // The last accepted buffer as it arrived: caller slot, requests and terminator.
  const std::vector<uint8_t>& last_buffer() const { return last_buffer_; }

  // Zeroed space but for the version words, empty log, present.
  void reset();
  // Faults in what the module sent (malformed buffer, bytes outside the space).
  void on_fault(std::function<void(const std::string&)> report) { report_ = std::move(report); }
  // Whether the caller slot names code of a module loaded in the process.
  void on_caller(std::function<bool(uint32_t slot)> check) { caller_check_ = std::move(check); }

  // One exchange as the window message carries it: `request_bytes` from byte 4 of the
  // buffer up to the zero terminator. Worked on in place; false (and nothing applied)
  // when the buffer is not exactly what the server accepts.
  bool exchange(uint32_t request_bytes, unsigned char* buffer);

 private:
  static bool in_space(uint32_t offset, uint64_t size) { return offset + size <= space_size; }
  void fault(const std::string& what);

  std::array<uint8_t, space_size> space_{};
  bool present_ = true;
  bool logging_ = true;
  long exchanges_ = 0;
  uint16_t client_version_ = 0;
  std::vector<uint8_t> last_buffer_;
  offset_log log_{log_capacity, 1 << 20};
  struct request {
    bool write;
    uint32_t offset, size;
    unsigned char* data;
  };
  std::vector<request> requests_;  // of the exchange at hand, kept for its storage
  std::function<void(const std::string&)> report_;
  std::function<bool(uint32_t)> caller_check_;
};

}  // namespace cvhost
