// The performance computer's control display unit: six lines of 13 characters, the mode
// selector, the keypad and the ENGAGE key. The pilot pages, types the entries the computer
// needs and engages a phase; the unit also powers and lights the TCAS gauge's transponder.
#include "alerting/light_rule.h"
#include "alerting/sound.h"
#include "links/named_var.h"
#include "module/control_rows.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/host_events.h"
#include "module/reset.h"
#include "pdcs/cdu_pages.h"
#include "pdcs/ratings.h"
#include "pdcs/texts.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"

namespace cv {
namespace {

using namespace cdu_pages;

// ---------------------------------------------------------------------------------------
// Entry fields

struct field_buffer {
  char* text;
  u32 length;
};

template <u32 N>
field_buffer buffer(char (&text)[N]) {
  return {text, N - 1};
}

inline constexpr u32 stays = 0xFF;  // the cursor stays on the field's own line

// One row per field: its text, the values it takes, where a refused value and the cursor go,
// and the variable it sets (a temperature sets both scales instead). `on_load` is the LOAD
// page's own error page and cursor line where the field also sits there.
struct field_row {
  field f;
  field_buffer (*text)();
  f64 lo, hi;
  bool clamps;  // out-of-range values are held at the bound rather than rejected
  bool minus;   // a minus may be typed
  u32 error_page;
  u32 error_page_on_load;
  u32 cursor;
  u32 cursor_on_load;
  i32 performance_state::*whole = nullptr;
  f64 performance_state::*whole_real = nullptr;
  bool temperature = false;
};

#define CV_TEXT(member) [] { return buffer(pdcs_entry_texts.member); }
constexpr u32 same = 0;  // no page of its own: the page it is on
constexpr field_row field_rows[] = {
    {field::none,
     [] {
       return field_buffer{nullptr, 0};
     },
     0, 0, false, false, same, same, stays, stays},
    {field::to_oat_c, CV_TEXT(to_oat_c), -50, 54, false, true, 4, 25, no_field, 3, nullptr, nullptr, true},
    {field::to_oat_f, CV_TEXT(to_oat_f), -58, 122, false, true, 5, 26, 2, 3, nullptr, nullptr, true},
    {field::assumed_c, CV_TEXT(assumed_temp_c), -50, 54, false, true, 7, 7, no_field, no_field, nullptr, nullptr, true},
    {field::assumed_f, CV_TEXT(assumed_temp_f), -58, 122, false, true, 8, 8, 2, 2, nullptr, nullptr, true},
    {field::field_elevation, CV_TEXT(field_elevation), -100, 9999, false, true, 27, 27, stays, stays,
     &performance_state::field_elevation_ft},
    {field::reserves_alternate, CV_TEXT(reserves_alternate), 0, 9.9, false, true, 28, 28, stays, stays, nullptr,
     &performance_state::reserves_alternate},
    {field::zero_fuel_weight, CV_TEXT(zero_fuel_weight), 50, 99, false, true, 29, 29, stays, stays, nullptr,
     &performance_state::zero_fuel_weight},
    {field::load_index, CV_TEXT(load_index), 0, 99, false, true, 31, 31, 3, 3, &performance_state::load_index},
    {field::below_fl, CV_TEXT(below_fl), 0, 500, false, true, 32, 32, 5, 5, &performance_state::below_fl},
    {field::max_ias, CV_TEXT(max_ias_below), 100, 440, false, true, 33, 33, no_field, no_field,
     &performance_state::max_ias_below},
    {field::clb_ias, CV_TEXT(clb_manual_ias), 200, 350, true, false, same, same, 3, 3,
     &performance_state::clb_manual_ias},
    {field::clb_mach, CV_TEXT(clb_manual_mach), 680, 780, true, false, same, same, 4, 4,
     &performance_state::clb_manual_mach},
    {field::crz_ias, CV_TEXT(crz_manual_ias), 200, 350, true, false, same, same, 3, 3,
     &performance_state::crz_manual_ias},
    {field::crz_mach, CV_TEXT(crz_manual_mach), 680, 780, true, false, same, same, 4, 4,
     &performance_state::crz_manual_mach},
    {field::wind, CV_TEXT(wind), -220, 220, true, true, same, same, 2, 2, &performance_state::wind_entry},
};
#undef CV_TEXT

constexpr bool rows_in_field_order() {
  for (u32 i = 0; i < std::size(field_rows); ++i)
    if (static_cast<u32>(field_rows[i].f) != i) return false;
  return std::size(field_rows) == static_cast<u32>(field::wind) + 1;
}
static_assert(rows_in_field_order());

const field_row& row_of(field f) {
  const u32 i = static_cast<u32>(f);
  return field_rows[i < std::size(field_rows) ? i : 0];
}

field_buffer buffer_of(field f) { return row_of(f).text(); }

// ---------------------------------------------------------------------------------------
// State

// A field's text kept aside: at most the longest field's four characters.
using text_copy = char[5];

struct cdu_gauge_state {
  u32 entry_field = 0;  // line being typed into, 0 when none
  field entry = field::none;
  u32 count = 0;  // characters still accepted
  u32 length = 0;
  u32 minus = 0;
  u32 digits = 0;         // digits typed so far (the automatic points go by them)
  text_copy backup = {};  // the field's text when the entry began
  u32 error = 0;          // an error page is shown
  u32 too_low = 0;        // the rejected value was below its field's lower bound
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

// A refused value's error page: the field's own, else the page it was typed on.
u32 error_page_of(field f, u32 origin) {
  const field_row& r = row_of(f);
  const u32 to = origin == page_load ? r.error_page_on_load : r.error_page;
  return to != same ? to : origin;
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
  const field_row& r = row_of(f);
  const u32 to = origin == page_load ? r.cursor_on_load : r.cursor;
  return to != stays ? to : line_of(f, origin);
}

void store(field f, f64 v) {
  const field_row& r = row_of(f);
  if (r.temperature) store_temperature(f, whole(v));
  if (r.whole != nullptr) perf().*r.whole = whole(v);
  if (r.whole_real != nullptr) perf().*r.whole_real = whole(v);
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
  const field_row& r = row_of(f);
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
    if (cdu.count != cdu.length || !row_of(f).minus) return;
    cdu.minus = 1;
    shift_in(b, c);
    return;
  }
  // The points of RES+ALT and ZFW come by themselves, when there is room for the digit after.
  const bool point = cdu.count >= 2 && ((f == field::reserves_alternate && cdu.digits == 1) ||
                                        (f == field::zero_fuel_weight && cdu.digits == 2));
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

// What ENGAGE does on each page that has a phase to engage, and so when its light is lit:
// while the phase is not engaged and the page has what it needs. Self test, hold and limit
// engage again while engaged; the continuous thrust page lights and engages nothing.
struct engage_row {
  u32 first_page, last_page;
  u32 performance_state::*engaged;
  bool (*ready)();
  bool again;
};
bool always() { return true; }
bool oat_entered() { return perf().to_oat_c != not_entered; }
bool assumed_entered() { return perf().assumed_temp_c != not_entered; }
constexpr engage_row engage_rows[] = {
    {page_self_test, page_self_test, &performance_state::pdcs_test_engaged, always, true},
    {page_full, page_full, &performance_state::pdcs_to_full_engaged, oat_entered, false},
    {page_reduced, page_reduced, &performance_state::pdcs_to_reduced_engaged, assumed_entered, false},
    {page_econ_climb, page_epr_limit, &performance_state::pdcs_climb_engaged, always, false},
    {page_econ_cruise, page_manual_cruise, &performance_state::pdcs_cruise_engaged, always, false},
    {page_hold, page_hold, &performance_state::pdcs_hold_engaged, always, true},
    {page_continuous, page_continuous, nullptr, always, false},
    {page_limit, page_limit, &performance_state::pdcs_limit_engaged, always, true},
};
static_assert(page_rate_climb == page_econ_climb + 1 && page_epr_limit == page_econ_climb + 3 &&
              page_lrc_cruise == page_econ_cruise + 1 && page_manual_cruise == page_econ_cruise + 2);

const engage_row* engage_row_of(u32 page_shown) {
  for (const engage_row& r : engage_rows)
    if (page_shown >= r.first_page && page_shown <= r.last_page) return &r;
  return nullptr;
}

void engage_key() {
  performance_state& p = perf();
  const u32 shown = p.pdcs_page;
  const engage_row* r = engage_row_of(shown);
  if (r == nullptr || r->engaged == nullptr) return;
  if (!r->again && (p.*r->engaged != 0 || !r->ready())) return;
  p.*r->engaged = 1;
  p.pdcs_engaged_page = shown;
}

// Lit while the page shown could be engaged and is not.
bool engage_light_lit() {
  const performance_state& p = perf();
  const engage_row* r = engage_row_of(p.pdcs_page);
  if (r == nullptr) return false;
  return (r->engaged == nullptr || p.*r->engaged == 0) && r->ready();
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
// Keys: each a keypad row, its button sound first

template <char Digit>
void digit_key(bool, u32) {
  if (Digit == '1' && opens_page(page_load)) {
    go_page(page_load, 2);
  } else if (Digit == '7' && opens_page(page_temp)) {
    go_page(page_temp, no_field);
  } else {
    type(Digit);
  }
}

template <void (*Action)()>
void function_key(bool, u32) {
  Action();
}

void nothing() {}
void minus() { type('-'); }
void page_right() { page_key(true); }
void page_left() { page_key(false); }

template <bool Up>
void selector_half(bool, u32) {
  turn_selector(Up);
}

constexpr i16 k = 28;  // a key's side
using rows::key;
constexpr rows::control controls[] = {
    rows::tip("SEL key: the cursor to the next line that takes an entry",
              key({161, 76, k, k}, function_key<select_key>)),
    rows::tip("CLR key: clears the line at the cursor for a new entry", key({190, 76, k, k}, function_key<clear_key>)),
    rows::tip("ENT key: enters the value typed on the line at the cursor", key({219, 76, k, k}, function_key<enter>)),
    rows::tip("Key 1 LOAD: types 1; opens the LOAD page when not typing, after the self test",
              key({161, 105, k, k}, digit_key<'1'>)),
    rows::tip("Key 2: types 2", key({190, 105, k, k}, digit_key<'2'>)),
    rows::tip("Key 3: types 3", key({219, 105, k, k}, digit_key<'3'>)),
    rows::tip("Key 4: types 4", key({161, 134, k, k}, digit_key<'4'>)),
    rows::tip("Key 5: types 5", key({190, 134, k, k}, digit_key<'5'>)),
    rows::tip("Key 6: types 6", key({219, 134, k, k}, digit_key<'6'>)),
    rows::tip("RCL key: back to the first page in STBY and TO", key({132, 163, k, k}, function_key<recall_key>)),
    rows::tip("Key 7 TEMP: types 7; opens the TEMP page when not typing, after the self test",
              key({161, 163, k, k}, digit_key<'7'>)),
    rows::tip("Key 8: types 8", key({190, 163, k, k}, digit_key<'8'>)),
    rows::tip("Key 9: types 9", key({219, 163, k, k}, digit_key<'9'>)),
    rows::tip("PAGE < key: the previous page of the mode", key({132, 192, k, 27}, function_key<page_left>)),
    rows::tip("PAGE > key: the next page of the mode", key({161, 192, k, 27}, function_key<page_right>)),
    rows::tip("Key 0: types 0", key({190, 192, k, 27}, digit_key<'0'>)),
    rows::tip("Minus key: types a minus sign, first, on a line that takes one",
              key({219, 192, k, 27}, function_key<minus>)),
    rows::tip("TURB key: no action (its click only)", key({3, 143, k, k}, function_key<nothing>)),
    rows::tip("ENGAGE key: engages the page shown (lit while it can)", key({3, 179, k, k}, function_key<engage_key>)),
    rows::tip("PDCS mode selector: one position left, toward STBY",
              rows::push({49, 153, 33, 60}, selector_half<false>, rows::sound_rule::silent)),
    rows::tip("PDCS mode selector: one position right, toward CON and GA",
              rows::push({82, 153, 33, 60}, selector_half<true>, rows::sound_rule::silent)),
    rows::tip("X: hide the Radios 2 window (Shift+8)", rows::host_event({213, 0, 35, 36}, event::radio2_window_toggle)),
};
auto mouse = rows::mouse_list<controls, std::size(controls)>();

// ---------------------------------------------------------------------------------------
// Elements, lighting, the transponder

constexpr text_style line_style{121, 15, 0x0020FF20, 0x00000000, line_chars + 1};
constexpr i32 line_x = 23;
constexpr i32 line_y[line_count] = {30, 46, 62, 78, 94, 110};


struct parts {
  abi::element_static_image face = static_image(bitmap::pdcs_cdu_face, 0, 0);
  abi::element_static_image overlay = lights::lighting_overlay(bitmap::pdcs_cdu_overlay);
  abi::element_icon knob =
      icon(bitmap::pdcs_cdu_knob, 59, 154, selector_positions, knob_callback, nullptr, abi::image_use_transparency);
  abi::element_icon knob_lit = icon(bitmap::pdcs_cdu_knob_lit, 59, 154, selector_positions, knob_callback, nullptr,
                                    element_hidden_flag | abi::image_use_transparency | lights::self_lit);
  abi::element_string line_1 = text(line_x, line_y[0], line_style, line_callback<1>, nullptr, lights::self_lit);
  abi::element_string line_2 = text(line_x, line_y[1], line_style, line_callback<2>, nullptr, lights::self_lit);
  abi::element_string line_3 = text(line_x, line_y[2], line_style, line_callback<3>, nullptr, lights::self_lit);
  abi::element_string line_4 = text(line_x, line_y[3], line_style, line_callback<4>, nullptr, lights::self_lit);
  abi::element_string line_5 = text(line_x, line_y[4], line_style, line_callback<5>, nullptr, lights::self_lit);
  abi::element_string line_6 = text(line_x, line_y[5], line_style, line_callback<6>, nullptr, lights::self_lit);
  abi::element_static_image engage_light =
      static_image(bitmap::pdcs_cdu_engage_light, 12, 189, nullptr, element_hidden_flag | lights::self_lit);
};
using chain_type =
    element_chain<parts, &parts::face, &parts::overlay, &parts::knob, &parts::knob_lit, &parts::line_1, &parts::line_2,
                  &parts::line_3, &parts::line_4, &parts::line_5, &parts::line_6, &parts::engage_light>;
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

}  // namespace

abi::gauge_header gauges::pdcs_cdu = make_gauge_header("pdcs_cdu", chain.list, mouse.data(), cdu_callback);

}  // namespace cv
