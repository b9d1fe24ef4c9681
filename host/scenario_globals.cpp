// Scenario commands of the host's global data: `globals`.
#include <cstdint>
#include <string>

#include "host/scenario_parts.h"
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

}  // namespace

void register_globals_commands() { register_scenario_command("globals", scenario_step_kind::action, parse_globals); }

}  // namespace cvhost
