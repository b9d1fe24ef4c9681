// The mode annunciator panel: armed (amber) and captured (green) lights of the flight
// director (left column) and the autopilot (right column), with two press-to-test halves.
#include <array>
#include <utility>

#include "alerting/light_rule.h"
#include "guidance/apd_layout.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {


constexpr u32 test_passes = 18;

enum light : u32 {
  fd_vor_loc_amber,
  fd_vor_loc_green,
  fd_gs_amber,
  fd_gs_green,
  fd_go_around_green,
  ap_vor_loc_amber,
  ap_vor_loc_green,
  ap_gs_amber,
  ap_gs_green,
  blank_amber,
  blank_green,
  go_around_amber,
  go_around_green,
  light_count
};

struct place {
  i32 x, y;
};
// Amber and green of a row share the place; the flight director has no third row.
namespace at = apd_layout;
constexpr place places[light_count] = {
    {at::left_x, at::row_y[0]},  {at::left_x, at::row_y[0]},  {at::left_x, at::row_y[1]},  {at::left_x, at::row_y[1]},
    {at::left_x, at::row_y[3]},  {at::right_x, at::row_y[0]}, {at::right_x, at::row_y[0]}, {at::right_x, at::row_y[1]},
    {at::right_x, at::row_y[1]}, {at::right_x, at::row_y[2]}, {at::right_x, at::row_y[2]}, {at::right_x, at::row_y[3]},
    {at::right_x, at::row_y[3]},
};

// Light k's dim image, then its bright one, identifiers from the first light's dim.
constexpr u32 image_count = 2 * light_count;
constexpr abi::element_static_image image_of(u32 n) {
  return lights::lens(bitmap::apd_first_light + static_cast<i32>(n), places[n / 2].x, places[n / 2].y);
}
template <std::size_t... N>
constexpr std::array<abi::element_static_image, sizeof...(N)> all_images(std::index_sequence<N...>) {
  return {image_of(N)...};
}

struct parts {
  abi::element_static_image face = static_image(bitmap::apd_panel, 0, 0);
  std::array<abi::element_static_image, image_count> images = all_images(std::make_index_sequence<image_count>{});
};
using chain_type = element_chain<parts, &parts::face, &parts::images>;
chain_type chain;
constexpr u32 first_image_step = chain_type::step<&parts::images>();

struct lit_state {
  bool on[light_count] = {};
};

lit_state lights_now(bool p) {
  const guidance_state& g = guidance;
  const u32 amber = g.annunciator_test_amber;
  const u32 green = g.annunciator_test_green;
  const bool request = g.go_around_request != 0;
  const bool fd_course = g.fd_course_captured != 0;
  const bool fd_gs = g.fd_gs_captured != 0;
  const bool ap_course = g.ap_course_captured != 0;
  const bool ap_gs = common.ap_dc_isolation != 0;
  const bool fd_course_mode = g.fd_mode >= 3 && g.fd_mode <= 6;
  const bool fd_gs_mode = g.fd_mode == 4 || g.fd_mode == 5;
  const bool ap_course_mode = g.ap_mode_selector >= 1 && g.ap_mode_selector <= 3;
  const bool ap_gs_mode = g.ap_mode_selector == 2 || g.ap_mode_selector == 3;
  lit_state s;
  // The flight director's amber VOR/LOC light answers its test without panel power too.
  s.on[fd_vor_loc_amber] = amber > 2 || (p && fd_course_mode && !fd_course && !request);
  if (!p) return s;
  s.on[fd_vor_loc_green] = green >= 2 || (fd_course && !request);
  s.on[fd_gs_amber] = amber >= 4 || (fd_gs_mode && !fd_gs && fd_course && !request);
  s.on[fd_gs_green] = green >= 4 || (fd_gs && !request);
  s.on[fd_go_around_green] = request || green >= 3;
  s.on[ap_vor_loc_amber] = amber >= 3 || (ap_course_mode && !ap_course);
  s.on[ap_vor_loc_green] = green >= 2 || ap_course;
  s.on[ap_gs_amber] = amber >= 2 || (ap_gs_mode && !ap_gs);
  s.on[ap_gs_green] = green >= 3 || (ap_gs && !request);
  s.on[blank_amber] = amber >= 3;
  s.on[blank_green] = green >= 2;
  s.on[go_around_amber] = amber >= 2;
  s.on[go_around_green] = green >= 3;
  return s;
}

void count_down(u32& counter) {
  if (counter > 0) --counter;
}

// Dim at DIM, bright at BRT and TEST.
lights::pair_state lit_state_of(bool on) {
  if (!on) return lights::pair_state::off;
  return lights::light_switch() == lights::switch_dim ? lights::pair_state::dim : lights::pair_state::bright;
}

void update(gauge_header*) {
  const bool p = lights::panel_powered();
  count_down(guidance.annunciator_test_amber);
  count_down(guidance.annunciator_test_green);
  const lit_state s = lights_now(p);
  for (u32 k = 0; k < light_count; ++k) {
    // The test-only lights hold whatever they showed when the panel lost its power.
    if (!p && k >= blank_amber) continue;
    const lights::pair steps{static_cast<u8>(first_image_step + 2 * k), static_cast<u8>(first_image_step + 2 * k + 1)};
    lights::show(chain, steps, lit_state_of(s.on[k]));
  }
}

void CV_HOSTCALL apd_callback(gauge_header* gauge, i32 service, u32) {
  if (service == abi::service_pre_update) update(gauge);
}

i32 CV_HOSTCALL test_green(abi::pixpoint*, u32) {
  guidance.annunciator_test_green = test_passes;
  return 0;
}
i32 CV_HOSTCALL test_amber(abi::pixpoint*, u32) {
  guidance.annunciator_test_amber = test_passes;
  return 0;
}

constexpr u32 held = abi::mouse_left_single | abi::mouse_down_repeat;
mouse_rect mouse[] = {
    mouse_parent(),
    mouse_area(49, 0, 48, 108, abi::cursor_hand, held, test_green),
    mouse_tooltip("Mode annunciator, right half: hold to test the green lights"),
    mouse_area(0, 0, 48, 108, abi::cursor_hand, held, test_amber),
    mouse_tooltip("Mode annunciator, left half: hold to test the amber lights"),
    mouse_end(),
    mouse_eol(),
};

}  // namespace

abi::gauge_header gauges::apd = make_gauge_header("apd", chain.list, mouse, apd_callback);

}  // namespace cv
