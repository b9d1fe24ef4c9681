// The artwork of each gauge against the size the panel shows it at.
#include <gtest/gtest.h>

#include <string>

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

// Gauges whose artwork is drawn at the size the bundled panel shows it.
constexpr const char* at_size[] = {
    "asi", "altimeter", "vsi", "rmi", "ra", "omi", "comparator", "marker_switch", "gps_switch",
    "ovhd_fltcontrol", "ovhd_gen", "ovhd_csd", "ovhd_fuel",
    "adi", "hsi", "gyro_capt", "fo_gyro", "ovhd_apu", "ovhd_hyd", "ovhd_doorcvr", "ovhd_iceprot", "ovhd_seat_belt",
    "epr_1", "epr_2", "n1_1", "n1_2", "n2_1", "n2_2", "egt_1", "egt_2", "ff_1", "ff_2",
    "oil_press_1", "oil_press_2", "oil_temp_1", "oil_temp_2", "oil_qty_1", "oil_qty_2",
    "fuel_qty_left", "fuel_qty_center", "fuel_qty_right", "flap", "yaw_damp_ind", "engine_lights", "toggle_overhead1_close", "ovhd_press2", "ovhd_ac",
    "ovhd_press", "ovhd_pneu",
    "radio1",
};

TEST_F(drawn_size, TheListedGaugesAreDrawnAtTheirSizeOnTheMainPanel) {
  load_bundled_panel();
  const auto sizes = cvhost::drawn_sizes(host, bitmaps);
  for (const char* gauge : at_size) {
    bool placed = false;
    for (const auto& d : sizes) {
      if (d.gauge != gauge) continue;
      placed = true;
      EXPECT_TRUE(d.at_size()) << cvhost::describe(d);
    }
    EXPECT_TRUE(placed) << gauge << " is placed nowhere";
  }
}

}  // namespace
