// The memory counter: four digits the pilot sets by clicking, lit with the panel.
#include "alerting/lights.h"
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
inline constexpr u32 element_count = 9;

template <u32 N>
constexpr abi::element_moving_image drum(i32 bitmap, u32 flags) {
  return moving_image(bitmap, drum_x[N], 0, 0.0, 9.0, digit<N>, 0.0, 0.0, nullptr, nullptr, flags);
}

// Unlit and lit drum of each digit in turn, over a transparent base.
struct element_chain {
  abi::element_static_image base = static_image(bitmap::memory_base, 0, 0, nullptr, over);
  abi::element_moving_image drums[8] = {
      drum<0>(bitmap::memory_drum, over), drum<0>(bitmap::memory_drum_lit, over | element_hidden_flag),
      drum<1>(bitmap::memory_drum, over), drum<1>(bitmap::memory_drum_lit, over | element_hidden_flag),
      drum<2>(bitmap::memory_drum, over), drum<2>(bitmap::memory_drum_lit, over | element_hidden_flag),
      drum<3>(bitmap::memory_drum, over), drum<3>(bitmap::memory_drum_lit, over | element_hidden_flag),
  };
  element_header* next[element_count][2] = {};
  element_header* list[2] = {};

  constexpr element_chain() {
    element_header* at[element_count] = {&base.header};
    for (u32 i = 0; i < 8; ++i) at[1 + i] = &drums[i].header;
    for (u32 i = 0; i + 1 < element_count; ++i) {
      next[i][0] = at[i + 1];
      at[i]->next_element = next[i];
    }
    list[0] = at[0];
  }
};
constinit element_chain chain{};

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

#define CV_MEMORY_DIGIT(n)                                  \
  mouse_area(area_x[n], 24, 28, 30, dec, left, down<n>), \
      mouse_area(area_x[n] + 28, 24, 28, 30, inc, left, up<n>)

mouse_rect mouse[] = {
    mouse_parent(), CV_MEMORY_DIGIT(0), CV_MEMORY_DIGIT(1), CV_MEMORY_DIGIT(2), CV_MEMORY_DIGIT(3),
    mouse_end(),    mouse_eol(),
};
#undef CV_MEMORY_DIGIT

// Lit as the panel's legends are, though the counter has none.
void CV_HOSTCALL memory_callback(gauge_header*, i32 service, u32) {
  if (service != abi::service_pre_draw) return;
  const bool lit = lights::overlay_lit(services.panel_lighting_switch_a != 0);
  for (u32 n = 0; n < 4; ++n) {
    (lit ? hide_element : show_element)(chain.list[0], 1 + 2 * n, element_hidden_flag);
    set_element_shown(chain.list[0], 2 + 2 * n, lit);
  }
}

}  // namespace

abi::gauge_header gauges::memory = make_gauge_header("memory", chain.list, mouse, memory_callback);

}  // namespace cv
