#pragma once
// The EPR texts the performance computer writes for its display unit: four characters
// ("%4.2f") and a terminator each.
#include "module/types.h"

namespace cv {

inline constexpr u32 epr_text_size = 5;
using epr_text = char[epr_text_size];

struct pdcs_text_record {
  epr_text to_epr_1;
  epr_text to_epr_2;
  epr_text reduced_epr_1;
  epr_text reduced_epr_2;
  epr_text climb_epr;
  epr_text cruise_epr;
  epr_text hold_epr;
};

extern pdcs_text_record pdcs_texts;

// The EPR held in 0..9.99, so that it always fits its four characters.
f64 displayable_epr(f64 epr);
void format_epr(epr_text& text, f64 epr);

}  // namespace cv
