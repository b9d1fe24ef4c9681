#include "host/ins_unit.h"

#include <cstdlib>
#include <cstring>
#include <random>

#include "host/platform.h"
#include "links/ins.h"

namespace cvhost {

namespace {

namespace layout = cv::ins::layout;

std::atomic<bool> mapping_fails{false};

std::string own_name() { return platform::shared_area_name(layout::area_name); }

void remove_area() { platform::shared_area_remove(own_name()); }

void remove_at_exit() {
  static std::atomic<bool> registered{false};
  if (!registered.exchange(true)) std::atexit(remove_area);
}

std::atomic_ref<uint32_t> lock_word(uint8_t* block) {
  return std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>(block + layout::lock));
}

void put_record(uint8_t* block, const ins_record& r, bool slowly) {
  const double values[6] = {r.desired_track, r.second, r.distance, r.fourth, r.fifth, r.cross_track};
  std::memcpy(block + layout::record_flag, &r.flag, sizeof r.flag);
  for (int i = 0; i < 6; ++i) {
    std::memcpy(block + layout::record_values + 8 * i, &values[i], sizeof(double));
    // A reader that ignored the lock would catch the record half written.
    if (slowly) platform::yield();
  }
}

}  // namespace

std::string ins_unit::area_name() {
  if (mapping_fails.load()) return "";
  remove_at_exit();
  return own_name();
}

void ins_unit::set_mapping_fails(bool fails) {
  mapping_fails.store(fails);
  platform::shared_area_block(own_name(), fails);
}

ins_unit::~ins_unit() { stop_writer(); }

uint8_t* ins_unit::block(unsigned unit) {
  if (unit >= layout::unit_count) return nullptr;
  if (area_ == nullptr) {
    remove_at_exit();
    area_ = platform::shared_area_open(own_name(), layout::area_size, layout::area_size);
    if (area_ == nullptr) return nullptr;
  }
  return area_ + unit * layout::unit_size;
}

bool ins_unit::lock(uint8_t* b) {
  // Bounded, so that a lock held on purpose (hold_lock) cannot hang a test.
  for (long tries = 0; tries < 1'000'000; ++tries) {
    uint32_t free_value = 0;
    if (lock_word(b).compare_exchange_weak(free_value, 1, std::memory_order_acquire)) return true;
    if (stop_.load()) return false;
    platform::yield();
  }
  return false;
}

void ins_unit::unlock(uint8_t* b) { lock_word(b).store(0, std::memory_order_release); }

void ins_unit::set_present(unsigned unit, bool present) {
  if (uint8_t* b = block(unit)) std::atomic_ref<uint8_t>(b[layout::present]).store(present ? 1 : 0);
}

void ins_unit::write_record(unsigned unit, const ins_record& r) {
  uint8_t* b = block(unit);
  if (b == nullptr || !lock(b)) return;
  put_record(b, r, false);
  unlock(b);
}

ins_record ins_unit::record(unsigned unit) {
  ins_record r;
  uint8_t* b = block(unit);
  if (b == nullptr) return r;
  double values[6];
  std::memcpy(&r.flag, b + layout::record_flag, sizeof r.flag);
  std::memcpy(values, b + layout::record_values, sizeof values);
  r = {r.flag, values[0], values[1], values[2], values[3], values[4], values[5]};
  return r;
}

uint8_t ins_unit::coupling(unsigned unit, unsigned which) {
  uint8_t* b = block(unit);
  return b != nullptr && which < 2 ? std::atomic_ref<uint8_t>(b[layout::coupling_state[which]]).load() : 0;
}

uint8_t ins_unit::coupling_request(unsigned unit, unsigned which) {
  uint8_t* b = block(unit);
  return b != nullptr && which < 2 ? std::atomic_ref<uint8_t>(b[layout::coupling_request[which]]).load() : 0;
}

void ins_unit::set_coupling(unsigned unit, unsigned which, uint8_t state) {
  uint8_t* b = block(unit);
  if (b != nullptr && which < 2) std::atomic_ref<uint8_t>(b[layout::coupling_state[which]]).store(state);
}

void ins_unit::serve_requests(unsigned unit) {
  for (unsigned which = 0; which < 2; ++which) {
    if (coupling_request(unit, which) == 0) continue;
    set_coupling(unit, which, coupling(unit, which) != 0 ? 0 : 1);
    std::atomic_ref<uint8_t>(block(unit)[layout::coupling_request[which]]).store(0);
  }
}

void ins_unit::hold_lock(unsigned unit, bool held) {
  if (uint8_t* b = block(unit)) lock_word(b).store(held ? 1 : 0);
}

void ins_unit::fill(unsigned unit, uint8_t byte) {
  if (uint8_t* b = block(unit)) std::memset(b, byte, layout::unit_size);
}

void ins_unit::fill_random(unsigned unit, uint32_t seed) {
  uint8_t* b = block(unit);
  if (b == nullptr) return;
  std::mt19937 random(seed);
  for (uint32_t i = 0; i < layout::unit_size; ++i) b[i] = static_cast<uint8_t>(random());
}

void ins_unit::recreate(uint32_t size) {
  stop_writer();
  platform::shared_area_close(area_, layout::area_size);
  area_ = nullptr;
  remove_area();
  remove_at_exit();
  // Kept open (unmapped) so that the area outlives this call on every OS.
  small_area_ = platform::shared_area_open(own_name(), size, size);
  small_size_ = size;
}

void ins_unit::start_writer() {
  stop_writer();
  uint8_t* b = block(0);
  if (b == nullptr) return;
  stop_.store(false);
  passes_.store(0);
  writer_block_ = b;
  writer_ = platform::thread_start([](void* self) { static_cast<ins_unit*>(self)->write_records(); }, this);
}

void ins_unit::write_records() {
  uint8_t* b = writer_block_;
  for (long k = 0; !stop_.load(); ++k) {
    const double v = static_cast<double>(k % 300);
    if (!lock(b)) break;
    put_record(b, {1, v, v, v, v, v, -v}, true);
    unlock(b);
    passes_.fetch_add(1);
    platform::pause_briefly();
  }
}

void ins_unit::stop_writer() {
  stop_.store(true);
  platform::thread_join(writer_);
  writer_ = nullptr;
  stop_.store(false);
}

void ins_unit::reset() {
  stop_writer();
  platform::shared_area_close(area_, layout::area_size);
  area_ = nullptr;
  platform::shared_area_close(small_area_, small_size_);
  small_area_ = nullptr;
  remove_area();
  set_mapping_fails(false);
}

}  // namespace cvhost
