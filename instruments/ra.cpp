// The radio altimeter: radio height to 3000 ft, the decision-height bug with its knob and
// the test button. It keeps the decision height and the alert the callouts use.
#include "instruments/calibrations.h"
#include "instruments/instrument_parts.h"
#include "module/gauges.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/random.h"
#include "module/reset.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"

namespace cv {
namespace {

using namespace instruments;

constexpr f64 highest_shown_ft = 3000.0, test_ft = 50.0;
constexpr u16 alerting_below_ft = 2500;
constexpr u8 test_passes = 8;
constexpr u16 bug_step = 6, last_bug = 354, table_first_bug = 186, linear_last_bug = 180;
constexpr f64 ft_per_bug_degree = 2.777778;
// Decision heights above the bug's linear part, one per 6-degree step from 186.
constexpr u16 dh_table[] = {540,  580,  620,  670,  720,  780,  840,  900,  950,  1000, 1100, 1200, 1300, 1400, 1500,
                            1625, 1750, 1875, 2000, 2167, 2334, 2500, 2667, 2834, 3000, 3100, 3200, 3300, 3400};
constexpr u32 dh_table_size = sizeof dh_table / sizeof dh_table[0];
static_assert(table_first_bug + bug_step * (dh_table_size - 1) == last_bug);

struct ra_state {
  bool installed = false;
  bool testing = false;  // as this pass's draw found the test timer
};
CV_PRIVATE_STATE(ra_state, ra);

// A bug between the table's steps (set from outside) reads the step below it, and
// nothing past the table's ends.
u16 height_of_bug(u16 bug) {
  if (bug <= linear_last_bug) return saturate<u16>(bug * ft_per_bug_degree);
  const u32 index = bug < table_first_bug ? 0 : (bug - table_first_bug) / bug_step;
  return dh_table[index < dh_table_size ? index : dh_table_size - 1];
}

f64 CV_HOSTCALL pointer_value(abi::element_needle*) {
  return ra.testing ? test_ft : clamp_f64(alerting.radio_height_ft, 0.0, highest_shown_ft);
}
f64 CV_HOSTCALL bug_value(abi::element_needle*) { return guidance.dh_bug_position; }


using pointer_table = dial_table<ra_scale>;
using bug_table = dial_table<ra_bug_scale>;

struct parts {
  abi::element_static_image face = static_image(bitmap::ra_face, 0, 0);
  abi::element_needle bug =
      calibrated_needle(bitmap::ra_bug, ra_pivot_x, ra_pivot_y, 3, ra_radius + 6, bug_value, bug_table::table);
  abi::element_needle pointer =
      calibrated_needle(bitmap::ra_pointer, ra_pivot_x, ra_pivot_y, 3, 24, pointer_value, pointer_table::table);
  abi::element_static_image flag = static_image(bitmap::ra_flag, 38, 37, nullptr, element_hidden_flag);
  abi::element_static_image cap =
      static_image(bitmap::ra_cap, ra_pivot_x - 4, ra_pivot_y - 4, nullptr, abi::image_use_transparency);
};
using chain_type = element_chain<parts, &parts::face, &parts::bug, &parts::pointer, &parts::flag, &parts::cap>;
chain_type chain;
constexpr u32 flag_step = chain_type::step<&parts::flag>();
static_assert(chain_type::size == 5);

void install() {
  if (ra.installed) return;
  ra.installed = true;
  static constexpr u16 bugs[] = {0, 0, 72, 144};
  const u16 bug = bugs[random_below(4)];
  guidance.dh_bug_position = bug;
  alerting.decision_height = height_of_bug(bug);
}

void draw() {
  alerting_state& a = alerting;
  guidance_state& g = guidance;
  // A height the host cannot give leaves the last one.
  a.radio_height_ft = finite_or(panel::refresh(input::radio_height_m) * feet_per_metre, a.radio_height_ft);
  const bool dead = !powered_from_26(electrical.ac_bus_1) && !powered_from_26(electrical.ac_bus_2);
  ra.testing = g.ra_test_timer < test_passes;
  set_element_shown(chain, flag_step, ra.testing || dead);
  if (g.ra_test_timer < test_passes) ++g.ra_test_timer;
  if (a.decision_height < alerting_below_ft) a.below_decision_height = a.radio_height_ft < a.decision_height;
}

void CV_HOSTCALL ra_callback(gauge_header*, i32 service, u32) {
  if (service == abi::service_pre_install) install();
  if (service == abi::service_pre_draw) draw();
}

void set_bug(u16 bug) {
  guidance.dh_bug_position = bug;
  alerting.decision_height = height_of_bug(bug);
}
i32 CV_HOSTCALL dh_down(abi::pixpoint*, u32) {
  const u16 bug = guidance.dh_bug_position;
  set_bug(bug == 0 ? last_bug : bug > bug_step ? static_cast<u16>(bug - bug_step) : 0);
  return 0;
}
i32 CV_HOSTCALL dh_up(abi::pixpoint*, u32) {
  const u32 bug = guidance.dh_bug_position + bug_step;
  set_bug(bug > last_bug ? 0 : static_cast<u16>(bug));
  return 0;
}
i32 CV_HOSTCALL test(abi::pixpoint*, u32) {
  guidance.ra_test_timer = 0;
  return 0;
}

constexpr u32 left = abi::mouse_left_single;
constexpr u32 left_repeat = abi::mouse_left_single | abi::mouse_down_repeat;

mouse_rect mouse[] = {
    mouse_parent(),
    mouse_area(0, 61, 22, 14, abi::cursor_downarrow, left_repeat, dh_down),
    mouse_tooltip("Decision height: left click lower (hold to repeat)"),
    mouse_area(16, 75, 34, 14, abi::cursor_hand, left, test),
    mouse_tooltip("Radio altimeter TEST: left click"),
    mouse_area(44, 61, 22, 14, abi::cursor_uparrow, left_repeat, dh_up),
    mouse_tooltip("Decision height: left click higher (hold to repeat)"),
    mouse_end(),
    mouse_eol(),
};

}  // namespace

abi::gauge_header gauges::ra = make_gauge_header("ra", chain.list, mouse, ra_callback);

}  // namespace cv
