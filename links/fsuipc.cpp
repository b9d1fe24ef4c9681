// The request buffer in the offset server's own record format, so that the same
// bytes go to the real server and to the substitute host's:
//   bytes 0-3   the address of code of ours (the server tells its clients apart by it)
//   requests    read {1, offset, size, destination} + size bytes the server fills;
//               write {2, offset, size} + the size bytes to write; no padding
//   terminator  a zero word after the last request
#include "links/fsuipc.h"

#include <cstdint>
#include <cstring>

#include "links/os_services.h"
#include "module/reset.h"

namespace cv::link {
namespace {

constexpr u32 caller_slot_size = 4;
constexpr u32 read_request = 1;
constexpr u32 write_request = 2;
constexpr u32 read_header_size = 16;   // kind, offset, size, destination
constexpr u32 write_header_size = 12;  // kind, offset, size
constexpr u32 terminator_size = 4;
// The server's rule: 8 bytes beyond every request stay free for the terminator.
constexpr u32 end_reserve = 8;
constexpr u32 max_reads = request_buffer_size / (read_header_size + 1);

// What opening asks of the server: its version, and the simulator's version with the
// check pattern that proves the words come from a live server.
constexpr u32 oldest_server_version = 0x19980005;
constexpr u16 check_pattern = 0xFADE;
constexpr u16 our_library_version = 0x0100;
constexpr u16 any_simulator = 0;

struct queued_read {
  void* destination;
  u32 data_at;  // where the server puts the bytes in the buffer
  u32 size;
};

struct link_state {
  bool open = false;
  u32 used = caller_slot_size;
  u32 reads = 0;
  queued_read read[max_reads]{};
  u8 buffer[request_buffer_size]{};
  // Filled by the open's own exchange.
  u32 server_version = 0;
  u32 simulator_version = 0;
};
CV_PRIVATE_STATE(link_state, link);

void put_word(u32 at, u32 value) { std::memcpy(link.buffer + at, &value, sizeof value); }

bool fits(u32 header, u32 size) {
  return size <= request_buffer_size && link.used + end_reserve + header + size <= request_buffer_size;
}

void empty_queue() {
  link.used = caller_slot_size;
  link.reads = 0;
}

bool queue_read(u32 address, u32 size, void* destination) {
  if (destination == nullptr || size == 0 || link.reads >= max_reads) return false;
  if (!fits(read_header_size, size)) return false;
  const u32 at = link.used;
  put_word(at, read_request);
  put_word(at + 4, address);
  put_word(at + 8, size);
  // The server leaves this word alone; on the 32-bit build it is the destination itself.
  put_word(at + 12, static_cast<u32>(reinterpret_cast<std::uintptr_t>(destination)));
  std::memset(link.buffer + at + read_header_size, 0, size);
  link.read[link.reads++] = {destination, at + read_header_size, size};
  link.used = at + read_header_size + size;
  return true;
}

bool queue_write(u32 address, u32 size, const void* source) {
  if (source == nullptr || size == 0) return false;
  if (!fits(write_header_size, size)) return false;
  const u32 at = link.used;
  put_word(at, write_request);
  put_word(at + 4, address);
  put_word(at + 8, size);
  std::memcpy(link.buffer + at + write_header_size, source, size);
  link.used = at + write_header_size + size;
  return true;
}

// One exchange of whatever is queued; the queue is empty afterwards either way.
void run_queue() {
  if (link.used > caller_slot_size) {
    put_word(0, static_cast<u32>(reinterpret_cast<std::uintptr_t>(&run_queue)));
    put_word(link.used, 0);
    if (platform::offset_server_exchange(link.buffer, link.used - caller_slot_size)) {
      // Copies follow our own record of the queue, whatever the server left in the headers.
      for (u32 i = 0; i < link.reads; ++i) {
        const queued_read& r = link.read[i];
        std::memcpy(r.destination, link.buffer + r.data_at, r.size);
      }
    }
  }
  empty_queue();
}

bool server_answers(u16 wanted_simulator) {
  link.server_version = 0;
  link.simulator_version = 0;
  const u16 ours = our_library_version;
  static_assert(sizeof link.server_version == server_version.size && sizeof ours == client_version.size);
  if (!queue_read(server_version.address, server_version.size, &link.server_version) ||
      !queue_read(simulator_version.address, simulator_version.size, &link.simulator_version) ||
      !queue_write(client_version.address, client_version.size, &ours)) {
    empty_queue();
    return false;
  }
  run_queue();
  if (link.server_version < oldest_server_version) return false;
  if ((link.simulator_version >> 16) != check_pattern) return false;
  return wanted_simulator == any_simulator || (link.simulator_version & 0xFFFFu) == wanted_simulator;
}

}  // namespace

bool open() {
  empty_queue();
  link.open = false;
  if (!platform::offset_server_find()) return false;
  link.open = server_answers(any_simulator);
  if (!link.open) platform::offset_server_forget();
  return link.open;
}

void close() {
  platform::offset_server_forget();
  link.open = false;
  empty_queue();
}

bool is_open() { return link.open; }

bool read(u32 address, u32 size, void* destination) { return link.open && queue_read(address, size, destination); }

bool write(u32 address, u32 size, const void* source) { return link.open && queue_write(address, size, source); }

void process() {
  if (link.open) {
    run_queue();
  } else {
    empty_queue();
  }
}

}  // namespace cv::link
