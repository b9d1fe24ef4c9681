#pragma once
// Scenario files: a pilot's script for the substitute host, one command per line.
// The whole file is parsed before anything runs; each command line becomes a step.
// Commands are looked up in a registry so that other parts of the host (stand-ins of
// the outside parts) can add their own, e.g. `poke` or `expect sound`.
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/host.h"

namespace cvhost {

struct scenario_location {
  std::string file;
  int line = 0;
  std::string str() const { return line > 0 ? file + ":" + std::to_string(line) : file; }
};

// Thrown by command parsers: what is wrong with the line (without the location).
class scenario_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class scenario_run;
using scenario_step = std::function<void(scenario_run&)>;
struct scenario_options;

// What the lines read so far have declared, for a line that refers to an earlier one
// (a plot of a trace the file writes).
struct scenario_context {
  const scenario_options* options = nullptr;
  std::map<std::string, std::set<std::string>> declared;  // by kind, e.g. "trace" -> files
};

// The arguments of one command line, with the conversions every command needs. Each
// accessor throws scenario_error naming the argument when it is missing or malformed.
class scenario_args {
 public:
  scenario_args(const host& h, std::vector<std::string> words, scenario_context* context = nullptr)
      : host_(h), words_(std::move(words)), context_(context != nullptr ? context : &own_context_) {}

  scenario_args(const scenario_args&) = delete;
  scenario_args& operator=(const scenario_args&) = delete;

  const host& target() const { return host_; }
  scenario_context& context() const { return *context_; }
  size_t size() const { return words_.size(); }
  bool has(size_t i) const { return i < words_.size(); }
  const std::string& word(size_t i, const char* what) const;
  // Decimal, or 0x hexadecimal.
  double number(size_t i, const char* what) const;
  // An unsigned 32-bit word; negative decimals wrap as the module's signed values do.
  uint32_t u32(size_t i, const char* what) const;
  // A whole number within [low, high].
  int64_t integer(size_t i, const char* what, int64_t low, int64_t high) const;
  // A host input token: its name in the module's list, or its number.
  int token(size_t i) const;
  // A host event: its name in the module's list, or its number.
  uint32_t event(size_t i) const;
  // `2s`, `0.5s` or `36f`, as whole frames.
  long frames(size_t i) const;
  // One of the given words; returns its position in `choices`.
  size_t choice(size_t i, const char* what, std::initializer_list<const char*> choices) const;
  // A gauge placed on the panel.
  const std::string& placed_gauge(size_t i) const;
  int element_index(size_t i, const std::string& gauge) const;
  const std::string& module_variable(size_t i) const;
  const std::string& window(size_t i) const;
  // An optional `tol T` at position i; the default otherwise.
  double tolerance(size_t i, double otherwise) const;
  // No argument from position i on.
  void end(size_t i) const;

 private:
  const host& host_;
  std::vector<std::string> words_;
  mutable scenario_context own_context_;
  scenario_context* context_;
};

using scenario_parser = std::function<scenario_step(const scenario_args&)>;

// What a step is, for the window that `expect event` looks at: consecutive expectations
// share the events sent since the previous group of expectations. Notes (`log`) move
// nothing.
enum class scenario_step_kind { action, expectation, note };

// Adds `NAME ...` (an action or a note) or `expect WHAT ...`. Returns false, changing
// nothing, when the name is taken.
bool register_scenario_command(const std::string& name, scenario_step_kind kind, scenario_parser parser);
// The gauges installed afresh on the simulator's aircraft loaded in that state.
void start_in_state(host& h, cvair::start_state state);
bool register_scenario_expectation(const std::string& what, scenario_parser parser);

struct scenario_options {
  std::ostream* log = nullptr;     // the running log; nothing is written when null
  std::ostream* errors = nullptr;  // file errors, failed expectations, faults
  bool quiet = false;              // no running log, only errors and the summary
  std::string output_folder;       // where relative file names of the run lead (traces, plots)
  // When it turns true (from any thread), the run ends before its next frame or step.
  const std::atomic<bool>* stop = nullptr;
};

struct scenario_result {
  // 0 when every expectation passed, 1 when one failed, the module did something
  // faulty or the run was stopped before its end, 2 when the file is wrong (nothing ran).
  int status = 0;
  int passed = 0;
  int failed = 0;
  std::vector<std::string> messages;  // what went to the error stream, one per line
  std::vector<std::string> traces;    // paths of the trace files the run wrote
  bool stopped = false;               // ended early by its options' stop
};

// Something that watches every frame of a run (a trace), until it is closed: by its own
// command, a reset, or the end of the run.
class scenario_recorder {
 public:
  virtual ~scenario_recorder() = default;
  virtual void frame(scenario_run& run) = 0;
  virtual void close(scenario_run& run) = 0;
  // What has been recorded, out where a reader can see it.
  virtual void flush() {}
};

scenario_result run_scenario_text(host& h, const std::string& text, const std::string& file_name,
                                  const scenario_options& options);
scenario_result run_scenario_file(host& h, const std::string& path, const scenario_options& options);
// Further lines run as steps of a run in progress (a live session's settings); nothing
// runs when one is wrong, and the errors are returned.
std::vector<std::string> run_scenario_lines(scenario_run& run, const std::string& text, const std::string& file_name,
                                            const scenario_options& options);

// The state of a scenario while it runs; steps act and check through it.
class scenario_run {
 public:
  scenario_run(host& h, const scenario_options& options, scenario_result& result);
  ~scenario_run();
  scenario_run(const scenario_run&) = delete;
  scenario_run& operator=(const scenario_run&) = delete;

  // The run in progress, for stand-ins that report what the module asked of them.
  static scenario_run* current();

  host& target() { return host_; }
  const scenario_location& where() const { return where_; }

  // A time-stamped line of the running log.
  void log(const std::string& line);
  // Out to the log's stream what has been written to it since the last time.
  void flush_log();
  // An expectation's outcome: PASS in the log, or FAIL with "file:line: expected …, got …".
  void check(bool ok, const std::string& expected, const std::string& got);
  // A fault found while running (not an expectation).
  void fault(const std::string& what);

  // Host events sent in the window of the current expectation group, the frame the
  // window opened after, and the offset-server writes since then (kept by the run, as
  // the server keeps only its newest requests).
  std::span<const host_event> recent_events() const;
  long window_frame() const { return window_frame_; }
  std::span<const offset_access> recent_offset_accesses() const;
  // Whether the run was told to stop (its frames then run no more).
  bool stopping() const { return options_.stop != nullptr && options_.stop->load(std::memory_order_relaxed); }
  // Whether lines go to the running log at all.
  bool logging() const { return options_.log != nullptr && !options_.quiet; }

  // Frames, with what changed on the panel logged after each. `after_frame`, when given,
  // is asked after each frame and ends the run early by returning true. Returns the
  // frames run.
  long run_frames(long n, const std::function<bool()>& after_frame = {});

  // The host's reset, as between two cases of one file: module variables to their load
  // values, the panel's windows as loaded and its gauges installed afresh at the next
  // frame, host variables, events, sounds, offsets and ramps cleared; recorders closed.
  void reset_host();

  // Recorders by name (a trace's file); a name is used once at a time.
  void add_recorder(const std::string& name, std::shared_ptr<scenario_recorder> recorder);
  scenario_recorder* recorder(const std::string& name) const;
  void close_recorder(const std::string& name);
  // A file of the run: a relative name is taken within the output folder.
  std::string output_path(const std::string& name) const;
  void note_trace(const std::string& path) { result_.traces.push_back(path); }
  // Logs what changed since the last look without running a frame (after a click).
  void observe();

  // Used by the runner.
  void begin_step(const scenario_location& where, const std::string& source, scenario_step_kind kind);
  void finish();

 private:
  struct shown_state {
    bool hidden = false;
    std::string text;
    double value = 0.0, y = 0.0, rotation = 0.0;
    // What the log last said of a moving value, and when.
    double logged_value = 0.0, logged_y = 0.0, logged_rotation = 0.0;
    long logged_frame = -1000000;
  };

  void observe_elements(bool after_frame, bool flush_moving);
  // The gauges watched, resolved again when the host's placements change.
  // A gauge is looked at again only when a draw changed it, a hidden flag changed or a
  // moving element's last move is not logged yet.
  struct watched_gauge {
    int placed = -1;
    std::vector<shown_state>* states = nullptr;  // in shown_, from the first sight on
    uint64_t version = 0;
    bool pending = true;
    std::vector<uint32_t> flags;  // the elements' flags when last looked at
    uint64_t windows = 0;         // its windows as bits, when all of them have one
    bool windows_fit = false;
  };
  static bool flags_changed(const gauge_elements& g, watched_gauge& w);
  void watch_gauges();
  std::vector<watched_gauge> watched_;
  long watched_generation_ = -1;
  void take_offset_writes() const;
  void observe_events();
  void observe_windows();
  void observe_violations();
  void write_error(const std::string& line);
  std::string line_;  // the log line being written, kept for its storage
  bool unflushed_ = false;
  void close_recorders();

  host& host_;
  const scenario_options& options_;
  scenario_result& result_;
  scenario_location where_;
  std::string source_;
  // Sequence numbers in the host's event and offset logs.
  uint64_t event_mark_ = 0;
  uint64_t events_logged_ = 0;
  mutable uint64_t offsets_taken_ = 0;
  mutable offset_log window_writes_{1 << 18, 1 << 22};
  long window_frame_ = 0;
  std::vector<std::pair<std::string, std::shared_ptr<scenario_recorder>>> recorders_;
  std::vector<std::pair<std::string, bool>> loaded_windows_;
  // An event sent again in every following frame is logged once, then summed up.
  struct event_streak {
    long last_frame = 0;
    long count = 0;
  };
  std::map<std::tuple<uint32_t, uint32_t, bool>, event_streak> streaks_;
  void end_event_streaks(bool all);
  size_t violations_logged_ = 0;
  bool faulted_ = false;
  bool in_expectations_ = false;
  std::map<std::string, std::vector<shown_state>> shown_;
  std::map<std::string, bool> windows_;
  // The windows as the last look left them, in the panel's order.
  std::vector<std::pair<std::string, bool>> windows_seen_;
  bool windows_seen_valid_ = false;
};

}  // namespace cvhost
