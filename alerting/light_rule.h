#pragma once
// How every light of the flight deck is drawn, in one place: the annunciator light
// switch (DIM, BRT, TEST), the one-element light and its variants, the dim/bright pair
// of elements, and the panel lighting overlay with its lit and unlit element pairs.
#include "module/abi.h"
#include "module/chain.h"
#include "module/gauge.h"

namespace cv::lights {

// Image index of a one-element light.
inline constexpr i32 image_dark = 0;
inline constexpr i32 image_dim = 1;
inline constexpr i32 image_bright = 2;

// Positions of `master_lights_switch`.
inline constexpr u8 switch_dim = 0;
inline constexpr u8 switch_brt = 1;
inline constexpr u8 switch_test = 2;
inline constexpr u8 switch_positions = 3;

// The switch as the lights read it: a value past TEST counts as TEST.
u8 light_switch();
bool test_selected();

// Power of a row of lights.
bool battery_powered();
// Panel electrical power (host input 753, refreshed here) above 0.
bool panel_powered();

// The light rule: dark without power, bright at TEST, else bright (BRT) or dim (DIM)
// while the condition holds. The base rule takes `battery_powered()`, the panel power
// variant `panel_powered()`.
i32 rule(bool powered, bool condition);
// The rule's power and TEST terms over a light that picks its own image otherwise
// (held to the three images).
i32 rule_showing(bool powered, i32 image);
// The lights test as the dimmer last found it: TEST with the battery bus live.
bool lights_test();
// Dark unless TEST is selected with the row powered.
i32 test_only(bool powered);
// A valve's light: dark without the battery bus; bright at TEST or while the valve
// travels, dim when fully open, dark when shut. DIM and BRT are not used.
i32 valve(f64 position, f64 full_travel);

// What a dim/bright pair of elements shows.
enum class pair_state : u8 { off, dim, bright, keep };

// The switch's choice for a lit pair: dim at DIM, bright at BRT, the last setting at TEST.
pair_state by_switch();
// A pair that is not lit: bright alone during the lights test, else dark.
pair_state in_test();
// Lit per the switch while powered and lit, else as in the test; most pairs follow this.
pair_state lit_or_test(bool powered, bool lit);

// Chain steps of a pair, as hide_element counts them from the background.
struct pair {
  u8 dim_step;
  u8 bright_step;
};
void show(const chain_view& chain, pair p, pair_state state);
// A pair declared as two lenses of a chain part, dim then bright, from its element `first`.
template <class Chain, auto Lenses>
consteval pair pair_of(u32 first = 0) {
  return {Chain::template step<Lenses>(first), Chain::template step<Lenses>(first + 1)};
}
// A pair declared as two parts.
template <class Chain, auto Dim, auto Bright>
consteval pair pair_of() {
  return {Chain::template step<Dim>(), Chain::template step<Bright>()};
}
// What the cockpit's own lamps light: lenses, lit legends, lit needles and drums. The
// simulator's night tint leaves such an element as bright as by day.
inline constexpr u32 self_lit = abi::image_use_bright;

// A lens image of a pair: hidden until its light shows it.
constexpr abi::element_static_image lens(i32 resource_id, i32 x, i32 y) {
  return static_image(resource_id, x, y, nullptr, element_hidden_flag | self_lit);
}

// A panel's lighting overlay (the lit legends on clear black), hidden until the panel
// lights come on.
constexpr abi::element_static_image lighting_overlay(i32 resource_id, i32 x = 0, i32 y = 0) {
  return static_image(resource_id, x, y, nullptr, element_hidden_flag | abi::image_use_transparency | self_lit);
}

// The lighting overlay (element 1 of a panel gauge) shows while an AC bus is above 22,
// the host's panel is not dark and the gauge's lighting switch is on.
bool overlay_lit(bool lighting_switch_on);

// Needles and drums drawn once for the lit panel and once for the unlit one.
struct lit_unlit {
  u8 lit_step;
  u8 unlit_step;
};
// Shows or hides the overlay and flips every lit/unlit pair with it; returns whether lit.
bool draw_overlay(const chain_view& chain, bool lighting_switch_on, const lit_unlit* pairs = nullptr,
                  u32 pair_count = 0);

}  // namespace cv::lights
