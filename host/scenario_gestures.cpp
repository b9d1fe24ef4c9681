// A drag: `drag GAUGE X0 Y0 X1 Y1 over TIME` presses the left button at the first point,
// moves it one step a frame along the line and releases it at the second.
#include <cmath>

#include "host/scenario_parts.h"

namespace cvhost {

namespace {

using namespace cv::abi;
using namespace scenario_detail;

long coordinate(const scenario_args& a, size_t i, const char* what) { return a.integer(i, what, -100000, 100000); }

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

void register_drag_command() {
  register_scenario_command("drag", scenario_step_kind::action, parse_drag);
}

}  // namespace cvhost
