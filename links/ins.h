#pragma once
// The outside inertial navigation system, through the named shared area that its
// units fill. The area comes from another program: every byte of it is checked
// before use, and no wait on its lock is longer than a few microseconds.
#include "module/types.h"

namespace cv::ins {

// Where things sit in the shared area; the stand-in INS of the substitute host
// writes the same layout.
namespace layout {
inline constexpr const char* area_name = "_Civa150";
inline constexpr u32 area_size = 10716;
inline constexpr u32 unit_size = 3572;
inline constexpr u32 unit_count = area_size / unit_size;
inline constexpr u32 present = 0;                   // u8, nonzero when the unit exists
inline constexpr u32 coupling_state[2] = {1, 2};    // u8, 0 or 1
inline constexpr u32 coupling_request[2] = {3, 4};  // u8, set to ask the unit to change it
inline constexpr u32 lock = 8;                      // u32, 0 free; held while a record is written
inline constexpr u32 record_flag = 16;              // i32, nonzero when the record is valid
inline constexpr u32 record_values = 24;            // six f64 in `navigation` order
inline constexpr u32 record_end = record_values + 6 * 8;
static_assert(record_end <= unit_size && unit_size * unit_count == area_size);
static_assert(lock % 4 == 0 && unit_size % 4 == 0);
}  // namespace layout

struct navigation {
  i32 valid = 0;
  f64 desired_track = 0.0;  // degrees true
  f64 second = 0.0;
  f64 distance = 0.0;  // nm to go
  f64 fourth = 0.0;
  f64 fifth = 0.0;
  f64 cross_track = 0.0;  // nm, with the INS's sign
};

// Lock tries before a read gives up and keeps the last values: a few microseconds.
inline constexpr u32 lock_spins = 256;

bool unit_present(u32 unit);
void request_coupling_1(u32 unit, u8 wanted);
void request_coupling_2(u32 unit, u8 wanted);
// Copies the unit's record under its lock. False (record untouched) when the area is
// not there, `out` is null or the lock stays held. A record whose values are not
// finite and in range comes back with `valid` 0 and its values untouched.
bool read_navigation(u32 unit, navigation* out);

// The module is unloading: the area goes with it.
void detach();

}  // namespace cv::ins
