#pragma once
// Stand-in for the outside INS gauge: it owns the named shared area the module's INS
// link reads, fills unit blocks in the same layout, serves coupling requests, and can
// write navigation records from a thread of its own, under the unit's lock, while the
// module reads. It can also make the area hostile or fail to map.
#include <atomic>
#include <cstdint>
#include <string>

namespace cvhost {

struct ins_record {
  int32_t flag = 0;
  double desired_track = 0, second = 0, distance = 0, fourth = 0, fifth = 0, cross_track = 0;
};

class ins_unit {
 public:
  ins_unit() = default;
  ~ins_unit();
  ins_unit(const ins_unit&) = delete;
  ins_unit& operator=(const ins_unit&) = delete;

  // The name this process gives the area ("_Civa150" plus the process id, so that
  // test processes running side by side never share one); empty while mapping fails.
  static std::string area_name();
  // Every later attach of the module fails while set.
  static void set_mapping_fails(bool fails);

  void set_present(unsigned unit, bool present);
  void write_record(unsigned unit, const ins_record& record);  // under the lock
  ins_record record(unsigned unit);
  uint8_t coupling(unsigned unit, unsigned which);  // which: 0 or 1
  uint8_t coupling_request(unsigned unit, unsigned which);
  void set_coupling(unsigned unit, unsigned which, uint8_t state);
  // What the INS gauge does each pass: carry out a requested change, clear the flag.
  void serve_requests(unsigned unit);

  // Hostile areas: a lock taken and never given back, bytes of anything at all.
  void hold_lock(unsigned unit, bool held);
  void fill(unsigned unit, uint8_t byte);
  void fill_random(unsigned unit, uint32_t seed);
  // Replaces the area with one of `size` bytes (before the module attaches).
  void recreate(uint32_t size);

  // Writes record after record of unit 0 (pass k: track, second, distance, fourth and
  // fifth k, cross-track -k, for k cycling 0..299) until stopped.
  void start_writer();
  void stop_writer();
  long writer_passes() const { return passes_.load(); }

  // Writer stopped, area unmapped and removed, mapping allowed again.
  void reset();

 private:
  uint8_t* block(unsigned unit);
  bool lock(uint8_t* block);
  static void unlock(uint8_t* block);
  void write_records();

  uint8_t* area_ = nullptr;
  uint8_t* small_area_ = nullptr;  // made by recreate
  uint32_t small_size_ = 0;
  void* writer_ = nullptr;
  uint8_t* writer_block_ = nullptr;
  std::atomic<bool> stop_{false};
  std::atomic<long> passes_{0};
};

}  // namespace cvhost
