// The artwork of each gauge against the size the panel shows it at.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "host/drawn_size.h"
#include "host/render.h"
#include "host_fixture.h"

namespace {

class drawn_size : public cvtest::host_test {
 protected:
  cvhost::bitmap_store bitmaps;
  void SetUp() override {
    host_test::SetUp();
    std::string error;
    ASSERT_TRUE(bitmaps.load_folder(cvhost::bitmap_store::default_folder(), error)) << error;
  }
  const cvhost::drawn_size* find(const std::vector<cvhost::drawn_size>& sizes, const std::string& gauge) {
    for (const auto& d : sizes)
      if (d.gauge == gauge) return &d;
    return nullptr;
  }
};

TEST_F(drawn_size, MeasuresTheRootBitmapAgainstTheScreenBox) {
  // The window icon's spot is 19 x 19; the second window is shown at half its design size.
  std::string error;
  ASSERT_TRUE(
      host.load_panel_text("[Window Titles]\nWindow00=Main Panel\nWindow01=Half\n"
                           "[Window00]\nfile=panel_main.bmp\nsize_mm=1024,768\nvisible=1\n"
                           "gauge00=Corvane!toggle_radio, 100, 400, 38, 38\n"
                           "gauge01=Corvane!toggle_atc, 300, 400\n"
                           "gauge02=Corvane!toggle_lights, 340, 400, 22, 17\n"
                           "gauge03=Corvane!systems, 0, 0, 1, 1\n"
                           "[Window01]\nsize_mm=1024,768\nwindow_size=0.5,0.5\nposition=0\n"
                           "gauge00=Corvane!toggle_clock, 0, 0, 38, 38\n"
                           "gauge01=Corvane!toggle_gps, 40, 0, 76, 76\n",
                           error))
      << error;
  const auto sizes = cvhost::drawn_sizes(host, bitmaps);
  struct row {
    const char* window;
    const char* gauge;
    int shown_w, shown_h;
    bool at_size;
  };
  const row rows[] = {
      {"Main Panel", "toggle_radio", 38, 38, false},  // blown up twice
      {"Main Panel", "toggle_atc", 19, 19, true},     // its own size
      {"Main Panel", "toggle_lights", 22, 17, true},  // 0.86 x 1.12: within
      {"Main Panel", "systems", 1, 1, true},          // a hidden pixel, no picture
      {"Half", "toggle_clock", 19, 19, true},         // 38 design units at half scale
      {"Half", "toggle_gps", 38, 38, false},
  };
  ASSERT_EQ(sizes.size(), std::size(rows));
  for (const row& r : rows) {
    const cvhost::drawn_size* d = find(sizes, r.gauge);
    ASSERT_NE(d, nullptr) << r.gauge;
    EXPECT_EQ(d->drawn_w, 19) << r.gauge;
    EXPECT_EQ(d->window, r.window) << r.gauge;
    EXPECT_EQ(d->shown_w, r.shown_w) << r.gauge;
    EXPECT_EQ(d->shown_h, r.shown_h) << r.gauge;
    EXPECT_EQ(d->at_size(), r.at_size) << cvhost::describe(*d);
    EXPECT_EQ(cvhost::describe(*d).find("OUT") != std::string::npos, !r.at_size) << cvhost::describe(*d);
  }
}

// The one panel still drawn at its old size: its selectors' legends do not fit yet.
constexpr std::string_view not_yet_at_size[] = {"ovhd_elecmeter"};

TEST_F(drawn_size, EveryGaugeOfTheBundledPanelIsDrawnAtItsSize) {
  load_bundled_panel();
  const auto sizes = cvhost::drawn_sizes(host, bitmaps);
  EXPECT_GE(sizes.size(), 90u);
  for (const auto& d : sizes) {
    const bool exempt =
        std::find(std::begin(not_yet_at_size), std::end(not_yet_at_size), d.gauge) != std::end(not_yet_at_size);
    EXPECT_NE(d.at_size(), exempt) << cvhost::describe(d) << (exempt ? ": now at size, take it out of the list" : "");
  }
}

}  // namespace
