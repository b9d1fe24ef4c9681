// The artwork kinds drawn from small tables: each picture shows what its row asks, at
// the places the row gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "host/aircraft/aircraft.h"
#include "tests/host_fixture.h"
#include "tools/art/canvas.h"
#include "tools/art/paint.h"
#include "tools/art/text.h"

namespace {

using namespace cv::art;
using cvraster::image;
using cvraster::rgb;

int brightness(rgb c) { return (c.r + c.g + c.b) / 3; }
bool is_black(rgb c) { return c == cvraster::transparent; }

// A pixel at `radius` from a pivot in the direction of `degrees`.
rgb towards(const image& img, double px, double py, double degrees, double radius) {
  const cvraster::point u = cvraster::direction(degrees);
  return img.at(static_cast<int>(px + 0.5 + u.x * radius), static_cast<int>(py + 0.5 + u.y * radius));
}

std::map<cv::i32, image> painted(const sheet& s) {
  std::map<cv::i32, image> out;
  for (auto& p : cvart::paint(s)) out[p.id] = std::move(p.img);
  return out;
}

// A scale that is not linear: 0 to 10 over the lower left quarter, 10 to 100 over the
// rest to the lower right.
constexpr cv::scale_point scale[] = {{29, 71, 0.0}, {50, 20, 10.0}, {71, 71, 100.0}};
constexpr dial_row dials[] = {{100, 101, 101, 50, 50, 40, scale, 0.0, 10.0, 0.0}};
constexpr range_row ranges[] = {{100, 100.0, 100.0, ink::red}};

TEST(Artwork, DialMarksSitAtTheAnglesOfTheNeedlesOwnCalibration) {
  const sheet s{.name = "dial", .dials = dials, .ranges = ranges};
  const image dial = painted(s).at(100);
  ASSERT_EQ(dial.w, 101);
  // 10 at the top, 20 a sixth of the way from 10 to 100 along its 135 degrees, 100 in red.
  struct mark {
    double degrees;
    bool white;
  };
  for (const mark m : {mark{225.0, true}, mark{0.0, true}, mark{15.0, true}, mark{7.5, false}, mark{250.0, false}}) {
    const rgb c = towards(dial, 50, 50, m.degrees, 38.0);
    EXPECT_EQ(brightness(c) > 150, m.white) << m.degrees << " degrees";
  }
  const rgb limit = towards(dial, 50, 50, 135.0, 36.0);
  EXPECT_GT(limit.r, 180);
  EXPECT_LT(limit.g, 90);
}

// A dial printed on its panel: drawn into the face where it lies, with its own legends
// and a mark at every point, and no bitmap of its own; a second scale lies over it.
TEST(Artwork, ADialPrintedOnItsFaceWithAScaleOverIt) {
  constexpr face_row faces[] = {{300, 120, 120}};
  static constexpr cv::scale_point outer[] = {{5, 25, 0.0}, {25, 5, 1.0}, {45, 25, 2.0}};  // about (25, 25)
  static constexpr cv::scale_point inner[] = {{15, 25, 0.0}, {35, 25, 1.0}};
  constexpr dial_row printed_dials[] = {
      {-1, 50, 50, 25, 25, 20, outer, 0, 0, 0, 1, ink::black, true, false, 300, 40, 30},
      {-1, 50, 50, 25, 25, 10, inner, 0, 0, 0, 1, ink::black, true, true, 300, 40, 30},
  };
  constexpr legend_row legends[] = {{-1, "X", 25, 45, 8}};
  const sheet s{.name = "printed", .faces = faces, .legends = legends, .dials = printed_dials};
  const auto p = painted(s);
  ASSERT_EQ(p.size(), 1u) << "the dial is no bitmap of its own";
  const image& face = p.at(300);
  EXPECT_LT(brightness(face.at(40 + 3, 30 + 3)), 20) << "the dial's black inside its box";
  EXPECT_GT(brightness(face.at(20, 20)), 60) << "the plate outside it";
  for (double degrees : {270.0, 0.0, 90.0}) {
    EXPECT_GT(brightness(towards(face, 40 + 25, 30 + 25, degrees, 18.5)), 150) << "outer mark at " << degrees;
  }
  EXPECT_GT(brightness(towards(face, 40 + 25, 30 + 25, 90.0, 8.5)), 150) << "the inner scale's mark";
  EXPECT_LT(brightness(towards(face, 40 + 25, 30 + 25, 180.0, 18.5)), 60) << "no mark between the points";
  const sheet* const one[] = {&s};
  EXPECT_EQ(cvart::check_tables(one), std::vector<std::string>{}) << "its legends are keyed by the dial";
  constexpr dial_row lost[] = {{-2, 50, 50, 25, 25, 20, outer, 0, 0, 0, 1, ink::black, true, false, 999, 0, 0}};
  const sheet bad{.name = "bad", .faces = faces, .dials = lost};
  const sheet* const wrong[] = {&bad};
  const auto faults = cvart::check_tables(wrong);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("dial printed on no face"), std::string::npos) << faults[0];
}

TEST(Artwork, LensDarkDimAndBrightInItsColour) {
  constexpr lens_row lenses[] = {{200, 60, 30, ink::amber, "LOW\nPRESS"}};
  const auto p = painted({.name = "lens", .lenses = lenses});
  ASSERT_EQ(p.size(), 3u);
  auto legend_light = [](const image& img) {
    long sum = 0, coloured = 0;
    for (const rgb c : img.px) {
      sum += brightness(c);
      coloured += (c.r > c.b + 60 && c.r >= c.g) ? 1 : 0;
    }
    return std::pair{sum, coloured};
  };
  const auto [dark, dark_coloured] = legend_light(p.at(200));
  const auto [dim, dim_coloured] = legend_light(p.at(201));
  const auto [bright, bright_coloured] = legend_light(p.at(202));
  EXPECT_LT(dark, dim);
  EXPECT_LT(dim, bright);
  EXPECT_EQ(dark_coloured, 0) << "an unlit lens shows no amber";
  EXPECT_GT(bright_coloured, 50);
  // The unlit legend is still faintly there.
  const image& unlit = p.at(200);
  EXPECT_TRUE(std::any_of(unlit.px.begin(), unlit.px.end(),
                          [&](rgb c) { return brightness(c) > brightness(unlit.at(3, 3)) + 15; }));
}

TEST(Artwork, SwitchPositionsGuardsAndSelectors) {
  constexpr toggle_row toggles[] = {{300, 21, 21, 3}, {310, 21, 21, 2, true}};
  constexpr rotary_row rotaries[] = {{320, 31, 31, {-60, 0, 60}, 3}};
  constexpr guard_row guards[] = {{330, 20, 30, ink::red}};
  const auto p = painted({.name = "switches", .toggles = toggles, .rotaries = rotaries, .guards = guards});
  auto lever_at = [&](cv::i32 id, int x, int y) { return brightness(p.at(id).at(x, y)) > 150; };
  // Three positions: up, centre, down; two sideways: left, right.
  EXPECT_TRUE(lever_at(300, 10, 2));
  EXPECT_FALSE(lever_at(300, 10, 19));
  EXPECT_FALSE(lever_at(301, 10, 2));
  EXPECT_FALSE(lever_at(301, 10, 19));
  EXPECT_TRUE(lever_at(302, 10, 19));
  EXPECT_FALSE(lever_at(302, 10, 2));
  EXPECT_TRUE(lever_at(310, 2, 10));
  EXPECT_TRUE(lever_at(311, 19, 10));
  EXPECT_EQ(p.count(312), 0u);
  for (int detent = 0; detent < 3; ++detent) {
    for (int other = 0; other < 3; ++other) {
      const double degrees = -60.0 + 60.0 * other;
      EXPECT_EQ(brightness(towards(p.at(320 + detent), 15, 15, degrees, 9.0)) > 150, other == detent)
          << "detent " << detent << ", pointer towards " << degrees;
    }
  }
  const rgb closed = p.at(330).at(10, 15);
  EXPECT_GT(closed.r, 150);
  EXPECT_LT(closed.g, 80);
  EXPECT_TRUE(is_black(p.at(331).at(10, 15))) << "the open guard shows the switch below";
}

// A lens of a dim/bright pair: its two lit images from its own identifier, and its
// unlit image drawn into the face where the gauge shows the pair.
TEST(Artwork, PairedLensLitImagesAndItsUnlitImageInTheFace) {
  constexpr lens_row lenses[] = {{200, 40, 20, ink::amber, "FUEL", true}, {210, 40, 20, ink::amber, "FUEL"}};
  constexpr face_row faces[] = {{190, 100, 40, ink::panel, false}};
  constexpr lens_place_row places[] = {{190, 200, 50, 10}};
  const auto p = painted({.name = "pair", .faces = faces, .lenses = lenses, .lens_places = places});
  EXPECT_EQ(p.count(202), 0u) << "no third image";
  for (int x = 0; x < 40; ++x) {
    for (int y = 0; y < 20; ++y) {
      EXPECT_EQ(p.at(201).at(x, y), p.at(212).at(x, y)) << "bright " << x << "," << y;
      EXPECT_EQ(p.at(200).at(x, y), p.at(211).at(x, y)) << "dim " << x << "," << y;
      EXPECT_EQ(p.at(190).at(50 + x, 10 + y), p.at(210).at(x, y)) << "unlit in the face " << x << "," << y;
    }
  }
  EXPECT_EQ(p.at(190).at(20, 20), p.at(190).at(95, 20)) << "the plate elsewhere";
  constexpr lens_place_row stray[] = {{190, 999, 0, 0}};
  const sheet faulty{.name = "stray", .faces = faces, .lenses = lenses, .lens_places = stray};
  const sheet* both[] = {&faulty};
  EXPECT_EQ(cvart::check_tables(both).size(), 1u);
}

TEST(Artwork, ASwitchCountedFromTheBottomShowsItsFirstPositionDown) {
  constexpr toggle_row toggles[] = {{300, 21, 21, 3, false, true}};
  const auto p = painted({.name = "switch", .toggles = toggles});
  auto lever_at = [&](cv::i32 id, int x, int y) { return brightness(p.at(id).at(x, y)) > 150; };
  EXPECT_TRUE(lever_at(300, 10, 19));
  EXPECT_FALSE(lever_at(300, 10, 2));
  EXPECT_FALSE(lever_at(301, 10, 2) || lever_at(301, 10, 19));
  EXPECT_TRUE(lever_at(302, 10, 2));
}

TEST(Artwork, DrumStripsHoldTenDistinctDigitsAndTheirMask) {
  constexpr drum_row drums[] = {{400, 12, 16}, {410, 12, 16, true, true, false}};
  const auto p = painted({.name = "drums", .drums = drums});
  const image& strip = p.at(400);
  ASSERT_EQ(strip.w, 12);
  ASSERT_EQ(strip.h, 160);
  std::vector<std::vector<rgb>> cells;
  for (int i = 0; i < 10; ++i) cells.emplace_back(strip.px.begin() + i * 12 * 16, strip.px.begin() + (i + 1) * 12 * 16);
  for (int i = 0; i < 10; ++i)
    for (int k = i + 1; k < 10; ++k)
      EXPECT_NE(cells[static_cast<size_t>(i)], cells[static_cast<size_t>(k)]) << i << " and " << k;
  EXPECT_EQ(p.at(401).w, 12);
  EXPECT_EQ(p.at(401).h, 16);
  EXPECT_EQ(p.at(410).w, 12 * 11) << "sideways, with the blank cell";
  EXPECT_EQ(p.count(411), 0u);
}

TEST(Artwork, PanelFaceAndItsLightingOverlay) {
  constexpr face_row faces[] = {{500, 80, 40, ink::panel, true}};
  constexpr legend_row legends[] = {{500, "FUEL", 40, 20, 9},
                                    {500, "OFF", 12, 34, 7, ink::white, anchor::centre, false}};
  constexpr overlay_row overlays[] = {{501, 500}};
  const auto p = painted({.name = "face", .faces = faces, .legends = legends, .overlays = overlays});
  const image& face = p.at(500);
  const image& glow = p.at(501);
  ASSERT_EQ(glow.w, 80);
  EXPECT_EQ(face.at(40, 30), cvart::colour(ink::panel));
  EXPECT_NE(face.at(4, 4), cvart::colour(ink::panel)) << "a screw head in the corner";
  long lit = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 80; ++x) {
      if (is_black(glow.at(x, y))) continue;
      ++lit;
      EXPECT_GT(brightness(face.at(x, y)), brightness(cvart::colour(ink::panel)))
          << "glow off the legend at " << x << "," << y;
      EXPECT_LT(y, 26) << "the unlit legend OFF glows";
    }
  }
  EXPECT_GT(lit, 40);
}

TEST(Artwork, NeedleBugAndKnobShapes) {
  constexpr needle_row needles[] = {{600, 7, 41, 3, 38}};
  constexpr bug_row bugs[] = {{610, 11, 10}};
  constexpr knob_row knobs[] = {{620, 20, 20, true}};
  const auto p = painted({.name = "pointers", .needles = needles, .bugs = bugs, .knobs = knobs});
  const image& n = p.at(600);
  EXPECT_GT(brightness(n.at(3, 3)), 150) << "white to its tip";
  EXPECT_TRUE(is_black(n.at(0, 3)));
  EXPECT_LT(brightness(n.at(3, 38)), 120) << "a dark pivot cap";
  auto row_width = [](const image& img, int y) {
    int w = 0;
    for (int x = 0; x < img.w; ++x) w += is_black(img.at(x, y)) ? 0 : 1;
    return w;
  };
  EXPECT_LT(row_width(p.at(610), 1), row_width(p.at(610), 8)) << "a pointer, tip up";
  EXPECT_TRUE(is_black(p.at(620).at(0, 0)));
  EXPECT_FALSE(is_black(p.at(620).at(10, 10)));
}

TEST(Artwork, TablesOfTheAircraftHaveNoFaultsAndFaultyOnesAreNamed) {
  EXPECT_EQ(cvart::check_tables(), std::vector<std::string>{});
  constexpr face_row faces[] = {{700, 10, 10}};
  constexpr knob_row knobs[] = {{700, 10, 10}};
  constexpr legend_row legends[] = {{701, "NOWHERE", 5, 5}};
  const sheet bad{.name = "bad", .faces = faces, .legends = legends, .knobs = knobs};
  const sheet* const both[] = {&bad};
  const auto faults = cvart::check_tables(both);
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_NE(faults[0].find("700 drawn by bad and bad"), std::string::npos) << faults[0];
  EXPECT_NE(faults[1].find("NOWHERE"), std::string::npos) << faults[1];
}

// A pilot reads a legend only when it is clear of its neighbours and of the lenses, on its
// face, and large enough.
TEST(Artwork, LegendsThatCollideRunOffOrAreTooSmallAreNamed) {
  constexpr face_row faces[] = {{800, 100, 40}};
  constexpr lens_row lenses[] = {{810, 30, 16, ink::amber, "LOW", true}};
  constexpr lens_place_row places[] = {{800, 810, 60, 20}};
  struct row {
    legend_row legend;
    const char* fault;  // nullptr: none
  };
  const row rows[] = {
      {{800, "ENGINE START", 50, 12, 8}, nullptr}, {{800, "OFF", 4, 12, 7, ink::white, anchor::right}, "runs off"},
      {{800, "GRD", 20, 14, 7}, "runs into"},      {{800, "FLT", 70, 34, 7}, "under a lens"},
      {{800, "AUTO", 20, 34, 6}, "under 7"},       {{800, "CONT", 20, 34, 7}, nullptr},
  };
  for (const row& r : rows) {
    const legend_row both[] = {rows[0].legend, r.legend};
    const sheet s{.name = "layout",
                  .faces = faces,
                  .legends = std::span(both).subspan(&r == &rows[0] ? 1 : 0),
                  .lenses = lenses,
                  .lens_places = places};
    const auto faults = cvart::check_layout(s);
    if (r.fault == nullptr) {
      EXPECT_EQ(faults, std::vector<std::string>{}) << r.legend.text;
    } else {
      ASSERT_EQ(faults.size(), 1u) << r.legend.text;
      EXPECT_NE(faults[0].find(r.fault), std::string::npos) << faults[0];
      EXPECT_NE(faults[0].find(r.legend.text), std::string::npos) << faults[0];
    }
  }
  // A lens legend too long for its glass shrinks until it fits, never below the smallest
  // an engraved lens carries.
  constexpr lens_row small[] = {{820, 38, 35, ink::red, "AUTO PILOT\nDISENGAGED"},
                                {830, 38, 35, ink::red, "AUTO\nPILOT"}};
  const auto faults = cvart::check_layout({.name = "lenses", .lenses = small});
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("DISENGAGED\" fits its 38 x 35 glass only"), std::string::npos) << faults[0];
}

// A dial's numerals are measured where the dial prints them: clear of each other and of
// the dial's legends.
TEST(Artwork, DialNumeralsThatCollideAreNamed) {
  static constexpr cv::scale_point three_points[] = {{10, 70, 0}, {40, 10, 50}, {70, 70, 100}};
  struct row {
    double step;
    uint8_t cap;
    legend_row legend;
    const char* fault;  // nullptr: none
  };
  const row rows[] = {
      {50, 8, {900, "PSI", 40, 76, 7}, nullptr},
      {50, 8, {900, "PSI", 40, 24, 7}, "numeral \"50\" runs into legend \"PSI\""},
      {10, 12, {900, "PSI", 40, 76, 7}, "runs into \""},
  };
  for (const row& r : rows) {
    const dial_row dial[] = {{.id = 900,
                              .w = 80,
                              .h = 80,
                              .pivot_x = 40,
                              .pivot_y = 40,
                              .radius = 30,
                              .scale = three_points,
                              .minor = 0,
                              .major = 10,
                              .numeral_step = r.step,
                              .numeral_px = r.cap}};
    const legend_row legends[] = {r.legend};
    const auto faults = cvart::check_layout({.name = "dial", .legends = legends, .dials = dial});
    if (r.fault == nullptr) {
      EXPECT_EQ(faults, std::vector<std::string>{}) << r.step;
    } else {
      ASSERT_FALSE(faults.empty()) << r.step;
      EXPECT_NE(faults[0].find(r.fault), std::string::npos) << faults[0];
    }
  }
}

TEST(Artwork, BmpKeepsEveryPixelPalettisedOrNot) {
  image few(5, 3, {1, 2, 3});
  few.set(4, 2, {200, 100, 50});
  image many(20, 20);
  for (int i = 0; i < 400; ++i)
    many.px[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i / 2), 7};
  for (const image* img : {&few, &many}) {
    const std::vector<uint8_t> bytes = cvraster::encode_bmp(*img);
    EXPECT_EQ(bytes[28], img == &few ? 8 : 24);
    image back;
    std::string error;
    ASSERT_TRUE(cvraster::decode_bmp(bytes, back, error)) << error;
    EXPECT_EQ(back.w, img->w);
    EXPECT_EQ(back.px, img->px);
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 10);
    EXPECT_FALSE(cvraster::decode_bmp(cut, back, error));
  }
}

// Anti-aliased pictures hold thousands of colours; their files hold 256. Black stays the
// clear colour, and only black: a dark fringe must not turn into a hole.
TEST(Artwork, QuantisedPicturesKeepTheirClearColourAndTheirPlates) {
  cvart::canvas c(120, 80, cvart::colour(ink::panel));
  c.clear(0, 0, 30, 80);
  for (int i = 0; i < 12; ++i) c.dome(40 + 6 * i, 20 + 4 * i, 9, {static_cast<uint8_t>(20 * i), 90, 200});
  c.text("ENGINE START", cvraster::face::legend, 9, 70, 75, {255, 238, 196});
  const image before = c.image();
  const image after = cvart::quantised(before);
  std::map<uint32_t, int> colours, original;
  for (const rgb a : before.px) original[(uint32_t{a.r} << 16) | (uint32_t{a.g} << 8) | a.b]++;
  ASSERT_GT(original.size(), 256u);
  int worst = 0;
  for (size_t i = 0; i < before.px.size(); ++i) {
    const rgb a = before.px[i], b = after.px[i];
    colours[(uint32_t{b.r} << 16) | (uint32_t{b.g} << 8) | b.b]++;
    EXPECT_EQ(is_black(a), is_black(b)) << "pixel " << i;
    worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
  }
  EXPECT_LE(colours.size(), 256u);
  EXPECT_LT(worst, 40);
  EXPECT_EQ(after.at(100, 5), cvart::colour(ink::panel)) << "the plate's own colour";
  EXPECT_EQ(cvraster::encode_bmp(after)[28], 8);
  image few(4, 4, {1, 2, 3});
  EXPECT_EQ(cvart::quantised(few).px, few.px);
}

// The simulator sizes a gauge by its first picture and takes clicks only on it: every mouse
// area of every gauge lies wholly on its background.
TEST(Artwork, EveryGaugesBackgroundCoversEachOfItsMouseAreas) {
  std::map<cv::i32, image> by_id;
  for (auto& p : cvart::paint_all())
    if (p.id != 0) by_id[p.id] = std::move(p.img);
  cvhost::host& host = cvtest::shared_host();
  int checked = 0;
  for (cv::abi::gauge_header* const* g = host.module().linkage->gauge_header_ptr; *g != nullptr; ++g) {
    const std::string name = (*g)->gauge_name;
    ASSERT_NE((*g)->elements_list, nullptr) << name;
    const auto face = by_id.find((*g)->elements_list[0]->resource_id);
    ASSERT_NE(face, by_id.end()) << name;
    const image& bg = face->second;
    for (const cv::abi::mouse_rect* r : host.mouse_areas(name)) {
      const auto& b = r->relative_box;
      EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.size_x <= bg.w && b.y + b.size_y <= bg.h)
          << name << ": area at " << b.x << "," << b.y << " of " << b.size_x << " by " << b.size_y << " off its "
          << bg.w << " by " << bg.h << " background";
      ++checked;
    }
  }
  EXPECT_GT(checked, 100) << "the mouse lists were read";
}

// A legend engraved under a switch, a knob or a lens cannot be read: no picture a gauge
// draws over its background covers any of the background's legends.
// The aircraft ready to taxi with every window open, whatever ran before: each gauge has
// drawn what it shows then, its flags hidden by its own update.
class artwork_on_host : public cvtest::host_test {};

TEST_F(artwork_on_host, NoGaugesPictureCoversALegendOfItsBackground) {
  load_bundled_panel();
  // As if an earlier test had left every flag showing: the gauges' own updates must hide
  // them. The flags go back as they were at the end, for the tests after this one.
  std::vector<std::pair<cv::abi::element_header*, cv::u32>> saved;
  for (cv::abi::gauge_header* const* g = host.module().linkage->gauge_header_ptr; *g != nullptr; ++g) {
    std::vector<cv::abi::element_header*> all{(*g)->elements_list[0]};
    while (!all.empty()) {
      cv::abi::element_header* e = all.back();
      all.pop_back();
      saved.emplace_back(e, e->image_flags);
      if (e->element_type == cv::abi::kind_static_image) e->image_flags &= ~cv::abi::image_hidden;
      if (e->next_element != nullptr)
        for (cv::abi::element_header** c = e->next_element; *c != nullptr; ++c) all.push_back(*c);
    }
  }
  struct restore {
    std::vector<std::pair<cv::abi::element_header*, cv::u32>>& flags;
    ~restore() {
      for (auto& [e, f] : flags) e->image_flags = f;
    }
  } restored{saved};
  cvhost::start_in_state(host, cvair::start_state::ready_to_taxi);
  for (const auto& w : host.panel().windows) host.set_window_visible(w.title, true);
  host.run_frames(3);
  std::map<cv::i32, image> by_id;
  for (auto& p : cvart::paint_all())
    if (p.id != 0) by_id[p.id] = std::move(p.img);
  // Lighting overlays and drum windows' masks are no pictures over the legends; a light lit
  // over its own unlit legend shows that legend.
  std::set<cv::i32> see_through;
  std::map<cv::i32, std::string> lens_text;
  for (const auto& p : cvart::paint_all())
    if (p.mask_of != 0) see_through.insert(p.id);
  for (const sheet* sh : cv::art::sheets()) {
    for (const auto& o : sh->overlays) see_through.insert(o.id);
    for (const auto& l : sh->lenses)
      for (int k = 0; k < 3; ++k) lens_text[l.id + k] = l.legend;
    for (const auto& l : sh->legends) lens_text[l.id] += std::string(l.text) + "\n";
  }
  int legends = 0;
  for (cv::abi::gauge_header* const* g = host.module().linkage->gauge_header_ptr; *g != nullptr; ++g) {
    const std::string name = (*g)->gauge_name;
    cv::abi::element_header* root = (*g)->elements_list[0];
    const auto face = by_id.find(root->resource_id);
    if (face == by_id.end()) continue;
    const std::vector<cvart::legend_box> on_face = cvart::legends_on_picture(root->resource_id);
    legends += static_cast<int>(on_face.size());
    // Every picture of the element at its place; the face's own lighting overlay excepted.
    auto check = [&](const cv::abi::element_header* e, cv::i32 id) {
      const auto pic = by_id.find(id);
      if (pic == by_id.end() || id == root->resource_id || see_through.count(id) != 0) return;
      const image& img = pic->second;
      if (e->position.x == 0 && e->position.y == 0 && img.w == face->second.w && img.h == face->second.h) return;
      for (const cvart::legend_box& l : on_face) {
        const auto lens = lens_text.find(id);
        if (lens != lens_text.end() && lens->second.find(l.row->text) != std::string::npos) continue;
        bool covered = false;
        for (int y = std::max(l.box.y0, e->position.y); y < std::min(l.box.y1, e->position.y + img.h) && !covered; ++y)
          for (int x = std::max(l.box.x0, e->position.x); x < std::min(l.box.x1, e->position.x + img.w) && !covered;
               ++x)
            covered = !is_black(img.at(x - e->position.x, y - e->position.y));
        EXPECT_FALSE(covered) << name << ": \"" << l.row->text << "\" (" << l.box.x0 << "," << l.box.y0 << "-"
                              << l.box.x1 << "," << l.box.y1 << ") under bitmap " << id << " " << img.w << "x" << img.h
                              << " at " << e->position.x << "," << e->position.y;
      }
    };
    std::vector<cv::abi::element_header*> todo{root};
    while (!todo.empty()) {
      cv::abi::element_header* e = todo.back();
      todo.pop_back();
      // A flag shown only at a failure covers its window by design.
      const bool flag = (e->image_flags & cv::abi::image_hidden) != 0;
      if (e->element_type == cv::abi::kind_static_image && !flag) check(e, e->resource_id);
      if (e->element_type == cv::abi::kind_icon) {
        const auto* icon = reinterpret_cast<const cv::abi::element_icon*>(e);
        for (cv::i32 k = 0; k < icon->num_icons; ++k) check(e, e->resource_id + k);
      }
      if (e->next_element != nullptr)
        for (cv::abi::element_header** c = e->next_element; *c != nullptr; ++c) todo.push_back(*c);
    }
  }
  EXPECT_GT(legends, 300) << "the legends were found";
}

}  // namespace
