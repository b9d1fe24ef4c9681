// The pilot's own controls on the simulator's aircraft, which no gauge of the panel moves:
// the column and wheel (a joystick's axes), the toe brakes and the simulator's gear lever.
#include <algorithm>

#include "host/scenario_parts.h"
#include "module/host_tokens.h"

namespace cvhost {

namespace {

using namespace scenario_detail;

// pilot column|wheel|brakes V: column -1 pulled fully back .. 1 pushed; wheel -1 left ..
// 1 right (on the ground it steers the nose wheel); brakes 0 .. 1.
// pilot gear up|down: the simulator's gear lever.
scenario_step parse_pilot(const scenario_args& a) {
  const size_t control = a.choice(0, "pilot control", {"column", "wheel", "brakes", "gear"});
  if (control == 3) {
    const bool down = a.choice(1, "gear lever", {"up", "down"}) == 1;
    a.end(2);
    return [down](scenario_run& r) {
      r.target().set(cv::token::gear_handle, down ? 16383.0 : 0.0);
      r.log(std::string("pilot gear ") + (down ? "down" : "up"));
    };
  }
  const double value = a.number(1, "control position");
  const double low = control == 2 ? 0.0 : -1.0;
  if (!(value >= low && value <= 1.0))
    throw scenario_error(control == 2 ? "the brakes go from 0 to 1" : "the column and the wheel go from -1 to 1");
  a.end(2);
  return [control, value, said = a.word(0, "") + " " + a.word(1, "")](scenario_run& r) {
    cvair::aircraft& plane = r.target().aircraft();
    if (control == 0) plane.set_column(value);
    else if (control == 1) plane.set_wheel(value);
    else plane.set_toe_brakes(value);
    r.log("pilot " + said);
  };
}

}  // namespace

void register_pilot_commands() { register_scenario_command("pilot", scenario_step_kind::action, parse_pilot); }

}  // namespace cvhost
