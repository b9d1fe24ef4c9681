// corvane-fuzz: a hostile host against Corvane.gau in the substitute host, and a soak
// of hours of cruise. Every finding names its seed, episode and frame for --replay.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <string>

#include "host/host.h"
#include "tools/fuzz/fuzz.h"

namespace {

constexpr const char* usage =
    "usage: corvane-fuzz [options]\n"
    "  --seed N               seed of the episodes (default 1)\n"
    "  --frames N             stop once N frames have run (default 1000000)\n"
    "  --seconds S            stop after S seconds instead\n"
    "  --episodes N           stop after N episodes instead\n"
    "  --first-episode N      number of the first episode (default 0)\n"
    "  --episode-frames N     frames of each episode (default 2000)\n"
    "  --replay SEED:EPISODE  run that one episode again, printing every action\n"
    "  --soak HOURS           fly the scenario, then HOURS of cruise, reporting drift\n"
    "  --scenario PATH        the soak's scenario (default scenarios/default.scn)\n"
    "  --output DIR           where the soak's scenario writes its traces (default: a temporary folder)\n"
    "  --module PATH          the gauge module (default: the one built with this tool)\n"
    "  --progress             a line every 100 episodes\n"
    "exit status: 0 no finding, 1 findings, 2 wrong arguments or nothing to load\n";

// A whole number from 0 to `most`, in digits alone: no sign, fraction or exponent.
bool whole(const std::string& text, uint64_t most, uint64_t& out) {
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc{} && stop == end && out <= most;
}

bool decimal(const std::string& text, double most, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end != nullptr && *end == '\0' && std::isfinite(out) && out >= 0 && out <= most;
}

constexpr uint64_t most_long = static_cast<uint64_t>(std::numeric_limits<long>::max());
constexpr double most_soak_hours = 10000.0;  // a year of cruise, its frames still a count

void print(const cvfuzz::finding& f) {
  std::cout << "finding: seed " << f.seed << " episode " << f.episode << " frame " << f.frame << ": " << f.what
            << "\n  replay: corvane-fuzz --replay " << f.seed << ":" << f.episode << "\n";
}

void print(const cvfuzz::frame_time& t) {
  std::cout << "worst frame " << t.ms << " ms (seed " << t.seed << " episode " << t.episode << " frame " << t.frame
            << ")\n";
}

}  // namespace

int main(int argc, char** argv) {
  cvfuzz::fuzz_options options;
  options.frames = 1000000;
  std::string module_path = CORVANE_GAU_PATH;
  std::string scenario = std::string(CORVANE_SOURCE_DIR) + "/scenarios/default.scn";
  std::string output;
  double soak_hours = -1.0;
  bool replay = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << usage;
      return 0;
    }
    if (arg == "--progress") {
      options.progress = &std::cerr;
      continue;
    }
    if (i + 1 >= argc) {
      std::cerr << "corvane-fuzz: " << arg << " needs a value\n" << usage;
      return 2;
    }
    const std::string value = argv[++i];
    uint64_t n = 0;
    double d = 0.0;
    const auto bad = [&](const char* what) {
      std::cerr << "corvane-fuzz: " << arg << " takes " << what << ", not " << value << "\n";
      return 2;
    };
    if (arg == "--module") {
      module_path = value;
    } else if (arg == "--scenario") {
      scenario = value;
    } else if (arg == "--output") {
      output = value;
    } else if (arg == "--replay") {
      const size_t colon = value.find(':');
      uint64_t seed = 0, episode = 0;
      if (colon == std::string::npos || !whole(value.substr(0, colon), UINT32_MAX, seed) ||
          !whole(value.substr(colon + 1), most_long, episode)) {
        std::cerr << "corvane-fuzz: --replay takes SEED:EPISODE\n";
        return 2;
      }
      replay = true;
      options.seed = static_cast<uint32_t>(seed);
      options.first_episode = static_cast<long>(episode);
    } else if (arg == "--seed") {
      if (!whole(value, UINT32_MAX, n)) return bad("a whole number from 0 to 4294967295");
      options.seed = static_cast<uint32_t>(n);
    } else if (arg == "--frames" || arg == "--episodes" || arg == "--first-episode" || arg == "--episode-frames") {
      if (!whole(value, most_long, n) || (arg == "--episode-frames" && n == 0))
        return bad(arg == "--episode-frames" ? "a whole number of frames, at least 1" : "a whole number");
      const long v = static_cast<long>(n);
      if (arg == "--frames") {
        options.frames = v;
      } else if (arg == "--episodes") {
        options.episodes = v;
        options.frames = -1;
      } else if (arg == "--first-episode") {
        options.first_episode = v;
      } else {
        options.episode_frames = v;
      }
    } else if (arg == "--seconds") {
      if (!decimal(value, 1e9, d)) return bad("a number of seconds");
      options.seconds = d;
      options.frames = -1;
    } else if (arg == "--soak") {
      if (!decimal(value, most_soak_hours, d)) return bad("a number of hours up to 10000");
      soak_hours = d;
    } else {
      std::cerr << "corvane-fuzz: unknown option " << arg << "\n" << usage;
      return 2;
    }
  }

  cvhost::host host;
  std::string error;
  if (!host.load(module_path, error)) {
    std::cerr << "corvane-fuzz: " << error << "\n";
    return 2;
  }

  if (soak_hours >= 0.0) {
    cvfuzz::soak_options o;
    o.scenario = scenario;
    o.hours = soak_hours;
    o.report = &std::cout;
    o.output_folder = output;
    const cvfuzz::soak_figures s = cvfuzz::soak(host, o);
    for (const cvfuzz::finding& f : s.findings) std::cout << "finding: frame " << f.frame << ": " << f.what << "\n";
    std::cout << "soak: " << s.frames << " frames, " << s.findings.size() << " findings\n";
    print(s.worst);
    if (s.scenario_status == 2) return 2;
    return s.findings.empty() && s.scenario_status == 0 ? 0 : 1;
  }

  cvfuzz::fuzzer fuzzer(host);
  if (replay) {
    options.episodes = 1;
    options.frames = -1;
    options.seconds = -1.0;
    options.actions = &std::cout;
  }
  const cvfuzz::figures figures = fuzzer.run(options);
  for (const cvfuzz::finding& f : figures.findings) print(f);
  std::cout << "fuzz: seed " << options.seed << ", " << figures.episodes << " episodes, " << figures.frames
            << " frames, " << figures.findings.size() << " findings\n";
  print(figures.worst);
  if (figures.frames > 0) {
    std::cout << "mean frame " << figures.frame_ms_total / static_cast<double>(figures.frames) << " ms\n";
  }
  return figures.findings.empty() ? 0 : 1;
}
