#pragma once
// The display unit's pages as data: each a title and lines 2 to 6, a line a literal, an
// entry field or a value the unit computes; the selector positions and the page numbers
// the performance computer shares.
#include "module/types.h"
#include "pdcs/pages.h"

namespace cv::cdu_pages {

#define DEG "\xB0"  // the degree sign of the display's Latin-1 font

inline constexpr u32 line_chars = 13;
inline constexpr u32 line_count = 6;
inline constexpr u32 first_field_line = 2;
inline constexpr u32 no_field = 0;
inline constexpr i32 not_entered = -999;
inline constexpr u32 selector_positions = 8;
inline constexpr u32 blink_blank_above = 5;

using enum pdcs::selector;
using enum pdcs::page;

// The entry fields, in the order of their rows in pdcs_cdu.cpp.
enum class field : u8 {
  none,
  to_oat_c,
  to_oat_f,
  assumed_c,
  assumed_f,
  field_elevation,
  reserves_alternate,
  zero_fuel_weight,
  load_index,
  below_fl,
  max_ias,
  clb_ias,
  clb_mach,
  crz_ias,
  crz_mach,
  wind,
};

enum class shows : u8 {
  blank,
  literal,
  entry,
  rejected,
  rejected_or_away,
  epr_pair,
  epr_twice,
  number,
  weights,
  engines,
  judgement
};
enum class epr_source : u8 { takeoff, reduced, climb, cruise, hold };
enum class number_source : u8 { isa_dev, tat, sat_c, sat_f, tas, hold_mach, vref_40, vref_30, vref_15 };

struct line_spec {
  shows kind = shows::blank;
  const char* text = "";  // the whole line, or the part before the field or number
  field f = field::none;
  epr_source epr = epr_source::takeoff;
  number_source number = number_source::isa_dev;
  bool space_sign = false;  // "% 3d" rather than "%3d"
  const char* after = "";   // after the number
};

struct page_layout {
  const char* title;
  line_spec lines[line_count - 1];
};

constexpr line_spec blank() { return {}; }
constexpr line_spec lit(const char* text) { return {.kind = shows::literal, .text = text}; }
constexpr line_spec entry(const char* before, field f) { return {.kind = shows::entry, .text = before, .f = f}; }
// On an error page the rejected value carries "<"; on the LOAD 2 error pages "*" while the
// cursor is elsewhere.
constexpr line_spec rejected(const char* before, field f) { return {.kind = shows::rejected, .text = before, .f = f}; }
constexpr line_spec rejected_or_away(const char* before, field f) {
  return {.kind = shows::rejected_or_away, .text = before, .f = f};
}
constexpr line_spec eprs(epr_source s) { return {.kind = shows::epr_pair, .epr = s}; }
constexpr line_spec epr_twice(epr_source s) { return {.kind = shows::epr_twice, .epr = s}; }
constexpr line_spec number(const char* before, number_source n, bool space_sign = false, const char* after = "") {
  return {.kind = shows::number, .text = before, .number = n, .space_sign = space_sign, .after = after};
}
constexpr line_spec weights() { return {.kind = shows::weights}; }
constexpr line_spec engines_line() { return {.kind = shows::engines}; }
constexpr line_spec judgement() { return {.kind = shows::judgement}; }

constexpr line_spec invalid = lit("INVALID      ");
constexpr line_spec epr_title = lit("EPR          ");
constexpr line_spec not_line = lit("     NOT     ");
constexpr line_spec implemented = lit(" IMPLEMENTED ");
constexpr line_spec wind_entry = entry("WIND    ", field::wind);

constexpr page_layout no_page = {"", {}};
constexpr page_layout standby = {
    "STANDBY   1-3", {lit("541954-01-01 "), blank(), lit("   PART NO   "), lit("  10-61962   "), lit("   -047-04   ")}};
constexpr page_layout config = {"CONFIG    2-3",
                                {lit("  737-200    "), weights(), lit("ENGINES JT8D "), blank(), engines_line()}};
constexpr page_layout self_test = {"SELF TEST 3-3", {blank(), lit("  VALID      "), blank(), blank(), blank()}};
constexpr page_layout full = {"FULL      1-2",
                              {entry("OAT" DEG "C    ", field::to_oat_c), entry("OAT" DEG "F    ", field::to_oat_f),
                               blank(), epr_title, eprs(epr_source::takeoff)}};
constexpr page_layout full_bad_c = {
    "FULL      1-2", {invalid, rejected("OAT" DEG "C ", field::to_oat_c), judgement(), blank(), blank()}};
constexpr page_layout full_bad_f = {
    "FULL      1-2", {invalid, rejected("OAT" DEG "F ", field::to_oat_f), judgement(), blank(), blank()}};
constexpr page_layout reduced = {
    "REDUCED   2-2",
    {entry("OAT" DEG "C    ", field::assumed_c), entry("OAT" DEG "F    ", field::assumed_f), blank(), epr_title,
     eprs(epr_source::reduced)}};
constexpr page_layout reduced_bad_c = {
    "REDUCED   2-2", {invalid, rejected("OAT" DEG "C ", field::assumed_c), judgement(), blank(), blank()}};
constexpr page_layout reduced_bad_f = {
    "REDUCED   2-2", {invalid, rejected("OAT" DEG "F ", field::assumed_f), judgement(), blank(), blank()}};
constexpr page_layout econ_climb = {
    "ECON      1-4", {lit("IAS      320 "), lit("MACH    .700 "), wind_entry, epr_title, epr_twice(epr_source::climb)}};
constexpr page_layout rate_climb = {
    "RATE      2-4", {lit("IAS      320 "), lit("MACH    .720 "), wind_entry, epr_title, epr_twice(epr_source::climb)}};
constexpr page_layout manual_climb = {"MANUAL    3-4",
                                      {entry("IAS      ", field::clb_ias), entry("MACH    .", field::clb_mach),
                                       wind_entry, epr_title, epr_twice(epr_source::climb)}};
constexpr page_layout epr_limit = {
    "EPR LIM   4-4", {blank(), lit("     EPR     "), lit("    LIMIT    "), blank(), epr_twice(epr_source::climb)}};
constexpr page_layout econ_cruise = {
    "ECON      1-3", {lit("IAS      320 "), lit("MACH    .740"), wind_entry, epr_title, epr_twice(epr_source::cruise)}};
constexpr page_layout lrc_cruise = {
    "LRC       2-3", {lit("IAS      300 "), lit("MACH    .720"), wind_entry, epr_title, epr_twice(epr_source::cruise)}};
constexpr page_layout manual_cruise = {"MANUAL    3-3",
                                       {entry("IAS      ", field::crz_ias), entry("MACH    .", field::crz_mach),
                                        wind_entry, epr_title, epr_twice(epr_source::cruise)}};
constexpr page_layout econ_descent = {"ECON DES  1-2", {blank(), not_line, implemented, blank(), blank()}};
constexpr page_layout manual_descent = {"MAN DES   2-2", {blank(), not_line, implemented, blank(), blank()}};
constexpr page_layout holding = {"HOLD         ",
                                 {number("M.", number_source::hold_mach, false, " IAS 210"), blank(), blank(),
                                  epr_title, epr_twice(epr_source::hold)}};
constexpr page_layout engine_out_max = {"E/OUT MAX 1-3", {blank(), not_line, implemented, blank(), blank()}};
constexpr page_layout engine_out_lrc = {"E/OUT LRC 2-3", {blank(), not_line, implemented, blank(), blank()}};
constexpr page_layout continuous = {
    "CONT THR  3-3", {blank(), lit("     EPR     "), lit("    LIMIT    "), epr_title, epr_twice(epr_source::climb)}};
constexpr page_layout limit = {
    "LIMIT        ",
    {number("V REF 40  ", number_source::vref_40), number("      30  ", number_source::vref_30),
     number("      15  ", number_source::vref_15), epr_title, eprs(epr_source::takeoff)}};
constexpr page_layout load = {"LOAD      1-2",
                              {entry("OAT" DEG "C    ", field::to_oat_c), entry("OAT" DEG "F    ", field::to_oat_f),
                               entry("D ELEV  ", field::field_elevation), entry("RES+ALT  ", field::reserves_alternate),
                               entry("ZFW     ", field::zero_fuel_weight)}};
constexpr page_layout load_bad(const char* before, field f) {
  return {"LOAD      1-2", {invalid, rejected(before, f), judgement(), blank(), blank()}};
}
constexpr page_layout load_bad_c = load_bad("OAT" DEG "C ", field::to_oat_c);
constexpr page_layout load_bad_f = load_bad("OAT" DEG "F ", field::to_oat_f);
constexpr page_layout load_bad_elevation = load_bad("D ELEV ", field::field_elevation);
constexpr page_layout load_bad_reserves = load_bad("RES+ALT ", field::reserves_alternate);
constexpr page_layout load_bad_zfw = load_bad("ZFW ", field::zero_fuel_weight);
constexpr page_layout load_2 = {"LOAD      2-2",
                                {entry("INDEX     ", field::load_index), entry("BELOW FL ", field::below_fl), blank(),
                                 entry("MAX IAS ", field::max_ias), blank()}};
constexpr page_layout load_2_bad(const char* before, field f) {
  return {"LOAD      2-2", {invalid, rejected_or_away(before, f), judgement(), blank(), blank()}};
}
constexpr page_layout load_2_bad_index = load_2_bad("INDEX   ", field::load_index);
constexpr page_layout load_2_bad_below_fl = load_2_bad("BELOW FL ", field::below_fl);
constexpr page_layout load_2_bad_max_ias = load_2_bad("MAX IAS ", field::max_ias);
constexpr page_layout temp = {
    "TEMP      1-2",
    {number("ISA ^" DEG "C  ", number_source::isa_dev, true, " "),
     number("TAT " DEG "C   ", number_source::tat, true, " "),
     number("SAT " DEG "C   ", number_source::sat_c, true, " "),
     number("SAT " DEG "F   ", number_source::sat_f, true, " "), number("TAS KT   ", number_source::tas, false, " ")}};

// Any page number, even one set from outside: a page that does not exist is blank.
inline const page_layout& layout_of(u32 p) {
  switch (p) {
    case 0: return standby;
    case 1: return config;
    case 2: return self_test;
    case 3: return full;
    case 4: return full_bad_c;
    case 5: return full_bad_f;
    case 6: return reduced;
    case 7: return reduced_bad_c;
    case 8: return reduced_bad_f;
    case 9: return econ_climb;
    case 10: return rate_climb;
    case 11: return manual_climb;
    case 12: return epr_limit;
    case 13: return econ_cruise;
    case 14: return lrc_cruise;
    case 15: return manual_cruise;
    case 16: return econ_descent;
    case 17: return manual_descent;
    case 18: return holding;
    case 19: return engine_out_max;
    case 20: return engine_out_lrc;
    case 21: return continuous;
    case 22: return limit;
    case 24: return load;
    case 25: return load_bad_c;
    case 26: return load_bad_f;
    case 27: return load_bad_elevation;
    case 28: return load_bad_reserves;
    case 29: return load_bad_zfw;
    case 30: return load_2;
    case 31: return load_2_bad_index;
    case 32: return load_2_bad_below_fl;
    case 33: return load_2_bad_max_ias;
    case 52: return temp;
    default: return no_page;
  }
}

// The line spec of display line 2..6 of a page; a blank one for any other line.
inline const line_spec& spec_of(u32 p, u32 line) {
  static constexpr line_spec none{};
  if (line < first_field_line || line > line_count) return none;
  return layout_of(p).lines[line - first_field_line];
}

inline bool editable(const line_spec& s) {
  return s.kind == shows::entry || s.kind == shows::rejected || s.kind == shows::rejected_or_away;
}

inline field field_at(u32 p, u32 line) {
  const line_spec& s = spec_of(p, line);
  return editable(s) ? s.f : field::none;
}

// The page an error page came from; the page itself for any other.
inline u32 origin_of(u32 p) {
  switch (p) {
    case 4:
    case 5: return page_full;
    case 7:
    case 8: return page_reduced;
    case 25:
    case 26:
    case 27:
    case 28:
    case 29: return page_load;
    case 31:
    case 32:
    case 33: return page_load_2;
    default: return p;
  }
}

bool error_page(u32 p) { return origin_of(p) != p; }

#undef DEG

}  // namespace cv::cdu_pages
