#include "module/helpers.h"

namespace cv {

u32 convert_radix(u32 value, u32 from_base, u32 to_base) {
  if (from_base < 2) return value;  // a base below 2 never terminates
  const u32 q = value / from_base;
  const u32 r = value % from_base;
  if (q == 0 && r == 0) return 0;
  return convert_radix(q, from_base, to_base) * to_base + r;
}

void write_padded(char* out, u32 capacity, u32 value, u32 width) {
  if (out == nullptr || capacity == 0) return;
  char digits[16];
  u32 n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n < width && n < sizeof digits) digits[n++] = '0';
  u32 at = 0;
  while (n > 0 && at + 1 < capacity) out[at++] = digits[--n];
  out[at] = '\0';
}

namespace {
// The factor sits slightly above the power of ten so that an exact value never
// rounds down to the digit below.
i32 digit_at(f64 value, f64 factor) {
  const f64 scaled = finite_or(value, 0.0) * factor;
  const f64 fraction = scaled - std::trunc(scaled);
  return saturate<i32>(fraction * 10.0);
}
}  // namespace

i32 decimal_digit_hundreds(f64 value) { return digit_at(value, 0.0010001); }
i32 decimal_digit_tens(f64 value) { return digit_at(value, 0.0100001); }
i32 decimal_digit_units(f64 value) { return digit_at(value, 0.1000001); }

u32 flap_detent_index(f64 flap_handle) {
  const i32 rounded = saturate<i32>(flap_handle + 0.5);
  u32 best = 0;
  i64 best_distance = -1;
  for (u32 k = 0; k < 9; ++k) {
    const i64 d = static_cast<i64>(rounded) - flap_detent_table[k];
    const i64 distance = d < 0 ? -d : d;
    if (best_distance < 0 || distance <= best_distance) {
      best = k;
      best_distance = distance;
    }
  }
  return best;
}

namespace {
abi::element_header* walk(abi::element_header* element, u32 steps) {
  for (u32 i = 0; i < steps && element != nullptr; ++i) {
    element = element->next_element != nullptr ? element->next_element[0] : nullptr;
  }
  return element;
}
}  // namespace

abi::element_header* hide_element(abi::element_header* element, u32 steps, u32 bits) {
  element = walk(element, steps);
  if (element != nullptr) element->image_flags |= bits;
  return element;
}

abi::element_header* show_element(abi::element_header* element, u32 steps, u32 bits) {
  element = walk(element, steps);
  if (element != nullptr) element->image_flags &= ~bits;
  return element;
}

}  // namespace cv
