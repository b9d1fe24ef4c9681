// The pedestal radio block in one 475 by 738 panel: two ADF control panels, two COMM/NAV
// panels, two audio control panels and the lower pedestal. The host owns the real radios and
// is tuned through its events; the panel adds the COMM standby windows, the second ADF, the
// test buttons, the DME switches and the audio panels, whose host audio states it keeps in step.
#include <array>
#include <iterator>
#include <utility>

#include "alerting/light_rule.h"
#include "alerting/sound.h"
#include "module/bcd.h"
#include "module/control_rows.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/host_events.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/reset.h"
#include "radios/radio1_parts.h"
#include "radios/radio1_windows.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"

namespace cv {
namespace {

using namespace radio1_parts;


inline constexpr u8 adf_test_end = 18;
inline constexpr u8 nav_test_end = 16;
inline constexpr u16 dme_test_end = 270;
inline constexpr u8 press_timer_end = 8;


enum light : u8 {
  dme_hold_1,
  dme_hold_2,
  com1_left_active,
  com1_right_active,
  com2_left_active,
  com2_right_active,
  transmitter_1_first,                            // captain's selector positions 2..5
  transmitter_2_first = transmitter_1_first + 4,  // first officer's
  door_dim = transmitter_2_first + 4,
  door_bright,
  light_count,
};


// What an element shows and when it is drawn.
enum class shows : u8 {
  picture,        // a fixed image, always drawn
  panel_overlay,  // lit legends: panel lighting
  flood_overlay,  // flood lighting
  host_digit,     // one nibble of a host word, the element's own source variable
  standby_digit,  // one digit of a COMM standby frequency
  adf2_digit,     // one digit of the second ADF frequency
  byte_value,     // the image of a switch with several positions
  flag_value,     // the image of a two-position switch
  lit,            // a light, drawn while lit
  unlit,          // the dark lens under a light, drawn while the light is not lit
};

// COMM windows carry two drum sets at one place: the host's active frequency and the
// standby; the transfer switch decides which one each window shows.
enum class drum_set : u8 { none, active, standby };

struct element_row {
  shows what;
  i32 bitmap;
  i32 x;
  i32 y;
  i32 images = 1;
  i32 token = 0;  // host_digit: the word's host token
  u8 index = 0;   // host_digit: nibble; standby/adf2 digit: power of ten; lit/unlit: light
  u8 unit = 0;    // COMM panel 0 or 1
  u8 window = 0;  // COMM window 0 left, 1 right
  drum_set set = drum_set::none;
  const u8* byte = nullptr;
  const i32* flag = nullptr;
  u8 second_light = light_count;  // unlit: a second light sharing the lens
  bool upside_down = false;       // byte_value: the first position is the last image
};

constexpr element_row picture(i32 bitmap, i32 x, i32 y) { return {shows::picture, bitmap, x, y}; }
constexpr element_row host_drum(i32 x, i32 y, i32 token, u8 nibble) {
  return {shows::host_digit, bitmap::radio1_drum, x, y, 10, token, nibble};
}
// Four drums of a COMM or NAV word, MHz tens to hundredths, the decimal point between
// the second and the third.
constexpr element_row com_drum(i32 x, u8 i, u8 unit, u8 window, drum_set set) {
  const i32 at = radio1_windows::drum_x(x, i);
  const u8 nibble = static_cast<u8>(3 - i);
  element_row r =
      set == drum_set::active
          ? host_drum(at, radio1_windows::comm_y,
                      unit == 0 ? token::com1_digit_display_bcd : token::com2_digit_display_bcd, nibble)
          : element_row{shows::standby_digit, bitmap::radio1_drum, at, radio1_windows::comm_y, 10, 0, nibble, unit};
  r.window = window;
  r.set = set;
  return r;
}
constexpr element_row adf2_drum(i32 x, i32 y, u8 power) {
  return {shows::adf2_digit, bitmap::radio1_drum, x, y, 10, 0, power};
}
constexpr element_row byte_icon(i32 bitmap, i32 x, i32 y, i32 images, const u8* value) {
  element_row r{shows::byte_value, bitmap, x, y, images};
  r.byte = value;
  return r;
}
// A switch whose first position is its lowest: the DME switch, STBY down and O'RIDE up.
constexpr element_row upward_switch(i32 bitmap, i32 x, i32 y, i32 images, const u8* value) {
  element_row r = byte_icon(bitmap, x, y, images, value);
  r.upside_down = true;
  return r;
}
constexpr element_row flag_icon(i32 bitmap, i32 x, i32 y, const i32* value) {
  element_row r{shows::flag_value, bitmap, x, y, 2};
  r.flag = value;
  return r;
}
constexpr element_row lit(i32 bitmap, i32 x, i32 y, u8 which) { return {shows::lit, bitmap, x, y, 1, 0, which}; }
constexpr element_row unlit(i32 x, i32 y, u8 which) {
  return {shows::unlit, bitmap::radio1_light_unlit, x, y, 1, 0, which};
}

// Drum positions of the frequency windows.
inline constexpr i32 adf_window_x = 94;
inline constexpr i32 adf_window_y = 29;
inline constexpr i32 adf2_offset = 233;
inline constexpr i32 comm_left_window_x = radio1_windows::comm_left_x;
inline constexpr i32 comm_right_window_x = radio1_windows::comm_right_x;
inline constexpr i32 panel2_offset = radio1_windows::panel2_offset;
inline constexpr i32 nav_window_y = radio1_windows::nav_y;

#define CV_COMM_WINDOW(x, unit, window)                                                                 \
  com_drum(x, 0, unit, window, drum_set::active), com_drum(x, 1, unit, window, drum_set::active),       \
      com_drum(x, 2, unit, window, drum_set::active), com_drum(x, 3, unit, window, drum_set::active),   \
      com_drum(x, 0, unit, window, drum_set::standby), com_drum(x, 1, unit, window, drum_set::standby), \
      com_drum(x, 2, unit, window, drum_set::standby), com_drum(x, 3, unit, window, drum_set::standby)

#define CV_NAV_WINDOW(x, token)                                        \
  host_drum(radio1_windows::drum_x(x, 0), nav_window_y, token, 3),     \
      host_drum(radio1_windows::drum_x(x, 1), nav_window_y, token, 2), \
      host_drum(radio1_windows::drum_x(x, 2), nav_window_y, token, 1), \
      host_drum(radio1_windows::drum_x(x, 3), nav_window_y, token, 0)

#define CV_ADF_KNOBS(dx)                                                                                   \
  picture(bitmap::radio1_tuning_knob, 90 + (dx), 53), picture(bitmap::radio1_tuning_knob, 110 + (dx), 53), \
      picture(bitmap::radio1_tuning_knob, 130 + (dx), 53)

// Audio panel switches, left to right: upper row INT VHF-1 VHF-2 HF PA, lower row NAV-1
// ADF-1 MKR ADF-2 NAV-2, then OXY BOOM.
inline constexpr i32 audio_switch_x[5] = {22, 62, 102, 143, 183};
inline constexpr i32 audio_switch_w = 33;
inline constexpr i32 audio_switch_h = 40;
inline constexpr i32 audio_upper_y = 308;
inline constexpr i32 audio_lower_y = 412;

#define CV_AUDIO_PANEL(dx, p)                                                                            \
  flag_icon(bitmap::radio1_audio_toggle, audio_switch_x[0] + (dx), audio_upper_y, &radios.p##_int),      \
      flag_icon(bitmap::radio1_audio_toggle, audio_switch_x[1] + (dx), audio_upper_y, &radios.p##_vhf1), \
      flag_icon(bitmap::radio1_audio_toggle, audio_switch_x[2] + (dx), audio_upper_y, &radios.p##_vhf2), \
      flag_icon(bitmap::radio1_audio_toggle, audio_switch_x[3] + (dx), audio_upper_y, &radios.p##_hf),   \
      flag_icon(bitmap::radio1_audio_toggle, audio_switch_x[4] + (dx), audio_upper_y, &radios.p##_pa),   \
      flag_icon(bitmap::radio1_audio_toggle, audio_switch_x[0] + (dx), audio_lower_y, &radios.p##_nav1), \
      flag_icon(bitmap::radio1_audio_toggle, audio_switch_x[1] + (dx), audio_lower_y, &radios.p##_adf1), \
      flag_icon(bitmap::radio1_audio_toggle, audio_switch_x[2] + (dx), audio_lower_y, &radios.p##_mkr),  \
      flag_icon(bitmap::radio1_audio_toggle, audio_switch_x[3] + (dx), audio_lower_y, &radios.p##_adf2), \
      flag_icon(bitmap::radio1_audio_toggle, audio_switch_x[4] + (dx), audio_lower_y, &radios.p##_nav2), \
      flag_icon(bitmap::radio1_audio_toggle, 23 + (dx), 361, &radios.p##_oxy_boom),                      \
      picture(bitmap::radio1_push_button, 58 + (dx), 369),                                               \
      byte_icon(bitmap::radio1_selector, 94 + (dx), 352, 7, &radios.p##_selector),                       \
      byte_icon(bitmap::radio1_filter, 174 + (dx), 363, 3, &radios.p##_filter)

#define CV_TRANSMITTER_LIGHTS(dx, first)                                                                        \
  unlit(94 + (dx), 392, (first)), lit(bitmap::radio1_transmitter_light, 94 + (dx), 392, (first)),               \
      unlit(109 + (dx), 392, (first) + 1), lit(bitmap::radio1_transmitter_light, 109 + (dx), 392, (first) + 1), \
      unlit(123 + (dx), 392, (first) + 2), lit(bitmap::radio1_transmitter_light, 123 + (dx), 392, (first) + 2), \
      unlit(138 + (dx), 392, (first) + 3), lit(bitmap::radio1_transmitter_light, 138 + (dx), 392, (first) + 3)

constexpr element_row door_unlit() {
  element_row r = unlit(68, 490, door_dim);
  r.bitmap = bitmap::radio1_door_light_unlit;
  r.second_light = door_bright;
  return r;
}

// In drawing order: each element covers the ones before it.
constexpr element_row element_rows[] = {
    picture(bitmap::radio1_panel, 0, 0),
    {shows::panel_overlay, bitmap::radio1_panel_overlay, 0, 0},
    {shows::flood_overlay, bitmap::radio1_flood_overlay, 0, 0},
    // ADF 1: drums thousands to tenths of kHz; function, TONE, TEST, the three tuning knobs.
    host_drum(adf_window_x, adf_window_y, token::adf1_freq_extended_bcd, 2),
    host_drum(adf_window_x + 12, adf_window_y, token::adf1_freq_main_bcd, 2),
    host_drum(adf_window_x + 24, adf_window_y, token::adf1_freq_main_bcd, 1),
    host_drum(adf_window_x + 36, adf_window_y, token::adf1_freq_main_bcd, 0),
    host_drum(adf_window_x + 48, adf_window_y, token::adf1_freq_extended_bcd, 0),
    byte_icon(bitmap::radio1_adf_function, 38, 53, 3, &guidance.adf1_function),
    flag_icon(bitmap::radio1_tone, 171, 63, &radios.adf1_tone),
    picture(bitmap::radio1_push_button, 171, 20),
    CV_ADF_KNOBS(0),
    // ADF 2.
    adf2_drum(adf_window_x + adf2_offset, adf_window_y, 4),
    adf2_drum(adf_window_x + adf2_offset + 12, adf_window_y, 3),
    adf2_drum(adf_window_x + adf2_offset + 24, adf_window_y, 2),
    adf2_drum(adf_window_x + adf2_offset + 36, adf_window_y, 1),
    adf2_drum(adf_window_x + adf2_offset + 48, adf_window_y, 0),
    byte_icon(bitmap::radio1_adf_function, 271, 53, 3, &radios.adf2_function),
    flag_icon(bitmap::radio1_tone, 405, 63, &radios.adf2_tone),
    picture(bitmap::radio1_push_button, 404, 20),
    CV_ADF_KNOBS(adf2_offset),
    // COMM 1 and NAV 1.
    CV_COMM_WINDOW(comm_left_window_x, 0, 0),
    CV_COMM_WINDOW(comm_right_window_x, 0, 1),
    unlit(72, 127, com1_left_active),
    lit(bitmap::radio1_active_window_light, 72, 127, com1_left_active),
    unlit(170, 127, com1_right_active),
    lit(bitmap::radio1_active_window_light, 170, 127, com1_right_active),
    picture(bitmap::radio1_tuning_knob, 42, 153),
    picture(bitmap::radio1_tuning_knob, 140, 153),
    flag_icon(bitmap::radio1_transfer, 109, 178, &radios.com1_transfer),
    picture(bitmap::radio1_push_button, 166, 162),
    CV_NAV_WINDOW(radio1_windows::nav_x, token::nav1_digit_display_bcd),
    picture(bitmap::radio1_tuning_knob, 55, 228),
    picture(bitmap::radio1_tuning_knob, 153, 228),
    picture(bitmap::radio1_push_button, 31, 220),
    picture(bitmap::radio1_push_button, 94, 266),
    picture(bitmap::radio1_push_button, 132, 266),
    picture(bitmap::radio1_push_button, 194, 221),
    picture(bitmap::radio1_push_button, 32, 263),
    unlit(32, 263, dme_hold_1),
    lit(bitmap::radio1_dme_hold_light, 32, 263, dme_hold_1),
    upward_switch(bitmap::radio1_dme_switch, 192, 253, 3, &guidance.dme1_power),
    // COMM 2 and NAV 2.
    CV_COMM_WINDOW(comm_left_window_x + panel2_offset, 1, 0),
    CV_COMM_WINDOW(comm_right_window_x + panel2_offset, 1, 1),
    unlit(303, 127, com2_left_active),
    lit(bitmap::radio1_active_window_light, 303, 127, com2_left_active),
    unlit(401, 127, com2_right_active),
    lit(bitmap::radio1_active_window_light, 401, 127, com2_right_active),
    picture(bitmap::radio1_tuning_knob, 273, 153),
    picture(bitmap::radio1_tuning_knob, 371, 153),
    flag_icon(bitmap::radio1_transfer, 340, 178, &radios.com2_transfer),
    picture(bitmap::radio1_push_button, 397, 162),
    CV_NAV_WINDOW(radio1_windows::nav_x + panel2_offset, token::nav2_digit_display_bcd),
    picture(bitmap::radio1_tuning_knob, 286, 228),
    picture(bitmap::radio1_tuning_knob, 384, 228),
    picture(bitmap::radio1_push_button, 263, 220),
    picture(bitmap::radio1_push_button, 327, 266),
    picture(bitmap::radio1_push_button, 365, 266),
    picture(bitmap::radio1_push_button, 428, 221),
    picture(bitmap::radio1_push_button, 264, 263),
    unlit(264, 263, dme_hold_2),
    lit(bitmap::radio1_dme_hold_light, 264, 263, dme_hold_2),
    upward_switch(bitmap::radio1_dme_switch, 423, 253, 3, &guidance.dme2_power),
    // Audio control panels.
    CV_AUDIO_PANEL(0, acp1),
    CV_TRANSMITTER_LIGHTS(0, transmitter_1_first),
    CV_AUDIO_PANEL(panel2_offset, acp2),
    CV_TRANSMITTER_LIGHTS(panel2_offset, transmitter_2_first),
    // Lower pedestal.
    door_unlit(),
    lit(bitmap::radio1_door_light_dim, 68, 490, door_dim),
    lit(bitmap::radio1_door_light_bright, 68, 490, door_bright),
    picture(bitmap::radio1_door_switch, 63, 519),
    flag_icon(bitmap::radio1_panel_knob, 48, 577, &services.panel_lighting_switch_a),
    flag_icon(bitmap::radio1_flood_knob, 57, 669, &services.panel_lighting_switch_b),
    picture(bitmap::radio1_release_button, 379, 636),
    picture(bitmap::radio1_rudder_trim_knob, 166, 580),
    picture(bitmap::radio1_close_spot, 443, 0),
};

#undef CV_TRANSMITTER_LIGHTS
#undef CV_AUDIO_PANEL
#undef CV_ADF_KNOBS
#undef CV_NAV_WINDOW
#undef CV_COMM_WINDOW

inline constexpr u32 element_count = static_cast<u32>(std::size(element_rows));
static_assert(element_count == 154);

constexpr bool is_drum(const element_row& r) {
  return r.what == shows::host_digit || r.what == shows::standby_digit || r.what == shows::adf2_digit;
}
constexpr bool is_icon(const element_row& r) { return r.what == shows::byte_value || r.what == shows::flag_value; }
constexpr u32 count_of(bool (*kind)(const element_row&)) {
  u32 n = 0;
  for (const element_row& r : element_rows) n += kind(r) ? 1 : 0;
  return n;
}
inline constexpr u32 drum_count = count_of(is_drum);
inline constexpr u32 icon_count = count_of(is_icon);

// The word of a host variable as the host filled it: a word, or a real for a host that
// keeps the input as a number.
u32 host_word(const abi::module_var& var) {
  return var.var_type == abi::var_type_float64 ? saturate<u32>(var.var_value.n) : var.var_value.d;
}

u32 decimal_digit_of(u32 value, u8 power) {
  for (u8 i = 0; i < power; ++i) value /= 10;
  return value % 10;
}

// The digit a drum shows or the image a switch shows; `own` is the element's source variable.
f64 element_value(const element_row& r, const abi::module_var& own) {
  switch (r.what) {
    case shows::host_digit: return bcd::drum_digit(host_word(own), r.index);
    case shows::standby_digit: return decimal_digit_of(*side(r.unit).com_standby, r.index);
    case shows::adf2_digit: return decimal_digit_of(radios.adf2_frequency, r.index);
    case shows::byte_value: {
      const i32 position = *r.byte < r.images ? *r.byte : r.images - 1;
      return r.upside_down ? r.images - 1 - position : position;
    }
    case shows::flag_value: return *r.flag != 0 ? 1.0 : 0.0;
    default: return 0.0;
  }
}

template <u32 I>
f64 CV_HOSTCALL icon_callback(abi::element_icon* e) {
  return element_value(element_rows[I], e->source_var);
}
template <u32 I>
f64 CV_HOSTCALL drum_callback(abi::element_moving_image* e) {
  return element_value(element_rows[I], e->source_var_y);
}

struct element_callbacks_t {
  abi::icon_cb icon;
  abi::moving_image_cb drum;
};
template <u32... I>
constexpr std::array<element_callbacks_t, element_count> make_callbacks(std::integer_sequence<u32, I...>) {
  return {element_callbacks_t{is_icon(element_rows[I]) ? &icon_callback<I> : nullptr,
                              is_drum(element_rows[I]) ? &drum_callback<I> : nullptr}...};
}
inline constexpr std::array<element_callbacks_t, element_count> element_callbacks =
    make_callbacks(std::make_integer_sequence<u32, element_count>{});

// As the first update leaves them with the transfer switches at the left window. Everything
// over the panel lets it show through its black.
constexpr u32 initial_flags(const element_row& r) {
  bool drawn = r.what == shows::picture || r.what == shows::unlit || is_icon(r) || is_drum(r);
  if (r.set != drum_set::none) drawn = (r.set == drum_set::active) == (r.window == 0);
  const u32 over_the_panel = r.bitmap == bitmap::radio1_panel ? 0u : abi::image_use_transparency;
  const bool lamp = r.what == shows::panel_overlay || r.what == shows::flood_overlay || r.what == shows::lit;
  return (drawn ? 0u : element_hidden_flag) | over_the_panel | (lamp ? lights::self_lit : 0u);
}

// A drum strip slides one digit cell per unit behind its window.
inline constexpr f64 drum_last_digit = 9.0;

// The records the host reads: element i of the rows at chain step i.
struct parts {
  static constexpr u32 size = element_count;
  abi::element_static_image pictures[element_count - icon_count - drum_count];
  abi::element_icon icons[icon_count];
  abi::element_moving_image drums[drum_count];

  constexpr parts() : pictures{}, icons{}, drums{} {
    u32 p = 0;
    u32 c = 0;
    u32 d = 0;
    for (u32 i = 0; i < element_count; ++i) {
      const element_row& r = element_rows[i];
      if (is_icon(r)) {
        icons[c++] = icon(r.bitmap, r.x, r.y, r.images, element_callbacks[i].icon, nullptr, initial_flags(r));
      } else if (is_drum(r)) {
        drums[d] = moving_image(r.bitmap, r.x, r.y, 0.0, 0.0, nullptr, 0.0, drum_last_digit, element_callbacks[i].drum,
                                nullptr, initial_flags(r));
        drums[d++].source_var_y.id = r.token;
      } else {
        pictures[p++] = static_image(r.bitmap, r.x, r.y, nullptr, initial_flags(r));
      }
    }
  }
  constexpr void in_order(element_header** at) {
    u32 p = 0;
    u32 c = 0;
    u32 d = 0;
    for (u32 i = 0; i < element_count; ++i) {
      const element_row& r = element_rows[i];
      at[i] = is_icon(r) ? &icons[c++].header : is_drum(r) ? &drums[d++].header : &pictures[p++].header;
    }
  }
};
element_chain<parts> chain;

void show(u32 i, bool shown) {
  u32& flags = chain.steps[i]->image_flags;
  flags = shown ? flags & ~element_hidden_flag : flags | element_hidden_flag;
}


struct radio1_state {
  // The button last pressed on each COMM knob half, so that a repeat while held keeps turning
  // the knob the way it started.
  u32 held_button[8] = {};
};
CV_PRIVATE_STATE(radio1_state, radio1);


// Both AC generator buses down or the host's panel dark: every light and overlay out.
bool panel_dark() { return !ac_powered() || common.host_panel_dark != 0; }
bool overlay_lit(i32 lighting_switch) { return lights::overlay_lit(lighting_switch != 0); }

bool light_lit(u8 which) {
  if (panel_dark()) return false;
  switch (which) {
    case dme_hold_1: return radios.dme1_hold != 0;
    case dme_hold_2: return radios.dme2_hold != 0;
    case com1_left_active: return radios.com1_transfer == 0;
    case com1_right_active: return radios.com1_transfer != 0;
    case com2_left_active: return radios.com2_transfer == 0;
    case com2_right_active: return radios.com2_transfer != 0;
    case door_dim:
    case door_bright: {
      const u8 light_switch = lights::light_switch();
      const bool lit = radios.cabin_door_press_timer == press_timer_end &&
                       (radios.cabin_door_locked != 0 || light_switch == lights::switch_test);
      return lit && (which == door_dim) == (light_switch == lights::switch_dim);
    }
    default: {
      const u8 selector = which < transmitter_2_first ? radios.acp1_selector : radios.acp2_selector;
      const u8 first = which < transmitter_2_first ? transmitter_1_first : transmitter_2_first;
      return selector == which - first + 2;
    }
  }
}

bool element_shown(const element_row& r, const bool (&lights)[light_count]) {
  switch (r.what) {
    case shows::panel_overlay: return overlay_lit(services.panel_lighting_switch_a);
    case shows::flood_overlay: return overlay_lit(services.panel_lighting_switch_b);
    case shows::lit: return lights[r.index];
    case shows::unlit: return !lights[r.index] && (r.second_light == light_count || !lights[r.second_light]);
    default: break;
  }
  if (r.set == drum_set::none) return true;
  const i32 transfer = *side(r.unit).com_transfer;
  const bool window_active = (transfer != 0 ? 1 : 0) == r.window;
  return window_active == (r.set == drum_set::active);
}


// ---------------------------------------------------------------------------------------
// Mouse areas: the panel's rows. Each knob and button with a rule of its own calls it.

enum nav_test_kind : u8 { test_up, test_vor, test_dme, test_down };

// The button behind this call: a repeat keeps the one that started the hold.
template <u32 Knob>
u32 button_of(u32 flags) {
  u32& held = radio1.held_button[Knob];
  if ((flags & abi::mouse_right_single) != 0) held = abi::mouse_right_single;
  else if ((flags & abi::mouse_left_single) != 0) held = abi::mouse_left_single;
  return held != 0 ? held : abi::mouse_left_single;
}

template <u8 Unit, u8 Strip>
void adf_strip(bool, u32) {
  if (Unit == 0) turn_adf1(Strip);
  else turn_adf2(Strip);
}
template <u8 Unit>
void adf_test(bool, u32) {
  if (ac_powered()) *side(Unit).adf_test_timer = 0;
}
// `Knob` numbers the eight COMM knob halves for the button they were pressed with.
template <u8 Unit, u8 Window, i8 Step, u32 Knob>
void comm_knob(bool, u32 flags) {
  turn_comm_knob(Unit, Window, button_of<Knob>(flags) == abi::mouse_right_single, Step);
}
template <u8 Unit>
void comm_transfer(bool, u32) {
  transfer(Unit);
}
void comm_test(bool, u32) {
  if (ac_powered()) sound::play(sound::id::comm_test, sound::once);
}
template <u8 Unit, bool Mhz, i8 Step>
void nav_knob(bool, u32) {
  turn_nav_knob(Unit, Mhz, Step);
}
template <u8 Unit, u8 Kind>
void nav_test(bool, u32) {
  if (!ac_powered()) return;
  const radio_side& sd = side(Unit);
  switch (Kind) {
    case test_up: *sd.nav_test_up_timer = 0; break;
    case test_down: *sd.nav_test_down_timer = 0; break;
    case test_vor: *sd.nav_test_flag_timer = 0; break;
    default: *sd.dme_test_timer = 0; break;
  }
}
template <i32 radios_state::*Flag>
void audio_switch(bool, u32) {
  sound::play(radios.*Flag != 0 ? sound::id::acp_toggle_on : sound::id::acp_toggle_off, sound::once);
}
void ptt(bool, u32) {
  if (ac_powered()) sound::play(sound::id::ptt, sound::once);
}
void selector_moved(bool moved, u32) {
  if (moved) sound::play(sound::id::acp_selector, sound::once);
}
void filter_moved(bool moved, u32) {
  if (moved) sound::play(sound::id::acp_toggle_off, sound::once);
}
void door(bool, u32) {
  sound::play_ungated(sound::id::cabin_door_switch, sound::once);
  radios.cabin_door_press_timer = 0;
  radios.cabin_door_locked = ac_powered() && radios.cabin_door_locked == 0 ? 1 : 0;
}
void release(bool, u32) {
  radios.release_button_press_timer = 0;
  sound::play(sound::id::stab_brake_release, sound::once);
}

using rows::push;
using rows::sound_rule::silent;
inline constexpr i32 dec = abi::cursor_downarrow;
inline constexpr i32 inc = abi::cursor_uparrow;
inline constexpr i32 hand = abi::cursor_hand;
inline constexpr u32 left_repeat = rows::left_repeat;
inline constexpr u32 both_repeat = rows::either_repeat;

template <u8 Unit, u8 Strip>
constexpr rows::control adf_strip_row(i16 x) {
  return push({x, 53, 10, 49, Strip < 3 ? dec : inc, left_repeat}, adf_strip<Unit, Strip>, silent);
}
template <u8 Unit, u8 Window, i8 Step, u32 Knob>
constexpr rows::control comm_knob_row(i16 x, i16 w) {
  return push({x, 153, w, 49, Step < 0 ? dec : inc, both_repeat}, comm_knob<Unit, Window, Step, Knob>, silent);
}
template <u8 Unit, bool Mhz, i8 Step>
constexpr rows::control nav_knob_row(i16 x) {
  return push({x, 228, 19, 40, Step < 0 ? dec : inc, left_repeat}, nav_knob<Unit, Mhz, Step>, silent);
}
template <u8 Unit, u8 Kind>
constexpr rows::control nav_test_row(i16 x, i16 y) {
  return push({x, y, 17, 15, hand, left_repeat}, nav_test<Unit, Kind>, silent);
}
template <i32 radios_state::*Flag>
constexpr rows::control audio_row(rows::box b) {
  return rows::toggle(b, radios.*Flag, silent, audio_switch<Flag>);
}
constexpr rows::box audio_box(i32 column, i32 y, i32 dx) {
  return {static_cast<i16>(audio_switch_x[column] + dx), static_cast<i16>(y), audio_switch_w, audio_switch_h, hand};
}

constexpr radios_state& r = radios;
constexpr guidance_state& gd = guidance;

#define CV_AUDIO_ROWS(n, dx, p, selector, filter)                                                                      \
  rows::tip("Audio " n " INT switch: ON / OFF", audio_row<&radios_state::p##_int>(audio_box(0, audio_upper_y, dx))),   \
      rows::tip("Audio " n " VHF-1 switch: ON / OFF",                                                                  \
                audio_row<&radios_state::p##_vhf1>(audio_box(1, audio_upper_y, dx))),                                  \
      rows::tip("Audio " n " VHF-2 switch: ON / OFF",                                                                  \
                audio_row<&radios_state::p##_vhf2>(audio_box(2, audio_upper_y, dx))),                                  \
      rows::tip("Audio " n " HF switch: ON / OFF", audio_row<&radios_state::p##_hf>(audio_box(3, audio_upper_y, dx))), \
      rows::tip("Audio " n " PA switch: ON / OFF", audio_row<&radios_state::p##_pa>(audio_box(4, audio_upper_y, dx))), \
      rows::tip("Audio " n " NAV-1 switch: ON / OFF",                                                                  \
                audio_row<&radios_state::p##_nav1>(audio_box(0, audio_lower_y, dx))),                                  \
      rows::tip("Audio " n " ADF-1 switch: ON / OFF",                                                                  \
                audio_row<&radios_state::p##_adf1>(audio_box(1, audio_lower_y, dx))),                                  \
      rows::tip("Audio " n " MKR switch: ON / OFF",                                                                    \
                audio_row<&radios_state::p##_mkr>(audio_box(2, audio_lower_y, dx))),                                   \
      rows::tip("Audio " n " ADF-2 switch: ON / OFF",                                                                  \
                audio_row<&radios_state::p##_adf2>(audio_box(3, audio_lower_y, dx))),                                  \
      rows::tip("Audio " n " NAV-2 switch: ON / OFF",                                                                  \
                audio_row<&radios_state::p##_nav2>(audio_box(4, audio_lower_y, dx))),                                  \
      rows::tip("Audio " n " OXY BOOM switch: ON / OFF",                                                               \
                audio_row<&radios_state::p##_oxy_boom>({23 + (dx), 361, 29, 29, hand})),                               \
      rows::tip("Audio " n " PTT: push to talk (its sound, with AC power)",                                            \
                push({58 + (dx), 369, 28, 29, hand}, ptt, silent)),                                                    \
      rows::tip("Audio " n " transmitter selector: one position left",                                                 \
                rows::step_down({94 + (dx), 352, 28, 36, dec}, selector, 0, 6, silent, 1, 1, selector_moved)),         \
      rows::tip("Audio " n " transmitter selector: one position right",                                                \
                rows::step_up({122 + (dx), 352, 28, 36, inc}, selector, 0, 6, silent, 1, 1, selector_moved)),          \
      rows::tip("Audio " n " VOICE BOTH RANGE knob: one position left, toward VOICE",                                  \
                rows::step_down({174 + (dx), 363, 20, 29, dec}, filter, 0, 2, silent, 1, 1, filter_moved)),            \
      rows::tip("Audio " n " VOICE BOTH RANGE knob: one position right, toward RANGE",                                 \
                rows::step_up({194 + (dx), 363, 20, 29, inc}, filter, 0, 2, silent, 1, 1, filter_moved))

constexpr rows::control controls[] = {
    // ADF 1.
    rows::tip("ADF 1 function switch: one position left, toward ANT and OFF",
              rows::step_down({38, 53, 21, 48, dec}, gd.adf1_function, 0, 2, silent)),
    rows::tip("ADF 1 function switch: one position right, toward ADF",
              rows::step_up({59, 53, 21, 48, inc}, gd.adf1_function, 0, 2, silent)),
    rows::tip("ADF 1 frequency: 100 kHz down (hold to repeat)", adf_strip_row<0, 0>(90)),
    rows::tip("ADF 1 frequency: 10 kHz down (hold to repeat)", adf_strip_row<0, 1>(100)),
    rows::tip("ADF 1 frequency: 0.5 kHz down (hold to repeat)", adf_strip_row<0, 2>(110)),
    rows::tip("ADF 1 frequency: 0.5 kHz up (hold to repeat)", adf_strip_row<0, 3>(120)),
    rows::tip("ADF 1 frequency: 10 kHz up (hold to repeat)", adf_strip_row<0, 4>(130)),
    rows::tip("ADF 1 frequency: 100 kHz up (hold to repeat)", adf_strip_row<0, 5>(140)),
    rows::tip("ADF 1 TONE switch: ON / OFF", rows::toggle({171, 63, 21, 23}, r.adf1_tone, silent)),
    rows::tip("ADF 1 TEST: RMI needle 1 on ADF swings to the test bearing (hold; AC power)",
              push({171, 20, 21, 23, hand, left_repeat}, adf_test<0>, silent)),
    // ADF 2.
    rows::tip("ADF 2 function switch: one position left, toward ANT and OFF",
              rows::step_down({271, 53, 21, 48, dec}, r.adf2_function, 0, 2, silent)),
    rows::tip("ADF 2 function switch: one position right, toward ADF",
              rows::step_up({292, 53, 21, 48, inc}, r.adf2_function, 0, 2, silent)),
    rows::tip("ADF 2 frequency: 100 kHz down (hold to repeat)", adf_strip_row<1, 0>(323)),
    rows::tip("ADF 2 frequency: 10 kHz down (hold to repeat)", adf_strip_row<1, 1>(333)),
    rows::tip("ADF 2 frequency: 0.5 kHz down (hold to repeat)", adf_strip_row<1, 2>(343)),
    rows::tip("ADF 2 frequency: 0.5 kHz up (hold to repeat)", adf_strip_row<1, 3>(353)),
    rows::tip("ADF 2 frequency: 10 kHz up (hold to repeat)", adf_strip_row<1, 4>(363)),
    rows::tip("ADF 2 frequency: 100 kHz up (hold to repeat)", adf_strip_row<1, 5>(373)),
    rows::tip("ADF 2 TONE switch: ON / OFF", rows::toggle({405, 63, 21, 23}, r.adf2_tone, silent)),
    rows::tip("ADF 2 TEST: test button (no instrument of this panel shows ADF 2)",
              push({404, 20, 22, 23, hand, left_repeat}, adf_test<1>, silent)),
    // COMM 1 and NAV 1.
    rows::tip("COMM 1 left knob: lower, left click kHz, right click MHz (hold to repeat)",
              comm_knob_row<0, 0, -1, 0>(42, 32)),
    rows::tip("COMM 1 left knob: higher, left click kHz, right click MHz (hold to repeat)",
              comm_knob_row<0, 0, 1, 1>(74, 33)),
    rows::tip("COMM 1 right knob: lower, left click kHz, right click MHz (hold to repeat)",
              comm_knob_row<0, 1, -1, 2>(140, 26)),
    rows::tip("COMM 1 right knob: higher, left click kHz, right click MHz (hold to repeat)",
              comm_knob_row<0, 1, 1, 3>(179, 25)),
    rows::tip("COMM 1 TFR switch: the other window becomes the active frequency",
              push({109, 178, 29, 31}, comm_transfer<0>, silent)),
    rows::tip("COMM 1 TEST: the receiver test tone (needs AC power)", push({166, 162, 13, 23}, comm_test, silent)),
    rows::tip("NAV 1 MHz knob: lower (hold to repeat)", nav_knob_row<0, true, -1>(55)),
    rows::tip("NAV 1 MHz knob: higher (hold to repeat)", nav_knob_row<0, true, 1>(73)),
    rows::tip("NAV 1 kHz knob: lower (hold to repeat)", nav_knob_row<0, false, -1>(153)),
    rows::tip("NAV 1 kHz knob: higher (hold to repeat)", nav_knob_row<0, false, 1>(171)),
    rows::tip("NAV 1 UP/LT test: ADI and HSI glideslope and course pointers deflect (hold)",
              nav_test_row<0, test_up>(31, 220)),
    rows::tip("NAV 1 VOR TEST: HSI NAV flag and RMI needle 1 test (hold)", nav_test_row<0, test_vor>(94, 266)),
    rows::tip("NAV 1 DME TEST: HSI and RMI DME 1 windows test (hold)", nav_test_row<0, test_dme>(132, 266)),
    rows::tip("NAV 1 DN/RT test: ADI and HSI pointers deflect the other way (hold)",
              nav_test_row<0, test_down>(194, 221)),
    rows::tip("NAV 1 DME HOLD switch: ON / OFF (its light only)", rows::toggle({32, 263, 19, 21}, r.dme1_hold, silent)),
    rows::tip("NAV 1 DME switch: one position down, toward STBY",
              rows::step_down({192, 270, 20, 17, dec}, gd.dme1_power, 0, 2, silent)),
    rows::tip("NAV 1 DME switch: one position up, toward O'RIDE",
              rows::step_up({192, 253, 20, 17, inc}, gd.dme1_power, 0, 2, silent)),
    // COMM 2 and NAV 2.
    rows::tip("COMM 2 left knob: lower, left click kHz, right click MHz (hold to repeat)",
              comm_knob_row<1, 0, -1, 4>(273, 32)),
    rows::tip("COMM 2 left knob: higher, left click kHz, right click MHz (hold to repeat)",
              comm_knob_row<1, 0, 1, 5>(305, 33)),
    rows::tip("COMM 2 right knob: lower, left click kHz, right click MHz (hold to repeat)",
              comm_knob_row<1, 1, -1, 6>(371, 26)),
    rows::tip("COMM 2 right knob: higher, left click kHz, right click MHz (hold to repeat)",
              comm_knob_row<1, 1, 1, 7>(410, 26)),
    rows::tip("COMM 2 TFR switch: the other window becomes the active frequency",
              push({340, 178, 29, 31}, comm_transfer<1>, silent)),
    rows::tip("COMM 2 TEST: the receiver test tone (needs AC power)", push({397, 162, 13, 23}, comm_test, silent)),
    rows::tip("NAV 2 MHz knob: lower (hold to repeat)", nav_knob_row<1, true, -1>(286)),
    rows::tip("NAV 2 MHz knob: higher (hold to repeat)", nav_knob_row<1, true, 1>(305)),
    rows::tip("NAV 2 kHz knob: lower (hold to repeat)", nav_knob_row<1, false, -1>(384)),
    rows::tip("NAV 2 kHz knob: higher (hold to repeat)", nav_knob_row<1, false, 1>(402)),
    rows::tip("NAV 2 UP/LT test: the first officer's pointers (not on this panel)", nav_test_row<1, test_up>(263, 220)),
    rows::tip("NAV 2 VOR TEST: RMI needle 2 test (hold)", nav_test_row<1, test_vor>(327, 266)),
    rows::tip("NAV 2 DME TEST: RMI DME 2 window test (hold)", nav_test_row<1, test_dme>(365, 266)),
    rows::tip("NAV 2 DN/RT test: the first officer's pointers (not on this panel)",
              nav_test_row<1, test_down>(428, 221)),
    rows::tip("NAV 2 DME HOLD switch: ON / OFF (its light only)",
              rows::toggle({264, 263, 18, 21}, r.dme2_hold, silent)),
    rows::tip("NAV 2 DME switch: one position down, toward STBY",
              rows::step_down({423, 270, 20, 17, dec}, gd.dme2_power, 0, 2, silent)),
    rows::tip("NAV 2 DME switch: one position up, toward O'RIDE",
              rows::step_up({423, 253, 20, 17, inc}, gd.dme2_power, 0, 2, silent)),
    // Audio control panels.
    CV_AUDIO_ROWS("1", 0, acp1, r.acp1_selector, r.acp1_filter),
    CV_AUDIO_ROWS("2", panel2_offset, acp2, r.acp2_selector, r.acp2_filter),
    // Lower pedestal.
    rows::tip("PANEL lighting knob: ON / OFF",
              rows::toggle({48, 577, 48, 52}, services.panel_lighting_switch_a, silent)),
    rows::tip("FLOOD lighting knob: ON / OFF",
              rows::toggle({57, 669, 49, 52}, services.panel_lighting_switch_b, silent)),
    rows::tip("CAB DOOR LOCK switch: LOCK / UNLOCK (needs AC power)", push({63, 519, 44, 34}, door, silent)),
    rows::tip("STAB TRIM RELEASE: the stabiliser brake release (its sound only)",
              push({379, 636, 65, 65}, release, silent)),
    rows::tip("RUDDER TRIM: nose left (hold to repeat)",
              rows::host_event({146, 560, 60, 120, dec, left_repeat}, event::rudder_trim_left)),
    rows::tip("RUDDER TRIM: nose right (hold to repeat)",
              rows::host_event({206, 560, 60, 120, inc, left_repeat}, event::rudder_trim_right)),
    rows::tip("X: hide the Radios window (Shift+2)", rows::host_event({443, 0, 32, 32}, event::radio_window_toggle)),
};

#undef CV_AUDIO_ROWS

static_assert(std::size(controls) == 93);
auto mouse = rows::mouse_list<controls, std::size(controls)>();

abi::module_var* const refreshed_inputs[] = {
    &input::nav1_ident_audio,         &input::nav2_ident_audio,         &input::adf_ident_audio,
    &input::nav1_active_freq_bcd,     &input::nav1_digit_display_bcd,   &input::nav2_active_freq_bcd,
    &input::nav2_digit_display_bcd,   &input::com1_active_freq_bcd,     &input::com1_digit_display_bcd,
    &input::com2_active_freq_bcd,     &input::com_standby_freq_bcd,     &input::com2_digit_display_bcd,
    &input::adf1_freq_main_bcd,       &input::adf1_freq_extended_bcd,   &input::marker_audio,
    &input::transmit_receive_state_1, &input::transmit_receive_state_2, &input::transmit_receive_state_3,
};

template <class T>
void count_to(T& timer, T end) {
  if (timer < end) ++timer;
}

void update() {
  for (abi::module_var* var : refreshed_inputs) panel::refresh(*var);

  count_to(radios.cabin_door_press_timer, press_timer_end);
  count_to(radios.release_button_press_timer, press_timer_end);

  // Overlays, the door light, the transmitter lights, DME HOLD, the active windows and the
  // drum sets they choose: one pass, as none of them depends on the events below.
  bool lights[light_count];
  for (u8 i = 0; i < light_count; ++i) lights[i] = light_lit(i);
  for (u32 i = 0; i < element_count; ++i) show(i, element_shown(element_rows[i], lights));

  keep_host_audio_in_step();

  count_to(guidance.adf1_test_timer, adf_test_end);
  count_to(radios.adf2_test_timer, adf_test_end);
  count_to(guidance.nav1_test_down_timer, nav_test_end);
  count_to(guidance.nav1_test_up_timer, nav_test_end);
  count_to(guidance.nav1_test_flag_timer, nav_test_end);
  count_to(radios.nav2_test_down_timer, nav_test_end);
  count_to(radios.nav2_test_up_timer, nav_test_end);
  count_to(guidance.nav2_test_flag_timer, nav_test_end);
  count_to(guidance.dme1_test_timer, dme_test_end);
  count_to(guidance.dme2_test_timer, dme_test_end);
}

inline constexpr sound::id panel_sounds[] = {
    sound::id::cabin_door_switch,
    sound::id::stab_brake_release,
    sound::id::acp_toggle_on,
    sound::id::acp_toggle_off,
    sound::id::ptt,
    sound::id::acp_selector,
    sound::id::rotary_click,
    sound::id::comm_test,
};

void install() {
  for (sound::id s : panel_sounds) sound::load(s);
  guidance.dme1_power = 1;
  guidance.dme2_power = 1;
  // Looked up here first: nothing has read them yet in this load.
  if (refresh_state(input::nav1_ident_audio) == 1.0) radios.acp1_nav1 = 1;
  if (refresh_state(input::nav2_ident_audio) == 1.0) radios.acp1_nav2 = 1;
  if (refresh_state(input::adf_ident_audio) == 1.0) radios.acp1_adf1 = 1;
  const u32 standby_word = panel::refresh_bcd(input::com_standby_freq_bcd);
  take_standby(radios.com1_standby, standby_word);
  take_standby(radios.com2_standby, standby_word);
  radios.adf2_frequency = radios.adf2_thousands + radios.adf2_hundreds + radios.adf2_tenths;
}

void kill() {
  for (sound::id s : panel_sounds) sound::free(s);
}

void CV_HOSTCALL radio1_callback(gauge_header*, i32 service, u32) {
  switch (service) {
    case abi::service_pre_install: install(); break;
    case abi::service_pre_update: update(); break;
    case abi::service_pre_kill: kill(); break;
    default: break;
  }
}

}  // namespace

abi::gauge_header gauges::radio1 = make_gauge_header("radio1", chain.list, mouse.data(), radio1_callback);

}  // namespace cv
