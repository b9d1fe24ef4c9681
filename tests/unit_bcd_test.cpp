// Radio words: what is a frequency, what is not, and where the COM grid lies.
#include <gtest/gtest.h>

#include "module/bcd.h"

namespace {

using namespace cv;

TEST(bcd, decodes_digit_words_and_refuses_any_nibble_above_nine) {
  const struct {
    u32 word;
    std::optional<u32> value;
  } cases[] = {
      {0x1870, 1870},
      {0x0000, 0},
      {0x99999999, 99999999},
      {0x187A, std::nullopt},
      {0xFFFF, std::nullopt},
      {0xA000, std::nullopt},
      {0x10000000 | 0xF0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(bcd::decode(c.word), c.value);
    if (c.value) {
      EXPECT_EQ(bcd::encode(*c.value), c.word);
    }
  }
}

TEST(bcd, a_radio_word_is_four_digits_and_not_empty) {
  EXPECT_EQ(bcd::radio_digits(0x1800), 1800u);
  EXPECT_EQ(bcd::radio_digits(0x0800), 800u);
  for (u32 word : {0x0000u, 0xFFFFu, 0x18A0u, 0x11800u, 0x0F00u}) {
    EXPECT_FALSE(bcd::radio_digits(word)) << std::hex << word;
  }
}

TEST(bcd, com_grid_drops_to_the_step_below_inside_the_band) {
  const struct {
    u32 in, out;
  } cases[] = {{1870, 1870}, {1872, 1872}, {1873, 1872}, {1874, 1872}, {1876, 1875},
               {1879, 1877}, {1871, 1870}, {100, 1800},  {9999, 3697}, {3699, 3697}};
  for (const auto& c : cases) EXPECT_EQ(bcd::com_on_grid(c.in), c.out) << c.in;
}

TEST(bcd, adf_words_give_hundreds_over_two_words_and_refuse_non_digits) {
  const auto f = bcd::adf(0x0350, 0x0105);  // 1350.5 kHz
  ASSERT_TRUE(f);
  EXPECT_EQ(f->hundreds, 13u);
  EXPECT_EQ(f->tens, 5u);
  EXPECT_EQ(f->units, 0u);
  EXPECT_EQ(f->tenths, 5u);
  EXPECT_FALSE(bcd::adf(0x0000, 0x0000)) << "0 kHz is no frequency";
  EXPECT_FALSE(bcd::adf(0x035A, 0x0000));
  EXPECT_FALSE(bcd::adf(0x0350, 0x000C));
  EXPECT_FALSE(bcd::adf(0xFFFF, 0x0000));
  EXPECT_EQ(bcd::drum_digit(0xC5, 0), 5u);
  EXPECT_EQ(bcd::drum_digit(0xC5, 1), 9u) << "a drum of ten images holds a stray nibble at 9";
}

}  // namespace
