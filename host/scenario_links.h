#pragma once
// Scenario commands of the outside parts: `poke`, `title` and `expect sound`.
namespace cvhost {
void register_outside_scenario_commands();
}
