// The memory counter: four digits the pilot sets by clicking, lit with the panel.
#include "alerting/light_rule.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {

u8* digit_of(u32 n) {
  static u8* const digits[4] = {&services.memory_digit_1, &services.memory_digit_2, &services.memory_digit_3,
                                &services.memory_digit_4};
  return digits[n];
}

// A digit from outside the 0..9 the strip holds shows as 9.
template <u32 N>
f64 CV_HOSTCALL digit(abi::element_moving_image*) {
  const u8 d = *digit_of(N);
  return d > 9 ? 9 : d;
}

inline constexpr u32 over = abi::image_use_transparency;
inline constexpr i32 drum_x[4] = {29, 89, 151, 211};

template <u32 N>
constexpr abi::element_moving_image drum(i32 bitmap, u32 flags) {
  return moving_image(bitmap, drum_x[N], 0, 0.0, 9.0, digit<N>, 0.0, 0.0, nullptr, nullptr, flags);
}

// Unlit and lit drum of each digit in turn, over a transparent base.
struct parts {
  abi::element_static_image base = static_image(bitmap::memory_base, 0, 0, nullptr, over);
  abi::element_moving_image drums[8] = {
      drum<0>(bitmap::memory_drum, over),
      drum<0>(bitmap::memory_drum_lit, over | element_hidden_flag | lights::self_lit),
      drum<1>(bitmap::memory_drum, over),
      drum<1>(bitmap::memory_drum_lit, over | element_hidden_flag | lights::self_lit),
      drum<2>(bitmap::memory_drum, over),
      drum<2>(bitmap::memory_drum_lit, over | element_hidden_flag | lights::self_lit),
      drum<3>(bitmap::memory_drum, over),
      drum<3>(bitmap::memory_drum_lit, over | element_hidden_flag | lights::self_lit),
  };
};
using chain_type = element_chain<parts, &parts::base, &parts::drums>;
chain_type chain;
// Digit n's unlit drum, then its lit one.
constexpr u32 drums_step = chain_type::step<&parts::drums>();

template <u32 N>
i32 CV_HOSTCALL down(abi::pixpoint*, u32) {
  u8& d = *digit_of(N);
  d = d == 0 ? 9 : d - 1;
  return 0;
}
template <u32 N>
i32 CV_HOSTCALL up(abi::pixpoint*, u32) {
  u8& d = *digit_of(N);
  d = d > 8 ? 0 : d + 1;
  return 0;
}

inline constexpr i32 dec = abi::cursor_downarrow;
inline constexpr i32 inc = abi::cursor_uparrow;
inline constexpr u32 left = abi::mouse_left_single;
inline constexpr i32 area_x[4] = {8, 68, 130, 190};

#define CV_MEMORY_DIGIT(n, name)                                             \
  mouse_area(area_x[n], 24, 28, 30, dec, left, down<n>),                     \
      mouse_tooltip("Memory counter, " name " digit: one down (9 after 0)"), \
      mouse_area(area_x[n] + 28, 24, 28, 30, inc, left, up<n>),              \
      mouse_tooltip("Memory counter, " name " digit: one up (0 after 9)")

mouse_rect mouse[] = {
    mouse_parent(),
    CV_MEMORY_DIGIT(0, "first"),
    CV_MEMORY_DIGIT(1, "second"),
    CV_MEMORY_DIGIT(2, "third"),
    CV_MEMORY_DIGIT(3, "fourth"),
    mouse_end(),
    mouse_eol(),
};
#undef CV_MEMORY_DIGIT

// Lit as the panel's legends are, though the counter has none.
void CV_HOSTCALL memory_callback(gauge_header*, i32 service, u32) {
  if (service != abi::service_pre_draw) return;
  const bool lit = lights::overlay_lit(services.panel_lighting_switch_a != 0);
  for (u32 n = 0; n < 4; ++n) {
    set_element_shown(chain, drums_step + 2 * n, !lit);
    set_element_shown(chain, drums_step + 2 * n + 1, lit);
  }
}

}  // namespace

abi::gauge_header gauges::memory = make_gauge_header("memory", chain.list, mouse, memory_callback);

}  // namespace cv
