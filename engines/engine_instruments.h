#pragma once
// The engine instruments of the centre panel, per engine `E` (0 or 1): N1, N2, fuel flow,
// EGT and the three oil gauges. Each is a face with its needle (and a drum or a second
// scale); the values come from engines/engine_instruments.cpp.
#include "engines/dials.h"
#include "engines/engine_side.h"
#include "module/gauge.h"
#include "resources/bitmaps.h"

namespace cv::engine {

void n1_frame(int e);
void n2_frame(int e);
void fuel_flow_frame(int e);
void egt_frame(int e);
f64 egt_needle(int e);
f64 oil_pressure_needle(int e);
f64 oil_quantity_needle(int e);
void oil_pressure_frame(int e);
f64 oil_temp_needle(int e);
void CV_HOSTCALL oil_temp_callback(gauge_header* gauge, i32 service, u32);


template <const auto& Scale, const round_dial& D>
constexpr abi::element_needle dial_needle(abi::needle_cb cb) {
  return calibrated_needle(D.needle, D.pivot_x, D.pivot_y, D.needle_pivot_x, D.needle_pivot_y, cb,
                           dial_table<Scale>::table);
}

inline void set_shown(element_header& e, bool shown) {
  if (shown) {
    e.image_flags &= ~element_hidden_flag;
  } else {
    e.image_flags |= element_hidden_flag;
  }
}

// A face with a needle, and a frame routine run before each draw.
template <i32 Face, const auto& Scale, const round_dial& D, f64 (*Value)(int), void (*Frame)(int), int E>
struct needle_gauge {
  static f64 CV_HOSTCALL value(abi::element_needle*) { return Value(E); }
  static inline abi::element_needle hand = dial_needle<Scale, D>(value);
  static inline element_header* children[] = {&hand.header, nullptr};
  static inline abi::element_static_image face = static_image(Face, 0, 0, children);
  static inline element_header* elements[] = {&face.header, nullptr};
  static inline mouse_rect mouse[] = {mouse_parent(), mouse_end(), mouse_eol()};
  static void CV_HOSTCALL callback(gauge_header*, i32 service, u32) {
    if (service == abi::service_pre_draw) Frame(E);
  }
  static constexpr gauge_header header(const char* name, abi::gauge_callback_fn cb = callback) {
    return make_gauge_header(name, elements, mouse, cb);
  }
};

// For a gauge whose needle callback does all its work.
inline void no_frame(int) {}

inline f64 n1_needle(int e) { return sides.values[e].n1_indication; }
inline f64 n2_needle(int e) { return side_of(e).n2_indication; }
inline f64 fuel_flow_needle(int e) { return sides.values[e].ff_indication; }

// N1 and N2: face, needle and the units drum.
template <i32 Face, f64 (*Value)(int), f64 side_values::*Drum, void (*Frame)(int), int E>
struct tach_gauge {
  static f64 CV_HOSTCALL value(abi::element_needle*) { return Value(E); }
  static f64 CV_HOSTCALL drum_value(abi::element_moving_image*) { return sides.values[E].*Drum; }
  static inline abi::element_moving_image drum =
      moving_image(bitmap::tach_drum, tach_drum_x, tach_drum_y, 0.0, 0.0, nullptr, 0.0, 9.0, drum_value);
  static inline abi::element_needle hand = dial_needle<tach_scale, engine_dial>(value);
  static inline element_header* children[] = {&drum.header, &hand.header, nullptr};
  static inline abi::element_static_image face = static_image(Face, 0, 0, children);
  static inline element_header* elements[] = {&face.header, nullptr};
  static inline mouse_rect mouse[] = {mouse_parent(), mouse_end(), mouse_eol()};
  static void CV_HOSTCALL callback(gauge_header*, i32 service, u32) {
    if (service == abi::service_pre_draw) Frame(E);
  }
  static constexpr gauge_header header(const char* name) { return make_gauge_header(name, elements, mouse, callback); }
};

// Fuel flow: the pound scale, the kilogram scale over it while the aircraft uses kilograms.
template <int E>
struct fuel_flow_gauge {
  static f64 CV_HOSTCALL value(abi::element_needle*) { return fuel_flow_needle(E); }
  static inline abi::element_static_image kg_face =
      static_image(bitmap::ff_face_kg, 0, 0, nullptr, element_hidden_flag);
  static inline abi::element_needle hand = dial_needle<fuel_flow_scale, engine_dial>(value);
  static inline element_header* children[] = {&kg_face.header, &hand.header, nullptr};
  static inline abi::element_static_image face = static_image(bitmap::ff_face_lb, 0, 0, children);
  static inline element_header* elements[] = {&face.header, nullptr};
  static inline mouse_rect mouse[] = {mouse_parent(), mouse_end(), mouse_eol()};
  static void CV_HOSTCALL callback(gauge_header*, i32 service, u32) {
    if (service != abi::service_pre_draw) return;
    fuel_flow_frame(E);
    const bool kg = engines.fuel_units_kg != 0;
    set_shown(kg_face.header, kg);
    set_shown(face.header, !kg);
  }
  static constexpr gauge_header header(const char* name) { return make_gauge_header(name, elements, mouse, callback); }
};

template <int E>
using n1_gauge = tach_gauge<bitmap::n1_face, n1_needle, &side_values::n1_drum, n1_frame, E>;
template <int E>
using n2_gauge = tach_gauge<bitmap::n2_face, n2_needle, &side_values::n2_drum, n2_frame, E>;
template <int E>
using egt_gauge = needle_gauge<bitmap::egt_face, egt_scale, engine_dial, egt_needle, egt_frame, E>;
template <int E>
using oil_press_gauge =
    needle_gauge<bitmap::oil_press_face, oil_press_scale, oil_dial, oil_pressure_needle, oil_pressure_frame, E>;
template <int E>
using oil_temp_gauge = needle_gauge<bitmap::oil_temp_face, oil_temp_scale, oil_dial, oil_temp_needle, no_frame, E>;
template <int E>
using oil_qty_gauge = needle_gauge<bitmap::oil_qty_face, oil_qty_scale, oil_dial, oil_quantity_needle, no_frame, E>;

}  // namespace cv::engine
