#include "host/ins_unit.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>

#include "links/ins.h"

namespace cvhost {

namespace {

namespace layout = cv::ins::layout;

std::atomic<bool> mapping_fails{false};

// Appended piece by piece: gcc 12 at -O3 sees a false overlap in "/" + std::string.
std::string posix_name() {
  std::string name = "/";
  name += layout::area_name;
  name += '.';
  name += std::to_string(getpid());
  return name;
}

void remove_area() { shm_unlink(posix_name().c_str()); }

void remove_at_exit() {
  static std::once_flag once;
  std::call_once(once, [] { std::atexit(remove_area); });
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
    if (slowly) sched_yield();
  }
}

}  // namespace

std::string ins_unit::area_name() {
  if (mapping_fails.load()) return "";
  remove_at_exit();
  return posix_name();
}

void ins_unit::set_mapping_fails(bool fails) { mapping_fails.store(fails); }

ins_unit::~ins_unit() { stop_writer(); }

uint8_t* ins_unit::block(unsigned unit) {
  if (unit >= layout::unit_count) return nullptr;
  if (area_ == nullptr) {
    const std::string name = posix_name();
    remove_at_exit();
    const int fd = shm_open(name.c_str(), O_RDWR | O_CREAT, 0600);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0 || (st.st_size < static_cast<off_t>(layout::area_size) && ftruncate(fd, layout::area_size) != 0)) {
      close(fd);
      return nullptr;
    }
    void* view = mmap(nullptr, layout::area_size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (view == MAP_FAILED) return nullptr;
    area_ = static_cast<uint8_t*>(view);
  }
  return area_ + unit * layout::unit_size;
}

bool ins_unit::lock(uint8_t* b) {
  // Bounded, so that a lock held on purpose (hold_lock) cannot hang a test.
  for (long tries = 0; tries < 1'000'000; ++tries) {
    uint32_t free_value = 0;
    if (lock_word(b).compare_exchange_weak(free_value, 1, std::memory_order_acquire)) return true;
    if (stop_.load()) return false;
    sched_yield();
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
  if (area_ != nullptr) munmap(area_, layout::area_size);
  area_ = nullptr;
  remove_area();
  remove_at_exit();
  const int fd = shm_open(posix_name().c_str(), O_RDWR | O_CREAT, 0600);
  if (fd < 0) return;
  if (ftruncate(fd, size) != 0) {
    close(fd);
    return;
  }
  close(fd);
}

void ins_unit::start_writer() {
  stop_writer();
  uint8_t* b = block(0);
  if (b == nullptr) return;
  stop_.store(false);
  passes_.store(0);
  writer_ = std::thread([this, b] {
    for (long k = 0; !stop_.load(); ++k) {
      const double v = static_cast<double>(k % 300);
      if (!lock(b)) break;
      put_record(b, {1, v, v, v, v, v, -v}, true);
      unlock(b);
      passes_.fetch_add(1);
      usleep(50);
    }
  });
}

void ins_unit::stop_writer() {
  stop_.store(true);
  if (writer_.joinable()) writer_.join();
  stop_.store(false);
}

void ins_unit::reset() {
  stop_writer();
  if (area_ != nullptr) munmap(area_, layout::area_size);
  area_ = nullptr;
  remove_area();
  mapping_fails.store(false);
}

}  // namespace cvhost

// The name the module's INS link gives its shared area in this process.
extern "C" __attribute__((visibility("default"))) const char* corvane_shared_area_name(const char* name) {
  static thread_local std::string actual;
  if (name == nullptr || std::string(name) != cv::ins::layout::area_name) return nullptr;
  actual = cvhost::ins_unit::area_name();
  return actual.empty() ? nullptr : actual.c_str();
}
