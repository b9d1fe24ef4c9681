#pragma once
// The EPR texts the performance computer writes for its display unit: four characters
// ("%4.2f") and a terminator each. Blank until the first computation, so that a page drawn
// before it shows blanks.
#include "module/types.h"

namespace cv {

inline constexpr u32 epr_text_size = 5;
using epr_text = char[epr_text_size];

struct pdcs_text_record {
  epr_text to_epr_1 = "    ";
  epr_text to_epr_2 = "    ";
  epr_text reduced_epr_1 = "    ";
  epr_text reduced_epr_2 = "    ";
  epr_text climb_epr = "    ";
  epr_text cruise_epr = "    ";
  epr_text hold_epr = "    ";
};

// The display unit's entry fields as shown: each its field length and a terminator, loaded
// with the texts the first run gives them.
struct pdcs_entry_text_record {
  char to_oat_c[4] = "???";
  char to_oat_f[4] = "???";
  char assumed_temp_c[4] = "???";
  char assumed_temp_f[4] = "???";
  char field_elevation[5] = "????";
  char reserves_alternate[4] = "???";
  char zero_fuel_weight[5] = "????";
  char load_index[3] = "30";
  char below_fl[4] = "100";
  char max_ias_below[4] = "250";
  char clb_manual_ias[4] = "320";
  char clb_manual_mach[4] = "700";
  char crz_manual_ias[4] = "320";
  char crz_manual_mach[4] = "740";
  char wind[5] = "   0";
};

extern pdcs_text_record pdcs_texts;
extern pdcs_entry_text_record pdcs_entry_texts;

// An entry's whole text; the initial text must fill the field.
template <u32 N>
void set_entry_text(char (&field)[N], const char (&text)[N]) {
  for (u32 i = 0; i < N; ++i) field[i] = text[i];
}

// The EPR held in 0..9.99, so that it always fits its four characters.
f64 displayable_epr(f64 epr);
void format_epr(epr_text& text, f64 epr);

}  // namespace cv
