// The weather radar control panel: RANGE, the five mode buttons, GAIN, INT, STAB and TILT.
// It keeps and shows the controls and lights the selected button; it draws no picture.
#include <array>

#include "alerting/light_rule.h"
#include "alerting/sound.h"
#include "module/control_rows.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/reset.h"
#include "module/scale.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {

inline constexpr u8 range_test = 6;
inline constexpr i16 knob_top = 27;
inline constexpr i16 knob_step = 3;
inline constexpr i16 stab_full_turn = 360;
inline constexpr i16 tilt_limit = 135;
inline constexpr i16 tilt_step = 5;
inline constexpr u32 mode_count = 5;

// Kept from load on, through gauge kills and installs.
struct radar_state {
  u8 radar_range = 2;
  i32 radar_mode = 0;
  i16 radar_gain = 9;
  i16 radar_intensity = 18;
  i16 radar_stab_knob = 279;
  i16 radar_tilt = 0;
};
CV_PRIVATE_STATE(radar_state, radar);


f64 CV_HOSTCALL range_image(abi::element_icon*) { return radar.radar_range; }
f64 CV_HOSTCALL tilt_value(abi::element_needle*) { return radar.radar_tilt; }
f64 CV_HOSTCALL gain_value(abi::element_needle*) { return radar.radar_gain; }
f64 CV_HOSTCALL int_value(abi::element_needle*) { return radar.radar_intensity; }
f64 CV_HOSTCALL stab_value(abi::element_needle*) { return radar.radar_stab_knob; }

inline constexpr u32 over = abi::image_use_transparency;
inline constexpr i32 button_x[mode_count] = {86, 117, 149, 182, 215};
inline constexpr i32 button_y = 13;

// The knobs turn over the top from 0 to 27: with their two end points alone the pointer
// would take the short way, under the pivot.
constexpr scale_point gain_points[] = {{91, 77, 0.0}, {105, 55, 13.5}, {114, 77, 27.0}};
constexpr scale_point int_points[] = {{210, 77, 0.0}, {221, 55, 13.5}, {233, 77, 27.0}};
constinit auto gain_table = nonlinearity_from(gain_points);
constinit auto int_table = nonlinearity_from(int_points);

// Pointer images pivot near their foot: (3, 12) for TILT, (3, 10) for the others.
struct parts {
  abi::element_static_image base = static_image(bitmap::radar_base, 0, 0, nullptr, over);
  abi::element_static_image overlay =
      static_image(bitmap::radar_overlay, 0, 0, nullptr, over | element_hidden_flag | lights::self_lit);
  abi::element_icon range = icon(bitmap::radar_range_knob, 4, 19, 7, range_image, nullptr, over);
  abi::element_needle tilt =
      needle(bitmap::radar_tilt_pointer, 289, 48, 3, 12, tilt_value, nullptr, 0, 0, nullptr, over);
  abi::element_static_image buttons[3 * mode_count] = {};
  abi::element_needle gain =
      calibrated_needle(bitmap::radar_gain_pointer, 104, 66, 3, 10, gain_value, gain_table, over);
  abi::element_needle intensity =
      calibrated_needle(bitmap::radar_int_pointer, 221, 66, 3, 10, int_value, int_table, over);
  abi::element_needle stab =
      needle(bitmap::radar_stab_pointer, 162, 65, 3, 10, stab_value, nullptr, 0, 0, nullptr, over);

  constexpr parts() {
    for (u32 i = 0; i < 3 * mode_count; ++i) {
      // At load OFF is selected and the panel dark.
      const u32 kind = i % 3;
      const bool shown = i / 3 == 0 ? kind == 0 : kind == 1;
      buttons[i] = static_image(bitmap::radar_button_first + static_cast<i32>(i), button_x[i / 3], button_y, nullptr,
                                over | (shown ? 0u : element_hidden_flag));
    }
  }
};
using chain_type = element_chain<parts, &parts::base, &parts::overlay, &parts::range, &parts::tilt, &parts::buttons,
                                 &parts::gain, &parts::intensity, &parts::stab>;
chain_type chain;
static_assert(chain_type::size == 22);
// Per mode, OFF to MAP: selected, unselected dark, unselected lit.
constexpr u32 button_first = chain_type::step<&parts::buttons>();


// STAB turns without a stop; 0 and 360 are positions of their own.
void stab_down(bool, u32) {
  i16& v = radar.radar_stab_knob;
  v = v < knob_step ? stab_full_turn : static_cast<i16>(v - knob_step);
}
void stab_up(bool, u32) {
  i16& v = radar.radar_stab_knob;
  v = v >= stab_full_turn ? 0 : static_cast<i16>(v + knob_step);
}

// The knobs turn silently; a mode button clicks with or without power, also when it is
// the one already selected. GAIN and INT stop at 0 and 27.
using rows::sound_rule::silent;
constexpr i32 dec = abi::cursor_downarrow;
constexpr i32 inc = abi::cursor_uparrow;
constexpr radar_state& r = radar;
constexpr rows::control controls[] = {
    rows::tip("RANGE knob: one position left, toward 10",
              rows::step_down({0, 19, 34, 58, dec}, r.radar_range, 0, range_test, silent)),
    rows::tip("RANGE knob: one position right, toward 300 and TEST",
              rows::step_up({34, 19, 34, 58, inc}, r.radar_range, 0, range_test, silent)),
    rows::tip("TILT knob: turn left (hold to repeat)",
              rows::step_down({255, 19, 34, 58, dec, rows::left_repeat}, r.radar_tilt, -tilt_limit, tilt_limit, silent,
                              tilt_step)),
    rows::tip("TILT knob: turn right (hold to repeat)",
              rows::step_up({289, 19, 34, 58, inc, rows::left_repeat}, r.radar_tilt, -tilt_limit, tilt_limit, silent,
                            tilt_step)),
    rows::tip("Radar OFF button: selects OFF", rows::select({85, 12, 27, 27}, r.radar_mode, 0)),
    rows::tip("Radar STBY button: selects STBY", rows::select({116, 12, 27, 27}, r.radar_mode, 1)),
    rows::tip("Radar WX button: selects WX", rows::select({148, 12, 27, 27}, r.radar_mode, 2)),
    rows::tip("Radar CYC button: selects CYC", rows::select({181, 12, 27, 27}, r.radar_mode, 3)),
    rows::tip("Radar MAP button: selects MAP", rows::select({214, 12, 27, 27}, r.radar_mode, 4)),
    rows::tip("GAIN knob: lower (hold to repeat)",
              rows::step_down({82, 47, 21, 38, dec, rows::left_repeat}, r.radar_gain, 0, knob_top, silent, knob_step)),
    rows::tip("GAIN knob: higher (hold to repeat)",
              rows::step_up({103, 47, 21, 38, inc, rows::left_repeat}, r.radar_gain, 0, knob_top, silent, knob_step)),
    rows::tip("STAB knob: turn left, without a stop (hold to repeat)",
              rows::push({141, 47, 21, 38, dec, rows::left_repeat}, stab_down, silent)),
    rows::tip("STAB knob: turn right, without a stop (hold to repeat)",
              rows::push({162, 47, 21, 38, inc, rows::left_repeat}, stab_up, silent)),
    rows::tip("INT knob: lower (hold to repeat)", rows::step_down({201, 47, 21, 38, dec, rows::left_repeat},
                                                                  r.radar_intensity, 0, knob_top, silent, knob_step)),
    rows::tip("INT knob: higher (hold to repeat)", rows::step_up({222, 47, 21, 38, inc, rows::left_repeat},
                                                                 r.radar_intensity, 0, knob_top, silent, knob_step)),
};
auto mouse = rows::mouse_list<controls, std::size(controls)>("Weather Radar\nSecond Line\nThird Line");

void show(u32 step, bool shown) { set_element_shown(chain, step, shown); }

// The selected button shows selected whatever the power and lighting.
void draw() {
  const bool lit = lights::draw_overlay(chain, services.panel_lighting_switch_a != 0);
  for (u32 m = 0; m < mode_count; ++m) {
    const bool selected = radar.radar_mode == static_cast<i32>(m);
    show(button_first + 3 * m, selected);
    show(button_first + 3 * m + 1, !selected && !lit);
    show(button_first + 3 * m + 2, !selected && lit);
  }
}

void CV_HOSTCALL radar_callback(gauge_header*, i32 service, u32) {
  switch (service) {
    case abi::service_pre_install: sound::load(sound::id::toggle_light); break;
    case abi::service_pre_draw: draw(); break;
    case abi::service_pre_kill: sound::free(sound::id::toggle_light); break;
    default: break;
  }
}

}  // namespace

abi::gauge_header gauges::radar = make_gauge_header("radar", chain.list, mouse.data(), radar_callback);

}  // namespace cv
