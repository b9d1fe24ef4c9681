#pragma once
// The element trees of the overhead gauges: a chain from the background (each element
// the child of the one before, as hide_element counts), switch pictures read straight
// from their state, lights by the light rule, and meters with their calibration.
#include <array>
#include <cmath>

#include "alerting/light_rule.h"
#include "module/gauge.h"
#include "module/helpers.h"
#include "module/scale.h"
#include "overhead/dials.h"
#include "resources/bitmaps.h"

namespace cv::overhead {

// The lit and unlit needles of a meter, declared as one part of two.
template <class Chain, auto Meter>
consteval lights::lit_unlit meter_pair() {
  return {Chain::template step<Meter>(0), Chain::template step<Meter>(1)};
}

// The shared needle pictures (bitmap::ovhd_needle, ovhd_short_needle): their pivots.
inline constexpr i32 needle_pivot_x = 2;
inline constexpr i32 needle_pivot_y = 21;
inline constexpr i32 short_needle_pivot_x = 2;
inline constexpr i32 short_needle_pivot_y = 13;

// A meter's needle: `lit` picks the lit panel's picture or the unlit one. Meters come
// as a lit and an unlit element at one pivot with one value.
template <std::size_t N>
constexpr abi::element_needle meter_needle(const dials::meter<N>& m, abi::needle_cb value,
                                           std::array<abi::nonlinearity, N>& table, bool lit,
                                           bool short_needle = false) {
  const i32 id = (short_needle ? bitmap::ovhd_short_needle : bitmap::ovhd_needle) + (lit ? 0 : 1);
  return calibrated_needle(id, m.at.gauge_pivot_x(), m.at.gauge_pivot_y(),
                           short_needle ? short_needle_pivot_x : needle_pivot_x,
                           short_needle ? short_needle_pivot_y : needle_pivot_y, value, table,
                           abi::image_use_transparency | (lit ? lights::self_lit : 0u));
}
// The same with a needle picture of its own: `id` lit, `id` + 1 unlit.
template <std::size_t N>
constexpr abi::element_needle meter_needle_of(i32 id, i32 image_pivot_x, i32 image_pivot_y, const dials::meter<N>& m,
                                              abi::needle_cb value, std::array<abi::nonlinearity, N>& table, bool lit) {
  return calibrated_needle(id + (lit ? 0 : 1), m.at.gauge_pivot_x(), m.at.gauge_pivot_y(), image_pivot_x, image_pivot_y,
                           value, table, abi::image_use_transparency | (lit ? lights::self_lit : 0u));
}
// A knob's pointer, one element that looks the same lit or unlit.
inline constexpr i32 pointer_pivot_x = 2;
inline constexpr i32 pointer_pivot_y = 11;
template <std::size_t N>
constexpr abi::element_needle meter_pointer(const dials::meter<N>& m, abi::needle_cb value,
                                            std::array<abi::nonlinearity, N>& table) {
  return calibrated_needle(bitmap::ovhd_pointer, m.at.gauge_pivot_x(), m.at.gauge_pivot_y(), pointer_pivot_x,
                           pointer_pivot_y, value, table, abi::image_use_transparency);
}
template <std::size_t N>
constexpr std::array<abi::nonlinearity, N> nonlinearity_of(const std::array<scale_point, N>& points) {
  std::array<abi::nonlinearity, N> table{};
  for (std::size_t i = 0; i < N; ++i) table[i] = {{points[i].x, points[i].y}, points[i].value, 0.0};
  return table;
}

// A meter's face where it lies on the gauge.
template <std::size_t N>
constexpr abi::element_static_image dial_face(const dials::meter<N>& m) {
  return static_image(m.at.id, m.at.x, m.at.y);
}
// A needle's calibration table: its meter's points on the gauge.
template <std::size_t N>
constexpr std::array<abi::nonlinearity, N> table_of(const dials::meter<N>& m) {
  return nonlinearity_of(m.on_gauge());
}
// An icon's image for a state another gauge may write: held to the icon's images.
inline f64 image_of(i32 value, const abi::element_icon* e) {
  const i32 last = e != nullptr && e->num_icons > 0 ? e->num_icons - 1 : 0;
  return value < 0 ? 0.0 : static_cast<f64>(value > last ? last : value);
}

template <auto* Group, auto Member>
f64 CV_HOSTCALL picture(abi::element_icon* e) {
  return image_of(static_cast<i32>(Group->*Member), e);
}
// Drawn the other way round: image 1 while the flag is clear.
template <auto* Group, auto Member>
f64 CV_HOSTCALL inverted(abi::element_icon*) {
  return Group->*Member != 0 ? 0.0 : 1.0;
}

using condition_fn = bool (*)();
template <condition_fn Lit>
f64 CV_HOSTCALL light(abi::element_icon*) {
  return lights::rule(lights::battery_powered(), Lit());
}
template <condition_fn Lit>
f64 CV_HOSTCALL panel_power_light(abi::element_icon*) {
  return lights::rule(lights::panel_powered(), Lit());
}
inline f64 CV_HOSTCALL test_light(abi::element_icon*) { return lights::test_only(lights::battery_powered()); }
inline f64 CV_HOSTCALL panel_test_light(abi::element_icon*) { return lights::test_only(lights::panel_powered()); }

template <auto* Group, auto Member>
f64 CV_HOSTCALL reading(abi::element_needle*) {
  return finite_or(static_cast<f64>(Group->*Member), 0.0);
}

constexpr abi::element_icon picture_icon(i32 id, i32 x, i32 y, i32 images, abi::icon_cb cb) {
  return icon(id, x, y, images, cb, nullptr, abi::image_use_transparency);
}
// A light's dark, dim and bright lens: one element, so the dark lens keeps its day look by night.
constexpr abi::element_icon light_icon(i32 id, i32 x, i32 y, abi::icon_cb cb) {
  return icon(id, x, y, 3, cb, nullptr, abi::image_use_transparency | lights::self_lit);
}
using lights::lighting_overlay;

}  // namespace cv::overhead

namespace cv::overhead {

// The panel lighting overlay of an overhead gauge, with its lit and unlit needle pairs.
bool draw_lighting_with(const chain_view& chain, const lights::lit_unlit* pairs, u32 pair_count);
inline bool draw_lighting(const chain_view& chain) { return draw_lighting_with(chain, nullptr, 0); }
template <u32 N>
bool draw_lighting(const chain_view& chain, const lights::lit_unlit (&pairs)[N]) {
  return draw_lighting_with(chain, pairs, N);
}

// The whole service routine of a panel whose switches only click and whose lights are
// their own element callbacks: the click loaded and freed, the lighting drawn.
void click_and_lighting(const chain_view& chain, i32 service, const lights::lit_unlit* pairs, u32 pair_count);
template <const auto& Chain>
void CV_HOSTCALL click_and_lighting_callback(abi::gauge_header*, i32 service, u32) {
  click_and_lighting(Chain, service, nullptr, 0);
}
// The same for a panel with lit and unlit needle pairs.
template <const auto& Chain, const auto& Pairs>
void CV_HOSTCALL click_and_lighting_callback_with(abi::gauge_header*, i32 service, u32) {
  click_and_lighting(Chain, service, Pairs, static_cast<u32>(std::size(Pairs)));
}

}  // namespace cv::overhead
