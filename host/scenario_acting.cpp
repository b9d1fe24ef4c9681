// Acting: clicks, the passing of time and notes in the log.
#include "host/scenario_parts.h"

namespace cvhost {

namespace {

using namespace cv::abi;
using namespace scenario_detail;

scenario_step parse_click(const scenario_args& a) {
  const std::string gauge = a.placed_gauge(0);
  const long x = a.integer(1, "x", -100000, 100000);
  const long y = a.integer(2, "y", -100000, 100000);
  static constexpr uint32_t buttons[] = {mouse_left_single, mouse_right_single, mouse_down_repeat | mouse_left_single};
  const size_t button = a.has(3) ? a.choice(3, "button", {"left", "right", "repeat"}) : 0;
  a.end(4);
  const std::string said = "click " + gauge + " " + std::to_string(x) + " " + std::to_string(y) +
                           (button == 0 ? "" : button == 1 ? " right" : " repeat");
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

scenario_step parse_run(const scenario_args& a) {
  const long frames = a.frames(0);
  a.end(1);
  return [frames](scenario_run& r) {
    r.log("run " + duration(frames));
    r.run_frames(frames);
  };
}

scenario_step parse_log(const scenario_args& a) {
  std::string text = a.word(0, "text");
  for (size_t i = 1; i < a.size(); ++i) text += " " + a.word(i, "text");
  return [text](scenario_run& r) { r.log(text); };
}

}  // namespace

void register_acting_commands() {
  using k = scenario_step_kind;
  register_scenario_command("click", k::action, parse_click);
  register_scenario_command("run", k::action, parse_run);
  register_scenario_command("log", k::note, parse_log);
}

}  // namespace cvhost
