// Every family of scenario commands, registered in one place. The optional parts of the
// host (`plot`, `picture`) live in libraries of their own and are registered by the
// programs that link them, through the same registry.
#include "host/scenario_parts.h"

namespace cvhost {

void register_scenario_families() {
  register_setting_up_commands();        // seed, start, set, bcd, ramp, var, window, clock, reset, behaviour
  register_acting_commands();            // run, log, wait
  register_mouse_commands();             // click, hold, drag
  register_expecting_commands();         // expect ...
  register_tracing_commands();           // trace
  register_outside_scenario_commands();  // ins, poke, title, atmosphere, expect sound, expect ins
  register_globals_commands();           // globals
  register_tcas_scenario_commands();     // tcas, expect named
  register_station_scenario_commands();  // position, station
  register_pilot_commands();             // pilot
}

}  // namespace cvhost
