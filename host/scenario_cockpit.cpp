#include "host/scenario_cockpit.h"

#include <cstdint>
#include <string>

#include "host/scenario.h"
#include "links/host_globals.h"
#include "module/abi.h"

namespace cvhost {

namespace {

namespace layout = cv::host_globals::layout;

// globals mode|gate1|gate2|dark N: a byte of the host's global data block;
// globals trim N: its elevator trim word; globals absent|present: the global module
// itself, which can come or go only before the gauges start.
scenario_step parse_globals(const scenario_args& a) {
  const size_t what = a.choice(0, "global data", {"mode", "gate1", "gate2", "dark", "trim", "absent", "present"});
  if (what >= 5) {
    a.end(1);
    const bool present = what == 6;
    return [present](scenario_run& r) {
      global_data& g = r.target().globals();
      if (!g.set_present(present)) {
        r.fault(g.error());
        return;
      }
      r.log(present ? "globals present" : "globals absent");
    };
  }
  const long low = what == 4 ? INT16_MIN : 0;
  const long high = what == 4 ? INT16_MAX : UINT8_MAX;
  const long value = a.integer(1, "value", low, high);
  a.end(2);
  static constexpr uint32_t offsets[] = {layout::sound_mode, layout::sound_gate_1, layout::sound_gate_2,
                                         layout::panel_dark_code};
  const std::string said = "globals " + a.word(0, "") + " " + std::to_string(value);
  return [what, value, said](scenario_run& r) {
    global_data& g = r.target().globals();
    if (!g.present()) {
      r.fault("the global module is absent: nothing to set");
      return;
    }
    if (what == 4) {
      g.set_trim_word(static_cast<int16_t>(value));
    } else {
      g.set_byte(offsets[what], static_cast<uint8_t>(value));
    }
    r.log(said);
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

}  // namespace

void register_cockpit_scenario_commands() {
  register_scenario_command("globals", scenario_step_kind::action, parse_globals);
  register_scenario_command("hold", scenario_step_kind::action, parse_hold);
}

}  // namespace cvhost
