#include "pdcs/ratings.h"

#include "module/helpers.h"
#include "pdcs/climb_tables.h"
#include "pdcs/cruise_hold_tables.h"
#include "pdcs/limit_tables.h"
#include "pdcs/takeoff_tables.h"

namespace cv::pdcs {
namespace {

using namespace pdcs_tables;

std::size_t first_at_or_above(const f64* values, std::size_t from, std::size_t last, f64 x) {
  std::size_t i = from;
  while (i < last && values[i] < x) ++i;
  return i;
}

// Linear in both axes from the cell whose upper corner is the first breakpoint at or above
// the input; beyond the first or last interval it extrapolates.
template <std::size_t R, std::size_t C>
f64 two_axis(const epr_grid<R, C>& g, f64 t, f64 alt) {
  std::size_t i = 1;
  while (i < R - 1 && g.row[i].temp_c < t) ++i;
  const std::size_t j = first_at_or_above(g.alt_ft, 1, C - 1, alt);
  const f64 wt = (g.row[i].temp_c - t) / (g.row[i].temp_c - g.row[i - 1].temp_c);
  const f64 wa = 1.0 - (g.alt_ft[j] - alt) / (g.alt_ft[j] - g.alt_ft[j - 1]);
  const auto at = [&](std::size_t col) { return g.row[i].epr[col] + wt * (g.row[i - 1].epr[col] - g.row[i].epr[col]); };
  const f64 lo = at(j - 1);
  return lo + (at(j) - lo) * wa;
}

// The band index truncates the temperature before dividing, so just below a negative
// multiple of 5 the band above is used and the weight runs past 1.
std::size_t band(f64 t, i32 offset, std::size_t first, std::size_t last) {
  const i32 k = (saturate<i32>(t) + offset) / 5;
  if (k < static_cast<i32>(first)) return first;
  return static_cast<std::size_t>(k) > last ? last : static_cast<std::size_t>(k);
}

template <std::size_t N>
f64 banded(const epr_pairs<N>& p, f64 t, i32 offset) {
  const std::size_t k = band(t, offset, 1, N - 1);
  const f64 w = (p.pair[k].temp_c - t) * 0.2;
  return p.pair[k].epr + w * (p.pair[k - 1].epr - p.pair[k].epr);
}

// Rows count from 1 in the band index: row k is row[k - 1].
template <std::size_t R, std::size_t C>
f64 banded(const epr_grid<R, C>& g, f64 t, f64 alt) {
  const std::size_t r = band(t, 50, 2, R) - 1;
  const f64 w = (g.row[r].temp_c - t) * 0.2;
  const auto at = [&](std::size_t col) { return g.row[r].epr[col] + w * (g.row[r - 1].epr[col] - g.row[r].epr[col]); };
  const std::size_t j = first_at_or_above(g.alt_ft, 1, C - 1, alt);
  const f64 lo = at(j - 1);
  return lo + (at(j) - lo) * (alt - g.alt_ft[j - 1]) / (g.alt_ft[j] - g.alt_ft[j - 1]);
}

f64 jt8d_9_takeoff(f64 t) {
  const epr_pairs<19>& p = takeoff_jt8d_9;
  std::size_t k = 2;
  while (k < 18 && p.pair[k].temp_c < t) ++k;
  const f64 w = (p.pair[k].temp_c - t) / (p.pair[k].temp_c - p.pair[k - 1].temp_c);
  return p.pair[k].epr + w * (p.pair[k - 1].epr - p.pair[k].epr);
}

// The JT8D-9's EPR limits by altitude: below each bound the value is held to at most
// (or, where `floor`, at least) its EPR.
struct altitude_limit {
  f64 below_ft;
  f64 epr;
  bool floor;
};

template <std::size_t N>
f64 limit_by_altitude(f64 epr, f64 alt, const altitude_limit (&limits)[N], bool inclusive = false) {
  for (const altitude_limit& l : limits) {
    if (alt < l.below_ft || (inclusive && alt == l.below_ft)) {
      return l.floor ? max_f64(epr, l.epr) : min_f64(epr, l.epr);
    }
  }
  return epr;
}

constexpr altitude_limit takeoff_9_limits[] = {{0, 1.96, false},   {1000, 2.01, false}, {2000, 2.06, false},
                                               {3000, 2.11, true}, {4000, 2.16, true},  {5660, 2.22, true}};
constexpr altitude_limit climb_9_caps[] = {
    {1000, 1.98, false}, {2000, 2.04, false}, {3000, 2.09, false}, {4000, 2.14, false}, {5660, 2.20, false}};
constexpr altitude_limit climb_9_upper_caps[] = {
    {2000, 2.04, false}, {3000, 2.09, false}, {4000, 2.14, false}, {5660, 2.20, false}};
constexpr altitude_limit limit_9_caps[] = {{0, 1.93, false},    {1000, 1.98, false}, {2000, 2.04, false},
                                           {3000, 2.09, false}, {4000, 2.15, false}, {5660, 2.20, false}};

struct increment {
  f64 temp_at_most_c;
  f64 add;
};
constexpr increment continuous_9_increments[] = {{-30, 0.05}, {-20, 0.06}, {-10, 0.07}, {-5, 0.09}, {0, 0.11},
                                                 {5, 0.16},   {15, 0.14},  {20, 0.13},  {25, 0.12}, {30, 0.10},
                                                 {35, 0.08},  {40, 0.05},  {45, 0.04},  {50, 0.02}};

f64 continuous_9(f64 epr, f64 t, f64 alt) {
  if (alt < 1500.0) return epr;
  if (alt > 20000.0) {
    if (t <= 0.0) epr -= t > -15.0 ? 0.02 : 0.01;
    return epr;
  }
  for (const increment& inc : continuous_9_increments) {
    if (t <= inc.temp_at_most_c) return epr + inc.add;
  }
  return epr;
}

// Cruise and holding: the row of the altitude rounded to the thousand, and between the
// weight column at or below the weight and the next heavier one.
template <std::size_t Rows>
i32 by_weight(const thousand_ft_table<Rows, 6>& table, i32 weight, i32 alt_rounded) {
  const std::size_t row = static_cast<std::size_t>((table.row[0].alt_ft - alt_rounded) / 1000);
  const i32* e = table.row[row < Rows ? row : Rows - 1].epr_x100;
  std::size_t c = 1;
  while (c < weight_columns - 1 && weight_lb[c] > weight) ++c;
  const i32 d = weight - weight_lb[c];
  return e[c - 1] - round_half_up((e[c - 1] - e[c]) * (1.0 - d * 0.0002));
}

i32 to_thousand(i32 alt) { return (alt + 500) / 1000 * 1000; }

}  // namespace

i32 table_variant(i32 engine_variant) { return engine_variant == 9 || engine_variant == 15 ? engine_variant : 17; }

i32 round_half_up(f64 x) { return saturate<i32>(x + 0.5); }

f64 takeoff_epr(i32 variant, f64 temp_c, f64 pressure_alt_ft) {
  const f64 alt = clamp_f64(pressure_alt_ft, -999.0, 9999.0);
  if (variant == 9) return limit_by_altitude(jt8d_9_takeoff(clamp_f64(temp_c, -40.0, 49.9)), alt, takeoff_9_limits);
  const f64 t = clamp_f64(temp_c, -54.0, 53.9);
  return variant == 15 ? two_axis(takeoff_jt8d_15, t, alt) : two_axis(takeoff_jt8d_17, t, alt);
}

f64 climb_epr(i32 variant, f64 tat_c, f64 pressure_alt_ft, bool continuous) {
  const f64 t = clamp_f64(tat_c, -35.0, 49.9);
  if (variant != 9) {
    const f64 alt = clamp_f64(pressure_alt_ft, 0.0, 36999.0);
    return variant == 15 ? banded(climb_jt8d_15, t, alt) : banded(climb_jt8d_17, t, alt);
  }
  const f64 alt = clamp_f64(pressure_alt_ft, -1000.0, 36999.0);
  f64 epr = limit_by_altitude(banded(climb_jt8d_9, t, 50), alt, climb_9_caps);
  if (continuous) epr = continuous_9(epr, t, alt);
  // Again by the altitude as the air data give it, the bounds above 1000 ft included.
  if (pressure_alt_ft < 1000.0) return min_f64(epr, 1.98);
  return limit_by_altitude(epr, pressure_alt_ft, climb_9_upper_caps, true);
}

f64 limit_epr(i32 variant, f64 oat_c, f64 tat_c, f64 pressure_alt_ft) {
  if (variant == 9) {
    return limit_by_altitude(banded(limit_jt8d_9, clamp_f64(tat_c, -49.9, 49.9), 55), pressure_alt_ft, limit_9_caps);
  }
  const f64 t = clamp_f64(oat_c, -54.0, 53.9);
  if (variant == 15) return two_axis(limit_jt8d_15, t, clamp_f64(pressure_alt_ft, -999.0, 3849.0));
  return two_axis(limit_jt8d_17, t, clamp_f64(pressure_alt_ft, -999.0, 11999.0));
}

i32 cruise_epr_x100(f64 gross_weight_lb, f64 altitude_ft, u32 page, i32 manual_ias, i32 manual_mach) {
  const i32 weight = saturate<i32>(clamp_f64(gross_weight_lb, 65000.0, 114999.0));
  const i32 alt = to_thousand(saturate<i32>(clamp_f64(altitude_ft, 10000.0, 36999.0)));
  i64 epr = by_weight(cruise, weight, alt) + 1;
  const bool high = alt >= 24000;
  if (page == page_lrc_cruise) epr -= high ? 1 : 2;
  if (page == page_manual_cruise) {
    epr += high ? (static_cast<i64>(manual_mach) - 740) / 20 : (static_cast<i64>(manual_ias) - 320) / 10;
  }
  return static_cast<i32>(epr < 0 ? 0 : (epr > 999 ? 999 : epr));
}

i32 hold_epr_x100(f64 gross_weight_lb, f64 pressure_alt_ft) {
  const i32 weight = saturate<i32>(clamp_f64(gross_weight_lb, 65000.0, 115000.0));
  const i32 alt = to_thousand(saturate<i32>(clamp_f64(pressure_alt_ft, 1000.0, 37000.0)));
  return by_weight(hold, weight, alt);
}

}  // namespace cv::pdcs
