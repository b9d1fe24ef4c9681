#pragma once
// Scenario commands of the outside parts: `poke`, `title`, `atmosphere`, `ins`, and
// `expect sound` and `expect ins`.
namespace cvhost {
void register_outside_scenario_commands();
}
