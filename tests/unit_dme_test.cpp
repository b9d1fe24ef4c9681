// The DME's slant distance and drums, from the offset server's encodings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "instruments/dme.h"

namespace {

using cv::dme::fix;

fix overhead(int32_t station_latitude_units) {
  fix f{};
  f.station_latitude = station_latitude_units;
  f.aircraft_latitude = static_cast<int64_t>(station_latitude_units) * (int64_t{1} << 32);
  f.status = 1;
  return f;
}

// Rounding carries the cosine of a zero arc past 1 for some latitudes: arccos would give
// NaN there.
TEST(Dme, OverheadIsZeroAtEveryLatitudeNeverNaN) {
  int checked = 0;
  for (int32_t units = -10001750; units <= 10001750; units += 4999) {
    const double d = cv::dme::distance(overhead(units), 0.0);
    ASSERT_TRUE(d >= 0.0 && d < 1e-3) << units << " gives " << d;
    ++checked;
  }
  EXPECT_GT(checked, 4000);
}

TEST(Dme, StatusHeightAndRange) {
  fix f = overhead(0);
  f.station_latitude = static_cast<int32_t>(std::lround(10001750.0 / 90.0));  // one degree north
  EXPECT_NEAR(cv::dme::distance(f, 0.0), 60.0, 1e-3);
  const struct {
    uint8_t status;
    bool usable;
  } flags[] = {{1, true}, {3, true}, {0x41, true}, {0, false}, {9, false}, {8, false}, {0xFF, false}};
  for (const auto& s : flags) {
    f.status = s.status;
    EXPECT_NEAR(cv::dme::distance(f, 0.0), s.usable ? 60.0 : 0.0, 1e-3) << int{s.status};
  }
  fix up = overhead(0);
  up.station_elevation_m = 1609.344 * 3;  // three statute miles above the ground
  EXPECT_NEAR(cv::dme::distance(up, 0.0), 3.0, 1e-6);
  EXPECT_NEAR(cv::dme::distance(up, 1609.344 * 3), 0.0, 1e-6);
  up.station_elevation_m = -2.0e9;
  EXPECT_EQ(cv::dme::distance(up, 0.0), 999.9);
  EXPECT_EQ(cv::dme::distance(up, std::numeric_limits<double>::infinity()), cv::dme::no_station) << "not a number";
}

TEST(Dme, DrumsOfADistance) {
  const struct {
    double nm;
    double drums[4];
  } rows[] = {{123.4, {1, 2, 3, 4}}, {60.0 - 1e-9, {0, 6, 0, 0}}, {0.0, {0, 0, 0, 0}},  {999.9, {9, 9, 9, 9}},
              {5000, {9, 9, 9, 9}},  {7.25, {0, 0, 7, 2}},        {99.99, {0, 9, 9, 9}}};
  for (const auto& r : rows) {
    double d[4];
    cv::dme::digits(r.nm, d);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d[i], r.drums[i]) << r.nm << " drum " << i;
  }
}

}  // namespace
