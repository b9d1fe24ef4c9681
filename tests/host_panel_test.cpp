// The panel as the simulator lays it out: panel.cfg read by its rules, the windows on the
// screen, the toggles opening them.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <tuple>
#include <string>

#include "host/panel_layout.h"
#include "host_fixture.h"

namespace {

using cvhost::box;
using cvhost::panel_config;

const std::string titles = "[Window Titles]\nWindow00=Main Panel\n";

std::string parse_error(const std::string& text) {
  panel_config cfg;
  std::string error;
  return cvhost::parse_panel_cfg(text, cfg, error, "p.cfg") ? "" : error;
}

TEST(panel_reader, refuses_what_the_simulator_could_not_show_naming_file_and_line) {
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {titles + "[Window00]\nsize_mm=100000\n", "p.cfg:4: size_mm 100000 is beyond 1..16384"},
      {titles + "[Window00]\nsize_mm=1024,0\n", "p.cfg:4: size_mm 0 is beyond 1..16384"},
      {titles + "[Window00]\nsize_mm=1024\ngauge00=Corvane!asi, 0, 0, 100000, 100000\n",
       "p.cfg:5: gauge width 100000 is beyond 0..16384"},
      {titles + "[Window00]\nsize_mm=1024\ngauge00=Corvane!asi, 2147483647, 0\n",
       "p.cfg:5: gauge x 2147483647 is beyond -16384..16384"},
      {titles + "[Window00]\nsize_mm=1024\ngauge00=Corvane!asi, 0, -99999999999999999999\n",
       "p.cfg:5: gauge y '-99999999999999999999' is not a whole number"},
      {titles + "[Window00]\nsize_mm=1024\ngauge00=Corvane!asi, 0, 0, 10, -5\n",
       "p.cfg:5: gauge height -5 is beyond 0..16384"},
      {titles + "[Window00]\nsize_mm=1024\ngauge00=asi, 0, 0\n", "p.cfg:5: expected module!gauge, x, y[, w[, h]]"},
      {titles + "[Window00\nsize_mm=1024\n", "p.cfg:3: section header '[Window00' is not [NAME]"},
      {titles + "[Window00]\nsize_mm=1024\nwindow_size=nan,0.5\n", "p.cfg:5: window_size needs two numbers"},
      {titles + "[Window00]\nsize_mm=1024\nwindow_size=100,1\n", "p.cfg:5: window_size 100,1 is beyond"},
      {titles + "[Window00]\nsize_mm=1024\nposition=9\n", "p.cfg:5: position 9 is beyond 0..8"},
      {titles + "[Window00]\nsize_mm=1024\nident=PANEL\n", "p.cfg:5: ident 'PANEL' is neither a number"},
      {titles + "[Window00]\nvisible=1\n", "p.cfg:3: [Window00] has no size_mm"},
      {titles + "Window01=Radios\n[Window00]\nsize_mm=1024\n", "p.cfg:3: Window01 has a title but no [Window01]"},
      {titles + "[Window00]\nsize_mm=1024\n[Window00]\nsize_mm=5\n", "p.cfg:5: [Window00] again (first at line 3)"},
      {"[Window00]\nsize_mm=1024\n", "p.cfg: no window"},
      {"", "p.cfg: no window"},
      {std::string("\x7f\x45LF\x01\x02\0\0garbage", 14), "p.cfg: no window"},
  };
  for (const auto& c : cases) {
    const std::string error = parse_error(c.text);
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.text;
  }
}

TEST(panel_reader, windows_come_from_the_titles_in_order_until_the_first_gap) {
  panel_config cfg;
  std::string error;
  ASSERT_TRUE(
      cvhost::parse_panel_cfg("\xEF\xBB\xBF[Window Titles]\r\nWindow00=Main\r\nwindow01=Radios\r\nWindow03=Late\r\n"
                              "[Window01]\nsize_mm=660,1024\nident=010\n"
                              "[Window00]\nsize_mm=1024\nident=MAIN_PANEL\nvisible=1\nwindow_title=ignored\n"
                              "gauge00=Corvane!asi, 8, 266\n"
                              "[Window03]\nsize_mm=10\n[Window09]\nsize_mm=10\n",
                              cfg, error))
      << error;
  ASSERT_EQ(cfg.windows.size(), 2u);
  EXPECT_EQ(cfg.windows[0].title, "Main");
  EXPECT_EQ(cfg.windows[0].ident, 0);
  EXPECT_TRUE(cfg.windows[0].visible);
  EXPECT_EQ(cfg.windows[0].size_mm_h, 0) << "one number: the height follows the background";
  EXPECT_EQ(cfg.windows[0].gauges[0].w, 0) << "no size given";
  EXPECT_EQ(cfg.windows[1].title, "Radios");
  EXPECT_EQ(cfg.windows[1].ident, 10) << "decimal, as the simulator reads it";
  EXPECT_EQ(cfg.windows[1].size_mm_h, 1024);
  ASSERT_EQ(cfg.unused_sections.size(), 2u) << "Window03 follows a gap; Window09 has no title";
  EXPECT_EQ(cfg.unused_sections[0], (std::pair<std::string, int>{"Window03", 14}));
}

TEST(panel_layout, windows_take_their_screen_boxes_as_the_simulator_sizes_them) {
  panel_config cfg;
  std::string error;
  ASSERT_TRUE(
      cvhost::parse_panel_cfg("[Window Titles]\nWindow00=Main\nWindow01=Sized\nWindow02=Scaled\n"
                              "[Window00]\nfile=main.bmp\nsize_mm=800\n"
                              "[Window01]\nsize_mm=660,1024\nwindow_size=0.5,0.9\nwindow_pos=0.25,0.05\n"
                              "[Window02]\nsize_mm=200,100\nposition=8\n",
                              cfg, error))
      << error;
  const auto backgrounds = [](const std::string& file) {
    return file == "main.bmp" ? std::pair{400, 250} : std::pair{0, 0};
  };
  const struct {
    size_t window;
    cvhost::screen_size screen;
    int design_w, design_h;
    box at;
  } cases[] = {
      // The main panel's design width spans the screen; its height from the background's proportions.
      {0, {1024, 768}, 800, 500, {0, 0, 1024, 640}},
      {0, {1600, 1200}, 800, 500, {0, 0, 1600, 1000}},
      // window_size and window_pos are fractions of the screen; size_mm still scales the gauges.
      {1, {1024, 768}, 660, 1024, {256, 38, 512, 691}},
      {1, {1600, 1200}, 660, 1024, {400, 60, 800, 1080}},
      // Without them: size_mm against the main panel's, placed by position (8: bottom right).
      {2, {1024, 768}, 200, 100, {768, 640, 256, 128}},
      {2, {1600, 1200}, 200, 100, {1200, 1000, 400, 200}},
  };
  for (const auto& c : cases) {
    const cvhost::window_layout l = cvhost::layout_window(cfg, c.window, c.screen, backgrounds);
    EXPECT_EQ(l.design_w, c.design_w) << c.window << " on " << c.screen.w;
    EXPECT_EQ(l.design_h, c.design_h) << c.window << " on " << c.screen.w;
    EXPECT_EQ(std::tie(l.screen.x, l.screen.y, l.screen.w, l.screen.h), std::tie(c.at.x, c.at.y, c.at.w, c.at.h))
        << c.window << " on " << c.screen.w;
  }
  // A gauge's box follows the window's scale; extreme boxes stay representable.
  const cvhost::window_layout sized = cvhost::layout_window(cfg, 1, {1024, 768}, backgrounds);
  const box g = cvhost::screen_box(sized, cvhost::design_box({"Corvane", "radio1", 0, 512, 660, 0, 1}, {660, 1024}));
  EXPECT_EQ(g.x, 0);
  EXPECT_EQ(g.y, 346);
  EXPECT_EQ(g.w, 512);
  EXPECT_EQ(g.h, 691);
  const box huge = cvhost::screen_box(sized, {INT_MAX, INT_MIN, INT_MAX, INT_MAX});
  EXPECT_LE(huge.x, 1 << 24);
  EXPECT_GE(huge.w, 0);
}

// Each icon, clicked as the pilot clicks it, opens the window holding what its name says,
// and the gauges there answer clicks.
using panel_test = cvtest::host_test;

TEST_F(panel_test, each_toggle_opens_the_window_holding_its_gauges) {
  load_bundled_panel();
  host.start();
  const struct {
    const char* toggle;
    const char* window;
    const char* gauge;  // placed there; empty for the simulator's own GPS
  } toggles[] = {
      {"toggle_radio", "Radios", "radio1"},
      {"toggle_gps", "GPS", ""},
      {"toggle_throttles", "Throttle Quadrant", "throttles"},
      {"toggle_lights", "Lights", "lights"},
      {"toggle_clock", "Clock", "timer"},
      {"toggle_overhead1", "Overhead", "ovhd_gen"},
      {"toggle_radio2", "Radios 2", "pdcs_cdu"},
  };
  for (const auto& t : toggles) {
    SCOPED_TRACE(t.toggle);
    const int w = host.window_index(t.window);
    ASSERT_GE(w, 0);
    EXPECT_FALSE(host.window_visible(t.window));
    if (*t.gauge != 0) {
      EXPECT_FALSE(host.click(t.gauge, 1, 1)) << "closed: nothing of it can be clicked";
    }
    ASSERT_TRUE(host.click(t.toggle, 9, 9));
    host.run_frames(1);
    for (size_t i = 0; i < host.panel().windows.size(); ++i)
      EXPECT_EQ(host.panel().windows[i].visible, i == 0 || static_cast<int>(i) == w) << host.panel().windows[i].title;
    const auto& gauges = host.panel().windows[static_cast<size_t>(w)].gauges;
    const std::string want = *t.gauge != 0 ? t.gauge : "gps_500";
    EXPECT_TRUE(std::any_of(gauges.begin(), gauges.end(), [&](const auto& g) { return g.gauge == want; }));
    if (std::string(t.toggle) == "toggle_overhead1") {
      ASSERT_TRUE(host.click("toggle_overhead1_close", 9, 9)) << "the Overhead's own CLOSE";
    } else {
      ASSERT_TRUE(host.click(t.toggle, 9, 9));
    }
    EXPECT_FALSE(host.window_visible(t.window));
  }
}

}  // namespace
