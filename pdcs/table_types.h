#pragma once
// Shapes of the performance computer's rating tables. EPR tables hold plain EPR values;
// cruise and holding tables hold EPR x 100.
#include <cstddef>

#include "module/types.h"

namespace cv::pdcs_tables {

// One temperature row of a grid: the EPR at each altitude column.
template <std::size_t Cols>
struct grid_row {
  f64 temp_c;
  f64 epr[Cols];
};

// Temperature rows by pressure-altitude columns.
template <std::size_t Rows, std::size_t Cols>
struct epr_grid {
  f64 alt_ft[Cols];
  grid_row<Cols> row[Rows];
  static constexpr std::size_t rows = Rows;
  static constexpr std::size_t cols = Cols;
};

// One temperature and its EPR.
struct epr_pair {
  f64 temp_c;
  f64 epr;
};

template <std::size_t N>
struct epr_pairs {
  epr_pair pair[N];
  static constexpr std::size_t size = N;
};

// Gross-weight columns, heaviest first, shared by the cruise and holding tables.
inline constexpr std::size_t weight_columns = 11;
inline constexpr i32 weight_lb[weight_columns] = {115000, 110000, 105000, 100000, 95000, 90000,
                                                  85000,  80000,  75000,  70000,  65000};
inline constexpr i32 weight_step_lb = 5000;

struct weight_row {
  i32 alt_ft;
  i32 epr_x100[weight_columns];
};

// A table with one row per 1000 ft from its first given row down; rows between the given ones are
// filled by linear interpolation, rounded, so the given rows stay exactly as written.
template <std::size_t Rows, std::size_t Given>
struct thousand_ft_table {
  weight_row row[Rows];
  static constexpr std::size_t rows = Rows;

  static constexpr thousand_ft_table fill(const weight_row (&given)[Given]) {
    thousand_ft_table t{};
    const i32 top = given[0].alt_ft;
    for (std::size_t r = 0; r < Rows; ++r) {
      const i32 alt = top - static_cast<i32>(r) * 1000;
      std::size_t g = 0;
      while (g + 1 < Given && given[g + 1].alt_ft >= alt) ++g;
      const weight_row& upper = given[g];
      const weight_row& lower = given[g + 1 < Given ? g + 1 : g];
      t.row[r].alt_ft = alt;
      for (std::size_t c = 0; c < weight_columns; ++c) {
        if (upper.alt_ft == alt || upper.alt_ft == lower.alt_ft) {
          t.row[r].epr_x100[c] = upper.epr_x100[c];
          continue;
        }
        // Exact in integers: the rows are whole thousands apart.
        const i32 span = upper.alt_ft - lower.alt_ft;
        const i32 num = (upper.epr_x100[c] * (alt - lower.alt_ft) + lower.epr_x100[c] * (upper.alt_ft - alt)) * 2;
        t.row[r].epr_x100[c] = (num + span) / (2 * span);
      }
    }
    return t;
  }
};

}  // namespace cv::pdcs_tables
