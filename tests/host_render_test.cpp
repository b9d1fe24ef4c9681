// The renderer on a small fixture gauge of its own, and on the module's panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <numbers>

#include "host/aircraft/aircraft.h"
#include "host/render.h"
#include "links/host_globals.h"
#include "host/scenario.h"
#include "host_fixture.h"
#include "instruments/attitude_layout.h"
#include "links/host_globals.h"
#include "module/gauge.h"
#include "tools/art/paint.h"

namespace {

using namespace cv;
namespace abi = cv::abi;
using cvraster::image;
using cvraster::rgb;

int brightness(rgb c) { return (c.r + c.g + c.b) / 3; }

// How far the brightest pixel on a circle about the pivot lies from `degrees`.
double miss_degrees(const image& img, double px, double py, double radius, double degrees) {
  double best = 0.0;
  int best_light = -1;
  for (double a = 0.0; a < 360.0; a += 0.5) {
    const cvraster::point u = cvraster::direction(a);
    const int light =
        brightness(img.at(static_cast<int>(px + 0.5 + u.x * radius), static_cast<int>(py + 0.5 + u.y * radius)));
    if (light > best_light) best_light = light, best = a;
  }
  const double d = std::fabs(std::fmod(best - degrees + 540.0, 360.0) - 180.0);
  return best_light > 100 ? d : 360.0;
}

rgb towards(const image& img, double px, double py, double degrees, double radius) {
  const cvraster::point u = cvraster::direction(degrees);
  return img.at(static_cast<int>(px + 0.5 + u.x * radius), static_cast<int>(py + 0.5 + u.y * radius));
}

// The dial and its needle share one calibration: 0 lower left, 10 at the top, 100
// lower right.
constexpr scale_point scale[] = {{29, 71, 0.0}, {50, 20, 10.0}, {71, 71, 100.0}};
constexpr art::dial_row dials[] = {{1, 101, 101, 50, 50, 40, scale, 0.0, 10.0, 0.0}};
constexpr art::needle_row needles[] = {{2, 7, 41, 3, 38}};
const art::sheet fixture_sheet{.name = "fixture", .dials = dials, .needles = needles};

constexpr rgb red{220, 0, 0}, green{0, 220, 0}, blue{0, 0, 220}, yellow{230, 230, 0}, cyan{0, 230, 230};

auto nonlinearity = nonlinearity_from(scale);
// Background (1); needle (2); icon of three (10..12) at (80, 0), lit; a hidden square
// (20) at (0, 0) whose child (21) sits at (0, 10); a hidden tree (30) at (0, 20) with
// its child (31) at (0, 30); a keyed square (40) at (40, 80) with a white middle; a
// text box at (10, 88) of 40 by 10; a needle with no table (3) at (50, 50).
cv::abi::element_needle free_needle = needle(2, 50, 50, 3, 38, nullptr, nullptr, 0, 0);
cv::abi::element_string label = text(10, 88, {40, 10, 0x00FFFFFF, 0x000000FF, 32}, nullptr);
cv::abi::element_static_image keyed = static_image(40, 40, 80, nullptr, cv::abi::image_use_transparency);
cv::abi::element_static_image tree_child = static_image(31, 0, 30);
element_header* tree_children[] = {&tree_child.header, nullptr};
cv::abi::element_static_image tree = static_image(30, 0, 20, tree_children, cv::abi::image_hidden_tree);
cv::abi::element_static_image hidden_child = static_image(21, 0, 10);
element_header* hidden_children[] = {&hidden_child.header, nullptr};
cv::abi::element_static_image hidden = static_image(20, 0, 0, hidden_children, cv::abi::image_hidden);
cv::abi::element_icon lamp = icon(10, 80, 0, 3, nullptr, nullptr, cv::abi::image_use_bright);
cv::abi::element_needle pointer = needle(2, 50, 50, 3, 38, nullptr, nonlinearity.data(), 3, 0);
element_header* on_dial[] = {&pointer.header, &lamp.header,  &hidden.header,      &tree.header,
                             &keyed.header,   &label.header, &free_needle.header, nullptr};
cv::abi::element_static_image dial = static_image(1, 0, 0, on_dial);
element_header* roots[] = {&dial.header, nullptr};

class render_fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& p : cvart::paint(fixture_sheet)) bitmaps.add(p.id, std::move(p.img));
    bitmaps.add(10, image(10, 10, red));
    bitmaps.add(11, image(10, 10, green));
    bitmaps.add(12, image(10, 10, blue));
    for (int id : {20, 30}) bitmaps.add(id, image(5, 5, yellow));
    for (int id : {21, 31}) bitmaps.add(id, image(5, 5, cyan));
    image square(10, 10);
    cvraster::fill_rect(square, 4, 4, 2, 2, {255, 255, 255});
    bitmaps.add(40, square);
    shown[&free_needle.header].value = std::numeric_limits<double>::quiet_NaN();
  }

  image draw(bool night = false) {
    faults.clear();
    const cvhost::shown_fn fn = [this](const element_header* e) {
      auto it = shown.find(e);
      return it != shown.end() ? it->second : cvhost::element_view{};
    };
    return cvhost::draw_gauge(roots, bitmaps, fn, {night}, faults).img;
  }

  cvhost::bitmap_store bitmaps;
  std::map<const element_header*, cvhost::element_view> shown;
  std::vector<std::string> faults;
};

TEST_F(render_fixture, NeedleTipLandsOnTheMarkItsCalibrationGives) {
  struct reading {
    double value, degrees;
  };
  for (const reading r : {reading{10.0, 0.0}, reading{0.0, 225.0}, reading{20.0, 15.0}, reading{55.0, 67.5}}) {
    shown[&pointer.header].value = r.value;
    const image img = draw();
    ASSERT_EQ(img.w, 101);
    EXPECT_LE(miss_degrees(img, 50, 50, 25.0, r.degrees), 2.0) << r.value << ": the needle";
    EXPECT_LE(miss_degrees(img, 50, 50, 32.0, r.degrees), 2.5) << r.value << ": near its tip";
    EXPECT_LT(brightness(towards(img, 50, 50, r.degrees + 40.0, 30.0)), 60) << r.value << ": nothing beside it";
    if (std::fmod(r.value, 10.0) == 0.0) {
      EXPECT_GT(brightness(towards(img, 50, 50, r.degrees, 39.0)), 150) << r.value << ": the mark beyond the tip";
    }
  }
  EXPECT_TRUE(faults.empty());
}

TEST_F(render_fixture, NeedleHeldAtItsEndsAndUndrawnForNaN) {
  shown[&pointer.header].value = 1e300;
  EXPECT_GT(brightness(towards(draw(), 50, 50, 135.0, 30.0)), 150) << "held at 100";
  shown[&pointer.header].value = -1e300;
  EXPECT_GT(brightness(towards(draw(), 50, 50, 225.0, 30.0)), 150) << "held at 0";
  shown[&pointer.header].value = std::numeric_limits<double>::quiet_NaN();
  const image img = draw();
  for (double degrees = 0.0; degrees < 360.0; degrees += 5.0)
    EXPECT_LT(brightness(towards(img, 50, 50, degrees, 20.0)), 60) << degrees;
  // With no table the value is the angle.
  shown[&free_needle.header].value = 90.0 + 360.0;
  EXPECT_GT(brightness(towards(draw(), 50, 50, 90.0, 30.0)), 150);
  EXPECT_TRUE(faults.empty());
}

TEST_F(render_fixture, IconIndexSelectsItsImage) {
  struct pick {
    double value;
    bool drawn;
    rgb colour;
  };
  for (const pick p : {pick{0.0, true, red}, pick{1.0, true, green}, pick{2.9, true, blue}, pick{7.0, true, blue},
                       pick{-3.0, true, red}, pick{std::numeric_limits<double>::quiet_NaN(), false, {}}}) {
    shown[&lamp.header].value = p.value;
    const rgb c = draw().at(85, 5);
    if (p.drawn) {
      EXPECT_EQ(c, p.colour) << p.value;
    } else {
      EXPECT_EQ(c, cvart::colour(art::ink::black)) << "the dial shows where no icon is drawn";
    }
  }
}

TEST_F(render_fixture, HiddenElementsTransparencyAndText) {
  shown[&label.header].text = "";
  const image without_text = draw();
  EXPECT_NE(without_text.at(2, 2), yellow) << "a hidden element is not drawn";
  EXPECT_EQ(without_text.at(2, 12), cyan) << "its child is";
  EXPECT_NE(without_text.at(2, 22), yellow) << "a hidden tree is not drawn";
  EXPECT_NE(without_text.at(2, 32), cyan) << "nor its children";
  EXPECT_EQ(without_text.at(41, 81), cvart::colour(art::ink::black)) << "the dial shows through black";
  EXPECT_EQ(without_text.at(44, 84), (rgb{255, 255, 255}));

  shown[&label.header].text = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
  const image with_text = draw();
  long changed = 0;
  for (int y = 0; y < with_text.h; ++y) {
    for (int x = 0; x < with_text.w; ++x) {
      if (with_text.at(x, y) == without_text.at(x, y)) continue;
      ++changed;
      EXPECT_TRUE(x >= 10 && x < 50 && y >= 88 && y < 98) << "ink outside the box at " << x << "," << y;
    }
  }
  EXPECT_GT(changed, 20);
}

TEST_F(render_fixture, NightDimsImagesNotFlaggedBright) {
  shown[&pointer.header].value = 10.0;
  const image day = draw(false), night = draw(true);
  EXPECT_LT(brightness(towards(night, 50, 50, 0.0, 30.0)), brightness(towards(day, 50, 50, 0.0, 30.0)) / 2);
  EXPECT_EQ(night.at(85, 5), day.at(85, 5)) << "the lit icon is as bright by night";
}

TEST_F(render_fixture, MissingBitmapIsAPlaceholderAndAFault) {
  cvhost::bitmap_store partial;
  for (auto& p : cvart::paint(fixture_sheet)) partial.add(p.id, std::move(p.img));
  std::swap(bitmaps, partial);
  const image img = draw();
  EXPECT_EQ(img.at(0, 10), (rgb{255, 0, 255})) << "a crossed box where the child was";
  ASSERT_FALSE(faults.empty());
  EXPECT_NE(faults[0].find("bitmap 10, which is missing"), std::string::npos) << faults[0];
}

// A drum strip behind its window, a bar turned as a sprite, a slid square.
constexpr art::drum_row drums[] = {{50, 12, 16}};
const art::sheet moving_sheet{.name = "moving", .drums = drums};
f64 CV_HOSTCALL axis(abi::element_moving_image*) { return 0.0; }
cv::abi::element_moving_image drum = moving_image(50, 60, 20, 0.0, 0.0, nullptr, 0.0, 9.0, axis);
cv::abi::element_sprite bar = [] {
  cv::abi::element_sprite s{};
  s.header = element_base(abi::kind_sprite, 60, 20, 60, nullptr, 0);
  s.header.ofs = {10, 2};
  s.scale_x = s.scale_y = 1.0;
  s.scale_0 = 1.0;
  return s;
}();
cv::abi::element_slider block = slider(70, 80, 80, 2.0, nullptr, 1.0, nullptr);
element_header* moving_parts[] = {&drum.header, &bar.header, &block.header, nullptr};
cv::abi::element_static_image moving_face = static_image(1, 0, 0, moving_parts);
element_header* moving_roots[] = {&moving_face.header, nullptr};

TEST_F(render_fixture, MovingImagesSpritesAndSliders) {
  for (auto& p : cvart::paint(moving_sheet)) bitmaps.add(p.id, std::move(p.img));
  image beam(21, 5, {255, 255, 255});
  bitmaps.add(60, beam);
  bitmaps.add(70, image(3, 3, green));
  const image strip = *bitmaps.find(50);
  auto draw_moving = [&] {
    const cvhost::shown_fn fn = [this](const element_header* e) {
      auto it = shown.find(e);
      return it != shown.end() ? it->second : cvhost::element_view{};
    };
    return cvhost::draw_gauge(moving_roots, bitmaps, fn, {}, faults).img;
  };
  for (double digit : {0.0, 3.0, 9.0, 12.0}) {
    shown[&drum.header].y = digit;
    const image img = draw_moving();
    const int cell = static_cast<int>(std::min(digit, 9.0));
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 12; ++x) ASSERT_EQ(img.at(60 + x, 20 + y), strip.at(x, cell * 16 + y)) << "digit " << digit;
    EXPECT_NE(img.at(60, 19), strip.at(0, cell * 16 + 15)) << "nothing of the strip outside its window";
  }
  shown[&bar.header].rotation = 0.0;
  image img = draw_moving();
  EXPECT_EQ(img.at(12, 60), (rgb{255, 255, 255}));
  EXPECT_NE(img.at(20, 52), (rgb{255, 255, 255}));
  shown[&bar.header].rotation = std::numbers::pi / 2.0;
  shown[&bar.header].value = 5.0;
  img = draw_moving();
  // The move turns with the texture: along the bar, which now points down.
  EXPECT_EQ(img.at(20, 73), (rgb{255, 255, 255})) << "turned upright about its centre, moved along itself";
  EXPECT_NE(img.at(25, 52), (rgb{255, 255, 255})) << "not moved right on the screen";
  EXPECT_NE(img.at(17, 60), (rgb{255, 255, 255}));
  shown[&block.header].value = 3.0;
  shown[&block.header].y = std::numeric_limits<double>::infinity();
  img = draw_moving();
  EXPECT_EQ(img.at(87, 81), green) << "x times its scale; an infinite y stays put";
  EXPECT_TRUE(faults.empty());
}

class render_panel : public cvtest::host_test {
 protected:
  cvhost::bitmap_store bitmaps;
  void load_bitmaps() {
    std::string error;
    ASSERT_TRUE(bitmaps.load_folder(cvhost::bitmap_store::default_folder(), error)) << error;
  }
};

TEST_F(render_panel, EveryBitmapTheGaugesNameExistsAndEveryBitmapIsNamed) {
  load_bitmaps();
  const std::map<int, std::string> named = cvhost::named_bitmaps(host, &bitmaps);
  ASSERT_FALSE(named.empty());
  for (const auto& [id, who] : named) EXPECT_NE(bitmaps.find(id), nullptr) << who << " names bitmap " << id;
  std::ifstream manifest(cvhost::bitmap_store::default_folder() + "/manifest.txt");
  int id = 0, mask_of = 0;
  std::string rest;
  long listed = 0;
  while (manifest >> id >> mask_of && std::getline(manifest, rest)) {
    ++listed;
    EXPECT_TRUE(named.count(id) != 0) << "bitmap " << id << " (" << rest << ") is named by no element";
  }
  EXPECT_EQ(listed, static_cast<long>(bitmaps.size()));
}

TEST_F(render_panel, WindowBackgroundGaugesScaledAndUnsizedPlacements) {
  load_bitmaps();
  std::string error;
  ASSERT_TRUE(
      host.load_panel_text("[Window Titles]\nWindow00=Main Panel\n[Window00]\nfile=panel_main.bmp\n"
                           "size_mm=1024\nvisible=1\n"
                           "gauge00=Corvane!toggle_radio, 100, 400, 38, 38\n"
                           "gauge01=Corvane!toggle_atc, 300, 400\n",
                           error))
      << error;
  host.start();
  host.run_frames(1);
  const image img = cvhost::render_window(host, 0, bitmaps);
  const image& background = *bitmaps.window("panel_main.bmp");
  ASSERT_EQ(img.w, background.w);
  ASSERT_EQ(img.h, background.h);
  const image& spot = *bitmaps.find(0x2100);
  // Twice its size: the spot's middle at the middle of its box, its corner at the box's corner.
  EXPECT_NEAR(brightness(img.at(100 + 19, 400 + 19)), brightness(spot.at(9, 9)), 16);
  EXPECT_NEAR(brightness(img.at(100, 400)), brightness(spot.at(0, 0)), 8);
  EXPECT_NE(img.at(100 + 37, 400 + 37), background.at(100 + 37, 400 + 37)) << "the whole box is the spot's";
  EXPECT_EQ(img.at(140, 440), background.at(140, 440));
  // A placement without a size shows the gauge at its own size.
  for (int y = 0; y < spot.h; ++y)
    for (int x = 0; x < spot.w; ++x) ASSERT_EQ(img.at(300 + x, 400 + y), spot.at(x, y)) << x << "," << y;
  EXPECT_EQ(img.at(300 + spot.w, 400 + spot.h), background.at(300 + spot.w, 400 + spot.h));
  EXPECT_TRUE(host.violations().empty());
}

TEST_F(render_panel, MissingBackgroundOrBitmapIsReportedByTheHost) {
  cvhost::bitmap_store empty;
  std::string error;
  ASSERT_TRUE(host.load_panel_text(
      "[Window Titles]\nWindow00=Main Panel\n[Window00]\nfile=nowhere.bmp\nsize_mm=300\nvisible=1\n"
      "gauge00=Corvane!toggle_radio, 10, 10, 19, 19\n",
      error))
      << error;
  host.start();
  host.run_frames(1);
  const image img = cvhost::render_window(host, 0, empty);
  EXPECT_EQ(img.w, 1024) << "the main panel spans the screen whatever its design width";
  EXPECT_EQ(img.h, 768) << "without its background its height is three quarters of its width";
  EXPECT_EQ(img.at(36, 36), (rgb{255, 0, 255})) << "the placeholder scaled from 10,10 in design units";
  ASSERT_EQ(host.violations().size(), 2u);
  EXPECT_NE(host.violations()[0].find("nowhere.bmp is missing"), std::string::npos) << host.violations()[0];
  EXPECT_NE(host.violations()[1].find("toggle_radio: element 0 names bitmap 8448"), std::string::npos)
      << host.violations()[1];
  host.reset();
}

TEST_F(render_panel, PictureCommandWritesPngsOfTheWindows) {
  cvhost::register_picture_scenario_commands();
  const auto dir = std::filesystem::temp_directory_path() / ("corvane-pictures-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::string error;
  ASSERT_TRUE(host.load_panel(cvtest::bundled_panel, error));
  const std::string text = "start\nrun 2f\npicture \"Main Panel\" main.png\npicture all all\n";
  cvhost::scenario_options options;
  options.output_folder = dir.string();
  const cvhost::scenario_result result = cvhost::run_scenario_text(host, text, "pictures.scn", options);
  EXPECT_EQ(result.status, 0) << (result.messages.empty() ? "" : result.messages[0]);
  for (const auto& file : {dir / "main.png", dir / "all" / "main_panel.png"}) {
    std::ifstream f(file, std::ios::binary);
    char signature[8] = {};
    f.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG") << file;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "all" / "overhead.png")) << "closed windows are left out";
  // Pictures go inside the output folder, never beside or above it.
  for (const char* bad :
       {"picture Nowhere x.png\n", "picture \"Main Panel\" x.bmp\n", "picture all\n", "picture all ../up\n",
        "picture \"Main Panel\" /tmp/x.png\n", "picture \"Main Panel\" a/../../x.png\n"}) {
    EXPECT_EQ(cvhost::run_scenario_text(host, bad, "bad.scn", options).status, 2) << bad;
  }
  std::filesystem::remove_all(dir);
}

// A black pixel of the main panel shows the world: sky above the horizon, ground below,
// moving with the attitude; the panel's own pixels stay as they are.
TEST_F(render_panel, the_windshield_shows_the_outside_view_from_the_attitude) {
  load_bitmaps();
  load_bundled_panel();
  const image& background = *bitmaps.window("panel_main.bmp");
  ASSERT_EQ(background.at(300, 40), cvraster::transparent) << "the windshield is pure black";
  host.start();
  // In the simulator's signs: pitch negative nose up, bank positive to the left.
  auto picture = [&](double pitch, double bank, double height_m) {
    host.set(cv::token::pitch_attitude_deg, pitch);
    host.set(cv::token::bank_attitude_deg, bank);
    host.set(cv::token::radio_height_m, height_m);
    host.set(cv::token::on_ground, height_m > 0.0 ? 0.0 : 1.0);
    host.run_frames(1);
    return cvhost::render_window(host, 0, bitmaps);
  };
  auto sky = [](rgb c) { return c.b > c.r + 40 && c.b > c.g; };
  auto ground = [](rgb c) { return c.g >= c.b && !(c.b > c.r + 40); };
  const image level = picture(0.0, 0.0, 0.0);
  EXPECT_TRUE(sky(level.at(300, 40)));
  EXPECT_TRUE(ground(level.at(60, 150)));
  EXPECT_EQ(level.at(530, 575), background.at(530, 575)) << "no view behind the panel";
  EXPECT_LT(std::abs(level.at(470, 150).r - level.at(470, 150).b), 12) << "grey runway ahead on the ground";
  const image nose_up = picture(-10.0, 0.0, 300.0);
  EXPECT_TRUE(sky(nose_up.at(100, 150))) << "pitched up, the horizon drops below the glareshield";
  const image nose_down = picture(5.0, 0.0, 300.0);
  EXPECT_TRUE(ground(nose_down.at(300, 40))) << "pitched down, the ground rises into the windshield";
  const image left = picture(0.0, 30.0, 3000.0);
  EXPECT_TRUE(ground(left.at(40, 120))) << "banked left, the horizon rises on the left";
  EXPECT_TRUE(sky(left.at(980, 120)));
  const image right = picture(0.0, -30.0, 3000.0);
  EXPECT_TRUE(sky(right.at(40, 120))) << "banked right, the horizon rises on the right";
  EXPECT_TRUE(ground(right.at(980, 120)));
  // By night the world outside is dark too.
  host.start_clock(22 * 3600L);
  const image night = picture(0.0, -30.0, 3000.0);
  host.start_clock(12 * 3600L);
  EXPECT_LT(brightness(night.at(40, 120)), brightness(right.at(40, 120)) / 4);
  EXPECT_EQ(right.at(530, 575), background.at(530, 575));
}

// A picture made with the cache is the picture made afresh, frame after frame, whatever
// changes: needles moving in flight, lights flipped by a click, the outside view, the
// panel going dark; and an unchanged gauge is not drawn again.
// On a screen twice as large the simulator shows the same panel with twice the pixels:
// each 2 x 2 block of the 2x picture is, all but at edges, the 1x picture's pixel there.
TEST_F(render_panel, a_window_at_twice_the_scale_is_the_same_picture_with_twice_the_pixels) {
  load_bitmaps();
  load_bundled_panel();
  for (const cvhost::panel_window& w : host.panel().windows) host.set_window_visible(w.title, true);
  host.start();
  host.run_frames(2);
  cvhost::render_cache cache;
  for (size_t w = 0; w < host.panel().windows.size(); ++w) {
    const std::string& title = host.panel().windows[w].title;
    const image one = cvhost::render_window(host, static_cast<int>(w), bitmaps);
    const image two = cvhost::render_window(host, static_cast<int>(w), bitmaps, nullptr, 2);
    ASSERT_NEAR(two.w, 2 * one.w, 1) << title;
    ASSERT_NEAR(two.h, 2 * one.h, 1) << title;
    long alike = 0;
    for (int y = 0; y + 1 < one.h && 2 * y + 1 < two.h; ++y) {
      for (int x = 0; x + 1 < one.w && 2 * x + 1 < two.w; ++x) {
        const int four = (brightness(two.at(2 * x, 2 * y)) + brightness(two.at(2 * x + 1, 2 * y)) +
                          brightness(two.at(2 * x, 2 * y + 1)) + brightness(two.at(2 * x + 1, 2 * y + 1))) /
                         4;
        alike += std::abs(four - brightness(one.at(x, y))) <= 24 ? 1 : 0;
      }
    }
    EXPECT_GT(static_cast<double>(alike) / (static_cast<double>(one.w - 1) * (one.h - 1)), 0.9) << title;
    const image cached = cvhost::render_window(host, static_cast<int>(w), bitmaps, &cache, 2);
    EXPECT_TRUE(cached.w == two.w && cached.h == two.h && cached.px == two.px) << title << ": the cache at 2x";
  }
}

TEST_F(render_panel, the_cache_draws_what_a_fresh_picture_draws_and_redraws_only_changed_gauges) {
  load_bitmaps();
  load_bundled_panel();
  for (const cvhost::panel_window& w : host.panel().windows) host.set_window_visible(w.title, true);
  host.start();
  cvhost::render_cache cache;
  const auto same_pictures = [&](const char* when) {
    for (size_t w = 0; w < host.panel().windows.size(); ++w) {
      const image cached = cvhost::render_window(host, static_cast<int>(w), bitmaps, &cache);
      const image fresh = cvhost::render_window(host, static_cast<int>(w), bitmaps);
      EXPECT_TRUE(cached.w == fresh.w && cached.h == fresh.h && cached.px == fresh.px)
          << when << ": " << host.panel().windows[w].title;
    }
  };
  host.run_frames(2);
  same_pictures("first");
  const long drawn = cache.gauges_drawn;
  same_pictures("nothing run");
  EXPECT_EQ(cache.gauges_drawn, drawn) << "nothing changed, nothing drawn again";
  EXPECT_GT(cache.gauges_kept, 0);
  // Nor composed again: the cached picture of each window is the last one.
  const long composed = cache.windows_composed;
  same_pictures("nothing run again");
  EXPECT_EQ(cache.windows_composed, composed);
  EXPECT_GE(cache.windows_kept, static_cast<long>(host.panel().windows.size()));
  struct step {
    const char* what;
    std::function<void()> act;
  } steps[] = {
      {"engines spooling",
       [&] {
         host.set(cv::token::engine_1_n1_pct, 60);
         host.set(cv::token::engine_2_n2_pct, 70);
       }},
      {"the information panel clicked", [&] { host.click("test", 50, 50); }},
      {"banked in the air",
       [&] {
         host.set(cv::token::on_ground, 0);
         host.set(cv::token::radio_height_m, 900);
         host.set(cv::token::bank_attitude_deg, 20);
       }},
      {"night falls", [&] { host.start_clock(22 * 3600L); }},
      {"the panel dark", [&] { host.set_var("host_panel_dark", 1); }},
  };
  for (const step& s : steps) {
    s.act();
    host.run_frames(3);
    const long before = cache.gauges_drawn;
    same_pictures(s.what);
    EXPECT_GT(cache.gauges_drawn, before) << s.what << ": something was drawn again";
  }
  // The outside moving alone (no frame run, so no gauge changed) is composed again.
  {
    const long before = cache.windows_composed;
    host.set(cv::token::bank_attitude_deg, -15);
    same_pictures("the outside moved alone");
    EXPECT_GT(cache.windows_composed, before);
  }
  // A frame in which little moves draws few gauges again.
  host.run_frames(18);
  same_pictures("settled");
  const long settled = cache.gauges_drawn;
  host.run_frames(1);
  same_pictures("a quiet frame");
  EXPECT_LT(cache.gauges_drawn - settled, static_cast<long>(host.instances().size()) / 4);
}

// The attitude sphere as the pilot sees it under the simulator's signs (pitch negative nose
// up, bank positive left): nose up, sky below the aircraft symbol; banked right, the
// horizon raised on the right.
TEST_F(render_panel, the_attitude_sphere_shows_the_aircrafts_attitude) {
  load_bitmaps();
  load_bundled_panel();
  host.start();
  for (const char* bus : {"battery_bus", "ac_standby_bus", "dc_standby_bus"}) host.set_var(bus, 28);
  host.set_var("gyro_erection_offset", 0);
  host.run_frames(20);  // past the ADI's own test display
  const cvhost::gauge_instance* adi = nullptr;
  for (const cvhost::gauge_instance& g : host.instances()) adi = g.placement.gauge == "adi" ? &g : adi;
  ASSERT_NE(adi, nullptr);
  const cvhost::box b = cvhost::gauge_box_of(*adi, cvhost::window_layout_of(host, adi->window, bitmaps), bitmaps);
  // The sphere's pivot in the gauge's pixels, 60 of them its window's radius.
  namespace at = cv::adi_layout;
  const double unit = static_cast<double>(b.w) / at::w;
  const double px = b.x + at::cx * unit, py = b.y + at::cy * unit;
  auto sky = [](rgb c) { return c.b > c.r + 40; };
  auto ground = [](rgb c) { return c.r > c.b + 20; };
  const struct {
    const char* attitude;
    double pitch, bank;
    int dx, dy;  // gauge pixels from the pivot
    bool sky_there;
  } cases[] = {
      {"15 nose up: sky below the symbol", -15.0, 0.0, 0, 12, true},
      {"15 nose down: ground above it", 15.0, 0.0, 0, -12, false},
      {"30 right: ground raised on the right", 0.0, -30.0, 48, -12, false},
      {"30 right: sky lowered on the left", 0.0, -30.0, -48, 12, true},
      {"30 left: sky lowered on the right", 0.0, 30.0, 48, 12, true},
      {"30 left: ground raised on the left", 0.0, 30.0, -48, -12, false},
  };
  for (const auto& c : cases) {
    host.set(cv::token::pitch_attitude_deg, c.pitch);
    host.set(cv::token::bank_attitude_deg, c.bank);
    host.run_frames(1);
    const image img = cvhost::render_window(host, adi->window, bitmaps);
    const rgb at = img.at(static_cast<int>(px + c.dx * unit), static_cast<int>(py + c.dy * unit));
    EXPECT_TRUE(c.sky_there ? sky(at) : ground(at))
        << c.attitude << ": " << int(at.r) << "," << int(at.g) << "," << int(at.b);
  }
}

// The pointers that slide behind windows stand where their values say, in the gauges'
// own pixels (drawn at their size, the main panel shows them 1:1): the glideslope pointers
// down with the deviation, the rising runway right with the localizer and down with height.
TEST_F(render_panel, sliding_pointers_stand_where_their_values_say) {
  load_bitmaps();
  load_bundled_panel();
  host.start();
  for (const char* bus : {"battery_bus", "ac_standby_bus", "dc_standby_bus", "xfr_bus_1", "ac_bus_1"})
    host.set_var(bus, 28);
  host.set_bcd(cv::token::nav1_active_freq_bcd, 0x0950);  // 109.50, a localizer
  host.set(cv::token::instrument_power, 1);
  host.set(cv::token::nav1_glideslope_received, 1);
  host.set(cv::token::nav1_localizer, 1);
  auto box_of = [&](const char* gauge) {
    for (const cvhost::gauge_instance& g : host.instances())
      if (g.placement.gauge == gauge)
        return cvhost::gauge_box_of(g, cvhost::window_layout_of(host, g.window, bitmaps), bitmaps);
    return cvhost::box{};
  };
  const cvhost::box adi = box_of("adi"), hsi = box_of("hsi");
  ASSERT_EQ(adi.w, cv::adi_layout::w);
  ASSERT_EQ(hsi.w, cv::hsi_layout::w);
  auto white = [](rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  // The middle of the white run down a scale's centre, in gauge pixels, leaving out the rows
  // of its dots and centre bar; -1 for none.
  auto middle = [&](const image& img, const cvhost::box& b, int x, int centre, int step, int to) {
    int first = -1, last = -1;
    for (int y = 0; y < to; ++y) {
      const int off = std::abs(y - centre) % step;
      if (std::abs(y - centre) <= 2 * step + 3 && (off <= 3 || off >= step - 3)) continue;
      if (!white(img.at(b.x + x, b.y + y))) continue;
      if (first < 0) first = y;
      last = y;
    }
    return first < 0 ? -1.0 : (first + last) / 2.0;
  };
  namespace a = cv::adi_layout;
  namespace h = cv::hsi_layout;
  // Deviations that put both pointers clear of their scales' marks.
  for (double deviation : {-120.0, -25.0, 25.0, 125.0}) {
    host.set(cv::token::glideslope_deviation, deviation);
    host.set(cv::token::nav1_course_deviation, deviation / 2.0);
    host.set(cv::token::radio_height_m, 0);
    host.run_frames(45);
    const image img = cvhost::render_window(host, 0, bitmaps);
    const double adi_y = middle(img, adi, a::gs_dot_x, a::cy, a::gs_dot_step, a::h);
    EXPECT_NEAR(adi_y, a::cy + deviation * a::gs_travel / 280.0, 1.0) << deviation;
    const double hsi_y = middle(img, hsi, h::gs_dot_x, h::cy, h::gs_dot_step, h::knob_area_y);
    EXPECT_NEAR(hsi_y, h::cy + std::clamp(deviation, -120.0, 120.0) * h::gs_travel / 240.0, 1.0) << deviation;
    // The runway, at 0 ft just under the aircraft symbol, half the localizer's units right
    // (beside its white centre line).
    const int runway_x = static_cast<int>(a::cx + deviation / 2.0 * a::runway_travel_x / 120.0) + 5;
    const rgb runway = img.at(adi.x + runway_x, adi.y + a::runway_y + a::runway_h - 2);
    EXPECT_TRUE(runway.r > 180 && runway.b < 90 && runway.g < 170)
        << deviation << ": " << int(runway.r) << "," << int(runway.g) << "," << int(runway.b);
  }
  // Risen to the foot of its travel at 130 ft and above.
  host.set(cv::token::nav1_course_deviation, 0.0);
  host.set(cv::token::radio_height_m, 200.0);
  host.run_frames(40);
  const image img = cvhost::render_window(host, 0, bitmaps);
  const rgb foot = img.at(adi.x + a::cx + 5, adi.y + a::runway_y + a::runway_travel_y + a::runway_h - 2);
  EXPECT_TRUE(foot.r > 180 && foot.b < 90) << int(foot.r) << "," << int(foot.g) << "," << int(foot.b);

  // The HSI's deviation bar, course straight up: half of full scale (127) on the first dot,
  // each side, and held at 120 short of the second (looked for below the dots' row, clear of
  // the aircraft symbol).
  for (double deviation : {127.0, 63.5, -63.5, -127.0}) {
    host.set(cv::token::nav1_course_deviation, deviation);
    host.run_frames(30);
    const image shown = cvhost::render_window(host, 0, bitmaps);
    const int dot = static_cast<int>(std::lround(std::clamp(deviation, -120.0, 120.0) * 2 * h::dot_step / 127.0));
    EXPECT_TRUE(white(shown.at(hsi.x + h::cx + dot, hsi.y + h::cy + 16))) << deviation;
    EXPECT_FALSE(white(shown.at(hsi.x + h::cx + dot + 3, hsi.y + h::cy + 16))) << deviation;
    EXPECT_FALSE(white(shown.at(hsi.x + h::cx + dot - 3, hsi.y + h::cy + 16))) << deviation;
  }
}

// By night (the time of day) the simulator tints the whole window, its background too; what
// the cockpit's lamps light keeps its brightness: the lit legends with the panel lights on,
// a lit annunciator whatever they are. The host's panel-dark flag puts out the lit legends
// and tints nothing.
TEST_F(render_panel, night_tints_the_window_but_not_what_the_cockpits_lamps_light) {
  load_bitmaps();
  load_bundled_panel();
  cvhost::start_in_state(host, cvair::start_state::ready_to_taxi);
  host.set_var("panel_lighting_switch_a", 1);
  host.start_clock(12 * 3600L);
  host.run_frames(2);
  const image& background = *bitmaps.window("panel_main.bmp");
  const image day = cvhost::render_window(host, 0, bitmaps);
  ASSERT_FALSE(host.element("fd_cont", 1).hidden) << "the flight director's overlay is lit";
  // A plain spot of the flight director's plate, away from its legends and controls; the
  // brightest spot of its panel (158 by 96 at 6, 164).
  const int px = 6 + 70, py = 164 + 88;
  const auto brightest = [](const image& img) {
    int best = 0;
    for (int y = 164; y < 164 + 96; ++y)
      for (int x = 6; x < 6 + 158; ++x) best = std::max(best, brightness(img.at(x, y)));
    return best;
  };
  // MASTER CAUTION, lit ready to taxi (an engine's generator off the bus).
  const int mx = 196 + 72, my = 166 + 14;
  EXPECT_GT(brightness(day.at(px, py)), 60) << "the plate shows round the lit legends";
  EXPECT_EQ(day.at(530, 575), background.at(530, 575));
  ASSERT_GT(brightness(day.at(mx, my)), 100) << "MASTER CAUTION lit";

  host.start_clock(22 * 3600L + 30 * 60L);
  host.run_frames(1);
  const image night = cvhost::render_window(host, 0, bitmaps);
  EXPECT_NEAR(brightness(night.at(530, 575)), brightness(background.at(530, 575)) * 0.3, 2) << "the background dims";
  EXPECT_LT(brightness(night.at(px, py)), brightness(day.at(px, py)) / 2) << "and the gauges";
  EXPECT_GT(brightest(night), brightest(day) * 9 / 10) << "the lit legends glow as by day";
  EXPECT_EQ(night.at(mx, my), day.at(mx, my)) << "a lit light shines";

  host.set_var("panel_lighting_switch_a", 0);
  host.run_frames(1);
  const image unlit = cvhost::render_window(host, 0, bitmaps);
  EXPECT_LT(brightest(unlit), brightest(day) / 2) << "the panel lights off, no glow";
  EXPECT_EQ(unlit.at(mx, my), day.at(mx, my)) << "a lit light still shines";

  host.set_var("panel_lighting_switch_a", 1);
  host.start_clock(12 * 3600L);
  host.globals().set_byte(cv::host_globals::layout::panel_dark_code, 1);
  host.run_frames(2);
  ASSERT_EQ(host.var_value("host_panel_dark"), 1.0);
  const image dark = cvhost::render_window(host, 0, bitmaps);
  EXPECT_TRUE(host.element("fd_cont", 1).hidden) << "the panel dark puts the lit legends out";
  EXPECT_EQ(dark.at(530, 575), background.at(530, 575)) << "and tints nothing";
}

// The stabiliser trim pointers run aft (down the stand, toward NOSE UP) as the trim goes
// nose up, from 0 units at full nose down.
TEST_F(render_panel, the_stabiliser_trim_pointer_runs_toward_nose_up_as_the_trim_does) {
  load_bitmaps();
  load_bundled_panel();
  cvhost::start_in_state(host, cvair::start_state::ready_to_taxi);
  const int stand = host.window_index("Throttle Quadrant");
  host.set_window_visible("Throttle Quadrant", true);
  const cvhost::window_layout layout = cvhost::window_layout_of(host, stand, bitmaps);
  const double zoom = static_cast<double>(layout.screen.w) / layout.design_w;
  // The left pointer's column, beside its track: only the pointer is light there.
  const int column = static_cast<int>(5 * zoom);
  const auto pointer_y = [&](double trim) {
    host.set(cv::token::elevator_trim_rad, trim);
    host.run_frames(2);
    const image img = cvhost::render_window(host, stand, bitmaps);
    int sum = 0, n = 0;
    for (int y = static_cast<int>(150 * zoom); y < static_cast<int>(360 * zoom); ++y)
      if (brightness(img.at(column, y)) > 90) sum += y, ++n;
    EXPECT_GT(n, 0) << trim << ": the pointer is drawn";
    return n > 0 ? sum / n / zoom : 0.0;
  };
  const double nose_down = pointer_y(-0.2), level = pointer_y(0.0), nose_up = pointer_y(0.26);
  EXPECT_LT(nose_down, level);
  EXPECT_LT(level, nose_up);
  EXPECT_NEAR(nose_down, 179, 3) << "held at 0 units, its floor";
  EXPECT_NEAR(nose_up, 328, 3) << "17 units";
}

// The bundled panel's design spaces are its backgrounds' pixels: nothing stretched by accident.
TEST_F(render_panel, each_bundled_window_is_as_large_as_its_background) {
  load_bitmaps();
  load_bundled_panel();
  for (size_t i = 0; i < host.panel().windows.size(); ++i) {
    const cvhost::panel_window& w = host.panel().windows[i];
    if (w.background.empty()) continue;
    const image* bg = bitmaps.window(w.background);
    ASSERT_NE(bg, nullptr) << w.background;
    const cvhost::window_layout l = cvhost::window_layout_of(host, static_cast<int>(i), bitmaps);
    EXPECT_EQ(l.design_w, bg->w) << w.title;
    EXPECT_EQ(l.design_h, bg->h) << w.title;
  }
}

// However large a placement, only its part inside the window is drawn.
TEST_F(render_panel, a_huge_placement_is_clipped_to_its_window) {
  load_bitmaps();
  std::string error;
  ASSERT_TRUE(host.load_panel_text(std::string("[Window Titles]\nWindow00=Main Panel\n") +
                                       "[Window00]\nfile=panel_main.bmp\nsize_mm=1024\nvisible=1\n"
                                       "gauge00=Corvane!toggle_radio, -16000, 300, 16384, 16384\n",
                                   error))
      << error;
  host.start();
  host.run_frames(1);
  const image img = cvhost::render_window(host, 0, bitmaps);
  const image& background = *bitmaps.window("panel_main.bmp");
  ASSERT_EQ(img.w, 1024);
  EXPECT_NE(img.at(380, 700), background.at(380, 700)) << "the right edge of the spot, scaled up";
  EXPECT_EQ(img.at(390, 700), background.at(390, 700));
  EXPECT_EQ(img.at(300, 290), background.at(300, 290));
}

// Another module's gauge is a labelled box where it is placed.
TEST_F(render_panel, another_modules_gauge_is_drawn_as_a_placeholder) {
  load_bitmaps();
  load_bundled_panel();
  const int gps = host.window_index("GPS");
  host.set_window_visible("GPS", true);
  host.start();
  host.run_frames(1);
  const image img = cvhost::render_window(host, gps, bitmaps);
  EXPECT_EQ(img.w, 456);
  EXPECT_EQ(img.at(0, 0), (rgb{150, 150, 150})) << "its frame";
  EXPECT_EQ(img.at(10, 10), (rgb{34, 36, 40}));
  int lettered = 0;
  for (int x = 0; x < img.w; ++x) lettered += img.at(x, img.h / 2 - 3) != rgb{34, 36, 40};
  EXPECT_GT(lettered, 20) << "its name across the middle";
}

// A bitmap that cannot be read stops the folder with one line naming the file.
TEST(BitmapFolder, a_corrupt_bmp_is_refused_naming_its_file) {
  const auto dir = std::filesystem::temp_directory_path() / ("corvane-bad-bmp-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "bitmaps");
  const std::vector<uint8_t> good = cvraster::encode_bmp(image(4, 4, {1, 2, 3}));
  const auto with_height = [&](uint32_t h) {
    std::vector<uint8_t> b = good;
    for (int i = 0; i < 4; ++i) b[22 + static_cast<size_t>(i)] = static_cast<uint8_t>(h >> (8 * i));
    return b;
  };
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* complaint;
  } rows[] = {
      {"random bytes", std::vector<uint8_t>(100, 0x5A), "not a BMP file"},
      {"empty", {}, "not a BMP file"},
      {"a height of -2^31", with_height(0x80000000u), "BMP of a bad size"},
      {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 8), "BMP cut short"},
  };
  const std::string path = (dir / "bitmaps" / "77.bmp").string();
  for (const auto& row : rows) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(row.bytes.data()), static_cast<std::streamsize>(row.bytes.size()));
    cvhost::bitmap_store store;
    std::string error;
    EXPECT_FALSE(store.load_folder(dir.string(), error)) << row.what;
    EXPECT_EQ(error, path + ": " + row.complaint) << row.what;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
