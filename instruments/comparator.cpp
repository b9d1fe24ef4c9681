// The instrument comparator panel: the ILS comparator warns when the two receivers are on
// different localizers below 2500 ft radio height, the VG comparator during the ADI test;
// a click acknowledges both.
#include <initializer_list>

#include "alerting/light_rule.h"
#include "instruments/instrument_parts.h"
#include "module/gauges.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {

using namespace instruments;

constexpr u8 off = 0, acknowledged = 1, warning = 2;
constexpr f64 comparing_below_m = 762.0;
constexpr u16 adi_test_end = 18;

// Five lenses of two images each: the first (acknowledged), then the second (warning).

constexpr u32 hidden = element_hidden_flag | abi::image_use_transparency | lights::self_lit;
constexpr i32 lens_w = 36;
constexpr abi::element_static_image lens(i32 id, u32 at, u32 image) {
  return static_image(id + static_cast<i32>(image), static_cast<i32>(at) * lens_w + 1, 1, nullptr, hidden);
}

struct parts {
  abi::element_static_image face = static_image(bitmap::comparator_face, 0, 0);
  abi::element_static_image lenses[10] = {
      lens(bitmap::comparator_mon_pwr, 0, 0), lens(bitmap::comparator_mon_pwr, 0, 1),
      lens(bitmap::comparator_hdg, 1, 0),     lens(bitmap::comparator_hdg, 1, 1),
      lens(bitmap::comparator_vg, 2, 0),      lens(bitmap::comparator_vg, 2, 1),
      lens(bitmap::comparator_gs, 3, 0),      lens(bitmap::comparator_gs, 3, 1),
      lens(bitmap::comparator_loc, 4, 0),     lens(bitmap::comparator_loc, 4, 1),
  };
};
using chain_type = element_chain<parts, &parts::face, &parts::lenses>;
chain_type chain;
// Each light's two lenses, acknowledged then warning.
constexpr u32 vg_step = chain_type::step<&parts::lenses>(4);
constexpr u32 gs_step = chain_type::step<&parts::lenses>(6);
constexpr u32 loc_step = chain_type::step<&parts::lenses>(8);

void show_state(u32 first_step, u8 state) {
  set_element_shown(chain, first_step, state == acknowledged);
  set_element_shown(chain, first_step + 1, state == warning);
}

void compare_ils() {
  const u32 nav1 = panel::refresh_bcd(input::nav1_active_freq_bcd);
  const u32 nav2 = panel::refresh_bcd(input::nav2_active_freq_bcd);
  const bool low = panel::refresh(input::radio_height_m) < comparing_below_m;
  const bool ils_1 = services.nav1_ils_tuned != 0, ils_2 = services.nav2_ils_tuned != 0;
  u8& state = guidance.ils_comparator_state;
  if (ils_1 && ils_2 && nav1 != nav2 && low && state == off) state = warning;
  if (!ils_2 || !low || (ils_1 && nav1 == nav2)) state = off;
}

void compare_gyros() {
  u8& state = guidance.vg_comparator_state;
  const u16 timer = guidance.adi_test_timer;
  if (timer < adi_test_end && state == off) state = warning;
  if (timer == adi_test_end) state = off;
}

void draw() {
  compare_ils();
  compare_gyros();
  const u8 ils = guidance.ils_comparator_state;
  show_state(gs_step, ils);
  show_state(loc_step, ils);
  show_state(vg_step, guidance.vg_comparator_state);
}

void CV_HOSTCALL comparator_callback(gauge_header*, i32 service, u32) {
  if (service == abi::service_pre_draw) draw();
}

i32 CV_HOSTCALL acknowledge(abi::pixpoint*, u32) {
  for (u8* state : {&guidance.ils_comparator_state, &guidance.vg_comparator_state}) {
    if (*state == warning) *state = acknowledged;
  }
  return 0;
}

mouse_rect mouse[] = {
    mouse_parent(),
    mouse_area(0, 0, 181, 26, abi::cursor_hand, abi::mouse_left_single, acknowledge),
    mouse_tooltip("Instrument comparator: left click acknowledges a warning"),
    mouse_end(),
    mouse_eol(),
};

}  // namespace

abi::gauge_header gauges::comparator = make_gauge_header("comparator", chain.list, mouse, comparator_callback);

}  // namespace cv
