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

abi::element_string cg_element = text(7, 52, info_text, cg_text, nullptr, element_hidden_flag);
element_header* cg_next[] = {&cg_element.header, nullptr};
abi::element_string tat_element = text(7, 8, info_text, tat_text, cg_next, element_hidden_flag);
element_header* tat_next[] = {&tat_element.header, nullptr};
abi::element_static_image background = static_image(bitmap::test_panel, 0, 0, tat_next, element_hidden_flag);
element_header* elements[] = {&background.header, nullptr};

void CV_HOSTCALL test_callback(gauge_header* gauge, i32 service, u32) {
  if (service != abi::service_pre_draw) return;
  panel::refresh(input::cg_fraction_mac);
  panel::refresh(input::total_air_temp_source);
  auto* change = test_gauge.test_panel_visible != 0 ? show_element : hide_element;
  for (u32 step = 0; step < 3; ++step) change(root_element(gauge), step, element_hidden_flag);
}

i32 CV_HOSTCALL toggle_panel(abi::pixpoint*, u32) {
  test_gauge.test_panel_visible = test_gauge.test_panel_visible != 0 ? 0 : 1;
  return 0;
}

mouse_rect mouse[] = {
    mouse_parent(),
    mouse_area(0, 0, 199, 97, abi::cursor_hand, abi::mouse_left_single, toggle_panel),
    mouse_end(),
    mouse_eol(),
};

}  // namespace

abi::gauge_header gauges::test = make_gauge_header("test", elements, mouse, test_callback);

}  // namespace cv
