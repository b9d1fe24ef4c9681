// The altitude alert selector: altitude and barometric drums, lit with the panel
// lighting, and the knobs that step them.
#include "alerting/altitude_alert.h"
#include "alerting/light_rule.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {

constexpr u32 altitude_drums = 3;
constexpr u32 baro_drums = 4;
// Strips slide behind their windows: digit d at y value d; the first altitude drum's
// strip has a hatched cell after the 9, shown for 0.
constexpr f64 last_digit = 9.0;
constexpr f64 hatched_cell = 10.0;
constexpr i32 altitude_x[altitude_drums] = {82, 94, 107};
constexpr i32 altitude_y = 8;
constexpr i32 baro_x[baro_drums] = {26, 39, 50, 62};
constexpr i32 baro_y = 7;

template <u32 Place>
f64 CV_HOSTCALL altitude_drum(abi::element_moving_image*) {
  const u8 d = altitude_alert::altitude_digit(Place);
  return Place == 0 && d == 0 ? hatched_cell : d;
}
template <u32 Place>
f64 CV_HOSTCALL baro_drum(abi::element_moving_image*) {
  return altitude_alert::baro_digit(Place);
}

// Chain: plate, lighting overlay, altitude drums unlit then lit, baro drums unlit then lit.
constexpr u32 chain_length = 2 + 2 * altitude_drums + 2 * baro_drums;

constexpr abi::element_moving_image drum_strip(i32 id, i32 x, i32 y, f64 last_cell, abi::moving_image_cb cb, bool lit) {
  return moving_image(id, x, y, 0.0, 0.0, nullptr, 0.0, last_cell, cb, nullptr,
                      lit ? element_hidden_flag | lights::self_lit : 0u);
}

constexpr abi::element_moving_image drum_element(u32 i) {
  const bool baro = i >= 2 * altitude_drums;
  const u32 k = baro ? i - 2 * altitude_drums : i;
  const bool lit = baro ? k >= baro_drums : k >= altitude_drums;
  const u32 place = baro ? k % baro_drums : k % altitude_drums;
  if (baro) {
    constexpr abi::moving_image_cb cb[] = {baro_drum<0>, baro_drum<1>, baro_drum<2>, baro_drum<3>};
    return drum_strip(lit ? bitmap::digit_drum_lit : bitmap::digit_drum_unlit, baro_x[place], baro_y, last_digit,
                      cb[place], lit);
  }
  constexpr abi::moving_image_cb cb[] = {altitude_drum<0>, altitude_drum<1>, altitude_drum<2>};
  if (place == 0) {
    return drum_strip(lit ? bitmap::alt_drum_first_lit : bitmap::alt_drum_first_unlit, altitude_x[0], altitude_y,
                      hatched_cell, cb[0], lit);
  }
  return drum_strip(lit ? bitmap::digit_drum_lit : bitmap::digit_drum_unlit, altitude_x[place], altitude_y, last_digit,
                    cb[place], lit);
}

struct parts {
  abi::element_static_image plate = static_image(bitmap::alt_alert_plate, 0, 0);
  abi::element_static_image frame = lights::lighting_overlay(bitmap::alt_alert_frame, 16, 2);
  abi::element_moving_image drum[chain_length - 2] = {};
  constexpr parts() {
    for (u32 i = 0; i + 2 < chain_length; ++i) drum[i] = drum_element(i);
  }
};
using chain_type = element_chain<parts, &parts::plate, &parts::frame, &parts::drum>;
chain_type chain;

// Each drum's lit element and its unlit one.
consteval lights::lit_unlit drum_pair(u32 unlit) {
  const u32 lit = unlit < 2 * altitude_drums ? unlit + altitude_drums : unlit + baro_drums;
  return {chain_type::step<&parts::drum>(lit), chain_type::step<&parts::drum>(unlit)};
}
constexpr lights::lit_unlit drum_pairs[] = {drum_pair(0), drum_pair(1), drum_pair(2), drum_pair(6),
                                            drum_pair(7), drum_pair(8), drum_pair(9)};

abi::module_var* const draw_inputs[] = {&input::trailing_edge_flaps, &input::instrument_power};

void CV_HOSTCALL alt_alert_cont_callback(gauge_header*, i32 service, u32) {
  if (service != abi::service_pre_draw) return;
  for (abi::module_var* record : draw_inputs) panel::refresh(*record);
  altitude_alert::ensure_setup();
  lights::draw_overlay(chain, services.panel_lighting_switch_a != 0, drum_pairs,
                       sizeof drum_pairs / sizeof drum_pairs[0]);
}

bool large_step(u32 flags) { return (flags & abi::mouse_right_single) != 0; }

i32 CV_HOSTCALL baro_down(abi::pixpoint*, u32 flags) {
  altitude_alert::ensure_setup();
  altitude_alert::step_baro(false, large_step(flags));
  return 0;
}
i32 CV_HOSTCALL baro_up(abi::pixpoint*, u32 flags) {
  altitude_alert::ensure_setup();
  altitude_alert::step_baro(true, large_step(flags));
  return 0;
}
i32 CV_HOSTCALL altitude_down(abi::pixpoint*, u32 flags) {
  altitude_alert::ensure_setup();
  altitude_alert::step_altitude(false, large_step(flags));
  return 0;
}
i32 CV_HOSTCALL altitude_up(abi::pixpoint*, u32 flags) {
  altitude_alert::ensure_setup();
  altitude_alert::step_altitude(true, large_step(flags));
  return 0;
}

constexpr u32 either_held = abi::mouse_left_single | abi::mouse_right_single | abi::mouse_down_repeat;
mouse_rect mouse[] = {
    mouse_parent(),
    mouse_area(0, 25, 19, 40, abi::cursor_downarrow, either_held, baro_down),
    mouse_tooltip("Altitude alert BARO knob: lower, left click 0.01 in or 1 mb, right click x10"),
    mouse_area(19, 25, 19, 40, abi::cursor_uparrow, either_held, baro_up),
    mouse_tooltip("Altitude alert BARO knob: higher, left click 0.01 in or 1 mb, right click x10"),
    mouse_area(119, 25, 19, 40, abi::cursor_downarrow, either_held, altitude_down),
    mouse_tooltip("Altitude alert ALT knob: lower, left click 100 ft, right click 1000 ft"),
    mouse_area(138, 25, 19, 40, abi::cursor_uparrow, either_held, altitude_up),
    mouse_tooltip("Altitude alert ALT knob: higher, left click 100 ft, right click 1000 ft"),
    mouse_end(),
    mouse_eol(),
};

}  // namespace

abi::gauge_header gauges::alt_alert_cont =
    make_gauge_header("alt_alert_cont", chain.list, mouse, alt_alert_cont_callback);

}  // namespace cv
