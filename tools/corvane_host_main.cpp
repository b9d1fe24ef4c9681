// corvane-host: flies a scenario file against Corvane.gau in the substitute host.
#include <cstring>
#include <iostream>
#include <string>

#include "host/host.h"
#include "host/scenario.h"

namespace {

constexpr const char* usage =
    "usage: corvane-host [--module PATH] [--panel PATH] [--quiet] SCENARIO\n"
    "  --module PATH  the gauge module to load (default: the one built with this host)\n"
    "  --panel PATH   the panel configuration placing its gauges (default: the bundled panel.cfg)\n"
    "  --quiet        no running log; failures and the summary only\n"
    "exit status: 0 every expectation passed, 1 one failed or the module misbehaved,\n"
    "             2 the scenario, module or panel could not be read\n";

}  // namespace

int main(int argc, char** argv) {
  std::string module_path = CORVANE_GAU_PATH;
  std::string panel_path = std::string(CORVANE_SOURCE_DIR) + "/panel/panel.cfg";
  std::string scenario_path;
  cvhost::scenario_options options;
  options.log = &std::cout;
  options.errors = &std::cerr;

  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << usage;
      return 0;
    }
    if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--module" || arg == "--panel") {
      if (i + 1 >= argc) {
        std::cerr << "corvane-host: " << arg << " needs a path\n" << usage;
        return 2;
      }
      (arg == "--module" ? module_path : panel_path) = argv[++i];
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
  return cvhost::run_scenario_file(host, scenario_path, options).status;
}
