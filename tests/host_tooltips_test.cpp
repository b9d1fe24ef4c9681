// Every clickable area carries its tooltip, as the simulator reads one: the tooltip record
// right after the area it names, one line of printable text the simulator can show.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "tests/host_fixture.h"

namespace {

using namespace cv::abi;
using cvtest::host_test;

// The simulator shows at most 80 characters on one line, and reads the text as a format
// string: a '%' would take an argument the record does not have.
constexpr size_t tooltip_limit = 80;

const char* text_of(const mouse_rect& r) {
  return reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(r.mouse_function));
}

// What is wrong with a tooltip record's text, or empty when nothing is.
std::string fault_of(const mouse_rect& r) {
  const char* text = text_of(r);
  if (text == nullptr) return "no text";
  const size_t n = strnlen(text, tooltip_limit + 1);
  if (n == 0) return "an empty text";
  if (n > tooltip_limit) return "more than 80 characters: \"" + std::string(text, tooltip_limit) + "...\"";
  for (size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c > 0x7e) return "a character that is not printable text in \"" + std::string(text, n) + "\"";
    if (c == '%') return "a '%' in \"" + std::string(text, n) + "\"";
  }
  if (text[0] == ' ' || text[n - 1] == ' ') return "blanks at an end of \"" + std::string(text, n) + "\"";
  // A tooltip record draws nothing and takes no click; its argument count (the event
  // field) is zero, as the text takes no argument.
  if (r.relative_box.x != 0 || r.relative_box.y != 0 || r.relative_box.size_x != 0 || r.relative_box.size_y != 0)
    return "a box on \"" + std::string(text, n) + "\"";
  if (r.cursor != cursor_none || r.mouse_flags != 0 || r.event_id != 0 || r.api_data != nullptr)
    return "a cursor, flags or arguments on \"" + std::string(text, n) + "\"";
  return {};
}

std::string describe(const mouse_rect& area, size_t child) {
  return "area " + std::to_string(child + 1) + " (" + std::to_string(area.relative_box.x) + ", " +
         std::to_string(area.relative_box.y) + ", " + std::to_string(area.relative_box.size_x) + " x " +
         std::to_string(area.relative_box.size_y) + ")";
}

TEST_F(host_test, every_clickable_area_is_followed_by_its_tooltip) {
  const cvhost::loaded_module& m = host.module();
  for (gauge_header* const* g = m.linkage->gauge_header_ptr; *g != nullptr; ++g) {
    const gauge_header& h = **g;
    ASSERT_NE(h.mouse_rect, nullptr) << h.gauge_name;
    size_t child = 0;
    for (const mouse_rect* r = h.mouse_rect; r->rect_type != rect_eol; ++r) {
      ASSERT_LT(r - h.mouse_rect, 4096) << h.gauge_name << ": the mouse list has no end";
      if (r->rect_type == rect_tooltip) {
        const int before = r == h.mouse_rect ? rect_eol : r[-1].rect_type;
        EXPECT_TRUE(before == rect_child || before == rect_parent)
            << h.gauge_name << ": a tooltip record that follows no area";
        // The radar keeps its gauge tooltip of three lines (below).
        if (before != rect_parent || std::string_view(h.gauge_name) != "radar") {
          const std::string fault = fault_of(*r);
          EXPECT_TRUE(fault.empty()) << h.gauge_name << ": a tooltip with " << fault;
        }
      }
      if (r->rect_type != rect_child) continue;
      if (r[1].rect_type != rect_tooltip)
        ADD_FAILURE() << h.gauge_name << ": " << describe(*r, child) << " has no tooltip";
      ++child;
    }
  }
}

// The radar's own tooltip names the whole gauge, right after its parent record, in its
// three lines; the areas' tooltips come on top of it.
TEST_F(host_test, the_radar_keeps_its_gauge_tooltip) {
  const gauge_header* radar = host.gauge("radar");
  ASSERT_NE(radar, nullptr);
  ASSERT_EQ(radar->mouse_rect[0].rect_type, rect_parent);
  ASSERT_EQ(radar->mouse_rect[1].rect_type, rect_tooltip);
  EXPECT_STREQ(text_of(radar->mouse_rect[1]), "Weather Radar\nSecond Line\nThird Line");
  EXPECT_EQ(radar->mouse_rect[2].rect_type, rect_child);
}

}  // namespace
