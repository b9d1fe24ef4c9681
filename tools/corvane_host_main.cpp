// corvane-host: flies a scenario file against Corvane.gau in the substitute host.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/scenario.h"
#ifdef CORVANE_HAVE_PLOT
#include "host/plot.h"
#endif

namespace {

constexpr const char* usage =
    "usage: corvane-host [--module PATH] [--panel PATH] [--output DIR] [--plot] [--quiet] SCENARIO\n"
    "  --module PATH  the gauge module to load (default: the one built with this host)\n"
    "  --panel PATH   the panel configuration placing its gauges (default: the bundled panel.cfg)\n"
    "  --output DIR   where the scenario's traces go (default: the current folder)\n"
    "  --plot         after the run, a PNG plot beside each trace the run wrote\n"
    "  --quiet        no running log; failures and the summary only\n"
    "exit status: 0 every expectation passed, 1 one failed or the module misbehaved,\n"
    "             2 the scenario, module or panel could not be read, or a plot not written\n";

}  // namespace

int main(int argc, char** argv) {
  std::string module_path = CORVANE_GAU_PATH;
  std::string panel_path = std::string(CORVANE_SOURCE_DIR) + "/panel/panel.cfg";
  std::string scenario_path;
  cvhost::scenario_options options;
  options.log = &std::cout;
  options.errors = &std::cerr;
  bool plot = false;

  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << usage;
      return 0;
    }
    if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--plot") {
      plot = true;
    } else if (arg == "--module" || arg == "--panel" || arg == "--output") {
      if (i + 1 >= argc) {
        std::cerr << "corvane-host: " << arg << " needs a path\n" << usage;
        return 2;
      }
      (arg == "--module" ? module_path : arg == "--panel" ? panel_path : options.output_folder) = argv[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      std::cerr << "corvane-host: unknown option " << arg << "\n" << usage;
      return 2;
    } else if (scenario_path.empty()) {
      scenario_path = arg;
    } else {
      std::cerr << "corvane-host: one scenario at a time\n" << usage;
      return 2;
    }
  }
  if (scenario_path.empty()) {
    std::cerr << usage;
    return 2;
  }
#ifdef CORVANE_HAVE_PLOT
  cvhost::register_plot_scenario_command();
#else
  if (plot) {
    std::cerr << "corvane-host: this host was built without plots (libpng, FreeType)\n";
    return 2;
  }
#endif

  cvhost::host host;
  std::string error;
  if (!host.load(module_path, error)) {
    std::cerr << "corvane-host: cannot load " << module_path << ": " << error << "\n";
    return 2;
  }
  if (!host.load_panel(panel_path, error)) {
    std::cerr << "corvane-host: " << panel_path << ": " << error << "\n";
    return 2;
  }
  std::cout.setf(std::ios::unitbuf);
  const cvhost::scenario_result result = cvhost::run_scenario_file(host, scenario_path, options);
  int status = result.status;
#ifdef CORVANE_HAVE_PLOT
  for (const std::string& trace : plot ? result.traces : std::vector<std::string>{}) {
    const std::string picture = trace.substr(0, trace.size() - 4) + ".png";
    error.clear();
    if (cvhost::plot_trace(trace, picture, error)) {
      if (!options.quiet) std::cout << "plot " << picture << "\n";
    } else {
      std::cerr << "corvane-host: " << error << "\n";
      status = 2;
    }
  }
#endif
  return status;
}
