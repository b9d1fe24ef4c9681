// The pedestal radio block in one 660 by 1024 panel: two ADF control panels, two COMM/NAV
// panels, two audio control panels and the lower pedestal. The host owns the real radios and
// is tuned through its events; the panel adds the COMM standby windows, the second ADF, the
// test buttons, the DME switches and the audio panels, whose host audio states it keeps in step.
#include <array>
#include <iterator>
#include <utility>

#include "alerting/light_rule.h"
#include "alerting/sound.h"
#include "module/bcd.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/host_events.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/reset.h"
#include "radios/radio1_parts.h"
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
  transmitter_1_first,                        // captain's selector positions 2..5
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
// Four drums of a COMM or NAV word, MHz tens to hundredths, 18 pixels apart.
constexpr element_row com_drum(i32 x, u8 i, u8 unit, u8 window, drum_set set) {
  element_row r = set == drum_set::active
                      ? host_drum(x + 18 * i, 186, unit == 0 ? token::com1_digit_display_bcd : token::com2_digit_display_bcd,
                                  static_cast<u8>(3 - i))
                      : element_row{shows::standby_digit, bitmap::radio1_drum, x + 18 * i, 186, 10, 0,
                                    static_cast<u8>(3 - i), unit};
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
inline constexpr i32 adf_window_x = 130;
inline constexpr i32 adf_window_y = 40;
inline constexpr i32 adf2_offset = 324;
inline constexpr i32 comm_left_window_x = 60;
inline constexpr i32 comm_right_window_x = 196;
inline constexpr i32 panel2_offset = 321;
inline constexpr i32 nav_window_y = 330;

#define CV_COMM_WINDOW(x, unit, window)                                                           \
  com_drum(x, 0, unit, window, drum_set::active), com_drum(x, 1, unit, window, drum_set::active), \
      com_drum(x, 2, unit, window, drum_set::active), com_drum(x, 3, unit, window, drum_set::active), \
      com_drum(x, 0, unit, window, drum_set::standby), com_drum(x, 1, unit, window, drum_set::standby), \
      com_drum(x, 2, unit, window, drum_set::standby), com_drum(x, 3, unit, window, drum_set::standby)

#define CV_NAV_WINDOW(x, token)                                                                      \
  host_drum(x, nav_window_y, token, 3), host_drum(x + 18, nav_window_y, token, 2),                  \
      host_drum(x + 36, nav_window_y, token, 1), host_drum(x + 54, nav_window_y, token, 0)

#define CV_ADF_KNOBS(dx)                                                                                  \
  picture(bitmap::radio1_tuning_knob, 125 + (dx), 73), picture(bitmap::radio1_tuning_knob, 153 + (dx), 73), \
      picture(bitmap::radio1_tuning_knob, 181 + (dx), 73)

// Audio panel switches, left to right: upper row INT VHF-1 VHF-2 HF PA, lower row NAV-1
// ADF-1 MKR ADF-2 NAV-2, then OXY BOOM.
inline constexpr i32 audio_switch_x[5] = {30, 86, 142, 198, 254};
inline constexpr i32 audio_switch_w = 46;
inline constexpr i32 audio_switch_h = 56;
inline constexpr i32 audio_upper_y = 428;
inline constexpr i32 audio_lower_y = 572;

#define CV_AUDIO_PANEL(dx, p)                                                                      \
  flag_icon(bitmap::radio1_audio_toggle, audio_switch_x[0] + (dx), audio_upper_y, &radios.p##_int),  \
      flag_icon(bitmap::radio1_audio_toggle, audio_switch_x[1] + (dx), audio_upper_y, &radios.p##_vhf1), \
      flag_icon(bitmap::radio1_audio_toggle, audio_switch_x[2] + (dx), audio_upper_y, &radios.p##_vhf2), \
      flag_icon(bitmap::radio1_audio_toggle, audio_switch_x[3] + (dx), audio_upper_y, &radios.p##_hf),   \
      flag_icon(bitmap::radio1_audio_toggle, audio_switch_x[4] + (dx), audio_upper_y, &radios.p##_pa),   \
      flag_icon(bitmap::radio1_audio_toggle, audio_switch_x[0] + (dx), audio_lower_y, &radios.p##_nav1), \
      flag_icon(bitmap::radio1_audio_toggle, audio_switch_x[1] + (dx), audio_lower_y, &radios.p##_adf1), \
      flag_icon(bitmap::radio1_audio_toggle, audio_switch_x[2] + (dx), audio_lower_y, &radios.p##_mkr),  \
      flag_icon(bitmap::radio1_audio_toggle, audio_switch_x[3] + (dx), audio_lower_y, &radios.p##_adf2), \
      flag_icon(bitmap::radio1_audio_toggle, audio_switch_x[4] + (dx), audio_lower_y, &radios.p##_nav2), \
      flag_icon(bitmap::radio1_audio_toggle, 32 + (dx), 501, &radios.p##_oxy_boom),                      \
      picture(bitmap::radio1_push_button, 80 + (dx), 513),                                               \
      byte_icon(bitmap::radio1_selector, 131 + (dx), 489, 7, &radios.p##_selector),                      \
      byte_icon(bitmap::radio1_filter, 241 + (dx), 504, 3, &radios.p##_filter)

#define CV_TRANSMITTER_LIGHTS(dx, first)                                                              \
  unlit(131 + (dx), 545, (first)), lit(bitmap::radio1_transmitter_light, 131 + (dx), 545, (first)),     \
      unlit(151 + (dx), 545, (first) + 1), lit(bitmap::radio1_transmitter_light, 151 + (dx), 545, (first) + 1), \
      unlit(171 + (dx), 545, (first) + 2), lit(bitmap::radio1_transmitter_light, 171 + (dx), 545, (first) + 2), \
      unlit(191 + (dx), 545, (first) + 3), lit(bitmap::radio1_transmitter_light, 191 + (dx), 545, (first) + 3)

constexpr element_row door_unlit() {
  element_row r = unlit(95, 680, door_dim);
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
    host_drum(adf_window_x + 16, adf_window_y, token::adf1_freq_main_bcd, 2),
    host_drum(adf_window_x + 32, adf_window_y, token::adf1_freq_main_bcd, 1),
    host_drum(adf_window_x + 48, adf_window_y, token::adf1_freq_main_bcd, 0),
    host_drum(adf_window_x + 64, adf_window_y, token::adf1_freq_extended_bcd, 0),
    byte_icon(bitmap::radio1_adf_function, 53, 73, 3, &guidance.adf1_function),
    flag_icon(bitmap::radio1_tone, 237, 87, &radios.adf1_tone),
    picture(bitmap::radio1_push_button, 237, 28),
    CV_ADF_KNOBS(0),
    // ADF 2.
    adf2_drum(adf_window_x + adf2_offset, adf_window_y, 4),
    adf2_drum(adf_window_x + adf2_offset + 16, adf_window_y, 3),
    adf2_drum(adf_window_x + adf2_offset + 32, adf_window_y, 2),
    adf2_drum(adf_window_x + adf2_offset + 48, adf_window_y, 1),
    adf2_drum(adf_window_x + adf2_offset + 64, adf_window_y, 0),
    byte_icon(bitmap::radio1_adf_function, 377, 73, 3, &radios.adf2_function),
    flag_icon(bitmap::radio1_tone, 562, 87, &radios.adf2_tone),
    picture(bitmap::radio1_push_button, 561, 28),
    CV_ADF_KNOBS(adf2_offset),
    // COMM 1 and NAV 1.
    CV_COMM_WINDOW(comm_left_window_x, 0, 0),
    CV_COMM_WINDOW(comm_right_window_x, 0, 1),
    unlit(100, 176, com1_left_active),
    lit(bitmap::radio1_active_window_light, 100, 176, com1_left_active),
    unlit(236, 176, com1_right_active),
    lit(bitmap::radio1_active_window_light, 236, 176, com1_right_active),
    picture(bitmap::radio1_tuning_knob, 58, 213),
    picture(bitmap::radio1_tuning_knob, 194, 213),
    flag_icon(bitmap::radio1_transfer, 151, 247, &radios.com1_transfer),
    picture(bitmap::radio1_push_button, 230, 225),
    CV_NAV_WINDOW(134, token::nav1_digit_display_bcd),
    picture(bitmap::radio1_tuning_knob, 76, 316),
    picture(bitmap::radio1_tuning_knob, 212, 316),
    picture(bitmap::radio1_push_button, 43, 305),
    picture(bitmap::radio1_push_button, 130, 370),
    picture(bitmap::radio1_push_button, 183, 370),
    picture(bitmap::radio1_push_button, 269, 307),
    picture(bitmap::radio1_push_button, 45, 365),
    unlit(45, 365, dme_hold_1),
    lit(bitmap::radio1_dme_hold_light, 45, 365, dme_hold_1),
    upward_switch(bitmap::radio1_dme_switch, 266, 352, 3, &guidance.dme1_power),
    // COMM 2 and NAV 2.
    CV_COMM_WINDOW(comm_left_window_x + panel2_offset, 1, 0),
    CV_COMM_WINDOW(comm_right_window_x + panel2_offset, 1, 1),
    unlit(421, 176, com2_left_active),
    lit(bitmap::radio1_active_window_light, 421, 176, com2_left_active),
    unlit(557, 176, com2_right_active),
    lit(bitmap::radio1_active_window_light, 557, 176, com2_right_active),
    picture(bitmap::radio1_tuning_knob, 379, 213),
    picture(bitmap::radio1_tuning_knob, 515, 213),
    flag_icon(bitmap::radio1_transfer, 472, 247, &radios.com2_transfer),
    picture(bitmap::radio1_push_button, 551, 225),
    CV_NAV_WINDOW(455, token::nav2_digit_display_bcd),
    picture(bitmap::radio1_tuning_knob, 397, 316),
    picture(bitmap::radio1_tuning_knob, 533, 316),
    picture(bitmap::radio1_push_button, 365, 305),
    picture(bitmap::radio1_push_button, 454, 370),
    picture(bitmap::radio1_push_button, 507, 370),
    picture(bitmap::radio1_push_button, 594, 307),
    picture(bitmap::radio1_push_button, 366, 365),
    unlit(366, 365, dme_hold_2),
    lit(bitmap::radio1_dme_hold_light, 366, 365, dme_hold_2),
    upward_switch(bitmap::radio1_dme_switch, 587, 352, 3, &guidance.dme2_power),
    // Audio control panels.
    CV_AUDIO_PANEL(0, acp1),
    CV_TRANSMITTER_LIGHTS(0, transmitter_1_first),
    CV_AUDIO_PANEL(panel2_offset, acp2),
    CV_TRANSMITTER_LIGHTS(panel2_offset, transmitter_2_first),
    // Lower pedestal.
    door_unlit(),
    lit(bitmap::radio1_door_light_dim, 95, 680, door_dim),
    lit(bitmap::radio1_door_light_bright, 95, 680, door_bright),
    picture(bitmap::radio1_door_switch, 88, 721),
    flag_icon(bitmap::radio1_panel_knob, 66, 802, &services.panel_lighting_switch_a),
    flag_icon(bitmap::radio1_flood_knob, 79, 929, &services.panel_lighting_switch_b),
    picture(bitmap::radio1_release_button, 526, 883),
    picture(bitmap::radio1_rudder_trim_knob, 151, 710),
    picture(bitmap::radio1_close_spot, 615, 0),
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
    case shows::standby_digit:
      return decimal_digit_of(*side(r.unit).com_standby, r.index);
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
  return (drawn ? 0u : element_hidden_flag) | over_the_panel;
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
  // The button last pressed on each area, so that a repeat while held keeps turning the knob
  // the way it started.
  u32 held_button[96] = {};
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


enum class act : u8 {
  adf_function,
  adf_strip,
  adf_tone,
  adf_test,
  comm_knob,
  comm_transfer,
  comm_test,
  nav_knob,
  nav_test,
  dme_hold,
  dme_switch,
  audio_switch,
  ptt,
  selector,
  filter,
  lighting_knob,
  door,
  release,
  host_event,
};

enum nav_test_kind : u8 { test_up, test_vor, test_dme, test_down };

struct area_row {
  i32 x, y, w, h;
  i32 cursor;
  u32 flags;
  act action;
  u8 unit = 0;   // panel 0 captain / left, 1 first officer / right
  i8 step = 0;   // -1 decrease side, +1 increase side
  u8 which = 0;  // strip, knob window, test, switch or knob index
  u32 event_id = 0;
};

inline constexpr i32 dec = abi::cursor_downarrow;
inline constexpr i32 inc = abi::cursor_uparrow;
inline constexpr i32 push = abi::cursor_hand;
inline constexpr u32 left = abi::mouse_left_single;
inline constexpr u32 left_repeat = abi::mouse_left_single | abi::mouse_down_repeat;
inline constexpr u32 both_repeat = abi::mouse_left_single | abi::mouse_right_single | abi::mouse_down_repeat;

constexpr area_row adf_strip(i32 x, u8 unit, u8 strip) {
  return {x, 73, 14, 68, strip < 3 ? dec : inc, left_repeat, act::adf_strip, unit, 0, strip};
}
constexpr area_row knob(i32 x, i32 w, u8 unit, i8 step, u8 window) {
  return {x, 213, w, 67, step < 0 ? dec : inc, both_repeat, act::comm_knob, unit, step, window};
}
constexpr area_row nav_knob(i32 x, u8 unit, i8 step, u8 mhz) {
  return {x, 316, 26, 56, step < 0 ? dec : inc, left_repeat, act::nav_knob, unit, step, mhz};
}
constexpr area_row nav_test(i32 x, i32 y, u8 unit, u8 kind) {
  return {x, y, 23, 21, push, left_repeat, act::nav_test, unit, 0, kind};
}
constexpr area_row audio_switch(i32 x, i32 y, u8 unit, u8 index) {
  return {x, y, audio_switch_w, audio_switch_h, push, left, act::audio_switch, unit, 0, index};
}

#define CV_AUDIO_AREAS(dx, unit)                                                                           \
  audio_switch(audio_switch_x[0] + (dx), audio_upper_y, unit, 0),                                       \
      audio_switch(audio_switch_x[1] + (dx), audio_upper_y, unit, 1),                                   \
      audio_switch(audio_switch_x[2] + (dx), audio_upper_y, unit, 2),                                   \
      audio_switch(audio_switch_x[3] + (dx), audio_upper_y, unit, 3),                                   \
      audio_switch(audio_switch_x[4] + (dx), audio_upper_y, unit, 4),                                   \
      audio_switch(audio_switch_x[0] + (dx), audio_lower_y, unit, 5),                                   \
      audio_switch(audio_switch_x[1] + (dx), audio_lower_y, unit, 6),                                   \
      audio_switch(audio_switch_x[2] + (dx), audio_lower_y, unit, 7),                                   \
      audio_switch(audio_switch_x[3] + (dx), audio_lower_y, unit, 8),                                   \
      audio_switch(audio_switch_x[4] + (dx), audio_lower_y, unit, 9),                                   \
      {32 + (dx), 501, 40, 40, push, left, act::audio_switch, unit, 0, 10},                              \
      {80 + (dx), 513, 40, 40, push, left, act::ptt, unit},                                              \
      {131 + (dx), 489, 39, 50, dec, left, act::selector, unit, -1},                                     \
      {170 + (dx), 489, 39, 50, inc, left, act::selector, unit, 1},                                      \
      {241 + (dx), 504, 28, 40, dec, left, act::filter, unit, -1},                                       \
      {269 + (dx), 504, 28, 40, inc, left, act::filter, unit, 1}

constexpr area_row area_rows[] = {
    // ADF 1.
    {53, 73, 29, 67, dec, left, act::adf_function, 0, -1},
    {82, 73, 29, 67, inc, left, act::adf_function, 0, 1},
    adf_strip(125, 0, 0), adf_strip(139, 0, 1), adf_strip(153, 0, 2),
    adf_strip(167, 0, 3), adf_strip(181, 0, 4), adf_strip(195, 0, 5),
    {237, 87, 29, 33, push, left, act::adf_tone, 0},
    {237, 28, 30, 32, push, left_repeat, act::adf_test, 0},
    // ADF 2.
    {377, 73, 29, 67, dec, left, act::adf_function, 1, -1},
    {406, 73, 29, 67, inc, left, act::adf_function, 1, 1},
    adf_strip(449, 1, 0), adf_strip(463, 1, 1), adf_strip(477, 1, 2),
    adf_strip(491, 1, 3), adf_strip(505, 1, 4), adf_strip(519, 1, 5),
    {562, 87, 29, 33, push, left, act::adf_tone, 1},
    {561, 28, 30, 32, push, left_repeat, act::adf_test, 1},
    // COMM 1 and NAV 1.
    knob(58, 45, 0, -1, 0), knob(103, 45, 0, 1, 0), knob(194, 36, 0, -1, 1), knob(248, 36, 0, 1, 1),
    {151, 247, 40, 43, push, left, act::comm_transfer, 0},
    {230, 225, 18, 32, push, left, act::comm_test, 0},
    nav_knob(76, 0, -1, 1), nav_knob(102, 0, 1, 1), nav_knob(212, 0, -1, 0), nav_knob(238, 0, 1, 0),
    nav_test(43, 305, 0, test_up), nav_test(130, 370, 0, test_vor), nav_test(183, 370, 0, test_dme),
    nav_test(269, 307, 0, test_down),
    {45, 365, 26, 30, push, left, act::dme_hold, 0},
    {266, 375, 28, 23, dec, left, act::dme_switch, 0, -1},
    {266, 352, 28, 23, inc, left, act::dme_switch, 0, 1},
    // COMM 2 and NAV 2.
    knob(379, 45, 1, -1, 0), knob(424, 45, 1, 1, 0), knob(515, 36, 1, -1, 1), knob(569, 36, 1, 1, 1),
    {472, 247, 40, 43, push, left, act::comm_transfer, 1},
    {551, 225, 18, 32, push, left, act::comm_test, 1},
    nav_knob(397, 1, -1, 1), nav_knob(423, 1, 1, 1), nav_knob(533, 1, -1, 0), nav_knob(559, 1, 1, 0),
    nav_test(365, 305, 1, test_up), nav_test(454, 370, 1, test_vor), nav_test(507, 370, 1, test_dme),
    nav_test(594, 307, 1, test_down),
    {366, 365, 26, 30, push, left, act::dme_hold, 1},
    {587, 375, 28, 23, dec, left, act::dme_switch, 1, -1},
    {587, 352, 28, 23, inc, left, act::dme_switch, 1, 1},
    // Audio control panels.
    CV_AUDIO_AREAS(0, 0),
    CV_AUDIO_AREAS(panel2_offset, 1),
    // Lower pedestal.
    {66, 802, 68, 72, push, left, act::lighting_knob, 0},
    {79, 929, 68, 72, push, left, act::lighting_knob, 1},
    {88, 721, 61, 47, push, left, act::door},
    {526, 883, 91, 91, push, left, act::release},
    {151, 710, 135, 302, dec, left_repeat, act::host_event, 0, 0, 0, event::rudder_trim_left},
    {286, 710, 135, 302, inc, left_repeat, act::host_event, 0, 0, 0, event::rudder_trim_right},
    {615, 0, 45, 45, push, left, act::host_event, 0, 0, 0, event::radio_window_toggle},
};

#undef CV_AUDIO_AREAS

inline constexpr u32 area_count = static_cast<u32>(std::size(area_rows));
static_assert(area_count == 93);
static_assert(area_count <= std::size(radio1_state{}.held_button));

// The row of the area the host called a callback for.
const area_row* clicked_row(abi::pixpoint* point);


i32* audio_switch_flag(u8 unit, u8 index) {
  static i32* const captain[11] = {&radios.acp1_int,  &radios.acp1_vhf1, &radios.acp1_vhf2, &radios.acp1_hf,
                                   &radios.acp1_pa,   &radios.acp1_nav1, &radios.acp1_adf1, &radios.acp1_mkr,
                                   &radios.acp1_adf2, &radios.acp1_nav2, &radios.acp1_oxy_boom};
  static i32* const first_officer[11] = {&radios.acp2_int,  &radios.acp2_vhf1, &radios.acp2_vhf2, &radios.acp2_hf,
                                         &radios.acp2_pa,   &radios.acp2_nav1, &radios.acp2_adf1, &radios.acp2_mkr,
                                         &radios.acp2_adf2, &radios.acp2_nav2, &radios.acp2_oxy_boom};
  return (unit == 0 ? captain : first_officer)[index < 11 ? index : 10];
}

// The button behind this call: a repeat keeps the one that started the hold.
u32 button_of(const area_row& row, u32 flags) {
  u32& held = radio1.held_button[&row - area_rows];
  if ((flags & abi::mouse_right_single) != 0) held = abi::mouse_right_single;
  else if ((flags & abi::mouse_left_single) != 0) held = abi::mouse_left_single;
  return held != 0 ? held : abi::mouse_left_single;
}

void act_on(const area_row& row, u32 flags) {
  const u8 unit = row.unit;
  const radio_side& sd = side(unit);
  switch (row.action) {
    case act::adf_function: step_within(*sd.adf_function, row.step, 0, 2); break;
    case act::adf_strip:
      if (unit == 0) turn_adf1(row.which);
      else turn_adf2(row.which);
      break;
    case act::adf_tone: {
      i32& tone = *sd.adf_tone;
      tone = tone != 0 ? 0 : 1;
      break;
    }
    case act::adf_test:
      if (ac_powered()) *sd.adf_test_timer = 0;
      break;
    case act::comm_knob:
      turn_comm_knob(unit, row.which, button_of(row, flags) == abi::mouse_right_single, row.step);
      break;
    case act::comm_transfer: transfer(unit); break;
    case act::comm_test:
      if (ac_powered()) sound::play(sound::id::comm_test, sound::once);
      break;
    case act::nav_knob: turn_nav_knob(unit, row.which != 0, row.step); break;
    case act::nav_test:
      if (!ac_powered()) break;
      switch (row.which) {
        case test_up: *sd.nav_test_up_timer = 0; break;
        case test_down: *sd.nav_test_down_timer = 0; break;
        case test_vor: *sd.nav_test_flag_timer = 0; break;
        default: *sd.dme_test_timer = 0; break;
      }
      break;
    case act::dme_hold: {
      i32& hold = *sd.dme_hold;
      hold = hold != 0 ? 0 : 1;
      break;
    }
    case act::dme_switch: step_within(*sd.dme_power, row.step, 0, 2); break;
    case act::audio_switch: {
      i32& on = *audio_switch_flag(unit, row.which);
      on = on != 0 ? 0 : 1;
      sound::play(on != 0 ? sound::id::acp_toggle_on : sound::id::acp_toggle_off, sound::once);
      break;
    }
    case act::ptt:
      if (ac_powered()) sound::play(sound::id::ptt, sound::once);
      break;
    case act::selector:
      if (step_within(*sd.acp_selector, row.step, 0, 6)) {
        sound::play(sound::id::acp_selector, sound::once);
      }
      break;
    case act::filter:
      if (step_within(*sd.acp_filter, row.step, 0, 2)) {
        sound::play(sound::id::acp_toggle_off, sound::once);
      }
      break;
    case act::lighting_knob: {
      i32& knob_on = *sd.lighting_knob;
      knob_on = knob_on != 0 ? 0 : 1;
      break;
    }
    case act::door:
      sound::play_ungated(sound::id::cabin_door_switch, sound::once);
      radios.cabin_door_press_timer = 0;
      radios.cabin_door_locked = ac_powered() && radios.cabin_door_locked == 0 ? 1 : 0;
      break;
    case act::release:
      radios.release_button_press_timer = 0;
      sound::play(sound::id::stab_brake_release, sound::once);
      break;
    case act::host_event: break;  // the host fires the event itself
  }
}

i32 CV_HOSTCALL area_clicked(abi::pixpoint* point, u32 flags) {
  if (const area_row* row = clicked_row(point)) act_on(*row, flags);
  return 0;
}

constexpr mouse_rect mouse_record(const area_row& r) {
  return r.action == act::host_event ? mouse_event_area(r.x, r.y, r.w, r.h, r.cursor, r.flags, r.event_id)
                                     : mouse_area(r.x, r.y, r.w, r.h, r.cursor, r.flags, area_clicked);
}

template <u32... I>
constexpr std::array<mouse_rect, area_count + 3> make_mouse(std::integer_sequence<u32, I...>) {
  return {mouse_parent(), mouse_record(area_rows[I])..., mouse_end(), mouse_eol()};
}
constinit std::array<mouse_rect, area_count + 3> mouse = make_mouse(std::make_integer_sequence<u32, area_count>{});

const area_row* clicked_row(abi::pixpoint* point) {
  const mouse_rect* r = reinterpret_cast<abi::mouse_callback_args*>(point)->mouse;
  if (r <= mouse.data() || r > mouse.data() + area_count) return nullptr;
  return &area_rows[r - mouse.data() - 1];
}


abi::module_var* const refreshed_inputs[] = {
    &input::nav1_ident_audio,       &input::nav2_ident_audio,       &input::adf_ident_audio,
    &input::nav1_active_freq_bcd,   &input::nav1_digit_display_bcd, &input::nav2_active_freq_bcd,
    &input::nav2_digit_display_bcd, &input::com1_active_freq_bcd,   &input::com1_digit_display_bcd,
    &input::com2_active_freq_bcd,   &input::com_standby_freq_bcd,   &input::com2_digit_display_bcd,
    &input::adf1_freq_main_bcd,     &input::adf1_freq_extended_bcd, &input::marker_audio,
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
    sound::id::cabin_door_switch, sound::id::stab_brake_release, sound::id::acp_toggle_on,
    sound::id::acp_toggle_off,    sound::id::ptt,                sound::id::acp_selector,
    sound::id::rotary_click,      sound::id::comm_test,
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
