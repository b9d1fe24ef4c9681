// The request buffer in the offset server's own record format, so that the same
// bytes go to the real server and to the substitute host's.
#include "links/fsuipc.h"

#include <cstring>

#include "links/platform.h"
#include "module/reset.h"

namespace cv::link {
namespace {

constexpr u32 read_request = 1;
constexpr u32 write_request = 2;
constexpr u32 read_header_size = 16;   // kind, offset, size, our destination slot
constexpr u32 write_header_size = 12;  // kind, offset, size
constexpr u32 terminator_size = 4;     // a zero kind ends the queue
constexpr u32 max_reads = request_buffer_size / (read_header_size + 1);

struct queued_read {
  void* destination;
  u32 data_at;  // where the server puts the bytes in the buffer
  u32 size;
};

struct link_state {
  bool open = false;
  u32 used = 0;
  u32 reads = 0;
  queued_read read[max_reads]{};
  u8 buffer[request_buffer_size]{};
};
CV_PRIVATE_STATE(link_state, link);

void put_word(u32 at, u32 value) { std::memcpy(link.buffer + at, &value, sizeof value); }

// Room for the request and the terminator that closes the queue.
bool fits(u32 header, u32 size) {
  return size <= request_buffer_size && link.used + header + size + terminator_size <= request_buffer_size;
}

}  // namespace

bool open() {
  link.used = 0;
  link.reads = 0;
  link.open = platform::offset_server_find();
  return link.open;
}

void close() {
  platform::offset_server_forget();
  link.open = false;
  link.used = 0;
  link.reads = 0;
}

bool is_open() { return link.open; }

bool read(u32 address, u32 size, void* destination) {
  if (!link.open || destination == nullptr || size == 0 || link.reads >= max_reads) return false;
  if (!fits(read_header_size, size)) return false;
  const u32 at = link.used;
  put_word(at, read_request);
  put_word(at + 4, address);
  put_word(at + 8, size);
  put_word(at + 12, link.reads);
  std::memset(link.buffer + at + read_header_size, 0, size);
  link.read[link.reads++] = {destination, at + read_header_size, size};
  link.used = at + read_header_size + size;
  return true;
}

bool write(u32 address, u32 size, const void* source) {
  if (!link.open || source == nullptr || size == 0) return false;
  if (!fits(write_header_size, size)) return false;
  const u32 at = link.used;
  put_word(at, write_request);
  put_word(at + 4, address);
  put_word(at + 8, size);
  std::memcpy(link.buffer + at + write_header_size, source, size);
  link.used = at + write_header_size + size;
  return true;
}

void process() {
  if (link.open && link.used > 0) {
    put_word(link.used, 0);
    if (platform::offset_server_exchange(link.buffer, link.used + terminator_size)) {
      // Copies follow our own record of the queue, whatever the server left in the headers.
      for (u32 i = 0; i < link.reads; ++i) {
        const queued_read& r = link.read[i];
        std::memcpy(r.destination, link.buffer + r.data_at, r.size);
      }
    }
  }
  link.used = 0;
  link.reads = 0;
}

}  // namespace cv::link
