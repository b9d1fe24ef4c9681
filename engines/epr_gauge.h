#pragma once
// An EPR indicator: needle and rolling upper counter, reference bug with its exact lower
// counter, setting knob, "M" flag and two power-off flags. `E` is the engine, 0 or 1;
// engine 1's gauge also carries the two thrust lever areas.

#include "engines/dials.h"
#include "engines/engine_side.h"
#include "module/control_rows.h"
#include "module/gauge.h"
#include "module/scale.h"
#include "module/units.h"
#include "resources/bitmaps.h"

namespace cv::engine {

inline constexpr i32 reference_min = 100, reference_max = 280;

f64 epr_of(int e);
void epr_frame(int e);
f64 epr_bug_needle(int e);
void epr_knob(int e, bool increase, bool coarse);
void epr_push(int e);

template <int E>
struct epr_gauge {
  static f64 CV_HOSTCALL epr_needle(abi::element_needle*) { return sides.values[E].epr_indication; }
  static f64 CV_HOSTCALL bug_needle(abi::element_needle*) { return epr_bug_needle(E); }
  template <int D>
  static f64 CV_HOSTCALL upper_drum(abi::element_moving_image*) {
    return sides.values[E].epr_drums[D];
  }
  template <int D>
  static f64 CV_HOSTCALL lower_drum(abi::element_moving_image*) {
    return sides.values[E].epr_reference_drums[D];
  }
  static f64 CV_HOSTCALL knob(abi::element_sprite*) { return sides.values[E].epr_knob_angle; }

  static constexpr abi::element_moving_image drum(i32 x, i32 y, abi::moving_image_cb cb) {
    return moving_image(bitmap::epr_drum, x, y, 0.0, 0.0, nullptr, 0.0, 9.0, cb);
  }

  static inline abi::element_moving_image drums[6] = {
      drum(epr_drum_x(epr_upper_x, 0), epr_upper_y, upper_drum<0>),
      drum(epr_drum_x(epr_upper_x, 1), epr_upper_y, upper_drum<1>),
      drum(epr_drum_x(epr_upper_x, 2), epr_upper_y, upper_drum<2>),
      drum(epr_drum_x(epr_lower_x, 0), epr_lower_y, lower_drum<0>),
      drum(epr_drum_x(epr_lower_x, 1), epr_lower_y, lower_drum<1>),
      drum(epr_drum_x(epr_lower_x, 2), epr_lower_y, lower_drum<2>),
  };
  static inline abi::element_static_image m_flag =
      static_image(bitmap::epr_flag_m, 97, epr_lower_y, nullptr, element_hidden_flag);
  static inline abi::element_static_image upper_off_flag =
      static_image(bitmap::epr_flag_off, epr_upper_x - 2, epr_upper_y - 2, nullptr, element_hidden_flag);
  static inline abi::element_static_image lower_off_flag =
      static_image(bitmap::epr_flag_off, epr_lower_x - 2, epr_lower_y - 2, nullptr, element_hidden_flag);
  static inline abi::element_sprite knob_element = sprite(
      bitmap::epr_knob_cap, epr_knob_x, epr_knob_y, epr_knob_size / 2, epr_knob_size / 2, radians_per_degree, knob);
  static inline auto& bug_table = dial_table<epr_bug_scale>::table;
  static inline auto& epr_table = dial_table<epr_scale>::table;
  static inline abi::element_needle bug =
      calibrated_needle(bitmap::epr_bug_needle, epr_pivot_x, epr_pivot_y, 3, 37, bug_needle, bug_table);
  static inline abi::element_needle epr =
      calibrated_needle(bitmap::epr_needle, epr_pivot_x, epr_pivot_y, 2, 34, epr_needle, epr_table);
  static inline element_header* children[] = {
      &drums[0].header,
      &drums[1].header,
      &drums[2].header,
      &drums[3].header,
      &drums[4].header,
      &drums[5].header,
      &m_flag.header,
      &upper_off_flag.header,
      &lower_off_flag.header,
      &knob_element.header,
      &bug.header,
      &epr.header,
      nullptr,
  };
  static inline abi::element_static_image face = static_image(bitmap::epr_face, 0, 0, children);
  static inline element_header* elements[] = {&face.header, nullptr};

  static void show(abi::element_static_image& flag, bool shown) {
    if (shown) {
      flag.header.image_flags &= ~element_hidden_flag;
    } else {
      flag.header.image_flags |= element_hidden_flag;
    }
  }

  static void CV_HOSTCALL callback(gauge_header*, i32 service, u32) {
    if (service != abi::service_pre_draw) return;
    epr_frame(E);
    const side s = side_of(E);
    const bool dead = !powered(s.xfr_bus);
    show(upper_off_flag, dead);
    show(m_flag, s.bug_auto == 0);
    const i64 off_target = static_cast<i64>(s.bug) - static_cast<i64>(s.bug_target);
    show(lower_off_flag,
         dead || (s.bug_auto != 0 && performance.pdcs_test_seen == 0 && (off_target > 14 || off_target < -14)));
  }

  // The host calls the repeat while the button is held as it calls the click.
  static void decrease(bool, u32 flags) { epr_knob(E, false, rows::right_click(flags)); }
  static void increase(bool, u32 flags) { epr_knob(E, true, rows::right_click(flags)); }
  static void push(bool, u32) { epr_push(E); }

  // Neither the knob nor the thrust lever holds make a sound.
  // The knob's left third turns it down, its middle pushes it, its right third turns it up.
  static constexpr i32 knob_left_x = epr_knob_x - epr_knob_size / 2 - 1, knob_top = epr_knob_y - epr_knob_size / 2 - 1;
  static constexpr rows::box knob_down{knob_left_x, knob_top, 8, 23, abi::cursor_leftarrow, rows::either_repeat};
  static constexpr rows::box knob_push{knob_left_x + 8, knob_top, 7, 23, abi::cursor_hand, rows::left_or_right};
  static constexpr rows::box knob_up{knob_left_x + 15, knob_top, 8, 23, abi::cursor_rightarrow, rows::either_repeat};
  static constexpr const char* tip_down = "EPR reference knob: left click 0.01 lower, right click 0.10 (manual bug)";
  static constexpr const char* tip_push = "EPR reference knob: push to switch the bug between PDCS and manual";
  static constexpr const char* tip_up = "EPR reference knob: left click 0.01 higher, right click 0.10 (manual bug)";
  static constexpr rows::control controls_engine_1[] = {
      rows::tip(tip_down, rows::push(knob_down, decrease, rows::sound_rule::silent)),
      rows::tip(tip_push, rows::push(knob_push, push, rows::sound_rule::silent)),
      rows::tip(tip_up, rows::push(knob_up, increase, rows::sound_rule::silent)),
      rows::tip(
          "Thrust levers: left click to advance them (thrust hold)",
          rows::select({1, 74, 12, 18, abi::cursor_uparrow}, engines.epr_thrust_command, 1, rows::sound_rule::silent)),
      rows::tip("Thrust levers: left click to retard them (thrust hold)",
                rows::select({1, 92, 12, 18, abi::cursor_downarrow}, engines.epr_thrust_command, 2,
                             rows::sound_rule::silent)),
  };
  static constexpr rows::control controls_engine_2[] = {
      rows::tip(tip_down, rows::push(knob_down, decrease, rows::sound_rule::silent)),
      rows::tip(tip_push, rows::push(knob_push, push, rows::sound_rule::silent)),
      rows::tip(tip_up, rows::push(knob_up, increase, rows::sound_rule::silent)),
  };
  static inline auto mouse_engine_1 = rows::mouse_list<controls_engine_1, std::size(controls_engine_1)>();
  static inline auto mouse_engine_2 = rows::mouse_list<controls_engine_2, std::size(controls_engine_2)>();

  static constexpr gauge_header header(const char* name) {
    return make_gauge_header(name, elements, E == 0 ? mouse_engine_1.data() : mouse_engine_2.data(), callback);
  }
};

}  // namespace cv::engine
