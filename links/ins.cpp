/*
 * Reads navigation records from units in a memory area shared with another program, and posts
 * coupling requests to them. Access goes through unit_block(), which checks the unit number and
 * attaches the area on demand. Flag bytes are handled with relaxed atomics, while a record is
 * copied whole under the unit's lock word and checked only after the lock is free again.
 */
#include "links/ins.h"

#include <atomic>
#include <cstring>

#include "links/os_services.h"
#include "module/helpers.h"
#include "module/reset.h"

namespace cv::ins {
namespace {

constexpr f64 max_track_deg = 360.0;
constexpr f64 max_distance_nm = 20000.0;

struct ins_link {
  u8* area = nullptr;
};
CV_PRIVATE_STATE(ins_link, ins);

// Attached on first use, retried on every call until it works, then kept.
u8* unit_block(u32 unit) {
  // Three units fit (10716 / 3572), so 0 to 2 pass; unit 2 starts at byte 7144 and ends exactly at
  // the area's end.
  if (unit >= layout::unit_count) return nullptr;
  if (ins.area == nullptr) ins.area = platform::shared_area_attach(layout::area_name, layout::area_size);
  return ins.area != nullptr ? ins.area + unit * layout::unit_size : nullptr;
}

u8 load_byte(u8* at) { return std::atomic_ref<u8>(*at).load(std::memory_order_relaxed); }

std::atomic_ref<u32> lock_word(u8* block) {
  return std::atomic_ref<u32>(*reinterpret_cast<u32*>(block + layout::lock));
}

void cpu_relax() {
#if defined(__i386__) || defined(__x86_64__)
  __builtin_ia32_pause();
#endif
}

// Spins, never yields: a yield on a busy CPU gives away a whole time slice, and this
// runs on the panel thread every draw. The INS holds its lock only to copy a record.
bool take_lock(std::atomic_ref<u32> lock) {
  for (u32 i = 0; i < lock_spins; ++i) {
    // Set again on each try, because a failed exchange overwrites it with the value it found.
    u32 free_value = 0;
    if (lock.load(std::memory_order_relaxed) == 0 &&
        lock.compare_exchange_strong(free_value, 1, std::memory_order_acquire, std::memory_order_relaxed)) {
      return true;
    }
    cpu_relax();
  }
  return false;
}

// NaN fails, and so do infinities when the limits are finite.
bool in_range(f64 v, f64 lo, f64 hi) { return v == v && v >= lo && v <= hi; }

void request_coupling(u32 unit, u32 which, u8 wanted) {
  u8* block = unit_block(unit);
  if (block == nullptr) return;
  const bool engaged = load_byte(block + layout::coupling_state[which]) != 0;
  // The request byte asks for a change, not for a state: engaged with `wanted` 1 writes nothing,
  // engaged with `wanted` 0 writes 1.
  if (engaged != (wanted != 0)) {
    std::atomic_ref<u8>(block[layout::coupling_request[which]]).store(1, std::memory_order_relaxed);
  }
}

}  // namespace

bool unit_present(u32 unit) {
  u8* block = unit_block(unit);
  return block != nullptr && load_byte(block + layout::present) != 0;
}

void request_coupling_1(u32 unit, u8 wanted) { request_coupling(unit, 0, wanted); }
void request_coupling_2(u32 unit, u8 wanted) { request_coupling(unit, 1, wanted); }

bool read_navigation(u32 unit, navigation* out) {
  u8* block = unit_block(unit);
  if (block == nullptr || out == nullptr) return false;
  std::atomic_ref<u32> lock = lock_word(block);
  if (!take_lock(lock)) return false;
  // 56 bytes, with the flag at 0 and the values from 8 (24 - 16). Checking this private copy means
  // the other program cannot alter a value between its check and its use.
  u8 bytes[layout::record_end - layout::record_flag];
  std::memcpy(bytes, block + layout::record_flag, sizeof bytes);
  lock.store(0, std::memory_order_release);

  navigation got;
  f64 values[6];
  std::memcpy(&got.valid, bytes, sizeof got.valid);
  std::memcpy(values, bytes + (layout::record_values - layout::record_flag), sizeof values);
  got.desired_track = values[0];
  got.second = finite_or(values[1], 0.0);
  got.distance = values[2];
  got.fourth = finite_or(values[3], 0.0);
  got.fifth = finite_or(values[4], 0.0);
  got.cross_track = values[5];
  const bool sane = in_range(got.desired_track, -max_track_deg, max_track_deg) &&
                    in_range(got.distance, 0.0, max_distance_nm) &&
                    in_range(got.cross_track, -max_distance_nm, max_distance_nm);
  // True says that the record was read, not that it is valid. Only the flag is cleared, so the
  // caller keeps its previous values.
  if (got.valid == 0 || !sane) {
    out->valid = 0;
    return true;
  }
  got.valid = 1;
  *out = got;
  return true;
}

void detach() {
  platform::shared_area_release();
  // Cleared with the area, so that a later call attaches again instead of using an unmapped
  // address.
  ins.area = nullptr;
}

}  // namespace cv::ins
