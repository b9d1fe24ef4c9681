#pragma once
// A log that keeps its newest entries: room for `capacity` of them is set aside at the
// start (address space, not memory, until used), and when it is full the older half
// goes, so adding allocates nothing. An entry that owns storage keeps it in its slot for
// the next one. Every entry has a sequence number that stays with it, for readers that
// take what is new since a mark.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace cvhost {

template <class T>
class frame_log {
 public:
  explicit frame_log(size_t capacity) : capacity_(std::max<size_t>(capacity, 2)) { items_.reserve(capacity_); }

  // A slot at the end, holding whatever a former entry left: the caller sets every field.
  T& add() {
    if (used_ == capacity_) drop_older_half();
    if (used_ == items_.size()) items_.emplace_back();
    return items_[used_++];
  }
  void clear() {
    dropped_ += used_;
    used_ = 0;
  }
  std::span<const T> entries() const { return {items_.data(), used_}; }
  size_t size() const { return used_; }
  bool empty() const { return used_ == 0; }
  // The sequence number of entries()[0], and of the next entry to come.
  uint64_t first_sequence() const { return dropped_; }
  uint64_t end_sequence() const { return dropped_ + used_; }
  // The entries from sequence number `mark` on (all that are left when older ones went).
  std::span<const T> since(uint64_t mark) const {
    const size_t skip = mark <= dropped_ ? 0 : static_cast<size_t>(std::min<uint64_t>(mark - dropped_, used_));
    return entries().subspan(skip);
  }
  size_t capacity() const { return capacity_; }

 private:
  void drop_older_half() {
    const size_t half = used_ / 2;
    const auto from = items_.begin() + static_cast<std::ptrdiff_t>(half);
    const auto to = items_.begin() + static_cast<std::ptrdiff_t>(used_);
    if constexpr (std::is_trivially_copyable_v<T>) {
      std::copy(from, to, items_.begin());  // nothing owned: one move of the bytes
    } else {
      // Swapped, not copied: the slots keep their storage for the entries to come.
      std::rotate(items_.begin(), from, to);
    }
    used_ -= half;
    dropped_ += half;
  }

  std::vector<T> items_;
  size_t used_ = 0;
  size_t capacity_;
  uint64_t dropped_ = 0;
};

}  // namespace cvhost
