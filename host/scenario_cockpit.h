#pragma once
// Scenario commands of the cockpit: `globals` (the host's global data) and `hold` (a
// mouse button held on an area).
namespace cvhost {
void register_cockpit_scenario_commands();
}
