#pragma once
// Scenario commands that put the aircraft and the DME stations somewhere on the earth, in
// the offset server's own encodings: `position` and `station`.
namespace cvhost {
void register_station_scenario_commands();
}
