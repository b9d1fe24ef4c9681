#pragma once
// A needle's value-to-angle calibration: the pixel each value points at on the gauge's
// background. The gauge builds its nonlinearity table from these points and its dial
// artwork marks the same values, so a mark sits where the needle points.
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>

#include "module/abi.h"
#include "module/gauge.h"

namespace cv {

struct scale_point {
  i32 x, y;  // pixel of the background this value points at
  f64 value;
};

template <std::size_t N>
constexpr std::array<abi::nonlinearity, N> nonlinearity_from(const scale_point (&points)[N]) {
  std::array<abi::nonlinearity, N> table{};
  for (std::size_t i = 0; i < N; ++i) table[i] = {{points[i].x, points[i].y}, points[i].value, 0.0};
  return table;
}

template <std::size_t N>
constexpr std::array<abi::nonlinearity, N> nonlinearity_from(const std::array<scale_point, N>& points) {
  std::array<abi::nonlinearity, N> table{};
  for (std::size_t i = 0; i < N; ++i) table[i] = {{points[i].x, points[i].y}, points[i].value, 0.0};
  return table;
}

// A scale's points moved with its pivot: each value keeps its direction, so its angle.
template <std::size_t N>
constexpr std::array<scale_point, N> moved(const scale_point (&points)[N], i32 dx, i32 dy) {
  std::array<scale_point, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = {points[i].x + dx, points[i].y + dy, points[i].value};
  return out;
}

// The one nonlinearity table of a scale, shared by every needle that reads it.
template <const auto& Scale>
struct dial_table {
  static constinit inline auto table = nonlinearity_from(Scale);
};

// A needle, bug or pointer turned by its calibration table.
template <std::size_t N>
constexpr abi::element_needle calibrated_needle(i32 resource_id, i32 pivot_x, i32 pivot_y, i32 image_pivot_x,
                                                i32 image_pivot_y, abi::needle_cb callback,
                                                std::array<abi::nonlinearity, N>& table, u32 image_flags = 0) {
  return needle(resource_id, pivot_x, pivot_y, image_pivot_x, image_pivot_y, callback, table.data(),
                static_cast<u32>(N), 0, nullptr, image_flags);
}

// Degrees clockwise from 12 o'clock of a point seen from the pivot.
inline f64 bearing_degrees(f64 pivot_x, f64 pivot_y, f64 x, f64 y) {
  const f64 a = std::atan2(x - pivot_x, pivot_y - y) * 180.0 / std::numbers::pi;
  return a < 0.0 ? a + 360.0 : a;
}

// The needle angle for a value: interpolated between the table's points (each step
// the short way round), held at its ends; with no table the value is the angle.
// NaN for a NaN value.
template <class Point>
f64 needle_degrees(std::span<const Point> table, f64 pivot_x, f64 pivot_y, f64 value) {
  if (std::isnan(value)) return value;
  if (table.empty()) return std::isfinite(value) ? std::fmod(value, 360.0) : 0.0;
  auto point_of = [](const Point& p) {
    if constexpr (requires { p.pt; }) {
      return std::array<f64, 3>{static_cast<f64>(p.pt.x), static_cast<f64>(p.pt.y), p.value};
    } else {
      return std::array<f64, 3>{static_cast<f64>(p.x), static_cast<f64>(p.y), p.value};
    }
  };
  auto first = point_of(table[0]);
  f64 angle = bearing_degrees(pivot_x, pivot_y, first[0], first[1]);
  const bool rising = table.size() < 2 || point_of(table[table.size() - 1])[2] >= first[2];
  if (rising ? value <= first[2] : value >= first[2]) return angle;
  for (std::size_t i = 1; i < table.size(); ++i) {
    const auto next = point_of(table[i]);
    f64 step = bearing_degrees(pivot_x, pivot_y, next[0], next[1]) - std::fmod(angle, 360.0);
    if (step > 180.0) step -= 360.0;
    if (step < -180.0) step += 360.0;
    const bool within = rising ? value <= next[2] : value >= next[2];
    if (within) {
      const f64 span = next[2] - first[2];
      const f64 t = span != 0.0 ? (value - first[2]) / span : 1.0;
      return angle + step * t;
    }
    angle += step;
    first = next;
  }
  return angle;
}

}  // namespace cv
