// The cockpit clock: time of day, flight time or elapsed time on one six-digit display,
// with the SET, DIM and ZERO springs. The systems count the time; this gauge shows it and
// changes it only at the hour advance and at ZERO.
#include "alerting/light_rule.h"
#include "module/control_rows.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/reset.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"

namespace cv {
namespace {

inline constexpr u8 rate_normal = 18;
inline constexpr u8 set_spring_draws = 16;
inline constexpr u8 spring_end = 10;
inline constexpr u8 spring_hold_draws = 9;
inline constexpr u8 display_time = 2;
inline constexpr u8 display_flight = 1;
inline constexpr u8 switch_centre = 1;
inline constexpr u8 switch_far = 2;
inline constexpr u32 face_again_flag = 0x4000;

// Hours tens and units, minutes tens and units, seconds tens and units.
struct timer_state {
  u8 digit[6] = {};
};
CV_PRIVATE_STATE(timer_state, timer);


template <u32 I>
f64 CV_HOSTCALL digit(abi::element_moving_image*) {
  return timer.digit[I];
}
f64 CV_HOSTCALL hold_image(abi::element_icon*) { return services.elapsed_hold; }
f64 CV_HOSTCALL mode_image(abi::element_icon*) { return services.clock_display_mode; }
f64 CV_HOSTCALL dim_image(abi::element_icon*) { return services.clock_dim_switch; }
f64 CV_HOSTCALL set_image(abi::element_icon*) { return services.clock_set_switch; }

inline constexpr u32 over = abi::image_use_transparency;
inline constexpr i32 drum_x[6] = {48, 86, 147, 185, 99, 137};
inline constexpr i32 drum_y[6] = {79, 79, 79, 79, 178, 178};

template <u32 I>
constexpr abi::element_moving_image drum(i32 bitmap) {
  return moving_image(bitmap, drum_x[I], drum_y[I], 0.0, 0.0, nullptr, 0.0, 9.0, digit<I>, nullptr,
                      over | lights::self_lit);
}

struct parts {
  abi::element_static_image face = static_image(bitmap::timer_face, 0, 0);
  abi::element_static_image face_again = static_image(bitmap::timer_face, 0, 0, nullptr, face_again_flag);
  abi::element_moving_image drums[12] = {
      drum<0>(bitmap::timer_drum_dim),    drum<1>(bitmap::timer_drum_dim),    drum<2>(bitmap::timer_drum_dim),
      drum<3>(bitmap::timer_drum_dim),    drum<4>(bitmap::timer_drum_dim),    drum<5>(bitmap::timer_drum_dim),
      drum<0>(bitmap::timer_drum_bright), drum<1>(bitmap::timer_drum_bright), drum<2>(bitmap::timer_drum_bright),
      drum<3>(bitmap::timer_drum_bright), drum<4>(bitmap::timer_drum_bright), drum<5>(bitmap::timer_drum_bright),
  };
  abi::element_icon levers[4] = {
      icon(bitmap::timer_vertical_lever, 197, 172, 3, hold_image, nullptr, over),
      icon(bitmap::timer_vertical_lever, 43, 172, 3, mode_image, nullptr, over),
      icon(bitmap::timer_horizontal_lever, 143, 29, 3, dim_image, nullptr, over),
      icon(bitmap::timer_horizontal_lever, 78, 29, 3, set_image, nullptr, over),
  };
};
using chain_type = element_chain<parts, &parts::face, &parts::face_again, &parts::drums, &parts::levers>;
chain_type chain;
static_assert(chain_type::size == 18);
// The six drums dim, then the six bright.
constexpr u32 dim_first = chain_type::step<&parts::drums>(0);
constexpr u32 bright_first = chain_type::step<&parts::drums>(6);


// The SET switch holds the clock's adjustment while it is off the centre.
void hold_rate_a(bool, u32) { services.clock_rate_a = 0; }
void hold_rate_b(bool, u32) { services.clock_rate_b = 0; }
// In F.T. and E.T. the switch moves and no counter changes; minutes and seconds never do.
void hour_up(bool, u32) {
  services_state& s = services;
  if (s.clock_dim_switch <= switch_centre) ++s.clock_dim_switch;
  if (s.clock_dim_switch == switch_far) {
    s.clock_dim_spring_timer = 0;
    if (s.clock_display_mode == display_time) s.clock_hours = s.clock_hours >= 23 ? 0 : s.clock_hours + 1;
  }
}
// On a dead aircraft (both AC buses exactly 0) ZERO clears the flight time instead.
void zero(bool, u32) {
  services_state& s = services;
  if (s.elapsed_hold <= switch_centre) ++s.elapsed_hold;
  if (s.elapsed_hold != switch_far) return;
  s.elapsed_zero_spring_timer = 0;
  if (!live(electrical.ac_bus_1) && !live(electrical.ac_bus_2)) {
    s.flight_hours = s.flight_minutes = s.flight_seconds = 0;
  } else {
    s.elapsed_hours = s.elapsed_minutes = s.elapsed_seconds = 0;
  }
}

// The clock's switches make no sound.
using rows::sound_rule::silent;
constexpr i32 dec = abi::cursor_downarrow;
constexpr i32 inc = abi::cursor_uparrow;
constexpr services_state& clock = services;
constexpr rows::control controls[] = {
    rows::tip("SET switch: toward UP, the clock runs fast while held",
              rows::step_down({66, 17, 31, 55, dec, rows::left_repeat}, clock.clock_set_switch, 0, switch_far, silent,
                              1, 1, hold_rate_a)),
    rows::tip("SET switch: toward D, the clock stops while held",
              rows::step_up({97, 17, 31, 55, inc, rows::left_repeat}, clock.clock_set_switch, 0, switch_far, silent, 1,
                            1, hold_rate_b)),
    rows::tip("DIM switch: toward B (bright display)",
              rows::step_down({130, 17, 31, 55, dec}, clock.clock_dim_switch, 0, switch_far, silent)),
    rows::tip("DIM switch: toward DIM, then one hour up (TIME)", rows::push({161, 17, 31, 55, inc}, hour_up, silent)),
    rows::tip("Display selector: one position up, toward TIME",
              rows::step_up({34, 150, 42, 41, inc}, clock.clock_display_mode, 0, display_time, silent)),
    rows::tip("Display selector: one position down, toward E.T.",
              rows::step_down({34, 191, 42, 41, dec}, clock.clock_display_mode, 0, display_time, silent)),
    rows::tip("Elapsed time switch: toward stp, then ZERO (resets the E.T.)",
              rows::push({190, 150, 42, 41, inc}, zero, silent)),
    rows::tip("Elapsed time switch: toward RUN",
              rows::step_down({190, 191, 42, 41, dec}, clock.elapsed_hold, 0, switch_far, silent)),
};
auto mouse = rows::mouse_list<controls, std::size(controls)>();

void show(u32 step, bool shown) { set_element_shown(chain, step, shown); }

// Panel lighting plays no part: without AC the display is blank.
void draw_display() {
  const bool on = ac_powered();
  const bool bright = services.clock_dim_switch == 0;
  for (u32 i = 0; i < 6; ++i) {
    show(dim_first + i, on && !bright);
    show(bright_first + i, on && bright);
  }
}

void pick_digits() {
  const services_state& s = services;
  const u8 mode = s.clock_display_mode;
  const u8 triple[3] = {
      mode == display_time     ? s.clock_hours
      : mode == display_flight ? s.flight_hours
                               : s.elapsed_hours,
      mode == display_time     ? s.clock_minutes
      : mode == display_flight ? s.flight_minutes
                               : s.elapsed_minutes,
      mode == display_time     ? s.clock_seconds
      : mode == display_flight ? s.flight_seconds
                               : s.elapsed_seconds,
  };
  // A counter past 99 would show a tens digit no drum has.
  for (u32 i = 0; i < 3; ++i) {
    const u8 tens = triple[i] / 10;
    timer.digit[2 * i] = tens > 9 ? 9 : tens;
    timer.digit[2 * i + 1] = triple[i] % 10;
  }
}

// The lever springs back 16 draws after the last click; the rate holds until 18.
void count_rate(u8& rate) {
  if (rate >= rate_normal) return;
  if (++rate == set_spring_draws) services.clock_set_switch = switch_centre;
}

// Cycles 0..10; the far position holds for 9 draws.
void count_spring(u8& timer_value, u8& lever) {
  if (timer_value < spring_end) {
    if (++timer_value == spring_hold_draws && lever == switch_far) lever = switch_centre;
  } else {
    timer_value = 0;
  }
}

void draw() {
  services_state& s = services;
  draw_display();
  pick_digits();
  count_rate(s.clock_rate_a);
  count_rate(s.clock_rate_b);
  count_spring(s.clock_dim_spring_timer, s.clock_dim_switch);
  count_spring(s.elapsed_zero_spring_timer, s.elapsed_hold);
}

void CV_HOSTCALL timer_callback(gauge_header*, i32 service, u32) {
  if (service == abi::service_pre_draw) draw();
}

}  // namespace

abi::gauge_header gauges::timer = make_gauge_header("timer", chain.list, mouse.data(), timer_callback);

}  // namespace cv
