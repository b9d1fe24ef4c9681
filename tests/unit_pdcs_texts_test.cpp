// The EPR texts of the display unit: four characters whatever the value, written by the
// gauge for each rating. No host view holds them, so the gauge callback runs here directly.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "module/gauges.h"
#include "module/reset.h"
#include "pdcs/texts.h"
#include "state/state.h"

namespace {

using namespace cv;

TEST(PdcsTexts, EveryValueFitsFourCharacters) {
  struct text_case {
    double epr;
    const char* text;
  };
  for (const text_case& c : std::initializer_list<text_case>{{2.15, "2.15"},
                                                             {1.8792, "1.88"},
                                                             {9.99, "9.99"},
                                                             {9.995, "9.99"},
                                                             {1e300, "9.99"},
                                                             {std::numeric_limits<double>::infinity(), "9.99"},
                                                             {-0.01, "0.00"},
                                                             {-1e300, "0.00"},
                                                             {std::numeric_limits<double>::quiet_NaN(), "0.00"}}) {
    char buffer[epr_text_size + 1];
    std::memset(buffer, '#', sizeof buffer);
    epr_text& text = *reinterpret_cast<epr_text*>(buffer);
    format_epr(text, c.epr);
    EXPECT_STREQ(buffer, c.text) << c.epr;
    EXPECT_EQ(buffer[epr_text_size], '#') << "written past the text";
  }
}

class PdcsGaugeTexts : public ::testing::Test {
 protected:
  void SetUp() override { reset_module_state(); }
  void TearDown() override { reset_module_state(); }
  void frame() { gauges::pdcs.gauge_callback(&gauges::pdcs, cv::abi::service_pre_draw, 0); }
};

TEST_F(PdcsGaugeTexts, EachRatingWritesItsTexts) {
  electrical.ac_bus_1 = electrical.ac_bus_2 = 28;
  frame();
  // The first run fills the entry fields.
  const pdcs_entry_text_record& e = pdcs_entry_texts;
  EXPECT_STREQ(e.to_oat_c, "???");
  EXPECT_STREQ(e.assumed_temp_f, "???");
  EXPECT_STREQ(e.field_elevation, "????");
  EXPECT_STREQ(e.load_index, "30");
  EXPECT_STREQ(e.clb_manual_ias, "320");  // as its value: the page and the bug agree
  EXPECT_STREQ(e.crz_manual_mach, "740");
  EXPECT_STREQ(e.wind, "   0");
  performance_state& p = performance;
  p.pdcs_mode_selector = 1;
  p.pdcs_page = 6;
  p.pdcs_to_full_engaged = 0;
  p.assumed_temp_c = 30;
  frame();
  EXPECT_STREQ(pdcs_texts.to_epr_1, "2.14");
  EXPECT_STREQ(pdcs_texts.to_epr_2, "2.14");
  EXPECT_STREQ(pdcs_texts.reduced_epr_1, "2.14");
  EXPECT_STREQ(pdcs_texts.reduced_epr_2, "2.14");

  services.total_air_temp = 15;
  services.pressure_altitude = 10000;
  p.pdcs_mode_selector = 2;
  frame();
  EXPECT_STREQ(pdcs_texts.climb_epr, "2.07");

  services.gross_weight_lb = 100000;
  services.indicated_altitude = 33000;
  p.pdcs_mode_selector = 3;
  p.pdcs_page = 13;
  frame();
  EXPECT_STREQ(pdcs_texts.cruise_epr, "1.90");

  p.pdcs_mode_selector = 5;
  frame();
  EXPECT_STREQ(pdcs_texts.hold_epr, "1.43");

  // Other service codes do nothing.
  p.pdcs_mode_selector = 3;
  p.pdcs_page = 14;
  for (int service = 0; service < 18; ++service) {
    if (service != cv::abi::service_pre_draw) gauges::pdcs.gauge_callback(&gauges::pdcs, service, 0);
  }
  EXPECT_STREQ(pdcs_texts.cruise_epr, "1.90");
}

}  // namespace
