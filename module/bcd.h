#pragma once
// Radio frequencies as the host keeps them: binary-coded decimal words, one decimal digit
// per nibble, without the leading 1 of the MHz (0x1870 is 118.70). A nibble above 9 is no
// digit, so a word holding one is no frequency; the checked decoder says so instead of
// turning it into a number.
#include <optional>

#include "module/types.h"

namespace cv::bcd {

// Digit `index` (0 the lowest nibble) of a word.
constexpr u32 nibble(u32 word, u32 index) { return (word >> (4 * index)) & 0xFu; }

// The nibble as a digit a 10-image drum can show: nibbles A to F hold at 9.
constexpr u32 drum_digit(u32 word, u32 index) {
  const u32 n = nibble(word, index);
  return n > 9 ? 9 : n;
}

// Every nibble a decimal digit.
constexpr bool is_bcd(u32 word) {
  for (u32 i = 0; i < 8; ++i)
    if (nibble(word, i) > 9) return false;
  return true;
}

// The decimal number the digits spell, or nothing when a nibble is no digit.
constexpr std::optional<u32> decode(u32 word) {
  if (!is_bcd(word)) return std::nullopt;
  u32 value = 0;
  for (u32 i = 8; i-- > 0;) value = value * 10 + nibble(word, i);
  return value;
}

// The digits of a decimal number, one per nibble (eight digits at most).
constexpr u32 encode(u32 value) {
  u32 word = 0;
  for (u32 i = 0; i < 8 && value != 0; ++i, value /= 10) word |= (value % 10) << (4 * i);
  return word;
}

// MHz digits of a COM or NAV word without the leading 1 (18 for 118), and its kHz digits
// (the last two: 70 for .70).
constexpr u32 mhz_digits(u32 word) { return nibble(word, 2) + 10 * nibble(word, 3); }
constexpr u32 khz_digits(u32 word) { return nibble(word, 0) + 10 * nibble(word, 1); }

// A COM or NAV word as its four digits without the leading 1 (1800 is 118.00), or nothing
// when it is no frequency: a nibble above 9, more than four digits, or no digits at all.
constexpr std::optional<u32> radio_digits(u32 word) {
  if (word == 0 || word > 0xFFFFu) return std::nullopt;
  return decode(word);
}

inline constexpr u32 com_lowest = 1800;   // 118.00
inline constexpr u32 com_highest = 3697;  // 136.97

// COM frequencies step by 25 kHz, shown with two decimals: .x0, .x2, .x5, .x7. A frequency
// off that grid drops to the grid point below it, inside the band.
constexpr u32 com_on_grid(u32 digits) {
  if (digits < com_lowest) digits = com_lowest;
  if (digits > com_highest) digits = com_highest;
  constexpr u32 grid_floor[10] = {0, 0, 2, 2, 2, 5, 5, 7, 7, 7};
  return digits - digits % 10 + grid_floor[digits % 10];
}

// The ADF1 frequency of its two words: hundreds of kHz from the third nibble of the main
// word plus ten times the third nibble of the extended word; tens and units from the main
// word, tenths from the low nibble of the extended word.
struct adf_frequency {
  u32 hundreds;  // 1..17
  u32 tens;
  u32 units;
  u32 tenths;
};
constexpr std::optional<adf_frequency> adf(u32 main_word, u32 extended_word) {
  if (main_word > 0xFFFFu || extended_word > 0xFFFFu || !is_bcd(main_word) || !is_bcd(extended_word)) {
    return std::nullopt;
  }
  const adf_frequency f{nibble(main_word, 2) + 10 * nibble(extended_word, 2), nibble(main_word, 1),
                        nibble(main_word, 0), nibble(extended_word, 0)};
  if (f.hundreds < 1 || f.hundreds > 17) return std::nullopt;
  return f;
}

}  // namespace cv::bcd
