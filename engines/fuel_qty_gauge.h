#pragma once
// A fuel quantity gauge: needle and counter over the pound or the kilogram scale. Set at
// once at initialisation, it slews at 10 a frame afterwards and runs down during the test.

#include "engines/dials.h"
#include "engines/engine_instruments.h"

namespace cv::engine {

enum class tank : u8 { left, centre, right };

struct tank_values {
  f64 indication = 0.0;
  u32 counter = 0;
};
struct tank_record {
  tank_values tanks[3];
};
extern tank_record tank_gauges;

void fuel_quantity_service(tank t, i32 service);

inline constexpr text_style fuel_counter_text{fuel_counter_w, fuel_counter_h, 0x00FFFFFF, 0x00FFFFFF, 4};

template <tank T, const auto& Scale, i32 LbFace, i32 KgFace>
struct fuel_qty_gauge {
  static tank_values& own() { return tank_gauges.tanks[static_cast<int>(T)]; }
  static f64 CV_HOSTCALL value(abi::element_needle*) { return own().indication; }
  static f64 CV_HOSTCALL counter(abi::element_string* s) {
    if (s->string != nullptr) write_padded(s->string, s->max_string_length, own().counter % 1000u, 3);
    return 0.0;
  }
  static inline abi::element_string count = text(fuel_counter_x, fuel_counter_y, fuel_counter_text, counter);
  static inline abi::element_needle hand = dial_needle<Scale, fuel_dial>(value);
  static inline abi::element_static_image kg_face = static_image(KgFace, 0, 0, nullptr, element_hidden_flag);
  static inline element_header* children[] = {&kg_face.header, &count.header, &hand.header, nullptr};
  static inline abi::element_static_image face = static_image(LbFace, 0, 0, children);
  static inline element_header* elements[] = {&face.header, nullptr};
  static inline mouse_rect mouse[] = {mouse_parent(), mouse_end(), mouse_eol()};
  static void CV_HOSTCALL callback(gauge_header*, i32 service, u32) {
    fuel_quantity_service(T, service);
    if (service != abi::service_pre_draw) return;
    const bool kg = engines.fuel_units_kg != 0;
    set_shown(kg_face.header, kg);
    set_shown(face.header, !kg);
  }
  static constexpr gauge_header header(const char* name) { return make_gauge_header(name, elements, mouse, callback); }
};

}  // namespace cv::engine
