#include "alerting/light_rule.h"

#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "state/power.h"
#include "state/state.h"

namespace cv::lights {
namespace {
constexpr u32 overlay_step = 1;
}  // namespace

u8 light_switch() {
  const u8 position = alerting.master_lights_switch;
  return position < switch_test ? position : switch_test;
}

bool test_selected() { return light_switch() == switch_test; }

bool battery_powered() { return live(electrical.battery_bus); }

bool panel_powered() { return panel::refresh(input::panel_power) > 0.0; }

i32 rule_showing(bool powered, i32 image) {
  if (!powered) return image_dark;
  if (test_selected()) return image_bright;
  return image < image_dark ? image_dark : (image > image_bright ? image_bright : image);
}

i32 rule(bool powered, bool condition) {
  const i32 lit = light_switch() == switch_brt ? image_bright : image_dim;
  return rule_showing(powered, condition ? lit : image_dark);
}

bool lights_test() { return alerting.lights_test_active != 0; }

i32 test_only(bool powered) { return powered && test_selected() ? image_bright : image_dark; }

i32 valve(f64 position, f64 full_travel) {
  const i32 shown = !(position > 0.0) ? image_dark : (position < full_travel ? image_bright : image_dim);
  return rule_showing(battery_powered(), shown);
}

pair_state by_switch() {
  switch (light_switch()) {
    case switch_dim: return pair_state::dim;
    case switch_brt: return pair_state::bright;
    default: return pair_state::keep;
  }
}

pair_state in_test() { return lights_test() ? pair_state::bright : pair_state::off; }

pair_state lit_or_test(bool powered, bool lit) { return powered && lit ? by_switch() : in_test(); }

void show(const chain_view& chain, pair p, pair_state state) {
  if (state == pair_state::keep) return;
  set_element_shown(chain, p.dim_step, state == pair_state::dim);
  set_element_shown(chain, p.bright_step, state == pair_state::bright);
}

bool overlay_lit(bool lighting_switch_on) {
  return cv::ac_powered() && common.host_panel_dark == 0 && lighting_switch_on;
}

bool draw_overlay(const chain_view& chain, bool lighting_switch_on, const lit_unlit* pairs, u32 pair_count) {
  const bool lit = overlay_lit(lighting_switch_on);
  set_element_shown(chain, overlay_step, lit);
  for (u32 i = 0; pairs != nullptr && i < pair_count; ++i) {
    set_element_shown(chain, pairs[i].lit_step, lit);
    set_element_shown(chain, pairs[i].unlit_step, !lit);
  }
  return lit;
}

}  // namespace cv::lights
