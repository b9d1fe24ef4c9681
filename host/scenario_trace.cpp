// Tracing: module variables, host tokens and offsets recorded over the run as CSV.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "host/scenario_parts.h"

namespace cvhost {

namespace {

using namespace scenario_detail;

struct trace_column {
  scenario_source source;
  std::string header;
};

class trace_recorder : public scenario_recorder {
 public:
  trace_recorder(std::string file, std::vector<trace_column> columns, long every)
      : file_(std::move(file)), columns_(std::move(columns)), every_(every) {}

  bool open(scenario_run& r) {
    const std::filesystem::path path(r.output_path(file_));
    std::error_code ignored;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) return false;
    out_ << "time (s)";
    for (const trace_column& c : columns_) out_ << ',' << c.header;
    out_ << '\n';
    next_ = r.target().frame();
    frame(r);
    return true;
  }

  void frame(scenario_run& r) override {
    host& h = r.target();
    if (h.frame() < next_) return;
    next_ = h.frame() + every_;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f", static_cast<double>(h.frame()) / frames_per_second);
    out_ << stamp;
    for (const trace_column& c : columns_) out_ << ',' << exact(c.source.read(h));
    out_ << '\n';
    ++rows_;
  }

  void close(scenario_run& r) override {
    out_.close();
    if (out_.fail()) {
      r.fault("cannot write the trace " + file_);
      return;
    }
    r.log("trace " + file_ + ": " + std::to_string(rows_) + " rows");
  }

  void flush() override { out_.flush(); }

 private:
  std::string file_;
  std::vector<trace_column> columns_;
  long every_;
  long next_ = 0;
  long rows_ = 0;
  std::ofstream out_;
};

// What would break a CSV header cell or its "name (unit)" reading.
constexpr const char* plain_text_breakers = ",\"()\r\n";

// A unit in brackets, as `[%]` or `[ft/min]`.
bool is_unit(const std::string& w) { return w.size() >= 3 && w.front() == '[' && w.back() == ']'; }

// trace COLUMN... every TIME to FILE.csv, each COLUMN a source with an optional
// `as NAME` and [UNIT];
// trace stop FILE.csv
scenario_step parse_trace(const scenario_args& a) {
  if (a.word(0, "what to trace") == "stop") {
    const std::string file = a.word(1, "trace file");
    a.end(2);
    if (a.context().declared["trace"].count(file) == 0)
      throw scenario_error("no trace writes '" + file + "' before this line");
    return [file](scenario_run& r) {
      if (r.recorder(file) == nullptr) {
        r.log("trace " + file + " is not recording");
        return;
      }
      r.close_recorder(file);
    };
  }
  std::vector<trace_column> columns;
  size_t i = 0;
  while (a.word(i, "'every'") != "every") {
    trace_column c;
    i = parse_source(a, i, c.source, true);
    c.header = c.source.label();
    if (a.has(i) && a.word(i, "") == "as") {
      c.header = a.word(i + 1, "column name");
      i += 2;
    }
    if (c.header.empty() || c.header.find_first_of(plain_text_breakers) != std::string::npos)
      throw scenario_error("a column's name holds no comma, quote or parenthesis");
    if (a.has(i) && is_unit(a.word(i, ""))) {
      const std::string unit = a.word(i++, "");
      if (unit.find_first_of(plain_text_breakers, 1) < unit.size() - 1)
        throw scenario_error("a unit holds no comma, quote or parenthesis");
      c.header += " (" + unit.substr(1, unit.size() - 2) + ")";
    }
    columns.push_back(std::move(c));
  }
  if (columns.empty()) throw scenario_error("nothing to trace before 'every'");
  const long every = a.frames(i + 1);
  if (every < 1) throw scenario_error("a trace records at most once a frame");
  if (a.word(i + 2, "'to'") != "to")
    throw scenario_error("expected 'to' before the file, not '" + a.word(i + 2, "") + "'");
  const std::string file = a.word(i + 3, "trace file");
  if (!ends_with(file, ".csv")) throw scenario_error("a trace is written to a .csv file, not '" + file + "'");
  inside_output(file);
  a.end(i + 4);
  a.context().declared["trace"].insert(file);
  return [file, columns, every](scenario_run& r) {
    auto recorder = std::make_shared<trace_recorder>(file, columns, every);
    r.close_recorder(file);
    r.log("trace " + file + ": " + std::to_string(columns.size()) + " columns every " + duration(every));
    if (!recorder->open(r)) {
      r.fault("cannot write the trace " + file);
      return;
    }
    r.note_trace(r.output_path(file));
    r.add_recorder(file, recorder);
  };
}

}  // namespace

void register_tracing_commands() { register_scenario_command("trace", scenario_step_kind::action, parse_trace); }

}  // namespace cvhost
