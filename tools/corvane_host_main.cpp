// corvane-host: flies a scenario file against Corvane.gau in the substitute host.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "host/host.h"
#include "host/scenario.h"
#ifdef CORVANE_HAVE_PLOT
#include "host/plot.h"
#endif
#ifdef CORVANE_HAVE_PICTURES
#include "host/drawn_size.h"
#include "host/panel_check.h"
#include "host/render.h"
#endif
#ifdef CORVANE_HAVE_SERVE
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "host/serve.h"
#endif

namespace {

constexpr const char* usage =
    "usage: corvane-host [--module PATH] [--panel PATH] [--output DIR] [--plot] [--pictures DIR] [--quiet] SCENARIO\n"
    "       corvane-host [--module PATH] [--panel PATH] [--output DIR] [--listen ADDRESS] [--start STATE] --serve "
    "[PORT]\n"
    "  --module PATH  the gauge module to load (default: the one built with this host)\n"
    "  --panel PATH   the panel configuration placing its gauges (default: the bundled panel.cfg)\n"
    "  --output DIR   where the scenario's traces go (default: the current folder)\n"
    "  --plot         after the run, a PNG plot beside each trace the run wrote\n"
    "  --pictures DIR after the run, a picture of every open window: DIR/<window title>.png\n"
    "  --artwork DIR  the bitmaps to draw them from (default: the ones built with this host)\n"
    "  --bitmap-ids   list the bitmap identifiers the module's gauges name, and stop\n"
    "  --quiet        no running log; failures and the summary only\n"
    "  --serve [PORT] fly the panel live from a web browser at http://127.0.0.1:PORT/ (8026;\n"
    "                 0 picks a free port); its scenario button flies the files of --scenarios DIR\n"
    "                 (default: the bundled scenarios/), their traces going to --output DIR\n"
    "  --listen ADDR  the address --serve listens on (default 127.0.0.1, this machine only);\n"
    "                 beyond loopback every request needs the token in the URL it prints\n"
    "  --start STATE  --serve flies the simulator's aircraft from cold-and-dark, ready-to-taxi or\n"
    "                 final-approach (default: the host as loaded, nothing flying)\n"
    "  --screen WxH   the screen the windows are laid out on (default 1024x768)\n"
    "  --check-panel [FILE]  report what in a panel.cfg (default: --panel) would show wrong in the\n"
    "                 simulator, one line each; exit 1 when there is anything\n"
    "  --drawn-sizes [FILE]  each placed gauge's artwork size against its size on the screen,\n"
    "                 OUT where drawn beyond 0.8-1.25 of it; exit 1 when there is one\n"
    "exit status: 0 every expectation passed, 1 one failed or the module misbehaved (a picture\n"
    "             naming a missing bitmap too), 2 the scenario, module or panel could not be read,\n"
    "             or a plot not written\n";

#ifdef CORVANE_HAVE_SERVE
std::atomic<bool> interrupted{false};
extern "C" void on_interrupt(int) { interrupted = true; }

int serve(cvhost::host& host, const std::string& artwork_dir, cvhost::serve_options options) {
  cvhost::bitmap_store bitmaps;
  std::string error;
  if (!bitmaps.load_folder(artwork_dir, error)) {
    std::cerr << "corvane-host: " << error << "\n";
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(options.output_dir, ec);
  cvhost::panel_server server(host, bitmaps, options);
  if (!server.bind(error)) {
    std::cerr << "corvane-host: " << error << "\n";
    return 2;
  }
  std::cout << "serving " << server.url() << std::endl;
  std::signal(SIGINT, on_interrupt);
  std::signal(SIGTERM, on_interrupt);
  std::thread watcher([&server] {
    while (!interrupted) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
  });
  server.run();
  interrupted = true;
  watcher.join();
  return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
  // The log's bytes are the same on every build: no CR before each line feed.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  // The log is flushed a frame at a time; unbuffered (as msvcrt leaves a redirected
  // stdout) every character would be a write of its own.
  std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
  std::string module_path = CORVANE_GAU_PATH;
  std::string panel_path = std::string(CORVANE_SOURCE_DIR) + "/panel/panel.cfg";
  std::string scenario_path;
  std::string pictures_dir;
  std::string artwork_dir;
  cvhost::scenario_options options;
  options.log = &std::cout;
  options.errors = &std::cerr;
  bool plot = false;
  bool list_bitmaps = false;
  bool serving = false;
  int serve_port = 8026;
  std::string listen_address = "127.0.0.1";
  std::string scenario_dir = std::string(CORVANE_SOURCE_DIR) + "/scenarios";
  bool checking = false;
  bool sizing = false;
  cvhost::screen_size screen;
  cvair::start_state start_state = cvair::start_state::today;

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
    } else if (arg == "--serve") {
      serving = true;
      if (i + 1 < argc && argv[i + 1][0] != '\0' &&
          std::strspn(argv[i + 1], "0123456789") == std::strlen(argv[i + 1])) {
        const std::string port = argv[++i];
        serve_port = port.size() <= 5 ? std::stoi(port) : 65536;
        if (serve_port > 65535) {
          std::cerr << "corvane-host: no port " << port << "\n";
          return 2;
        }
      }
    } else if (arg == "--start") {
      if (i + 1 >= argc || !cvair::parse_start_state(argv[i + 1], start_state)) {
        std::cerr << "corvane-host: --start takes cold-and-dark, ready-to-taxi or final-approach\n" << usage;
        return 2;
      }
      ++i;
    } else if (arg == "--listen" || arg == "--scenarios") {
      if (i + 1 >= argc) {
        std::cerr << "corvane-host: " << arg << " needs a value\n" << usage;
        return 2;
      }
      (arg == "--listen" ? listen_address : scenario_dir) = argv[++i];
    } else if (arg == "--check-panel") {
      checking = true;
      if (i + 1 < argc && argv[i + 1][0] != '-') panel_path = argv[++i];
    } else if (arg == "--drawn-sizes") {
      sizing = true;
      if (i + 1 < argc && argv[i + 1][0] != '-') panel_path = argv[++i];
    } else if (arg == "--screen") {
      int w = 0, h = 0;
      char tail = 0;
      if (i + 1 >= argc || std::sscanf(argv[i + 1], "%dx%d%c", &w, &h, &tail) != 2 || w < 320 || h < 200 || w > 8192 ||
          h > 8192) {
        std::cerr << "corvane-host: --screen needs WIDTHxHEIGHT, 320x200 to 8192x8192\n";
        return 2;
      }
      ++i;
      screen = {w, h};
    } else if (arg == "--bitmap-ids") {
      list_bitmaps = true;
    } else if (arg == "--module" || arg == "--panel" || arg == "--output" || arg == "--pictures" ||
               arg == "--artwork") {
      if (i + 1 >= argc) {
        std::cerr << "corvane-host: " << arg << " needs a path\n" << usage;
        return 2;
      }
      std::string& target = arg == "--module"     ? module_path
                            : arg == "--panel"    ? panel_path
                            : arg == "--output"   ? options.output_folder
                            : arg == "--pictures" ? pictures_dir
                                                  : artwork_dir;
      target = argv[++i];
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
  if (scenario_path.empty() && !list_bitmaps && !serving && !checking && !sizing) {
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
#ifdef CORVANE_HAVE_PICTURES
  cvhost::register_picture_scenario_commands();
  if (artwork_dir.empty()) artwork_dir = cvhost::bitmap_store::default_folder();
#else
  if (list_bitmaps || !pictures_dir.empty() || checking || sizing) {
    std::cerr << "corvane-host: this host was built without pictures (libpng, FreeType)\n";
    return 2;
  }
#endif

  cvhost::host host;
  std::string error;
  if (!host.load(module_path, error)) {
    std::cerr << "corvane-host: cannot load " << module_path << ": " << error << "\n";
    return 2;
  }
#ifdef CORVANE_HAVE_PICTURES
  cvhost::bitmap_store bitmaps;
  if ((list_bitmaps || !pictures_dir.empty() || checking || sizing) && !bitmaps.load_folder(artwork_dir, error)) {
    std::cerr << "corvane-host: " << error << "\n";
    return 2;
  }
  if (list_bitmaps) {
    for (const auto& [id, who] : cvhost::named_bitmaps(host, &bitmaps)) std::cout << id << " " << who << "\n";
    return 0;
  }
#endif
  host.set_screen(screen);
  if (!host.load_panel(panel_path, error)) {
    std::cerr << "corvane-host: " << error << "\n";
    return 2;
  }
  // The simulator would skip such a gauge and leave a hole in the panel; here it is an error.
  // --check-panel lists it among the other faults.
  if (const std::vector<std::string> unknown = host.unknown_gauges(); !unknown.empty() && !checking) {
    for (const std::string& f : unknown) std::cerr << "corvane-host: " << f << "\n";
    return 2;
  }
#ifdef CORVANE_HAVE_PICTURES
  if (checking) {
    const auto faults = cvhost::check_panel(host, bitmaps, std::filesystem::path(panel_path).parent_path().string());
    for (const std::string& f : faults) std::cout << f << "\n";
    if (faults.empty())
      std::cout << panel_path << ": " << host.panel().windows.size() << " windows, no fault on a " << screen.w << " x "
                << screen.h << " screen\n";
    return faults.empty() ? 0 : 1;
  }
  if (sizing) {
    const auto sizes = cvhost::drawn_sizes(host, bitmaps);
    long out = 0;
    for (const cvhost::drawn_size& d : sizes) {
      std::cout << cvhost::describe(d) << "\n";
      out += d.at_size() ? 0 : 1;
    }
    std::cout << out << " of " << sizes.size() << " placed gauges drawn outside " << cvhost::drawn_ratio_low << "-"
              << cvhost::drawn_ratio_high << " of their size on a " << screen.w << " x " << screen.h << " screen\n";
    return out == 0 ? 0 : 1;
  }
#endif
  if (serving) {
#ifdef CORVANE_HAVE_SERVE
    cvhost::serve_options serve_options;
    serve_options.address = listen_address;
    serve_options.port = serve_port;
    serve_options.scenario_dir = scenario_dir;
    serve_options.output_dir = options.output_folder.empty() ? "serve-output" : options.output_folder;
    if (start_state != cvair::start_state::today) cvhost::start_in_state(host, start_state);
    return serve(host, artwork_dir, serve_options);
#else
    std::cerr << "corvane-host: this host was built without --serve (Boost.Beast, OpenSSL, libpng, FreeType)\n";
    return 2;
#endif
  }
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
#ifdef CORVANE_HAVE_PICTURES
  if (!pictures_dir.empty() && status != 2) {
    const size_t faults_before = host.violations().size();
    error.clear();
    for (const std::string& file : cvhost::write_open_windows(host, bitmaps, pictures_dir, error))
      std::cout << "picture: " << file << "\n";
    if (!error.empty()) {
      std::cerr << "corvane-host: " << error << "\n";
      status = std::max(status, 1);
    }
    for (size_t i = faults_before; i < host.violations().size(); ++i)
      std::cerr << "corvane-host: picture: " << host.violations()[i] << "\n";
    if (host.violations().size() > faults_before) status = std::max(status, 1);
  }
#endif
  return status;
}
