#pragma once
// Numeric helpers shared by many gauges.
#include <cmath>
#include <limits>

#include "module/abi.h"

namespace cv {

// The one road from a host or link double to an integer: NaN reads as 0, everything
// else is truncated toward zero and held inside the target type.
template <class T>
constexpr T saturate(f64 value) {
  if (!(value == value)) return 0;
  constexpr f64 lo = static_cast<f64>(std::numeric_limits<T>::lowest());
  constexpr f64 hi = static_cast<f64>(std::numeric_limits<T>::max());
  if (value <= lo) return std::numeric_limits<T>::lowest();
  if (value >= hi) return std::numeric_limits<T>::max();
  return static_cast<T>(value);
}

// A host double that must be a finite number; anything else reads as `fallback`.
constexpr f64 finite_or(f64 value, f64 fallback) { return (value == value && value - value == 0.0) ? value : fallback; }

// A host double read as an on/off value: NaN reads as off.
constexpr bool host_flag(f64 value) { return value == value && value != 0.0; }

// Holds a value inside [lo, hi]; NaN reads as 0 before the clamp.
constexpr f64 clamp_f64(f64 value, f64 lo, f64 hi) {
  if (!(value == value)) value = 0.0;
  return value < lo ? lo : (value > hi ? hi : value);
}

// Move `value` toward `target` by at most `step`, never past it.
constexpr f64 slew(f64 value, f64 target, f64 step) {
  if (value < target) return value + step < target ? value + step : target;
  if (value > target) return value - step > target ? value - step : target;
  return value;
}

u32 convert_radix(u32 value, u32 from_base, u32 to_base);

// What snprintf(out, capacity, "%0*u", width, value) writes, without a call into the C
// library a frame: at most capacity - 1 characters and the terminating zero.
void write_padded(char* out, u32 capacity, u32 value, u32 width);

i32 decimal_digit_hundreds(f64 value);
i32 decimal_digit_tens(f64 value);
i32 decimal_digit_units(f64 value);

// Moves a knob position by `step` unless that leaves lo..hi; whether it moved.
template <class T>
constexpr bool step_within(T& value, i32 step, i32 lo, i32 hi) {
  const i32 to = static_cast<i32>(value) + step;
  if (to < lo || to > hi) return false;
  value = static_cast<T>(to);
  return true;
}

constexpr f64 max_f64(f64 a, f64 b) { return a > b ? a : b; }
constexpr f64 min_f64(f64 a, f64 b) { return a < b ? a : b; }

inline constexpr i32 flap_detent_table[9] = {0, 410, 819, 2048, 4096, 6144, 10240, 12288, 16383};
u32 flap_detent_index(f64 flap_handle);

inline constexpr u32 element_hidden_flag = abi::image_hidden;
abi::element_header* hide_element(abi::element_header* element, u32 steps, u32 bits);
abi::element_header* show_element(abi::element_header* element, u32 steps, u32 bits);
// Shows or hides the element `steps` down the chain from `element`.
inline abi::element_header* set_element_shown(abi::element_header* element, u32 steps, bool shown) {
  return (shown ? show_element : hide_element)(element, steps, element_hidden_flag);
}

// Root element of a gauge header's element list.
inline abi::element_header* root_element(abi::gauge_header* gauge) {
  return gauge != nullptr && gauge->elements_list != nullptr ? gauge->elements_list[0] : nullptr;
}

}  // namespace cv
