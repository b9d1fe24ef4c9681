#pragma once
// Pictures of traces: the columns of a trace file drawn against its first column (time),
// one panel per unit, as a PNG.
#include <string>

namespace cvhost {

// False, with what went wrong, when the trace cannot be read or the picture written.
bool plot_trace(const std::string& csv_path, const std::string& png_path, std::string& error);

// Adds the scenario command `plot FILE.csv to FILE.png`.
void register_plot_scenario_command();

}  // namespace cvhost
