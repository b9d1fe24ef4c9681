// The performance computer's control display unit: six lines of 13 characters, the mode
// selector, the keypad and the ENGAGE key. The pilot pages, types the entries the computer
// needs and engages a phase; the unit also powers and lights the TCAS gauge's transponder.
#include "alerting/light_rule.h"
#include "alerting/sound.h"
#include "links/named_var.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/host_events.h"
#include "module/reset.h"
#include "pdcs/ratings.h"
#include "pdcs/texts.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"

namespace cv {
namespace {

#define DEG "\xB0"  // the degree sign of the display's Latin-1 font

inline constexpr u32 line_chars = 13;
inline constexpr u32 line_count = 6;
inline constexpr u32 first_field_line = 2;
inline constexpr u32 no_field = 0;
inline constexpr i32 not_entered = -999;
inline constexpr u32 selector_positions = 8;
inline constexpr u32 blink_blank_above = 5;

enum selector : u32 { sel_stby = 0, sel_to = 1, sel_clb = 2, sel_crz = 3, sel_des = 4, sel_hold = 5, sel_con = 6, sel_ga = 7 };

enum page : u32 {
  page_standby = 0,
  page_config = 1,
  page_self_test = 2,
  page_full = 3,
  page_reduced = 6,
  page_econ_climb = 9,
  page_rate_climb = 10,
  page_manual_climb = 11,
  page_epr_limit = 12,
  page_econ_cruise = 13,
  page_lrc_cruise = pdcs::page_lrc_cruise,
  page_manual_cruise = pdcs::page_manual_cruise,
  page_econ_descent = 16,
  page_hold = 18,
  page_engine_out_max = 19,
  page_engine_out_lrc = 20,
  page_continuous = 21,
  page_limit = 22,
  page_load = 24,
  page_load_2 = 30,
  page_temp = 52,
};

// ---------------------------------------------------------------------------------------
// Entry fields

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

struct field_buffer {
  char* text;
  u32 length;
};

template <u32 N>
field_buffer buffer(char (&text)[N]) {
  return {text, N - 1};
}

field_buffer buffer_of(field f) {
  pdcs_entry_text_record& t = pdcs_entry_texts;
  switch (f) {
    case field::to_oat_c: return buffer(t.to_oat_c);
    case field::to_oat_f: return buffer(t.to_oat_f);
    case field::assumed_c: return buffer(t.assumed_temp_c);
    case field::assumed_f: return buffer(t.assumed_temp_f);
    case field::field_elevation: return buffer(t.field_elevation);
    case field::reserves_alternate: return buffer(t.reserves_alternate);
    case field::zero_fuel_weight: return buffer(t.zero_fuel_weight);
    case field::load_index: return buffer(t.load_index);
    case field::below_fl: return buffer(t.below_fl);
    case field::max_ias: return buffer(t.max_ias_below);
    case field::clb_ias: return buffer(t.clb_manual_ias);
    case field::clb_mach: return buffer(t.clb_manual_mach);
    case field::crz_ias: return buffer(t.crz_manual_ias);
    case field::crz_mach: return buffer(t.crz_manual_mach);
    case field::wind: return buffer(t.wind);
    case field::none: break;
  }
  return {nullptr, 0};
}

// ---------------------------------------------------------------------------------------
// Pages as data: a title and lines 2 to 6 each

enum class shows : u8 { blank, literal, entry, rejected, rejected_or_away, epr_pair, epr_twice, number, weights, engines, judgement };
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
constexpr page_layout standby = {"STANDBY   1-3",
                                 {lit("541954-01-01 "), blank(), lit("   PART NO   "), lit("  10-61962   "), lit("   -047-04   ")}};
constexpr page_layout config = {"CONFIG    2-3", {lit("  737-200    "), weights(), lit("ENGINES JT8D "), blank(), engines_line()}};
constexpr page_layout self_test = {"SELF TEST 3-3", {blank(), lit("  VALID      "), blank(), blank(), blank()}};
constexpr page_layout full = {"FULL      1-2",
                              {entry("OAT" DEG "C    ", field::to_oat_c), entry("OAT" DEG "F    ", field::to_oat_f), blank(),
                               epr_title, eprs(epr_source::takeoff)}};
constexpr page_layout full_bad_c = {"FULL      1-2",
                                    {invalid, rejected("OAT" DEG "C ", field::to_oat_c), judgement(), blank(), blank()}};
constexpr page_layout full_bad_f = {"FULL      1-2",
                                    {invalid, rejected("OAT" DEG "F ", field::to_oat_f), judgement(), blank(), blank()}};
constexpr page_layout reduced = {"REDUCED   2-2",
                                 {entry("OAT" DEG "C    ", field::assumed_c), entry("OAT" DEG "F    ", field::assumed_f),
                                  blank(), epr_title, eprs(epr_source::reduced)}};
constexpr page_layout reduced_bad_c = {"REDUCED   2-2",
                                       {invalid, rejected("OAT" DEG "C ", field::assumed_c), judgement(), blank(), blank()}};
constexpr page_layout reduced_bad_f = {"REDUCED   2-2",
                                       {invalid, rejected("OAT" DEG "F ", field::assumed_f), judgement(), blank(), blank()}};
constexpr page_layout econ_climb = {"ECON      1-4", {lit("IAS      320 "), lit("MACH    .700 "), wind_entry, epr_title,
                                                     epr_twice(epr_source::climb)}};
constexpr page_layout rate_climb = {"RATE      2-4", {lit("IAS      320 "), lit("MACH    .720 "), wind_entry, epr_title,
                                                     epr_twice(epr_source::climb)}};
constexpr page_layout manual_climb = {"MANUAL    3-4",
                                      {entry("IAS      ", field::clb_ias), entry("MACH    .", field::clb_mach), wind_entry,
                                       epr_title, epr_twice(epr_source::climb)}};
constexpr page_layout epr_limit = {"EPR LIM   4-4",
                                   {blank(), lit("     EPR     "), lit("    LIMIT    "), blank(), epr_twice(epr_source::climb)}};
constexpr page_layout econ_cruise = {"ECON      1-3", {lit("IAS      320 "), lit("MACH    .740"), wind_entry, epr_title,
                                                      epr_twice(epr_source::cruise)}};
constexpr page_layout lrc_cruise = {"LRC       2-3", {lit("IAS      300 "), lit("MACH    .720"), wind_entry, epr_title,
                                                     epr_twice(epr_source::cruise)}};
constexpr page_layout manual_cruise = {"MANUAL    3-3",
                                       {entry("IAS      ", field::crz_ias), entry("MACH    .", field::crz_mach), wind_entry,
                                        epr_title, epr_twice(epr_source::cruise)}};
constexpr page_layout econ_descent = {"ECON DES  1-2", {blank(), not_line, implemented, blank(), blank()}};
constexpr page_layout manual_descent = {"MAN DES   2-2", {blank(), not_line, implemented, blank(), blank()}};
constexpr page_layout holding = {"HOLD         ", {number("M.", number_source::hold_mach, false, " IAS 210"), blank(),
                                                   blank(), epr_title, epr_twice(epr_source::hold)}};
constexpr page_layout engine_out_max = {"E/OUT MAX 1-3", {blank(), not_line, implemented, blank(), blank()}};
constexpr page_layout engine_out_lrc = {"E/OUT LRC 2-3", {blank(), not_line, implemented, blank(), blank()}};
constexpr page_layout continuous = {"CONT THR  3-3", {blank(), lit("     EPR     "), lit("    LIMIT    "), epr_title,
                                                     epr_twice(epr_source::climb)}};
constexpr page_layout limit = {"LIMIT        ",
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
constexpr page_layout temp = {"TEMP      1-2",
                              {number("ISA ^" DEG "C  ", number_source::isa_dev, true, " "),
                               number("TAT " DEG "C   ", number_source::tat, true, " "),
                               number("SAT " DEG "C   ", number_source::sat_c, true, " "),
                               number("SAT " DEG "F   ", number_source::sat_f, true, " "),
                               number("TAS KT   ", number_source::tas, false, " ")}};

// Any page number, even one set from outside: a page that does not exist is blank.
const page_layout& layout_of(u32 p) {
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
const line_spec& spec_of(u32 p, u32 line) {
  static constexpr line_spec none{};
  if (line < first_field_line || line > line_count) return none;
  return layout_of(p).lines[line - first_field_line];
}

bool editable(const line_spec& s) {
  return s.kind == shows::entry || s.kind == shows::rejected || s.kind == shows::rejected_or_away;
}

field field_at(u32 p, u32 line) {
  const line_spec& s = spec_of(p, line);
  return editable(s) ? s.f : field::none;
}

// The page an error page came from; the page itself for any other.
u32 origin_of(u32 p) {
  switch (p) {
    case 4: case 5: return page_full;
    case 7: case 8: return page_reduced;
    case 25: case 26: case 27: case 28: case 29: return page_load;
    case 31: case 32: case 33: return page_load_2;
    default: return p;
  }
}

bool error_page(u32 p) { return origin_of(p) != p; }

// ---------------------------------------------------------------------------------------
// State

// A field's text kept aside: at most the longest field's four characters.
using text_copy = char[5];

struct cdu_gauge_state {
  u32 entry_field = 0;  // line being typed into, 0 when none
  field entry = field::none;
  u32 count = 0;        // characters still accepted
  u32 length = 0;
  u32 minus = 0;
  u32 digits = 0;       // digits typed so far (the automatic points go by them)
  text_copy backup = {};  // the field's text when the entry began
  u32 error = 0;        // an error page is shown
  u32 too_low = 0;      // the rejected value was below its field's lower bound
  field rejected = field::none;
  text_copy rejected_backup = {};  // its text before the rejected entry
};
CV_PRIVATE_STATE(cdu_gauge_state, cdu);

performance_state& perf() { return performance; }

void save(text_copy& to, const field_buffer& b) {
  u32 n = 0;
  for (; n < b.length && n + 1 < sizeof to; ++n) to[n] = b.text[n];
  to[n] = '\0';
}

void save(text_copy& to, const text_copy& from) {
  for (u32 n = 0; n < sizeof to; ++n) to[n] = from[n];
}

void restore(const field_buffer& b, const text_copy& from) {
  if (b.text == nullptr || from[0] == '\0') return;
  for (u32 n = 0; n < b.length && n + 1 < sizeof from; ++n) b.text[n] = from[n];
  b.text[b.length] = '\0';
}

bool entering() { return cdu.entry_field != 0; }

void clear_entry() {
  cdu.entry_field = 0;
  cdu.entry = field::none;
  cdu.count = 0;
  cdu.length = 0;
  cdu.minus = 0;
  cdu.digits = 0;
  for (char& c : cdu.backup) c = '\0';
}

// Ends an entry unfinished: the field shows what it showed before.
void abandon_entry() {
  if (!entering()) return;
  const field_buffer b = buffer_of(cdu.entry);
  restore(b, cdu.backup);
  clear_entry();
}

// Leaving an error page any way but a valid entry puts the rejected field back as it was.
void leave_error_page() {
  if (cdu.error == 0) return;
  const field_buffer b = buffer_of(cdu.rejected);
  restore(b, cdu.rejected_backup);
  cdu.error = 0;
  cdu.rejected = field::none;
}

void go_page(u32 p, u32 cursor) {
  abandon_entry();
  if (p != perf().pdcs_page) leave_error_page();
  perf().pdcs_page = p;
  perf().pdcs_cursor_field = cursor;
}

// ---------------------------------------------------------------------------------------
// Drawing the lines

// A line being composed: at most 13 characters, padded with blanks.
struct line_text {
  char c[line_chars + 1];
  u32 n = 0;

  void put(char ch) {
    if (n < line_chars) c[n++] = ch == '\0' ? ' ' : ch;
  }
  void put(const char* s) {
    for (; s != nullptr && *s != '\0'; ++s) put(*s);
  }
  void put(const char* s, u32 length) {
    for (u32 i = 0; i < length; ++i) put(s[i]);
  }
  // printf's "%3d" (or "% 3d"): right-aligned in `width`, longer when it must be.
  void put_int(i32 v, u32 width, bool space_sign) {
    char digits[12];
    u32 k = 0;
    const bool negative = v < 0;
    u32 magnitude = negative ? 0u - static_cast<u32>(v) : static_cast<u32>(v);
    do {
      digits[k++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0 && k < 10);
    if (negative || space_sign) digits[k++] = negative ? '-' : ' ';
    for (u32 pad = k; pad < width; ++pad) put(' ');
    while (k > 0) put(digits[--k]);
  }
  const char* finish() {
    while (n < line_chars) c[n++] = ' ';
    c[line_chars] = '\0';
    return c;
  }
};

i32 shown_value(i32 v) { return v < -99 ? -99 : (v > 999 ? 999 : v); }

// The Mach for 210 kt at the present ratio of Mach to airspeed; 320 when that ratio means
// nothing (standing still, or an absurd link value).
i32 hold_mach() {
  const f64 ias = services.ias_fsuipc;
  const f64 mach = services.mach_fsuipc;
  if (!(ias >= 30.0) || !(mach >= 0.05)) return 320;
  return saturate<i32>(clamp_f64(mach / ias * 210000.0 + 0.5, -999.0, 9999.0));
}

i32 number_of(number_source n) {
  const performance_state& p = perf();
  switch (n) {
    case number_source::isa_dev: return p.pdcs_isa_dev;
    case number_source::tat: return p.pdcs_tat;
    case number_source::sat_c: return p.pdcs_sat_c;
    case number_source::sat_f: return p.pdcs_sat_f;
    case number_source::tas: return p.pdcs_tas;
    case number_source::hold_mach: return hold_mach();
    case number_source::vref_40: return p.pdcs_vref_40;
    case number_source::vref_30: return p.pdcs_vref_30;
    case number_source::vref_15: return p.pdcs_vref_15;
  }
  return 0;
}

const char* epr_text_of(epr_source s, u32 engine) {
  pdcs_text_record& t = pdcs_texts;
  switch (s) {
    case epr_source::takeoff: return engine == 1 ? t.to_epr_1 : t.to_epr_2;
    case epr_source::reduced: return engine == 1 ? t.reduced_epr_1 : t.reduced_epr_2;
    case epr_source::climb: return t.climb_epr;
    case epr_source::cruise: return t.cruise_epr;
    case epr_source::hold: return t.hold_epr;
  }
  return t.climb_epr;
}

char marker(const line_spec& s, u32 line) {
  const performance_state& p = perf();
  const bool typed = cdu.entry_field == line;
  const bool here = p.pdcs_cursor_field == line;
  if (s.kind == shows::rejected || (s.kind == shows::rejected_or_away && here) || (s.kind == shows::entry && here)) {
    return typed && p.pdcs_blink > blink_blank_above ? ' ' : '<';
  }
  return '*';
}

const char* compose(u32 line) {
  static line_text out;
  out = line_text{};
  const performance_state& p = perf();
  if (line == 1) {
    out.put(layout_of(p.pdcs_page).title);
    return out.finish();
  }
  const line_spec& s = spec_of(p.pdcs_page, line);
  switch (s.kind) {
    case shows::blank: break;
    case shows::literal: out.put(s.text); break;
    case shows::entry:
    case shows::rejected:
    case shows::rejected_or_away: {
      const field_buffer b = buffer_of(s.f);
      out.put(s.text);
      out.put(b.text, b.length);
      out.put(marker(s, line));
      break;
    }
    case shows::epr_pair:
      out.put(epr_text_of(s.epr, 1), epr_text_size - 1);
      out.put("     ");
      out.put(epr_text_of(s.epr, 2), epr_text_size - 1);
      break;
    case shows::epr_twice:
      out.put(epr_text_of(s.epr, 1), epr_text_size - 1);
      out.put("    ");
      out.put(epr_text_of(s.epr, 1), epr_text_size - 1);
      break;
    case shows::number:
      out.put(s.text);
      out.put_int(shown_value(number_of(s.number)), 3, s.space_sign);
      out.put(s.after);
      break;
    case shows::weights: out.put(p.pdcs_weight_kgs != 0 ? "WEIGHTS   KGS" : "WEIGHTS   LBS"); break;
    case shows::engines:
      switch (pdcs::table_variant(engines.engine_variant)) {
        case 9: out.put("-9         -9"); break;
        case 15: out.put("-15       -15"); break;
        default: out.put("-17       -17"); break;
      }
      break;
    case shows::judgement: out.put(cdu.too_low != 0 ? "TOO LOW      " : "TOO HIGH     "); break;
  }
  return out.finish();
}

// The host's buffer holds max_string_length bytes, terminator included.
template <u32 Line>
f64 CV_HOSTCALL line_callback(abi::element_string* e) {
  if (e->string == nullptr || e->max_string_length == 0) return 0.0;
  const char* text = compose(Line);
  const u32 room = e->max_string_length - 1u < line_chars ? e->max_string_length - 1u : line_chars;
  for (u32 i = 0; i < room; ++i) e->string[i] = text[i];
  e->string[room] = '\0';
  return 0.0;
}

f64 CV_HOSTCALL knob_callback(abi::element_icon*) {
  const u32 s = perf().pdcs_mode_selector;
  return s < selector_positions ? s : selector_positions - 1;
}

// ---------------------------------------------------------------------------------------
// Entries

void write_number(field f, i32 value) {
  const field_buffer b = buffer_of(f);
  if (b.text == nullptr) return;
  line_text t;
  t.put_int(value, b.length, false);
  const u32 start = t.n > b.length ? t.n - b.length : 0;  // the bounds keep every value within the field
  for (u32 i = 0; i < b.length; ++i) b.text[i] = start + i < t.n ? t.c[start + i] : ' ';
  b.text[b.length] = '\0';
}

// The typed value; false when nothing but blanks or a lone minus was typed.
bool typed_value(const field_buffer& b, f64& value) {
  f64 whole = 0.0, scale = 0.0;
  bool any = false, negative = false;
  for (u32 i = 0; i < b.length; ++i) {
    const char c = b.text[i];
    if (c == '-') negative = true;
    if (c == '.') scale = 1.0;
    if (c < '0' || c > '9') continue;
    any = true;
    if (scale > 0.0) {
      scale *= 0.1;
      whole += (c - '0') * scale;
    } else {
      whole = whole * 10.0 + (c - '0');
    }
  }
  value = negative ? -whole : whole;
  return any;
}

struct field_rule {
  f64 lo, hi;
  bool clamps;  // out-of-range values are held at the bound rather than rejected
  bool minus;   // a minus may be typed
};

field_rule rule_of(field f) {
  switch (f) {
    case field::to_oat_c:
    case field::assumed_c: return {-50, 54, false, true};
    case field::to_oat_f:
    case field::assumed_f: return {-58, 122, false, true};
    case field::clb_ias:
    case field::crz_ias: return {200, 350, true, false};
    case field::clb_mach:
    case field::crz_mach: return {680, 780, true, false};
    case field::wind: return {-220, 220, true, true};
    case field::field_elevation: return {-100, 9999, false, true};
    case field::reserves_alternate: return {0, 9.9, false, true};
    case field::zero_fuel_weight: return {50, 99, false, true};
    case field::load_index: return {0, 99, false, true};
    case field::below_fl: return {0, 500, false, true};
    case field::max_ias: return {100, 440, false, true};
    case field::none: break;
  }
  return {0, 0, false, false};
}

u32 error_page_of(field f, u32 origin) {
  switch (f) {
    case field::to_oat_c: return origin == page_load ? 25 : 4;
    case field::to_oat_f: return origin == page_load ? 26 : 5;
    case field::assumed_c: return 7;
    case field::assumed_f: return 8;
    case field::field_elevation: return 27;
    case field::reserves_alternate: return 28;
    case field::zero_fuel_weight: return 29;
    case field::load_index: return 31;
    case field::below_fl: return 32;
    case field::max_ias: return 33;
    default: return origin;
  }
}

// The line of a field on its page.
u32 line_of(field f, u32 p) {
  for (u32 line = first_field_line; line <= line_count; ++line)
    if (field_at(p, line) == f) return line;
  return no_field;
}

i32 whole(f64 v) { return saturate<i32>(v); }

// deg C from deg F and back, truncated as the unit does, in exact integer arithmetic.
i32 fahrenheit_of(i32 c) { return (c * 9 + 160) / 5; }
i32 celsius_of(i32 f) { return (f - 32) * 5 / 9; }

void store_temperature(field f, i32 v) {
  performance_state& p = perf();
  const bool assumed = f == field::assumed_c || f == field::assumed_f;
  const bool celsius = f == field::to_oat_c || f == field::assumed_c;
  const i32 c = celsius ? v : celsius_of(v);
  const i32 fahrenheit = celsius ? fahrenheit_of(v) : v;
  (assumed ? p.assumed_temp_c : p.to_oat_c) = c;
  (assumed ? p.assumed_temp_f : p.to_oat_f) = fahrenheit;
  if (celsius) {
    write_number(assumed ? field::assumed_f : field::to_oat_f, fahrenheit);
  } else {
    write_number(assumed ? field::assumed_c : field::to_oat_c, c);
  }
  (assumed ? p.pdcs_to_reduced_engaged : p.pdcs_to_full_engaged) = 0;
}

// The LOAD page's decimal fields completed from a short entry: RES+ALT "5" reads "5.0",
// ZFW "7" or "72" read " 7.0" or "72.0".
void complete_decimal(field f, const field_buffer& b) {
  if (f == field::reserves_alternate && cdu.digits == 1 && cdu.minus == 0 && b.length == 3) {
    b.text[0] = b.text[2];
    b.text[1] = '.';
    b.text[2] = '0';
  } else if (f == field::zero_fuel_weight && (cdu.digits == 1 || cdu.digits == 2) && b.length == 4) {
    b.text[0] = b.text[2];
    b.text[1] = b.text[3];
    b.text[2] = '.';
    b.text[3] = '0';
  }
}

// Where the cursor goes after a valid entry on its page.
u32 cursor_after(field f, u32 origin) {
  switch (f) {
    case field::to_oat_c: return origin == page_load ? 3 : no_field;
    case field::assumed_c: return no_field;
    case field::to_oat_f: return origin == page_load ? 3 : 2;
    case field::assumed_f: return 2;
    case field::clb_ias:
    case field::crz_ias: return 3;
    case field::clb_mach:
    case field::crz_mach: return 4;
    case field::wind: return 2;
    case field::load_index: return 3;
    case field::below_fl: return 5;
    case field::max_ias: return no_field;
    default: return line_of(f, origin);
  }
}

void store(field f, f64 v) {
  performance_state& p = perf();
  switch (f) {
    case field::to_oat_c:
    case field::to_oat_f:
    case field::assumed_c:
    case field::assumed_f: store_temperature(f, whole(v)); break;
    case field::clb_ias: p.clb_manual_ias = whole(v); break;
    case field::clb_mach: p.clb_manual_mach = whole(v); break;
    case field::crz_ias: p.crz_manual_ias = whole(v); break;
    case field::crz_mach: p.crz_manual_mach = whole(v); break;
    case field::wind: p.wind_entry = whole(v); break;
    case field::field_elevation: p.field_elevation_ft = whole(v); break;
    case field::reserves_alternate: p.reserves_alternate = whole(v); break;
    case field::zero_fuel_weight: p.zero_fuel_weight = whole(v); break;
    case field::load_index: p.load_index = whole(v); break;
    case field::below_fl: p.below_fl = whole(v); break;
    case field::max_ias: p.max_ias_below = whole(v); break;
    case field::none: break;
  }
}

void enter() {
  performance_state& p = perf();
  const u32 shown = p.pdcs_page;
  // The entry belongs to the page shown, or it is no entry.
  const field f = entering() && field_at(shown, cdu.entry_field) == cdu.entry ? cdu.entry : field::none;
  const field_buffer b = buffer_of(f);
  f64 v = 0.0;
  if (b.text == nullptr || !typed_value(b, v)) {
    abandon_entry();
    clear_entry();
    return;
  }
  const field_rule r = rule_of(f);
  const u32 origin = origin_of(shown);
  const bool inside = v >= r.lo && v <= r.hi;
  if (!inside && !r.clamps) {
    if (!error_page(shown)) {
      cdu.rejected = f;
      save(cdu.rejected_backup, cdu.backup);
    }
    cdu.too_low = v < r.lo ? 1 : 0;
    clear_entry();
    p.pdcs_page = error_page_of(f, origin);
    p.pdcs_cursor_field = 3;
    cdu.error = 1;
    return;
  }
  if (r.clamps) {
    v = clamp_f64(v, r.lo, r.hi);
    write_number(f, whole(v));
  }
  // Only a value taken is completed: a refused one stays as typed on its error page.
  complete_decimal(f, b);
  store(f, v);
  clear_entry();
  cdu.error = 0;
  cdu.rejected = field::none;
  p.pdcs_page = origin;
  p.pdcs_cursor_field = cursor_after(f, origin);
}

void clear_key() {
  performance_state& p = perf();
  const u32 line = p.pdcs_cursor_field;
  const field f = field_at(p.pdcs_page, line);
  const field_buffer b = buffer_of(f);
  if (b.text == nullptr) return;
  if (cdu.entry_field != line || cdu.entry != f) {
    abandon_entry();
    save(cdu.backup, b);
  }
  for (u32 i = 0; i < b.length; ++i) b.text[i] = ' ';
  cdu.entry_field = line;
  cdu.entry = f;
  cdu.count = cdu.length = b.length;
  cdu.minus = 0;
  cdu.digits = 0;
}

void shift_in(const field_buffer& b, char c) {
  for (u32 i = 0; i + 1 < b.length; ++i) b.text[i] = b.text[i + 1];
  b.text[b.length - 1] = c;
  --cdu.count;
}

void type(char c) {
  if (!entering() || cdu.count == 0) return;
  const field f = cdu.entry;
  const field_buffer b = buffer_of(f);
  if (b.text == nullptr || cdu.length != b.length || cdu.count > b.length) return;
  if (c == '-') {
    if (cdu.count != cdu.length || !rule_of(f).minus) return;
    cdu.minus = 1;
    shift_in(b, c);
    return;
  }
  // The points of RES+ALT and ZFW come by themselves, when there is room for the digit after.
  const bool point = cdu.count >= 2 &&
                     ((f == field::reserves_alternate && cdu.digits == 1) || (f == field::zero_fuel_weight && cdu.digits == 2));
  if (point) shift_in(b, '.');
  shift_in(b, c);
  ++cdu.digits;
}

// ---------------------------------------------------------------------------------------
// Paging, engaging, the selector

void select_key() {
  performance_state& p = perf();
  const u32 shown = p.pdcs_page;
  const u32 at = p.pdcs_cursor_field;
  // The page's editable lines in order, from the one after the cursor round to the first.
  constexpr u32 lines = line_count - 1;
  const u32 from = at >= first_field_line && at <= line_count ? at - first_field_line : lines - 1;
  u32 next = no_field;
  for (u32 step = 1; step <= lines && next == no_field; ++step) {
    const u32 line = first_field_line + (from + step) % lines;
    if (field_at(shown, line) != field::none) next = line;
  }
  if (next == no_field || next == at) return;
  abandon_entry();
  p.pdcs_cursor_field = next;
}

void engage_key() {
  performance_state& p = perf();
  const u32 shown = p.pdcs_page;
  switch (shown) {
    case page_self_test:
      p.pdcs_test_engaged = 1;
      p.pdcs_engaged_page = page_self_test;
      break;
    case page_full:
      if (p.pdcs_to_full_engaged == 0 && p.to_oat_c != not_entered) {
        p.pdcs_to_full_engaged = 1;
        p.pdcs_engaged_page = page_full;
      }
      break;
    case page_reduced:
      if (p.pdcs_to_reduced_engaged == 0 && p.assumed_temp_c != not_entered) {
        p.pdcs_to_reduced_engaged = 1;
        p.pdcs_engaged_page = page_reduced;
      }
      break;
    case page_econ_climb:
    case page_rate_climb:
    case page_manual_climb:
    case page_epr_limit:
      if (p.pdcs_climb_engaged == 0) {
        p.pdcs_climb_engaged = 1;
        p.pdcs_engaged_page = shown;
      }
      break;
    case page_econ_cruise:
    case page_lrc_cruise:
    case page_manual_cruise:
      if (p.pdcs_cruise_engaged == 0) {
        p.pdcs_cruise_engaged = 1;
        p.pdcs_engaged_page = shown;
      }
      break;
    case page_hold:
      p.pdcs_hold_engaged = 1;
      p.pdcs_engaged_page = page_hold;
      break;
    case page_limit:
      p.pdcs_limit_engaged = 1;
      p.pdcs_engaged_page = page_limit;
      break;
    default: break;
  }
}

// Lit while the page shown could be engaged and is not; the continuous thrust page never is.
bool engage_light_lit() {
  const performance_state& p = perf();
  switch (p.pdcs_page) {
    case page_self_test: return p.pdcs_test_engaged == 0;
    case page_full: return p.pdcs_to_full_engaged == 0 && p.to_oat_c != not_entered;
    case page_reduced: return p.pdcs_to_reduced_engaged == 0 && p.assumed_temp_c != not_entered;
    case page_econ_climb:
    case page_rate_climb:
    case page_manual_climb:
    case page_epr_limit: return p.pdcs_climb_engaged == 0;
    case page_econ_cruise:
    case page_lrc_cruise:
    case page_manual_cruise: return p.pdcs_cruise_engaged == 0;
    case page_hold: return p.pdcs_hold_engaged == 0;
    case page_continuous: return true;
    case page_limit: return p.pdcs_limit_engaged == 0;
    default: return false;
  }
}

void page_key(bool forward) {
  performance_state& p = perf();
  const u32 shown = p.pdcs_page;
  const u32 sel = p.pdcs_mode_selector;
  const u32 cursor = p.pdcs_cursor_field;
  if (sel == sel_stby && (forward ? shown <= page_config : (shown == page_config || shown == page_self_test))) {
    go_page(forward ? shown + 1 : shown - 1, cursor);
  } else if (sel == sel_con && (forward ? (shown == page_engine_out_max || shown == page_engine_out_lrc)
                                        : (shown == page_engine_out_lrc || shown == page_continuous))) {
    go_page(forward ? shown + 1 : shown - 1, cursor);
  } else if (shown == (forward ? page_load : page_load_2)) {
    go_page(forward ? page_load_2 : page_load, 2);
  } else if (shown == (forward ? page_full : page_reduced)) {
    if (forward) p.pdcs_to_full_engaged = p.pdcs_to_reduced_engaged = 0;
    go_page(forward ? page_reduced : page_full, 2);
  } else if (forward ? (shown >= page_econ_climb && shown <= page_manual_climb)
                     : (shown >= page_rate_climb && shown <= page_epr_limit)) {
    p.pdcs_climb_engaged = 0;
    const u32 to = forward ? shown + 1 : shown - 1;
    go_page(to, to == page_manual_climb ? 2 : (to == page_epr_limit ? cursor : 4));
  } else if (forward ? (shown == page_econ_cruise || shown == page_lrc_cruise)
                     : (shown == page_lrc_cruise || shown == page_manual_cruise)) {
    p.pdcs_cruise_engaged = 0;
    const u32 to = forward ? shown + 1 : shown - 1;
    go_page(to, to == page_manual_cruise ? 2 : 4);
  }
}

void recall_key() {
  performance_state& p = perf();
  if (p.pdcs_mode_selector == sel_stby) {
    go_page(page_standby, no_field);
    p.pdcs_test_engaged = 0;
  } else if (p.pdcs_mode_selector == sel_to) {
    go_page(page_full, p.pdcs_cursor_field);
    p.pdcs_to_full_engaged = p.pdcs_to_reduced_engaged = 0;
  }
}

// LOAD and TEMP open their pages once the self test has run, when nothing is being typed.
bool opens_page(u32 target) {
  const performance_state& p = perf();
  return p.pdcs_test_seen != 0 && p.pdcs_test_engaged != 0 && !entering() && p.pdcs_page != target;
}

void turn_selector(bool up) {
  performance_state& p = perf();
  const u32 from = p.pdcs_mode_selector < selector_positions ? p.pdcs_mode_selector : selector_positions - 1;
  const u32 to = up ? (from + 1 < selector_positions ? from + 1 : from) : (from > 0 ? from - 1 : from);
  if (to == p.pdcs_mode_selector) return;
  p.pdcs_mode_selector = to;
  switch (to) {
    case sel_stby: go_page(page_standby, no_field); break;
    case sel_to:
      go_page(page_full, 2);
      if (p.pdcs_engaged_page != page_full) p.pdcs_to_full_engaged = 0;
      break;
    case sel_clb:
      go_page(page_econ_climb, 4);
      p.pdcs_climb_engaged = 0;
      break;
    case sel_crz:
      go_page(page_econ_cruise, 4);
      p.pdcs_cruise_engaged = 0;
      break;
    case sel_des: go_page(page_econ_descent, no_field); break;
    case sel_hold:
      go_page(page_hold, no_field);
      p.pdcs_hold_engaged = 0;
      break;
    case sel_con: go_page(page_continuous, no_field); break;
    default:
      go_page(page_limit, no_field);
      p.pdcs_limit_engaged = 0;
      break;
  }
}

// ---------------------------------------------------------------------------------------
// Keys: one helper per kind of key, each the button sound first

void press() { sound::play(sound::id::pdcs_button, sound::once); }

template <char Digit>
i32 CV_HOSTCALL digit_key(abi::pixpoint*, u32) {
  press();
  if (Digit == '1' && opens_page(page_load)) {
    go_page(page_load, 2);
  } else if (Digit == '7' && opens_page(page_temp)) {
    go_page(page_temp, no_field);
  } else {
    type(Digit);
  }
  return 0;
}

template <void (*Action)()>
i32 CV_HOSTCALL function_key(abi::pixpoint*, u32) {
  press();
  Action();
  return 0;
}

void nothing() {}
void minus() { type('-'); }
void page_right() { page_key(true); }
void page_left() { page_key(false); }

template <bool Up>
i32 CV_HOSTCALL selector_half(abi::pixpoint*, u32) {
  turn_selector(Up);
  return 0;
}

constexpr i32 key = 28;
constexpr u32 left = abi::mouse_left_single;
constexpr i32 hand = abi::cursor_hand;

mouse_rect mouse[] = {
    mouse_parent(),
    mouse_area(161, 76, key, key, hand, left, function_key<select_key>),
    mouse_area(190, 76, key, key, hand, left, function_key<clear_key>),
    mouse_area(219, 76, key, key, hand, left, function_key<enter>),
    mouse_area(161, 105, key, key, hand, left, digit_key<'1'>),
    mouse_area(190, 105, key, key, hand, left, digit_key<'2'>),
    mouse_area(219, 105, key, key, hand, left, digit_key<'3'>),
    mouse_area(161, 134, key, key, hand, left, digit_key<'4'>),
    mouse_area(190, 134, key, key, hand, left, digit_key<'5'>),
    mouse_area(219, 134, key, key, hand, left, digit_key<'6'>),
    mouse_area(132, 163, key, key, hand, left, function_key<recall_key>),
    mouse_area(161, 163, key, key, hand, left, digit_key<'7'>),
    mouse_area(190, 163, key, key, hand, left, digit_key<'8'>),
    mouse_area(219, 163, key, key, hand, left, digit_key<'9'>),
    mouse_area(132, 192, key, 27, hand, left, function_key<page_left>),
    mouse_area(161, 192, key, 27, hand, left, function_key<page_right>),
    mouse_area(190, 192, key, 27, hand, left, digit_key<'0'>),
    mouse_area(219, 192, key, 27, hand, left, function_key<minus>),
    mouse_area(3, 143, key, key, hand, left, function_key<nothing>),  // TURB
    mouse_area(3, 179, key, key, hand, left, function_key<engage_key>),
    mouse_area(49, 153, 33, 60, hand, left, selector_half<false>),
    mouse_area(82, 153, 33, 60, hand, left, selector_half<true>),
    mouse_event_area(213, 0, 35, 36, hand, left, event::radio2_window_toggle),
    mouse_end(),
    mouse_eol(),
};

// ---------------------------------------------------------------------------------------
// Elements, lighting, the transponder

constexpr text_style line_style{121, 15, 0x0020FF20, 0x00000000, line_chars + 1};
constexpr i32 line_x = 23;
constexpr i32 line_y[line_count] = {30, 46, 62, 78, 94, 110};


struct parts {
  abi::element_static_image face = static_image(bitmap::pdcs_cdu_face, 0, 0);
  abi::element_static_image overlay =
      static_image(bitmap::pdcs_cdu_overlay, 0, 0, nullptr, element_hidden_flag | abi::image_use_transparency);
  abi::element_icon knob = icon(bitmap::pdcs_cdu_knob, 59, 154, selector_positions, knob_callback, nullptr, abi::image_use_transparency);
  abi::element_icon knob_lit = icon(bitmap::pdcs_cdu_knob_lit, 59, 154, selector_positions, knob_callback, nullptr,
                                    element_hidden_flag | abi::image_use_transparency);
  abi::element_string line_1 = text(line_x, line_y[0], line_style, line_callback<1>, nullptr);
  abi::element_string line_2 = text(line_x, line_y[1], line_style, line_callback<2>, nullptr);
  abi::element_string line_3 = text(line_x, line_y[2], line_style, line_callback<3>, nullptr);
  abi::element_string line_4 = text(line_x, line_y[3], line_style, line_callback<4>, nullptr);
  abi::element_string line_5 = text(line_x, line_y[4], line_style, line_callback<5>, nullptr);
  abi::element_string line_6 = text(line_x, line_y[5], line_style, line_callback<6>, nullptr);
  abi::element_static_image engage_light = static_image(bitmap::pdcs_cdu_engage_light, 12, 189, nullptr, element_hidden_flag);
};
using chain_type = element_chain<parts, &parts::face, &parts::overlay, &parts::knob, &parts::knob_lit, &parts::line_1, &parts::line_2, &parts::line_3, &parts::line_4, &parts::line_5, &parts::line_6, &parts::engage_light>;
chain_type chain;
constexpr u8 step_knob = chain_type::step<&parts::knob>();
constexpr u8 step_knob_lit = chain_type::step<&parts::knob_lit>();
constexpr u8 step_first_line = chain_type::step<&parts::line_1>();
constexpr u8 step_engage_light = chain_type::step<&parts::engage_light>();

constexpr lights::lit_unlit lit_knob = {step_knob_lit, step_knob};

void show(u32 step, bool visible) { set_element_shown(chain, step, visible); }

// The overlay and the lit knob with the panel lighting on switch A; the lines and the ENGAGE
// light with AC power.
void draw(gauge_header*) {
  lights::draw_overlay(chain, services.panel_lighting_switch_a != 0, &lit_knob, 1);
  const bool on = ac_powered();
  for (u32 line = 0; line < line_count; ++line) show(step_first_line + line, on);
  show(step_engage_light, on && engage_light_lit());
}

void CV_HOSTCALL cdu_callback(gauge_header* gauge, i32 service, u32) {
  switch (service) {
    case abi::service_pre_install: sound::load(sound::id::pdcs_button); break;
    case abi::service_pre_initialize: named_var::bind_transponder_pair(); break;
    case abi::service_pre_update:
      named_var::write_transponder_pair(ac_powered(), services.panel_lighting_switch_a != 0);
      break;
    case abi::service_pre_draw: draw(gauge); break;
    case abi::service_pre_kill:
      sound::free(sound::id::pdcs_button);
      named_var::release_transponder_pair();
      break;
    default: break;
  }
}

#undef DEG

}  // namespace

abi::gauge_header gauges::pdcs_cdu = make_gauge_header("pdcs_cdu", chain.list, mouse, cdu_callback);

}  // namespace cv
