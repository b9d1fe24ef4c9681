// The mouse: `click`, `hold` and `drag` on a gauge's areas, as the pilot's hand does.
#include <cmath>

#include "host/scenario_parts.h"

namespace cvhost {

namespace {

using namespace cv::abi;
using namespace scenario_detail;

long coordinate(const scenario_args& a, size_t i, const char* what) { return a.integer(i, what, -100000, 100000); }

scenario_step parse_click(const scenario_args& a) {
  const std::string gauge = a.placed_gauge(0);
  const long x = a.integer(1, "x", -100000, 100000);
  const long y = a.integer(2, "y", -100000, 100000);
  static constexpr uint32_t buttons[] = {mouse_left_single, mouse_right_single, mouse_down_repeat | mouse_left_single};
  const size_t button = a.has(3) ? a.choice(3, "button", {"left", "right", "repeat"}) : 0;
  a.end(4);
  const std::string said = "click " + gauge + " " + std::to_string(x) + " " + std::to_string(y) +
                           (button == 0   ? ""
                            : button == 1 ? " right"
                                          : " repeat");
  return [gauge, x, y, button, said](scenario_run& r) {
    // Nobody can click what is on a closed window.
    if (!on_open_window(r.target(), gauge)) {
      r.log(said + ": its window is closed, nothing there");
      return;
    }
    const bool hit = r.target().click(gauge, static_cast<int>(x), static_cast<int>(y), buttons[button]);
    r.log(hit ? said : said + ": no area");
    r.observe();
  };
}

// hold GAUGE X Y [left|right] TIME: the button goes down on the area, the host repeats
// the click in every frame while it is held, and lets it go at the end.
scenario_step parse_hold(const scenario_args& a) {
  const std::string& gauge = a.placed_gauge(0);
  const long x = a.integer(1, "x", 0, 4095);
  const long y = a.integer(2, "y", 0, 4095);
  size_t button = 0;
  size_t at = 3;
  if (a.has(4)) button = a.choice(at++, "button", {"left", "right"});
  const long frames = a.frames(at);
  a.end(at + 1);
  static constexpr uint32_t press[] = {cv::abi::mouse_left_single, cv::abi::mouse_right_single};
  static constexpr uint32_t release[] = {cv::abi::mouse_left_release, cv::abi::mouse_right_release};
  const std::string said = "hold " + gauge + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                           (button == 0 ? "left" : "right") + " for " + std::to_string(frames) + " frames";
  return [=](scenario_run& r) {
    host& h = r.target();
    const int px = static_cast<int>(x);
    const int py = static_cast<int>(y);
    if (!h.click(gauge, px, py, press[button])) {
      r.fault(said + ": no area takes the click");
      return;
    }
    r.log(said);
    for (long i = 0; i < frames; ++i) {
      r.run_frames(1);
      h.click(gauge, px, py, cv::abi::mouse_down_repeat);
    }
    h.click(gauge, px, py, release[button]);
    r.observe();
  };
}

// drag GAUGE X0 Y0 X1 Y1 over TIME: the left button pressed at the first point, moved one
// step a frame along the line and released at the second.
scenario_step parse_drag(const scenario_args& a) {
  const std::string gauge = a.placed_gauge(0);
  const long x0 = coordinate(a, 1, "x0"), y0 = coordinate(a, 2, "y0");
  const long x1 = coordinate(a, 3, "x1"), y1 = coordinate(a, 4, "y1");
  a.choice(5, "'over'", {"over"});
  const long frames = a.frames(6);
  a.end(7);
  const std::string said = "drag " + gauge + " " + std::to_string(x0) + " " + std::to_string(y0) + " to " +
                           std::to_string(x1) + " " + std::to_string(y1) + " over " + duration(frames);
  return [=](scenario_run& r) {
    host& h = r.target();
    if (!on_open_window(h, gauge) ||
        !h.press(gauge, static_cast<int>(x0), static_cast<int>(y0), mouse_left_single | mouse_left_drag)) {
      r.log(said + ": no area");
      return;
    }
    r.log(said);
    for (long i = 1; i <= frames; ++i) {
      r.run_frames(1);
      const double t = static_cast<double>(i) / static_cast<double>(frames);
      h.move_pressed(static_cast<int>(std::lround(static_cast<double>(x0) + static_cast<double>(x1 - x0) * t)),
                     static_cast<int>(std::lround(static_cast<double>(y0) + static_cast<double>(y1 - y0) * t)));
    }
    h.release();
    r.observe();
  };
}

}  // namespace

void register_mouse_commands() {
  using k = scenario_step_kind;
  register_scenario_command("click", k::action, parse_click);
  register_scenario_command("hold", k::action, parse_hold);
  register_scenario_command("drag", k::action, parse_drag);
}

}  // namespace cvhost
