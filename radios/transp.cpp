// The ATC transponder panel. The squawk code is the host's (four octal digits in a BCD word),
// changed only by its events; the mode and IDENT go to outside programs through the link,
// and the reply light flickers while such a program reports replies.
#include <iterator>

#include "alerting/light_rule.h"
#include "alerting/sound.h"
#include "links/fsuipc.h"
#include "links/offsets.h"
#include "module/bcd.h"
#include "module/control_rows.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/host_events.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/reset.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"

namespace cv {
namespace {

inline constexpr u8 mode_off = 0;
inline constexpr u8 mode_stby = 1;
inline constexpr u8 mode_on = 2;
inline constexpr u8 mode_lo_sens = 3;
inline constexpr u8 ident_passes = 90;
inline constexpr u8 reply_cycle_end = 100;
inline constexpr u16 no_reply_periods = 6;
inline constexpr u8 ident_byte = 1;

struct transp_state {
  u8 xpdr_mode = mode_off;
  u8 xpdr_standby_flag = 0;
  u8 xpdr_selector = 0;
  i32 xpdr_atc_tr = 0;
  i32 xpdr_test = 0;
  u8 xpdr_alt_rptg = 0;
  // From 0: the light burns for the first powered passes as after an IDENT.
  u8 xpdr_ident_timer = 0;
  u8 xpdr_reply_phase = 0;
};
CV_PRIVATE_STATE(transp_state, transp);


// The drums read the digits thousands to units; a nibble past 7 holds at the strip's last digit.
inline constexpr f64 last_octal_digit = 7.0;
f64 octal_digit(const abi::module_var& var, u32 nibble) {
  const u32 word = var.var_type == abi::var_type_float64 ? saturate<u32>(var.var_value.n) : var.var_value.d;
  const u32 d = bcd::nibble(word, nibble);
  return d > 7 ? last_octal_digit : d;
}
template <u32 Nibble>
f64 CV_HOSTCALL drum_digit(abi::element_moving_image* e) {
  return octal_digit(e->source_var_y, Nibble);
}

f64 CV_HOSTCALL mode_image(abi::element_icon*) { return transp.xpdr_mode; }
f64 CV_HOSTCALL selector_image(abi::element_icon*) { return transp.xpdr_selector; }
f64 CV_HOSTCALL atc_image(abi::element_icon*) { return transp.xpdr_atc_tr != 0 ? 1.0 : 0.0; }
f64 CV_HOSTCALL test_image(abi::element_icon*) { return transp.xpdr_test != 0 ? 1.0 : 0.0; }
f64 CV_HOSTCALL alt_rptg_image(abi::element_icon*) { return transp.xpdr_alt_rptg; }

inline constexpr u32 over = abi::image_use_transparency;
inline constexpr i32 drum_x[4] = {70, 90, 150, 170};
inline constexpr i32 drum_y = 22;

constexpr abi::element_moving_image drum(i32 bitmap, u32 i, abi::moving_image_cb cb, u32 flags) {
  abi::element_moving_image e =
      moving_image(bitmap, drum_x[i], drum_y, 0.0, 0.0, nullptr, 0.0, last_octal_digit, cb, nullptr, flags);
  e.source_var_y.id = token::transponder_code_bcd;
  return e;
}

struct parts {
  abi::element_static_image panel = static_image(bitmap::transp_panel, 0, 0);
  abi::element_static_image overlay =
      static_image(bitmap::transp_overlay, 0, 0, nullptr, over | element_hidden_flag | lights::self_lit);
  abi::element_moving_image drums[8] = {
      drum(bitmap::transp_drum, 0, drum_digit<3>, over),
      drum(bitmap::transp_drum, 1, drum_digit<2>, over),
      drum(bitmap::transp_drum, 2, drum_digit<1>, over),
      drum(bitmap::transp_drum, 3, drum_digit<0>, over),
      drum(bitmap::transp_drum_lit, 0, drum_digit<3>, over | element_hidden_flag | lights::self_lit),
      drum(bitmap::transp_drum_lit, 1, drum_digit<2>, over | element_hidden_flag | lights::self_lit),
      drum(bitmap::transp_drum_lit, 2, drum_digit<1>, over | element_hidden_flag | lights::self_lit),
      drum(bitmap::transp_drum_lit, 3, drum_digit<0>, over | element_hidden_flag | lights::self_lit),
  };
  abi::element_icon mode = icon(bitmap::transp_mode_knob, 14, 10, 4, mode_image, nullptr, over);
  abi::element_icon selector = icon(bitmap::transp_selector, 200, 10, 4, selector_image, nullptr, over);
  abi::element_icon atc = icon(bitmap::transp_atc_switch, 15, 97, 2, atc_image, nullptr, over);
  abi::element_icon test = icon(bitmap::transp_test_button, 118, 92, 2, test_image, nullptr, over);
  abi::element_icon alt_rptg = icon(bitmap::transp_alt_rptg, 203, 98, 3, alt_rptg_image, nullptr, over);
  abi::element_static_image lens = static_image(bitmap::transp_light_unlit, 120, 62, nullptr, over);
  abi::element_static_image reply =
      static_image(bitmap::transp_reply_light, 120, 62, nullptr, over | element_hidden_flag | lights::self_lit);
};
// The dark lens is not among the listed elements: it comes after the reply light, and is
// hidden whenever the light is lit.
using chain_type = element_chain<parts, &parts::panel, &parts::overlay, &parts::drums, &parts::mode, &parts::selector,
                                 &parts::atc, &parts::test, &parts::alt_rptg, &parts::reply, &parts::lens>;
chain_type chain;
static_assert(chain_type::size == 17);
// The four drums unlit, then the four lit.
constexpr u32 unlit_drum_first = chain_type::step<&parts::drums>(0);
constexpr u32 lit_drum_first = chain_type::step<&parts::drums>(4);
constexpr u32 lens_step = chain_type::step<&parts::lens>();
constexpr u32 reply_step = chain_type::step<&parts::reply>();


// The byte goes out even when the knob is at a stop.
void turn_mode(i32 step) {
  step_within(transp.xpdr_mode, step, mode_off, mode_lo_sens);
  transp.xpdr_standby_flag = transp.xpdr_mode < mode_on ? 1 : 0;
  link::write(link::transponder_standby, transp.xpdr_standby_flag);
}

void ident() {
  transp.xpdr_ident_timer = 0;
  link::write(link::transponder_ident, ident_byte);
}

// The inner strips of the left knob: the code event on the left button and its repeat,
// IDENT on the right.
template <u32 Event>
void inner_strip(bool, u32 flags) {
  if (rows::right_click(flags)) ident();
  else panel::trigger_key_event(Event, 0);
}

template <i32 Step>
void mode_knob(bool, u32) {
  turn_mode(Step);
}

// The code knobs are the host's: each strip sends its event, also as the button is held.
// No control of the panel makes a sound.
using rows::sound_rule::silent;
constexpr i32 dec = abi::cursor_downarrow;
constexpr i32 inc = abi::cursor_uparrow;
constexpr i32 push = abi::cursor_hand;
constexpr u32 left_repeat = rows::left_repeat;
constexpr u32 both_repeat = rows::either_repeat;
constexpr transp_state& x = transp;
constexpr rows::control controls[] = {
    rows::tip("ATC code thousands: one down (hold to repeat)",
              rows::host_event({47, 51, 16, 57, push, left_repeat}, event::xpdr_thousands_down)),
    rows::tip("ATC code hundreds: one down (hold to repeat); right click IDENT",
              rows::push({63, 51, 16, 57, dec, both_repeat}, inner_strip<event::xpdr_hundreds_down>, silent)),
    rows::tip("ATC code hundreds: one up (hold to repeat); right click IDENT",
              rows::push({79, 51, 16, 57, inc, both_repeat}, inner_strip<event::xpdr_hundreds_up>, silent)),
    rows::tip("ATC code thousands: one up (hold to repeat)",
              rows::host_event({95, 51, 16, 57, push, left_repeat}, event::xpdr_thousands_up)),
    rows::tip("ATC code units: one down (hold to repeat)",
              rows::host_event({148, 51, 16, 57, push, left_repeat}, event::xpdr_units_down)),
    rows::tip("ATC code tens: one down (hold to repeat)",
              rows::host_event({164, 51, 16, 57, dec, left_repeat}, event::xpdr_tens_down)),
    rows::tip("ATC code tens: one up (hold to repeat)",
              rows::host_event({180, 51, 16, 57, inc, left_repeat}, event::xpdr_tens_up)),
    rows::tip("ATC code units: one up (hold to repeat)",
              rows::host_event({196, 51, 16, 47, push, left_repeat}, event::xpdr_units_up)),
    rows::tip("Transponder mode knob: one position left, toward STBY and OFF",
              rows::push({14, 10, 21, 41, dec}, mode_knob<-1>, silent)),
    rows::tip("Transponder mode knob: one position right, toward ON and LO SENS",
              rows::push({35, 10, 21, 41, inc}, mode_knob<+1>, silent)),
    rows::tip("Transponder A B C D selector: one position left, toward A",
              rows::step_down({200, 10, 21, 41, dec}, x.xpdr_selector, 0, 3, silent)),
    rows::tip("Transponder A B C D selector: one position right, toward D",
              rows::step_up({221, 10, 21, 41, inc}, x.xpdr_selector, 0, 3, silent)),
    rows::tip("ATC TR switch: 1 / 2", rows::toggle({15, 97, 31, 23}, x.xpdr_atc_tr, silent)),
    rows::tip("Transponder TEST: in / out (the REPLY light is lit while in)",
              rows::toggle({118, 92, 22, 33}, x.xpdr_test, silent)),
    rows::tip("ALT RPTG switch: one position left, toward OFF",
              rows::step_down({203, 98, 20, 28, dec}, x.xpdr_alt_rptg, 0, 2, silent)),
    rows::tip("ALT RPTG switch: one position right, toward 2",
              rows::step_up({223, 98, 20, 28, inc}, x.xpdr_alt_rptg, 0, 2, silent)),
};
static_assert(std::size(controls) == 16);
auto mouse = rows::mouse_list<controls, std::size(controls)>();

void show(u32 step, bool shown) { set_element_shown(chain, step, shown); }

// OFF leaves the unlit drums under the lit legends.
void draw_lighting() {
  const bool lit = lights::draw_overlay(chain, services.panel_lighting_switch_a != 0);
  const bool lit_drums = lit && transp.xpdr_mode != mode_off;
  for (u32 i = 0; i < 4; ++i) {
    show(lit_drum_first + i, lit_drums);
    show(unlit_drum_first + i, !lit_drums);
  }
}

// The passes of the reply pattern, 1..100, that light the light.
constexpr bool reply_pattern(u8 phase) {
  constexpr u8 lit[][2] = {{1, 4},   {11, 16}, {23, 23}, {31, 31}, {37, 44}, {51, 51},
                           {59, 60}, {71, 74}, {80, 81}, {89, 94}, {99, 99}};
  for (const auto& r : lit)
    if (phase >= r[0] && phase <= r[1]) return true;
  return false;
}

bool reply_light() {
  transp_state& t = transp;
  if (!ac_powered()) return false;
  // Counted also while TEST is in, so that the light ends 90 passes after the IDENT.
  if (t.xpdr_ident_timer < ident_passes) ++t.xpdr_ident_timer;
  if (t.xpdr_test != 0) return true;
  bool lit = false;
  if (t.xpdr_reply_phase < reply_cycle_end && services.ext_cmd_period < no_reply_periods) {
    ++t.xpdr_reply_phase;
    lit = reply_pattern(t.xpdr_reply_phase);
  } else {
    t.xpdr_reply_phase = 0;
  }
  return lit || t.xpdr_ident_timer < ident_passes;
}

void draw() {
  panel::refresh(input::radio_height_m);
  draw_lighting();
  const bool lit = reply_light();
  show(reply_step, lit);
  show(lens_step, !lit);
}

// A panel loaded in flight starts in STBY; the link hears of it only when the knob moves.
void install() {
  sound::load(sound::id::rotary_click);
  if (panel::refresh(input::on_ground) == 0.0) {
    transp.xpdr_mode = mode_stby;
    transp.xpdr_alt_rptg = 1;
  }
}

void CV_HOSTCALL transp_callback(gauge_header*, i32 service, u32) {
  switch (service) {
    case abi::service_pre_install: install(); break;
    case abi::service_pre_draw: draw(); break;
    case abi::service_pre_kill: sound::free(sound::id::rotary_click); break;
    default: break;
  }
}

}  // namespace

abi::gauge_header gauges::transp = make_gauge_header("transp", chain.list, mouse.data(), transp_callback);

}  // namespace cv
