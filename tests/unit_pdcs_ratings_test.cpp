// The performance computer's ratings against values worked out by hand from the rating
// tables: corners, interpolated and extrapolated points, clamps and the altitude limits.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "pdcs/climb_tables.h"
#include "pdcs/cruise_hold_tables.h"
#include "pdcs/limit_tables.h"
#include "pdcs/ratings.h"
#include "pdcs/takeoff_tables.h"

namespace {

using namespace cv;
using namespace cv::pdcs;

constexpr double tol = 1e-9;
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();

struct epr_case {
  double temp;
  double alt;
  double epr;
};

template <class Fn>
void expect_cases(std::initializer_list<epr_case> cases, Fn fn) {
  for (const epr_case& c : cases) {
    EXPECT_NEAR(fn(c.temp, c.alt), c.epr, tol) << "at " << c.temp << " deg C, " << c.alt << " ft";
  }
}

template <class Grid>
void expect_grid_ordered(const Grid& g, const char* name) {
  SCOPED_TRACE(name);
  for (std::size_t c = 1; c < Grid::cols; ++c) EXPECT_LT(g.alt_ft[c - 1], g.alt_ft[c]);
  for (std::size_t r = 1; r < Grid::rows; ++r) EXPECT_LT(g.row[r - 1].temp_c, g.row[r].temp_c);
}

template <class Pairs>
void expect_pairs_ordered(const Pairs& p, const char* name) {
  SCOPED_TRACE(name);
  for (std::size_t i = 1; i < Pairs::size; ++i) EXPECT_LT(p.pair[i - 1].temp_c, p.pair[i].temp_c);
}

template <class Table>
void expect_rows_every_thousand(const Table& t, int top, int bottom, const char* name) {
  SCOPED_TRACE(name);
  EXPECT_EQ(t.row[0].alt_ft, top);
  EXPECT_EQ(t.row[Table::rows - 1].alt_ft, bottom);
  for (std::size_t r = 1; r < Table::rows; ++r) EXPECT_EQ(t.row[r - 1].alt_ft - t.row[r].alt_ft, 1000);
}

TEST(PdcsTables, BreakpointsAreOrdered) {
  using namespace cv::pdcs_tables;
  expect_grid_ordered(takeoff_jt8d_17, "take-off JT8D-17");
  expect_grid_ordered(takeoff_jt8d_15, "take-off JT8D-15");
  expect_pairs_ordered(takeoff_jt8d_9, "take-off JT8D-9");
  expect_grid_ordered(climb_jt8d_17, "climb JT8D-17");
  expect_grid_ordered(climb_jt8d_15, "climb JT8D-15");
  expect_pairs_ordered(climb_jt8d_9, "climb JT8D-9");
  expect_grid_ordered(limit_jt8d_17, "limit JT8D-17");
  expect_grid_ordered(limit_jt8d_15, "limit JT8D-15");
  expect_pairs_ordered(limit_jt8d_9, "limit JT8D-9");
  for (std::size_t c = 1; c < weight_columns; ++c) EXPECT_EQ(weight_lb[c - 1] - weight_lb[c], weight_step_lb);
  expect_rows_every_thousand(cruise, 37000, 10000, "cruise");
  expect_rows_every_thousand(hold, 37000, 1000, "holding");
}

TEST(PdcsTables, OpenRowsAreFilledBetweenTheGivenOnes) {
  using namespace cv::pdcs_tables;
  // 35000 ft halfway between 37000 and 33000: 206.5 rounds up; 32000 ft one ninth of the way
  // from 33000 to 24000.
  EXPECT_EQ(cruise.row[2].epr_x100[1], 207);
  EXPECT_EQ(cruise.row[2].epr_x100[0], 210);
  EXPECT_EQ(cruise.row[5].epr_x100[3], 187);
  // The given rows stay exactly as written, the odd 10000 ft cruise row among them.
  EXPECT_EQ(cruise.row[27].epr_x100[0], 155);
  EXPECT_EQ(cruise.row[27].epr_x100[1], 156);
  EXPECT_EQ(hold.row[7].epr_x100[3], 181);
  EXPECT_EQ(hold.row[34].epr_x100[3], 134);  // 3000 ft: halfway from 136 to 131, 133.5 rounded up
}

TEST(PdcsRatings, UnknownEngineVariantsUseTheDash17Tables) {
  EXPECT_EQ(table_variant(9), 9);
  EXPECT_EQ(table_variant(15), 15);
  EXPECT_EQ(table_variant(17), 17);
  for (int v : {0, 8, 16, 18, 255, -1}) EXPECT_EQ(table_variant(v), 17) << v;
}

TEST(PdcsRatings, TakeoffDash17) {
  expect_cases(
      {
          {15, 0, 2.15},                     // a table point
          {12.5, 500, 2.1675},               // between rows and columns
          {60, 0, 1.812},                    // clamped to 53.9 deg C, extrapolated past 50
          {35, -5000, 2.08001},              // clamped to -999 ft
          {-80, 20000, 2.35 - 0.04 / 7000},  // clamped to -54 deg C and 9999 ft
      },
      [](double t, double a) { return takeoff_epr(17, t, a); });
}

TEST(PdcsRatings, TakeoffDash15) {
  expect_cases({{0, 2000, 2.20}, {-2.5, 2000, 2.205}, {25, 1500, 2.125}},
               [](double t, double a) { return takeoff_epr(15, t, a); });
}

TEST(PdcsRatings, TakeoffDash9ByTemperature) {
  expect_cases(
      {
          {40, 6000, 1.91},
          {42.5, 6000, 1.935},  // toward the 45 deg C entry, as written
          {-40, 6000, 2.31},    // from the -35 and -30 pairs, extrapolated
          {-70, 6000, 2.31},    // clamped to -40
          {49.9, 6000, 1.813},
      },
      [](double t, double a) { return takeoff_epr(9, t, a); });
}

TEST(PdcsRatings, TakeoffDash9CapsAndFloorsByAltitude) {
  // At -20 deg C the table gives 2.22: only the caps lower it.
  expect_cases({{-20, -5000, 1.96},
                {-20, -1, 1.96},
                {-20, 0, 2.01},
                {-20, 999, 2.01},
                {-20, 1000, 2.06},
                {-20, 1999, 2.06},
                {-20, 2000, 2.22}},
               [](double t, double a) { return takeoff_epr(9, t, a); });
  // At 30 deg C it gives 2.00: only the floors raise it.
  expect_cases({{30, 1999, 2.00},
                {30, 2000, 2.11},
                {40, 2500, 2.11},
                {30, 3000, 2.16},
                {30, 4000, 2.22},
                {30, 5659, 2.22},
                {30, 5660, 2.00}},
               [](double t, double a) { return takeoff_epr(9, t, a); });
}

TEST(PdcsRatings, ClimbDash17) {
  expect_cases(
      {
          {15, 10000, 2.07},     // a band edge at a column altitude
          {12.5, 7500, 2.035},   // between bands and columns
          {-4.5, 5000, 2.1750},  // in the band up to 0 deg C
          {-5, 5000, 2.18},
          {-5.5, 5000, 2.185},                      // still the band up to 0, extrapolated
          {-30, 40000, 2.31 + 0.01 * 6999 / 7000},  // clamped to 36999 ft
          {-30, -500, 2.13},                        // clamped to 0 ft
          {-50, 0, 2.13},                           // clamped to -35 deg C
          {60, 20000, 1.721},                       // clamped to 49.9 deg C
      },
      [](double t, double a) { return climb_epr(17, t, a, false); });
}

TEST(PdcsRatings, ClimbDash15) {
  expect_cases(
      {
          {40, 10000, 1.76},                        // the 40 deg C, 10000 ft entry as written
          {0, 36999, 2.09 - 0.02 * 26999 / 21000},  // past the 31000 ft column
          {-22.5, 3500, 2.2475},
      },
      [](double t, double a) { return climb_epr(15, t, a, false); });
}

TEST(PdcsRatings, ClimbDash9BandsAndCaps) {
  expect_cases(
      {
          {15, 10000, 1.86},
          {12.5, 10000, 1.88},
          {-0.5, 10000, 1.995},  // the band up to 5 deg C, weight 1.1
          {-50, 10000, 2.23},    // clamped to -35
          // At -35 deg C (2.23): caps by altitude, the upper bounds included the second time.
          {-35, -5000, 1.98},
          {-35, 999, 1.98},
          {-35, 1000, 2.04},
          {-35, 2000, 2.04},
          {-35, 2001, 2.09},
          {-35, 3000, 2.09},
          {-35, 4000, 2.14},
          {-35, 5000, 2.20},
          {-35, 5660, 2.20},
          {-35, 5661, 2.23},
      },
      [](double t, double a) { return climb_epr(9, t, a, false); });
}

TEST(PdcsRatings, ContinuousDash9Increments) {
  expect_cases(
      {
          {10, 10000, 2.04},   // 1.90 + 0.14
          {5, 10000, 2.10},    // 1.94 + 0.16
          {-35, 10000, 2.28},  // 2.23 + 0.05
          {49.9, 10000, 1.6606},
          {10, 1499, 1.90},  // below 1500 ft nothing is added
          {10, 1500, 2.04},
          {-20, 3000, 2.09},   // capped 2.14, plus 0.06, capped again at 2.09
          {-10, 25000, 2.07},  // above 20000 ft: 2.09 - 0.02
          {-20, 25000, 2.14},  // 2.15 - 0.01
          {10, 25000, 1.90},   // warm: unchanged
      },
      [](double t, double a) { return climb_epr(9, t, a, true); });
  // The -17 and -15 take no increments at CON.
  EXPECT_NEAR(climb_epr(17, 15, 10000, true), 2.07, tol);
}

TEST(PdcsRatings, GoAroundLimit) {
  expect_cases({{-3, 3000, 2.26}, {0, 3000, 2.24}, {-54, 20000, 2.33 - 0.04 / 9000}, {60, 0, 1.8792}},
               [](double t, double a) { return limit_epr(17, t, 99, a); });
  expect_cases({{-54, 5000, 2.24 + 0.06 * 849 / 850}, {20.5, 1500, 2.1075}},
               [](double t, double a) { return limit_epr(15, t, 99, a); });
  // The -9 reads the total air temperature.
  expect_cases({{12.5, 6000, 2.02},
                {-60, 6000, 2.30},
                {-30.5, 6000, 2.262},
                {-30, -1, 1.93},
                {-30, 0, 1.98},
                {-30, 999, 1.98},
                {-30, 1000, 2.04},
                {-30, 2000, 2.09},
                {-30, 3000, 2.15},
                {-30, 4000, 2.20},
                {-30, 5659, 2.20},
                {-30, 5660, 2.26}},
               [](double t, double a) { return limit_epr(9, 99, t, a); });
}

struct weight_case {
  double weight;
  double alt;
  int epr;
};

TEST(PdcsRatings, CruiseByWeightAndAltitude) {
  for (const weight_case& c : std::initializer_list<weight_case>{
           {100000, 33000, 190},
           {65000, 33000, 173},
           {110000, 33000, 197},
           {114999, 33000, 201},
           {115000, 33000, 201},  // held at 114999
           {0, 33000, 173},       // held at 65000
           {102500, 33000, 191},
           {100000, 32500, 190},  // rounds to 33000
           {100000, 32499, 188},  // rounds to 32000, a filled row
           {100000, 10500, 155},
           {100000, 10499, 154},
           {100000, 0, 154},      // held at 10000
           {110000, 10000, 156},  // the odd row: 155 - trunc(-0.5) + 1
           {110000, 35000, 208},
       }) {
    EXPECT_EQ(cruise_epr_x100(c.weight, c.alt, 13, 320, 740), c.epr) << c.weight << " lb, " << c.alt << " ft";
  }
}

struct adjust_case {
  unsigned page;
  double alt;
  int manual_ias;
  int manual_mach;
  int epr;
};

TEST(PdcsRatings, CruiseLrcAndManualAdjustments) {
  // Unadjusted at 100000 lb: 190 at 33000 ft, 174 at 24000, 173 at 23000, 168 at 20000.
  for (const adjust_case& c : std::initializer_list<adjust_case>{
           {page_lrc_cruise, 33000, 320, 740, 189},
           {page_lrc_cruise, 23500, 320, 740, 173},
           {page_lrc_cruise, 23499, 320, 740, 171},
           {page_manual_cruise, 33000, 0, 700, 188},
           {page_manual_cruise, 33000, 0, 790, 192},
           {page_manual_cruise, 33000, 0, 721, 190},  // -19 / 20 truncates to 0
           {page_manual_cruise, 33000, 0, 719, 189},
           {page_manual_cruise, 20000, 300, 0, 166},
           {page_manual_cruise, 20000, 345, 0, 170},
           {page_manual_cruise, 20000, 311, 0, 168},
           {page_manual_cruise, 20000, 309, 0, 167},
           {page_manual_cruise, 33000, 0, INT_MIN, 0},
           {page_manual_cruise, 33000, 0, INT_MAX, 999},
           {page_manual_cruise, 20000, INT_MIN, 0, 0},
           {13, 33000, 0, 0, 190},
       }) {
    EXPECT_EQ(cruise_epr_x100(100000, c.alt, c.page, c.manual_ias, c.manual_mach), c.epr)
        << "page " << c.page << " at " << c.alt << " ft, " << c.manual_ias << " kt, M" << c.manual_mach;
  }
}

TEST(PdcsRatings, HoldingByWeightAndAltitude) {
  for (const weight_case& c : std::initializer_list<weight_case>{
           {100000, 10000, 143},
           {102500, 10000, 144},
           {110000, 10000, 147},
           {114999, 10000, 148},
           {115000, 10000, 148},  // the 110000 column with d = 5000
           {200000, 10000, 148},
           {65000, 10000, 130},
           {115000, 37000, 244},
           {100000, 1499, 131},
           {100000, 1500, 132},
           {100000, 499, 131},
           {100000, 36500, 212},
           {100000, 36499, 208},
           {100000, 40000, 212},
       }) {
    EXPECT_EQ(hold_epr_x100(c.weight, c.alt), c.epr) << c.weight << " lb, " << c.alt << " ft";
  }
}

TEST(PdcsRatings, GarbageInputsGiveFiniteValues) {
  for (double bad : {nan_value, inf, -inf, 1e300, -1e300}) {
    for (int variant : {9, 15, 17}) {
      EXPECT_TRUE(std::isfinite(takeoff_epr(variant, bad, bad))) << variant << " " << bad;
      EXPECT_TRUE(std::isfinite(climb_epr(variant, bad, bad, true))) << variant << " " << bad;
      EXPECT_TRUE(std::isfinite(limit_epr(variant, bad, bad, bad))) << variant << " " << bad;
    }
    const int cruise = cruise_epr_x100(bad, bad, page_manual_cruise, INT_MAX, INT_MIN);
    EXPECT_GE(cruise, 0);
    EXPECT_LE(cruise, 999);
    const int holding = hold_epr_x100(bad, bad);
    EXPECT_GE(holding, 121);
    EXPECT_LE(holding, 244);
  }
}

}  // namespace
