#pragma once
// The faces of the overhead meters and where each value stands on them. A needle's
// calibration table and its face's marks come from the same angles, so every mark sits
// where the needle points for that value.
#include <array>
#include <cstddef>

#include "module/scale.h"
#include "resources/bitmaps.h"

namespace cv::overhead::dials {

namespace detail {
constexpr f64 pi = 3.14159265358979323846;
constexpr f64 sine(f64 x) {
  while (x > pi) x -= 2 * pi;
  while (x < -pi) x += 2 * pi;
  f64 term = x, sum = x;
  for (int n = 1; n < 12; ++n) {
    term *= -x * x / ((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}
constexpr f64 cosine(f64 x) { return sine(x + pi / 2); }
constexpr i32 round_px(f64 v) { return static_cast<i32>(v < 0 ? v - 0.5 : v + 0.5); }
}  // namespace detail

// A meter's face: its bitmap, where it lies on the gauge, its size, the needle's pivot
// on it and the radius its marks end at. A face printed on its gauge's background
// (`printed_on`) has no bitmap of its own; its `id` is a key, below 0, for its legends.
struct face {
  i32 id;
  i16 x, y, w, h;
  i16 pivot_x, pivot_y;
  i16 radius;
  i32 printed_on = 0;
  constexpr i32 gauge_pivot_x() const { return x + pivot_x; }
  constexpr i32 gauge_pivot_y() const { return y + pivot_y; }
};

// Angles, clockwise from 12 o'clock, of N values spread evenly from `from` to `to`; with
// `first_shared` the first value stands where the second does.
template <std::size_t N>
constexpr std::array<f64, N> spread(f64 from, f64 to, bool first_shared = false) {
  std::array<f64, N> out{};
  const std::size_t slots = first_shared ? N - 1 : N;
  for (std::size_t i = 0; i < N; ++i) {
    const std::size_t slot = first_shared ? (i == 0 ? 0 : i - 1) : i;
    out[i] = slots > 1 ? from + (to - from) * static_cast<f64>(slot) / static_cast<f64>(slots - 1) : from;
  }
  return out;
}

// The points of the values at their angles: on the gauge's background for the needle's
// table, or on the face itself for its marks.
template <std::size_t N>
constexpr std::array<scale_point, N> points(const face& f, const std::array<f64, N>& values,
                                            const std::array<f64, N>& degrees, bool on_gauge) {
  std::array<scale_point, N> out{};
  const i32 px = on_gauge ? f.gauge_pivot_x() : f.pivot_x;
  const i32 py = on_gauge ? f.gauge_pivot_y() : f.pivot_y;
  for (std::size_t i = 0; i < N; ++i) {
    const f64 rad = degrees[i] * detail::pi / 180.0;
    out[i] = {px + detail::round_px(f.radius * detail::sine(rad)),
              py - detail::round_px(f.radius * detail::cosine(rad)), values[i]};
  }
  return out;
}

// Part of an array, Count entries from From on.
template <std::size_t From, std::size_t Count, class T, std::size_t N>
constexpr std::array<T, Count> part(const std::array<T, N>& a) {
  static_assert(From + Count <= N);
  std::array<T, Count> out{};
  for (std::size_t i = 0; i < Count; ++i) out[i] = a[From + i];
  return out;
}

// A meter: its face, its values and their angles.
template <std::size_t N>
struct meter {
  face at;
  std::array<f64, N> values;
  std::array<f64, N> degrees;
  constexpr std::array<scale_point, N> on_gauge() const { return points(at, values, degrees, true); }
  constexpr std::array<scale_point, N> on_face() const { return points(at, values, degrees, false); }
};

namespace b = bitmap;

// The keys of the faces printed on their gauges' backgrounds.
inline constexpr i32 fuel_temp_key = -0x4400;
inline constexpr i32 apu_amps_key = -0x4540;
inline constexpr i32 press_mode_key = -0x45C0;
inline constexpr i32 cabin_altitude_key = -0x4520;
inline constexpr i32 duct_temp_key = -0x4500;
inline constexpr i32 air_mix_left_key = -0x4501;
inline constexpr i32 air_mix_right_key = -0x4502;
inline constexpr i32 temp_select_left_key = -0x4503;
inline constexpr i32 temp_select_right_key = -0x4504;

// Fuel temperature: the dial is marked -50 to 50; -100 and 100 lie just beyond -60 and 60.
inline constexpr meter<15> fuel_temp{{fuel_temp_key, 60, 12, 60, 46, 30, 28, 25, b::ovhd_fuel_face},
                                     {-100, -60, -50, -40, -30, -20, -10, 0, 10, 20, 30, 40, 50, 60, 100},
                                     {-100, -90, -75, -60, -45, -30, -15, 0, 15, 30, 45, 60, 75, 90, 100}};
inline constexpr auto fuel_temp_marks =
    points(fuel_temp.at, part<2, 11>(fuel_temp.values), part<2, 11>(fuel_temp.degrees), false);

// The dial is marked from 0 at 8 o'clock over the top to 800 at 4 o'clock (400 at 12: two points
// alone would join the short way, under the pivot); -100 lies just below 0, where the needle
// rests on its stop when cold.
inline constexpr meter<4> apu_egt{
    {b::apu_egt_dial, 4, 28, 40, 40, 20, 16, 14}, {-100, 0, 400, 800}, {-132, -120, 0, 120}};
inline constexpr auto apu_egt_marks =
    points(apu_egt.at, part<1, 3>(apu_egt.values), part<1, 3>(apu_egt.degrees), false);

// Over the top, as the APU's EGT: 100 at 12 o'clock holds the needle to the long way round.
constexpr meter<3> ammeter(i32 id, i16 x, i16 y) {
  return {{id, x, y, 40, 40, 20, 16, 14}, {0, 100, 200}, spread<3>(-120, 120)};
}
inline constexpr meter<3> apu_amps{
    {apu_amps_key, 137, 28, 40, 40, 20, 16, 14, b::ovhd_apu_face}, {0, 100, 200}, spread<3>(-120, 120)};
inline constexpr meter<3> gen_1_amps = ammeter(b::gen_amps_dial, 12, 20);
inline constexpr meter<3> gen_2_amps = ammeter(b::gen_amps_dial + 1, 129, 20);
inline constexpr auto apu_amps_marks = apu_amps.on_face();
inline constexpr auto gen_1_amps_marks = gen_1_amps.on_face();
inline constexpr auto gen_2_amps_marks = gen_2_amps.on_face();

// Drive oil temperature: 0 and 40 share the first mark.
constexpr meter<5> drive_temp(i32 id, i16 x, i16 y) {
  return {{id, x, y, 36, 36, 18, 14, 12}, {0, 40, 80, 120, 160}, spread<5>(-120, 120, true)};
}
inline constexpr meter<5> csd_1_temp = drive_temp(b::drive_temp_dial, 48, 151);
inline constexpr meter<5> csd_2_temp = drive_temp(b::drive_temp_dial + 1, 86, 151);
inline constexpr auto csd_1_temp_marks =
    points(csd_1_temp.at, part<1, 4>(csd_1_temp.values), part<1, 4>(csd_1_temp.degrees), false);
inline constexpr auto csd_2_temp_marks =
    points(csd_2_temp.at, part<1, 4>(csd_2_temp.values), part<1, 4>(csd_2_temp.degrees), false);

constexpr face elec_face(i32 id, i16 x, i16 y) { return {id, x, y, 70, 70, 35, 45, 28}; }
inline constexpr meter<3> dc_amps{elec_face(b::elec_dials, 15, 15), {-80, 0, 80}, spread<3>(-60, 60)};
inline constexpr meter<3> dc_volts{elec_face(b::elec_dials + 1, 15, 100), {0, 20, 40}, spread<3>(-60, 60)};
// 0 stands at the 380 mark, and at the 24.3 (100 volt) mark.
inline constexpr meter<4> frequency{
    elec_face(b::elec_dials + 2, 170, 15), {0, 380, 400, 420}, spread<4>(-60, 60, true)};
inline constexpr meter<4> ac_volts{
    elec_face(b::elec_dials + 3, 170, 100), {0, 24.3, 28.0, 31.7}, spread<4>(-60, 60, true)};
inline constexpr auto dc_amps_marks = dc_amps.on_face();
inline constexpr auto dc_volts_marks = dc_volts.on_face();
inline constexpr auto frequency_marks =
    points(frequency.at, part<1, 3>(frequency.values), part<1, 3>(frequency.degrees), false);
// The bus level against the volts printed: 24.3, 28.0 and 31.7 are 100, 115 and 130.
inline constexpr auto ac_volts_marks =
    points(ac_volts.at, std::array<f64, 3>{100, 115, 130}, part<1, 3>(ac_volts.degrees), false);

inline constexpr meter<3> duct_press{
    {b::duct_press_dial, 56, 5, 49, 49, 25, 26, 20}, {0, 50, 100}, spread<3>(-120, 120)};
inline constexpr auto duct_press_marks = duct_press.on_face();

inline constexpr meter<7> outflow_valve{
    {b::outflow_dial, 132, 4, 42, 42, 21, 21, 15}, {-3000, -2000, -1000, 0, 1000, 2000, 3000}, spread<7>(-90, 90)};
inline constexpr meter<3> press_rate{
    {b::press_rate_dial, 94, 4, 36, 36, 18, 18, 10}, {100, 300, 2000}, spread<3>(-120, 120)};
inline constexpr meter<5> press_mode{
    {press_mode_key, 103, 145, 50, 50, 25, 25, 14, b::ovhd_press_face}, {0, 1, 2, 3, 4}, spread<5>(-60, 60)};
inline constexpr auto outflow_valve_marks = outflow_valve.on_face();
inline constexpr auto press_rate_marks = press_rate.on_face();
inline constexpr auto press_mode_marks = press_mode.on_face();

// Cabin altitude outside, differential pressure inside, on one face.
inline constexpr meter<9> cabin_altitude{{cabin_altitude_key, 14, 8, 80, 80, 40, 40, 36, b::ovhd_press2_face},
                                         {0, 5000, 10000, 15000, 20000, 25000, 30000, 35000, 40000},
                                         spread<9>(-150, 150)};
inline constexpr meter<4> cabin_diff{
    {cabin_altitude_key, 14, 8, 80, 80, 40, 40, 17, b::ovhd_press2_face}, {0, 4, 8, 10}, spread<4>(-120, 120)};
inline constexpr meter<11> cabin_climb{{b::cabin_climb_dial, 19, 106, 70, 70, 35, 35, 30},
                                       {-4000, -3000, -2000, -1000, -500, 0, 500, 1000, 2000, 3000, 4000},
                                       spread<11>(-170, -10)};
inline constexpr auto cabin_altitude_marks = cabin_altitude.on_face();
inline constexpr auto cabin_diff_marks = cabin_diff.on_face();
inline constexpr auto cabin_climb_marks = cabin_climb.on_face();

inline constexpr meter<6> duct_temp{
    {duct_temp_key, 69, 88, 35, 28, 18, 18, 15, b::ovhd_ac_face}, {0, 20, 40, 60, 80, 100}, spread<6>(-90, 90)};
constexpr meter<5> air_mix(i32 key, i16 x) {
  return {{key, x, 88, 35, 28, 18, 18, 14, b::ovhd_ac_face}, {0, 20, 40, 60, 80}, spread<5>(-60, 60)};
}
inline constexpr meter<5> air_mix_left = air_mix(air_mix_left_key, 10);
inline constexpr meter<5> air_mix_right = air_mix(air_mix_right_key, 127);
// The selectors: WARM and COOL ends of the MANUAL arc low on the dial, AUTO NORMAL at the
// top, the AUTO arc's WARM end next to the MANUAL WARM end.
constexpr meter<4> temp_selector(i32 key, i16 x) {
  return {{key, x, 134, 35, 35, 18, 18, 13, b::ovhd_ac_face}, {0, 10, 20, 30}, {150, 210, 360, 480}};
}
inline constexpr meter<4> temp_select_left = temp_selector(temp_select_left_key, 33);
inline constexpr meter<4> temp_select_right = temp_selector(temp_select_right_key, 104);
inline constexpr auto duct_temp_marks = duct_temp.on_face();
inline constexpr auto air_mix_left_marks = air_mix_left.on_face();
inline constexpr auto air_mix_right_marks = air_mix_right.on_face();
inline constexpr auto temp_select_left_marks = temp_select_left.on_face();
inline constexpr auto temp_select_right_marks = temp_select_right.on_face();

}  // namespace cv::overhead::dials
