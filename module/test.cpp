// A small information panel, hidden until clicked: total air temperature and the
// centre of gravity.
#include <cstdio>

#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/reset.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {

struct test_gauge_state {
  i32 test_panel_visible = 0;
};
CV_PRIVATE_STATE(test_gauge_state, test_gauge);

constexpr text_style info_text{185, 40, 0x001209BD, 0x00321EBD, 16};

// The host's buffer holds max_string_length bytes, terminator included.
bool has_buffer(const abi::element_string* e) { return e->string != nullptr && e->max_string_length > 0; }

f64 CV_HOSTCALL tat_text(abi::element_string* e) {
  const f64 tat = clamp_f64(services.total_air_temp, -999.0, 999.0);
  if (has_buffer(e)) std::snprintf(e->string, e->max_string_length, "TAT  % 03d", saturate<i32>(tat));
  return 0.0;
}

f64 CV_HOSTCALL cg_text(abi::element_string* e) {
  const f64 cg_percent = clamp_f64(panel::last(input::cg_fraction_mac) * 100.0, -99.9, 999.9);
  if (has_buffer(e)) std::snprintf(e->string, e->max_string_length, "CG  %4.1f", cg_percent);
  return 0.0;
}

struct parts {
  abi::element_static_image background = static_image(bitmap::test_panel, 0, 0, nullptr, element_hidden_flag);
  abi::element_string tat_element = text(7, 8, info_text, tat_text, nullptr, element_hidden_flag);
  abi::element_string cg_element = text(7, 52, info_text, cg_text, nullptr, element_hidden_flag);
};
using chain_type = element_chain<parts, &parts::background, &parts::tat_element, &parts::cg_element>;
chain_type chain;

void CV_HOSTCALL test_callback(gauge_header*, i32 service, u32) {
  if (service != abi::service_pre_draw) return;
  panel::refresh(input::cg_fraction_mac);
  panel::refresh(input::total_air_temp_source);
  for (u32 step = 0; step < 3; ++step) set_element_shown(chain, step, test_gauge.test_panel_visible != 0);
}

i32 CV_HOSTCALL toggle_panel(abi::pixpoint*, u32) {
  test_gauge.test_panel_visible = test_gauge.test_panel_visible != 0 ? 0 : 1;
  return 0;
}

mouse_rect mouse[] = {
    mouse_parent(),
    mouse_area(0, 0, 199, 97, abi::cursor_hand, abi::mouse_left_single, toggle_panel),
    mouse_tooltip("TAT and CG display: show / hide"),
    mouse_end(),
    mouse_eol(),
};

}  // namespace

abi::gauge_header gauges::test = make_gauge_header("test", chain.list, mouse, test_callback);

}  // namespace cv
