#pragma once
// Seeded episodes of a hostile host against the module in the substitute host: host
// tokens and offsets set to anything at all, random clicks, windows opened and closed,
// outside parts appearing, vanishing and sending garbage, kill and install cycles.
// After every frame the shared state and the host's fault list are checked. An
// episode is a pure function of (seed, episode number), so any finding replays.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "host/host.h"

namespace cvfuzz {

struct finding {
  uint32_t seed = 0;
  long episode = 0;
  long frame = 0;
  std::string what;
};

struct frame_time {
  double ms = 0.0;
  uint32_t seed = 0;
  long episode = 0;
  long frame = 0;
};

struct figures {
  long episodes = 0;
  long frames = 0;
  std::vector<finding> findings;
  frame_time worst;
  double frame_ms_total = 0.0;  // of the frames alone, without actions and checks
};

struct fuzz_options {
  uint32_t seed = 1;
  long first_episode = 0;
  long episodes = -1;     // at most this many (-1: no limit)
  long frames = -1;       // stop once this many frames ran (-1: no limit)
  double seconds = -1.0;  // stop after this long (-1: no limit)
  long episode_frames = 2000;
  std::ostream* actions = nullptr;  // every action, with its frame (replays)
  std::ostream* progress = nullptr;
};

class fuzzer {
 public:
  explicit fuzzer(cvhost::host& h);

  // One episode; it ends at its first frame with a finding.
  std::vector<finding> episode(uint32_t seed, long number, long frames, std::ostream* actions,
                               figures* timing = nullptr);
  figures run(const fuzz_options& options);

  // Called after every frame, before the checks (tests plant faults through it).
  std::function<void(cvhost::host&, long frame)> after_frame;

  // What is broken after this frame: the shared-state invariants and the host's faults
  // reported since the last call.
  std::vector<std::string> check();

 private:
  cvhost::host& host_;
  size_t violations_seen_ = 0;
};

struct soak_options {
  std::string scenario;  // flown first
  double hours = 1.0;    // of cruise after it
  std::ostream* report = nullptr;
  std::string panel = std::string(CORVANE_SOURCE_DIR) + "/panel/panel.cfg";
  std::string output_folder;  // the scenario's traces; empty: a folder in the temporary one
};

struct soak_figures {
  long frames = 0;
  std::vector<finding> findings;  // frame counted from the start of the scenario
  frame_time worst;
  long clock_ticks = 0;  // host clock seconds that passed in cruise
  int scenario_status = 0;
};

// Flies the scenario, then cruise with the host clock running, reporting each hour what
// drifted in the hour before.
soak_figures soak(cvhost::host& h, const soak_options& options);

}  // namespace cvfuzz
