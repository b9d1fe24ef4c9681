// plot FILE.csv to FILE.png: a picture of a trace, in the native host (it needs libpng
// and FreeType, which the Windows host goes without).
#include <filesystem>

#include "host/plot.h"
#include "host/scenario_parts.h"

namespace cvhost {

namespace {

using namespace scenario_detail;

scenario_step parse_plot(const scenario_args& a) {
  const std::string csv = a.word(0, "trace file");
  if (a.word(1, "'to'") != "to") throw scenario_error("expected 'to' before the picture, not '" + a.word(1, "") + "'");
  const std::string png = a.word(2, "picture file");
  a.end(3);
  if (!ends_with(png, ".png")) throw scenario_error("a plot is written to a .png file, not '" + png + "'");
  inside_output(csv);
  inside_output(png);
  // A trace of an earlier line, or one left by an earlier run.
  const scenario_options* options = a.context().options;
  std::filesystem::path on_disk(csv);
  if (options != nullptr && !options->output_folder.empty() && on_disk.is_relative())
    on_disk = std::filesystem::path(options->output_folder) / on_disk;
  std::error_code ignored;
  if (a.context().declared["trace"].count(csv) == 0 && !std::filesystem::exists(on_disk, ignored))
    throw scenario_error("no trace writes '" + csv + "' before this line, and there is no such file");
  return [csv, png](scenario_run& r) {
    if (scenario_recorder* open = r.recorder(csv)) open->flush();
    std::string error;
    if (!plot_trace(r.output_path(csv), r.output_path(png), error)) {
      r.fault("plot: " + error);
      return;
    }
    r.log("plot " + csv + " to " + png);
  };
}

}  // namespace

void register_plot_scenario_command() { register_scenario_command("plot", scenario_step_kind::action, parse_plot); }

}  // namespace cvhost
