// The numeric helpers many gauges lean on, case by case.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "module/gauge.h"
#include "module/helpers.h"

namespace {

using namespace cv;

const f64 nan_value = std::numeric_limits<f64>::quiet_NaN();
const f64 inf = std::numeric_limits<f64>::infinity();

TEST(flap_detent_index, picks_the_nearest_detent_and_the_higher_on_a_tie) {
  const struct {
    f64 handle;
    u32 index;
  } rows[] = {
      {0, 0},    {204.4, 0}, {204.5, 1}, {205, 1},   {410, 1},   {614.5, 2},     {819, 2},   {2048, 3},
      {4096, 4}, {6144, 5},  {8192, 6},  {10240, 6}, {11264, 7}, {12288, 7},     {16383, 8}, {20000, 8},
      {-1, 0},   {-1e9, 0},  {1e300, 8}, {inf, 8},   {-inf, 0},  {nan_value, 0},
  };
  for (const auto& r : rows) EXPECT_EQ(flap_detent_index(r.handle), r.index) << r.handle;
}

TEST(decimal_digit, takes_each_digit_without_rounding_down) {
  const struct {
    f64 value;
    i32 hundreds, tens, units;
  } rows[] = {
      {7.0, 0, 0, 7}, {19.0, 0, 1, 9}, {250.0, 2, 5, 0}, {999.0, 9, 9, 9}, {100.0, 1, 0, 0}, {0.0, 0, 0, 0},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(decimal_digit_hundreds(r.value), r.hundreds) << r.value;
    EXPECT_EQ(decimal_digit_tens(r.value), r.tens) << r.value;
    EXPECT_EQ(decimal_digit_units(r.value), r.units) << r.value;
  }
  EXPECT_EQ(decimal_digit_units(nan_value), 0);
  EXPECT_EQ(decimal_digit_units(inf), 0);
}

TEST(convert_radix, turns_bcd_words_into_decimal_and_back) {
  EXPECT_EQ(convert_radix(0x1030, 16, 10), 1030u);  // NAV 110.30 without the leading 1
  EXPECT_EQ(convert_radix(1030, 10, 16), 0x1030u);
  EXPECT_EQ(convert_radix(0, 16, 10), 0u);
  EXPECT_EQ(convert_radix(0x9999, 16, 10), 9999u);
  EXPECT_EQ(convert_radix(12345, 1, 10), 12345u);  // a degenerate base leaves the value alone
}

TEST(write_padded, writes_what_snprintf_writes_for_every_capacity_and_width) {
  const u32 values[] = {0, 7, 42, 999, 1000, 12345, 4294967295u};
  for (u32 value : values) {
    for (u32 width : {0u, 1u, 3u, 5u}) {
      for (u32 capacity = 0; capacity <= 12; ++capacity) {
        char expected[16], got[16];
        std::memset(expected, 'x', sizeof expected);
        std::memset(got, 'x', sizeof got);
        std::snprintf(expected, capacity, "%0*u", static_cast<int>(width), value);
        write_padded(got, capacity, value, width);
        EXPECT_EQ(std::memcmp(expected, got, sizeof got), 0) << value << " width " << width << " capacity " << capacity;
      }
    }
  }
}

TEST(min_max, equal_arguments_return_the_second) {
  EXPECT_EQ(max_f64(1.0, 2.0), 2.0);
  EXPECT_EQ(max_f64(3.0, 2.0), 3.0);
  EXPECT_EQ(min_f64(1.0, 2.0), 1.0);
  EXPECT_EQ(min_f64(3.0, 2.0), 2.0);
  EXPECT_TRUE(std::signbit(max_f64(0.0, -0.0)));
  EXPECT_TRUE(std::signbit(min_f64(0.0, -0.0)));
}

TEST(saturate, host_doubles_become_integers_without_overflow) {
  EXPECT_EQ(saturate<u8>(nan_value), 0);
  EXPECT_EQ(saturate<u8>(300.0), 255);
  EXPECT_EQ(saturate<u8>(-3.0), 0);
  EXPECT_EQ(saturate<u8>(27.9), 27);
  EXPECT_EQ(saturate<i16>(-1e9), -32768);
  EXPECT_EQ(saturate<i16>(inf), 32767);
  EXPECT_EQ(saturate<i32>(-2.5), -2);
  EXPECT_EQ(saturate<u32>(4294967296.0), 4294967295u);
  EXPECT_EQ(saturate<i32>(-inf), std::numeric_limits<i32>::min());
}

TEST(slew, moves_by_the_step_and_stops_on_the_target) {
  EXPECT_EQ(slew(0.0, 10.0, 4.0), 4.0);
  EXPECT_EQ(slew(8.0, 10.0, 4.0), 10.0);
  EXPECT_EQ(slew(10.0, 0.0, 4.0), 6.0);
  EXPECT_EQ(slew(2.0, 0.0, 4.0), 0.0);
  EXPECT_EQ(slew(5.0, 5.0, 4.0), 5.0);
}

// A chain of three elements, each the first child of the one before.
struct chain {
  cv::abi::element_static_image c = static_image(3, 0, 0);
  cv::abi::element_header* c_next[2] = {&c.header, nullptr};
  cv::abi::element_static_image b = static_image(2, 0, 0, c_next);
  cv::abi::element_header* b_next[2] = {&b.header, nullptr};
  cv::abi::element_static_image a = static_image(1, 0, 0, b_next, 0x4);
};

TEST(hide_and_show_element, walk_the_first_children_and_change_only_the_bits) {
  chain t;
  EXPECT_EQ(hide_element(&t.a.header, 0, element_hidden_flag), &t.a.header);
  EXPECT_EQ(t.a.header.image_flags, 0x4u | element_hidden_flag);
  EXPECT_EQ(hide_element(&t.a.header, 2, element_hidden_flag), &t.c.header);
  EXPECT_EQ(t.b.header.image_flags, 0u);
  EXPECT_EQ(t.c.header.image_flags, element_hidden_flag);
  EXPECT_EQ(show_element(&t.a.header, 0, element_hidden_flag), &t.a.header);
  EXPECT_EQ(t.a.header.image_flags, 0x4u);

  EXPECT_EQ(hide_element(&t.a.header, 3, element_hidden_flag), nullptr);
  EXPECT_EQ(show_element(&t.a.header, 7, element_hidden_flag), nullptr);
  EXPECT_EQ(t.a.header.image_flags, 0x4u);
  EXPECT_EQ(hide_element(nullptr, 0, element_hidden_flag), nullptr);
}

// A declared chain: a single part, an array, a two-row array, then one more part.
struct declared {
  cv::abi::element_static_image face = static_image(10, 0, 0);
  cv::abi::element_icon lamps[3] = {icon(11, 0, 0, 3, nullptr), icon(12, 0, 0, 3, nullptr), icon(13, 0, 0, 3, nullptr)};
  cv::abi::element_static_image pairs[2][2] = {{static_image(14, 0, 0), static_image(15, 0, 0)},
                                               {static_image(16, 0, 0), static_image(17, 0, 0)}};
  cv::abi::element_needle last = needle(18, 0, 0, 0, 0, nullptr, nullptr, 0, 0);
};
using declared_chain = element_chain<declared, &declared::face, &declared::lamps, &declared::pairs, &declared::last>;
declared_chain declared_parts;

static_assert(declared_chain::size == 9);
static_assert(declared_chain::step<&declared::face>() == 0);
static_assert(declared_chain::step<&declared::lamps>(2) == 3);
static_assert(declared_chain::step<&declared::pairs>(3) == 7);
static_assert(declared_chain::step<&declared::last>() == 8);

TEST(element_chain, links_the_parts_in_order_and_finds_a_step_without_walking) {
  const chain_view view = declared_parts;
  cv::abi::element_header* root = declared_parts.list[0];
  ASSERT_EQ(root, &declared_parts.face.header);
  EXPECT_EQ(declared_parts.list[1], nullptr);
  for (u32 step = 0; step < declared_chain::size; ++step) {
    cv::abi::element_header* walked = hide_element(root, step, 0);
    ASSERT_NE(walked, nullptr) << step;
    EXPECT_EQ(walked->resource_id, static_cast<i32>(10 + step)) << "declaration order at step " << step;
    EXPECT_EQ(view.at(step), walked) << "the view and the walk agree at step " << step;
    EXPECT_EQ(walked->next_element == nullptr || walked->next_element[1] == nullptr, true) << "one child";
  }
  EXPECT_EQ(declared_parts.last.header.next_element, nullptr) << "the last element ends the chain";
  EXPECT_EQ(hide_element(root, declared_chain::size, 0), nullptr);

  EXPECT_EQ(hide_element(view, 7, element_hidden_flag), &declared_parts.pairs[1][1].header);
  EXPECT_EQ(declared_parts.pairs[1][1].header.image_flags, element_hidden_flag);
  EXPECT_EQ(set_element_shown(view, 7, true), &declared_parts.pairs[1][1].header);
  EXPECT_EQ(declared_parts.pairs[1][1].header.image_flags, 0u);
  EXPECT_EQ(hide_element(view, declared_chain::size, element_hidden_flag), nullptr) << "past the end changes nothing";
  EXPECT_EQ(show_element(view, 200, element_hidden_flag), nullptr);
}

}  // namespace
