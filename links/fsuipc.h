#pragma once
// The offset-server link: one connection for the whole module, one static request
// buffer. Reads fill their destinations only when the queue is processed; writes copy
// their bytes when queued. With no server every read leaves its destination alone and
// every write is lost.
#include "links/offsets.h"

namespace cv::link {

inline constexpr u32 request_buffer_size = 1024;

bool open();   // at systems install
void close();  // at systems kill
bool is_open();

// Queue a read or write; refused (false) when the link is closed or the request and its
// header do not fit the buffer. A read's destination must be static storage: another
// gauge's process call may be the one that fills it.
bool read(u32 address, u32 size, void* destination);
bool write(u32 address, u32 size, const void* source);
// Run the queue in order, fill every queued read, empty the queue.
void process();

template <class T, u32 Size>
bool read(offset<Size> at, T& destination) {
  static_assert(sizeof(T) == Size, "the destination must have the offset's width");
  return read(at.address, Size, &destination);
}
template <class T, u32 Size>
bool write(offset<Size> at, const T& source) {
  static_assert(sizeof(T) == Size, "the source must have the offset's width");
  return write(at.address, Size, &source);
}

}  // namespace cv::link
