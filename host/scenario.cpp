#include "host/scenario.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>

#include "host/host_names.h"
#include "host/scenario_parts.h"

namespace cvhost {

namespace {

using namespace cv::abi;
using namespace scenario_detail;

scenario_run* current_run = nullptr;

constexpr long longest_frames = 100'000'000;

// A needle or moving image is logged again only once it has moved this far.
bool moved(double now, double logged) {
  if (same(now, logged)) return false;
  return !(std::fabs(now - logged) <= std::max(0.01, 0.001 * std::fabs(logged)));
}

bool is_moving_kind(int kind) {
  return kind == kind_needle || kind == kind_slider || kind == kind_moving_image || kind == kind_sprite;
}

std::string position(int kind, double value, double y, double rotation) {
  switch (kind) {
    case kind_slider:
    case kind_moving_image: return "(" + brief(value) + ", " + brief(y) + ")";
    case kind_sprite: return "(" + brief(value) + ", " + brief(y) + ") rot " + brief(rotation);
    default: return brief(value);
  }
}

std::string content(int kind, const element_view& v) {
  if (kind == kind_string) return " " + in_quotes(v.text);
  if (kind == kind_static_image) return "";
  return " " + position(kind, v.value, v.y, v.rotation);
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

struct split_line {
  std::vector<std::string> words;
  size_t code_end = 0;  // where the comment starts
};

split_line split_words(const std::string& line) {
  split_line out;
  size_t i = 0;
  out.code_end = line.size();
  while (i < line.size()) {
    const char c = line[i];
    if (is_blank(c)) {
      ++i;
      continue;
    }
    if (c == '#') {
      out.code_end = i;
      break;
    }
    std::string word;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          word += line[i++];
          continue;
        }
        if (d == '\\' && i < line.size() && line[i] == 'x') {
          // \xHH: one byte by its code, for the display texts' Latin-1 characters.
          if (i + 2 >= line.size() || !std::isxdigit(static_cast<unsigned char>(line[i + 1])) ||
              !std::isxdigit(static_cast<unsigned char>(line[i + 2])))
            throw scenario_error("\\x in quoted text takes two hexadecimal digits");
          word += static_cast<char>(std::stoi(line.substr(i + 1, 2), nullptr, 16));
          i += 3;
          continue;
        }
        word += d;
      }
      if (!closed) throw scenario_error("unterminated quoted text");
      if (i < line.size() && !is_blank(line[i]) && line[i] != '#')
        throw scenario_error("a closing quote must end the word");
    } else {
      while (i < line.size() && !is_blank(line[i]) && line[i] != '#') {
        if (line[i] == '"') throw scenario_error("a quote inside a word");
        word += line[i++];
      }
    }
    out.words.push_back(std::move(word));
  }
  return out;
}

std::string trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && is_blank(s[b])) ++b;
  while (e > b && is_blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

struct command_entry {
  scenario_step_kind kind;
  scenario_parser parser;
};

struct command_table {
  std::map<std::string, command_entry> commands;
  std::map<std::string, scenario_parser> expectations;
};

command_table& commands() {
  static command_table table;
  // Filled on first use, so that a family registers through the same door as the
  // host's later parts (the flag is set first: registering comes back here).
  static bool filled = false;
  if (!filled) {
    filled = true;
    register_scenario_families();
  }
  return table;
}

struct parsed_step {
  scenario_location where;
  std::string source;
  scenario_step_kind kind;
  scenario_step step;
};

constexpr long most_passes = 100000;
// What a file may unroll to: its steps are all built before the first runs.
constexpr long long most_steps = 1'000'000;
constexpr int most_depth = 64;
constexpr const char* pass_marker = "{i}";

// The file, line by line, into steps; a `repeat` block is read once per pass, with
// `{i}` standing for the pass number (of the innermost block).
class file_parser {
 public:
  file_parser(const host& h, const std::string& text, const std::string& file, const scenario_options& options,
              std::vector<std::string>& errors)
      : host_(h), file_(file), errors_(errors) {
    context_.options = &options;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines_.push_back(line);
  }

  std::vector<parsed_step> steps() {
    std::vector<parsed_step> out;
    block(0, lines_.size(), "", out);
    return out;
  }

 private:
  std::string line_text(size_t i, const std::string& pass) const {
    std::string line = lines_[i];
    if (pass.empty()) return line;
    for (size_t at = line.find(pass_marker); at != std::string::npos; at = line.find(pass_marker, at + pass.size()))
      line.replace(at, std::string(pass_marker).size(), pass);
    return line;
  }

  // The first word of a line, or empty (blank, a comment, or a line that cannot be read).
  std::string first_word(size_t i) const {
    try {
      const split_line split = split_words(lines_[i]);
      return split.words.empty() ? "" : split.words.front();
    } catch (const scenario_error&) {
      return "";
    }
  }

  void error(size_t i, const std::string& what) {
    const std::string line = file_ + ":" + std::to_string(i + 1) + ": " + what;
    if (reported_.insert(line).second) errors_.push_back(line);
  }

  void block(size_t begin, size_t end, const std::string& pass, std::vector<parsed_step>& out) {
    for (size_t i = begin; i < end; ++i) {
      const std::string first = first_word(i);
      if (first == "end") {
        error(i, "'end' without a 'repeat'");
        continue;
      }
      if (first != "repeat") {
        line(i, pass, out);
        continue;
      }
      size_t close = i + 1;
      size_t too_deep = 0;  // the first repeat past the deepest nesting allowed
      for (int depth = 1; close < end; ++close) {
        const std::string w = first_word(close);
        depth += w == "repeat" ? 1 : w == "end" ? -1 : 0;
        if (depth + depth_ > most_depth && too_deep == 0) too_deep = close;
        if (depth == 0) break;
      }
      if (too_deep != 0) {
        error(too_deep, "'repeat' nested more than " + std::to_string(most_depth) + " deep");
        if (close >= end) return;
        i = close;
        continue;
      }
      if (depth_ == 0 && close < end) {
        const long long steps = static_cast<long long>(out.size()) + unrolled(i, close);
        if (steps > most_steps) {
          error(i, "the repeats unroll to more than " + std::to_string(most_steps) + " steps");
          i = close;
          continue;
        }
      }
      long passes = 0;
      try {
        split_line split = split_words(line_text(i, pass));
        const scenario_args args(host_, std::vector<std::string>(split.words.begin() + 1, split.words.end()),
                                 &context_);
        passes = args.integer(0, "repeat count", 1, most_passes);
        args.end(1);
        if (close >= end) throw scenario_error("'repeat' without its 'end'");
        if (split_words(lines_[close]).words.size() > 1) {
          error(close, "unexpected '" + split_words(lines_[close]).words[1] + "' at the end of the line");
        }
      } catch (const scenario_error& e) {
        error(i, e.what());
        if (close >= end) return;
        i = close;
        continue;
      }
      for (long n = 1; n <= passes; ++n) {
        const std::string said = "repeat: pass " + std::to_string(n) + " of " + std::to_string(passes);
        out.push_back({{file_, static_cast<int>(i + 1)}, said, scenario_step_kind::note, [said](scenario_run& r) {
                         r.log(said);
                       }});
        ++depth_;
        block(i + 1, close, std::to_string(n), out);
        --depth_;
      }
      i = close;
    }
  }

  // The most steps the repeat at `at` (its `end` at `close`) unrolls to: a count that
  // names an outer pass taken at its most, one that cannot be read as one pass.
  long long unrolled(size_t at, size_t close) const {
    long long passes = 1;
    try {
      const split_line split = split_words(lines_[at]);
      if (split.words.size() > 1) {
        const std::string& w = split.words[1];
        const std::optional<double> v = parse_number(w);
        if (w.find(pass_marker) != std::string::npos) {
          passes = most_passes;
        } else if (v && *v >= 1 && *v <= most_passes) {
          passes = static_cast<long long>(*v);
        }
      }
    } catch (const scenario_error&) {
    }
    long long inner = 0;
    for (size_t i = at + 1; i < close && inner <= most_steps; ++i) {
      if (first_word(i) != "repeat") {
        ++inner;
        continue;
      }
      size_t end_of = i + 1;
      for (int depth = 1; end_of < close; ++end_of) {
        const std::string w = first_word(end_of);
        depth += w == "repeat" ? 1 : w == "end" ? -1 : 0;
        if (depth == 0) break;
      }
      inner += unrolled(i, end_of);
      i = end_of;
    }
    // Saturates past the limit: 100000 three deep is 10^15.
    return std::min(passes * (1 + std::min(inner, most_steps + 1)), most_steps + 1);
  }

  void line(size_t i, const std::string& pass, std::vector<parsed_step>& out) {
    const std::string text = line_text(i, pass);
    try {
      split_line split = split_words(text);
      if (split.words.empty()) return;
      std::vector<std::string>& words = split.words;
      const std::string name = words.front();
      const command_table& table = commands();
      scenario_parser parser;
      scenario_step_kind kind = scenario_step_kind::expectation;
      size_t skip = 1;
      if (name == "expect") {
        if (words.size() < 2) throw scenario_error("missing what to expect");
        auto it = table.expectations.find(words[1]);
        if (it == table.expectations.end()) {
          std::string known;
          for (const auto& [what, p] : table.expectations) known += (known.empty() ? "" : ", ") + what;
          throw scenario_error("unknown expectation '" + words[1] + "' (known: " + known + ")");
        }
        parser = it->second;
        skip = 2;
      } else {
        auto it = table.commands.find(name);
        if (it == table.commands.end()) throw scenario_error("unknown command '" + name + "'");
        parser = it->second.parser;
        kind = it->second.kind;
      }
      const scenario_args args(host_, std::vector<std::string>(words.begin() + static_cast<long>(skip), words.end()),
                               &context_);
      scenario_step step = parser(args);
      if (step)
        out.push_back({{file_, static_cast<int>(i + 1)}, trim(text.substr(0, split.code_end)), kind, std::move(step)});
    } catch (const scenario_error& e) {
      error(i, e.what());
    }
  }

  const host& host_;
  const std::string& file_;
  std::vector<std::string>& errors_;
  std::set<std::string> reported_;
  std::vector<std::string> lines_;
  scenario_context context_;
  int depth_ = 0;  // repeats around the block being read
};

}  // namespace

// Arguments.

const std::string& scenario_args::word(size_t i, const char* what) const {
  if (i >= words_.size()) throw scenario_error(std::string("missing ") + what);
  return words_[i];
}

double scenario_args::number(size_t i, const char* what) const {
  const std::string& w = word(i, what);
  const std::optional<double> v = parse_number(w);
  if (!v) throw scenario_error(std::string("bad ") + what + " '" + w + "' (a decimal or 0x hexadecimal number)");
  return *v;
}

int64_t scenario_args::integer(size_t i, const char* what, int64_t low, int64_t high) const {
  const double v = number(i, what);
  if (!(v == std::floor(v)) || v < static_cast<double>(low) || v > static_cast<double>(high)) {
    throw scenario_error(std::string("bad ") + what + " '" + words_[i] + "' (a whole number from " +
                         std::to_string(low) + " to " + std::to_string(high) + ")");
  }
  return static_cast<int64_t>(v);
}

uint32_t scenario_args::u32(size_t i, const char* what) const {
  const int64_t v = integer(i, what, -2147483648LL, 4294967295LL);
  return v < 0 ? static_cast<uint32_t>(static_cast<int32_t>(v)) : static_cast<uint32_t>(v);
}

int scenario_args::token(size_t i) const {
  if (const std::optional<int> named = token_named(word(i, "token"))) return *named;
  return static_cast<int>(integer(i, "token", 0, 0x7FFFFFFF));
}

uint32_t scenario_args::event(size_t i) const {
  if (const std::optional<uint32_t> named = event_named(word(i, "event id"))) return *named;
  return u32(i, "event id");
}

long scenario_args::frames(size_t i) const {
  const std::string& w = word(i, "time");
  const char unit = w.empty() ? '\0' : w.back();
  const std::optional<double> v = (unit == 's' || unit == 'f') ? parse_number(w.substr(0, w.size() - 1)) : std::nullopt;
  const bool frames_ok = unit == 'f' && v && *v == std::floor(*v);
  const bool seconds_ok = unit == 's' && v && std::isfinite(*v);
  if ((!frames_ok && !seconds_ok) || *v < 0)
    throw scenario_error("bad time '" + w + "' (seconds as 2s or 0.5s, frames as 36f)");
  const double frames = unit == 'f' ? *v : std::round(*v * frames_per_second);
  if (frames > static_cast<double>(longest_frames)) throw scenario_error("time '" + w + "' is too long");
  return static_cast<long>(frames);
}

size_t scenario_args::choice(size_t i, const char* what, std::initializer_list<const char*> choices) const {
  const std::string& w = word(i, what);
  size_t n = 0;
  std::string known;
  for (const char* c : choices) {
    if (w == c) return n;
    known += (n++ == 0 ? "" : " or ") + std::string(c);
  }
  throw scenario_error(std::string("bad ") + what + " '" + w + "' (" + known + ")");
}

const std::string& scenario_args::placed_gauge(size_t i) const {
  const std::string& name = word(i, "gauge");
  for (const gauge_instance& g : host_.instances()) {
    if (g.placement.gauge == name) return name;
  }
  if (host_.gauge(name) != nullptr) throw scenario_error("gauge '" + name + "' is not placed on the panel");
  throw scenario_error("no gauge named '" + name + "'");
}

int scenario_args::element_index(size_t i, const std::string& gauge) const {
  const int count = host_.element_count(gauge);
  if (count == 0) throw scenario_error("gauge '" + gauge + "' has no elements");
  const std::string& w = word(i, "element index");
  const std::optional<double> v = parse_number(w);
  if (!v || *v != std::floor(*v) || *v < 0 || *v >= count) {
    throw scenario_error("bad element index '" + w + "' (" + gauge + " has elements 0 to " + std::to_string(count - 1) +
                         ")");
  }
  return static_cast<int>(*v);
}

const std::string& scenario_args::module_variable(size_t i) const {
  const std::string& name = word(i, "variable name");
  if (!host_.has_var(name)) throw scenario_error("no module variable named '" + name + "'");
  return name;
}

const std::string& scenario_args::window(size_t i) const {
  const std::string& title = word(i, "window title");
  if (host_.window_index(title) < 0) throw scenario_error("no window titled '" + title + "'");
  return title;
}

double scenario_args::tolerance(size_t i, double otherwise) const {
  if (!has(i)) return otherwise;
  if (words_[i] != "tol") throw scenario_error("expected 'tol' or the end of the line, not '" + words_[i] + "'");
  const double t = number(i + 1, "tolerance");
  if (!(t >= 0) || !std::isfinite(t)) throw scenario_error("bad tolerance '" + words_[i + 1] + "'");
  end(i + 2);
  return t;
}

void scenario_args::end(size_t i) const {
  if (i < words_.size()) throw scenario_error("unexpected '" + words_[i] + "' at the end of the line");
}

// Registration.

bool register_scenario_command(const std::string& name, scenario_step_kind kind, scenario_parser parser) {
  if (name == "expect" || !parser) return false;
  return commands().commands.emplace(name, command_entry{kind, std::move(parser)}).second;
}

bool register_scenario_expectation(const std::string& what, scenario_parser parser) {
  if (!parser) return false;
  return commands().expectations.emplace(what, std::move(parser)).second;
}

// The run.

scenario_run::scenario_run(host& h, const scenario_options& options, scenario_result& result)
    : host_(h), options_(options), result_(result) {
  current_run = this;
  event_mark_ = events_logged_ = h.event_log().end_sequence();
  offsets_taken_ = h.offsets().log_entries().end_sequence();
  window_frame_ = h.frame();
  for (const panel_window& w : h.panel().windows) {
    windows_[w.title] = w.visible;
    loaded_windows_.emplace_back(w.title, w.visible);
  }
}

scenario_run::~scenario_run() {
  close_recorders();
  if (current_run == this) current_run = nullptr;
}

scenario_run* scenario_run::current() { return current_run; }

// A line in one write, the stream flushed once a frame or step: a crash loses at most the
// lines of the frame it happened in.
void scenario_run::log(const std::string& line) {
  if (options_.log == nullptr || options_.quiet) return;
  // "%7.2fs  ", as to_chars writes it.
  char digits[32];
  const char* end = std::to_chars(digits, digits + sizeof digits, static_cast<double>(host_.frame()) / frames_per_second,
                                  std::chars_format::fixed, 2)
                        .ptr;
  const size_t length = static_cast<size_t>(end - digits);
  line_.assign(length < 7 ? 7 - length : 0, ' ');
  line_.append(digits, length);
  line_ += "s  ";
  line_ += line;
  line_ += '\n';
  options_.log->write(line_.data(), static_cast<std::streamsize>(line_.size()));
  unflushed_ = true;
}

void scenario_run::flush_log() {
  if (!unflushed_) return;
  unflushed_ = false;
  options_.log->flush();
}

void scenario_run::write_error(const std::string& line) {
  flush_log();  // the log's lines before the error's, where both reach one screen
  result_.messages.push_back(line);
  if (options_.errors != nullptr) *options_.errors << line << '\n';
}

void scenario_run::check(bool ok, const std::string& expected, const std::string& got) {
  if (stopping()) return;  // its frames were cut short: nothing to judge
  if (ok) {
    ++result_.passed;
    log("PASS  " + source_);
    return;
  }
  ++result_.failed;
  log("FAIL  " + source_ + "  (got " + got + ")");
  write_error(where_.str() + ": expected " + expected + ", got " + got);
}

void scenario_run::fault(const std::string& what) {
  faulted_ = true;
  log("FAULT " + what);
  write_error(where_.str() + ": " + what);
}

std::span<const host_event> scenario_run::recent_events() const { return host_.event_log().since(event_mark_); }

std::span<const offset_access> scenario_run::recent_offset_accesses() const {
  take_offset_writes();
  return window_writes_.entries();
}

void scenario_run::take_offset_writes() const {
  const offset_log& log = host_.offsets().log_entries();
  for (const offset_access& a : log.since(offsets_taken_)) {
    if (a.write) window_writes_.add(a.frame, a.write, a.offset, a.bytes.data(), a.size);
  }
  offsets_taken_ = log.end_sequence();
}

void scenario_run::begin_step(const scenario_location& where, const std::string& source, scenario_step_kind kind) {
  where_ = where;
  source_ = source;
  if (kind == scenario_step_kind::action && in_expectations_) {
    event_mark_ = host_.event_log().end_sequence();
    offsets_taken_ = host_.offsets().log_entries().end_sequence();
    window_writes_.clear();
    window_frame_ = host_.frame();
    in_expectations_ = false;
  } else if (kind == scenario_step_kind::expectation) {
    in_expectations_ = true;
  }
}

long scenario_run::run_frames(long n, const std::function<bool()>& after_frame) {
  long done = 0;
  while (done < n && !stopping()) {
    host_.run_frames(1);
    ++done;
    take_offset_writes();
    observe_events();
    observe_windows();
    observe_elements(true, false);
    observe_violations();
    // A recorder may close itself (or another) while the list is walked.
    const auto recorders = recorders_;
    for (const auto& [name, recorder] : recorders) recorder->frame(*this);
    flush_log();
    if (after_frame && after_frame()) break;
  }
  observe_elements(false, true);
  flush_log();
  return done;
}

void scenario_run::reset_host() {
  close_recorders();
  end_event_streaks(true);
  host_.reset();
  for (const auto& [title, visible] : loaded_windows_) host_.set_window_visible(title, visible);
  event_mark_ = events_logged_ = host_.event_log().end_sequence();
  offsets_taken_ = host_.offsets().log_entries().end_sequence();
  window_writes_.clear();
  violations_logged_ = 0;
  window_frame_ = 0;
  in_expectations_ = false;
  shown_.clear();
  watched_generation_ = -1;
  windows_.clear();
  for (const panel_window& w : host_.panel().windows) windows_[w.title] = w.visible;
  windows_seen_valid_ = false;
}

void scenario_run::add_recorder(const std::string& name, std::shared_ptr<scenario_recorder> recorder) {
  close_recorder(name);
  recorders_.emplace_back(name, std::move(recorder));
}

scenario_recorder* scenario_run::recorder(const std::string& name) const {
  for (const auto& [n, r] : recorders_) {
    if (n == name) return r.get();
  }
  return nullptr;
}

void scenario_run::close_recorder(const std::string& name) {
  for (auto it = recorders_.begin(); it != recorders_.end(); ++it) {
    if (it->first != name) continue;
    const std::shared_ptr<scenario_recorder> closing = it->second;
    recorders_.erase(it);
    closing->close(*this);
    return;
  }
}

void scenario_run::close_recorders() {
  while (!recorders_.empty()) close_recorder(recorders_.front().first);
}

std::string scenario_run::output_path(const std::string& name) const {
  const std::filesystem::path path(name);
  if (options_.output_folder.empty() || path.is_absolute()) return name;
  return (std::filesystem::path(options_.output_folder) / path).string();
}

void scenario_run::observe() {
  observe_events();
  observe_windows();
  observe_elements(false, false);
  observe_violations();
}

void scenario_run::observe_events() {
  const frame_log<host_event>& sent = host_.event_log();
  const std::span<const host_event> events = sent.since(events_logged_);
  events_logged_ = sent.end_sequence();
  if (!logging()) return;
  for (const host_event& e : events) {
    auto it = streaks_.find({e.id, e.value, e.from_mouse});
    if (it != streaks_.end() && e.frame == it->second.last_frame + 1) {
      it->second.last_frame = e.frame;
      ++it->second.count;
      continue;
    }
    if (it != streaks_.end() && it->second.last_frame == e.frame) continue;
    log("event " + hex(e.id) + " value " + std::to_string(e.value) + (e.from_mouse ? " by mouse" : ""));
    streaks_[{e.id, e.value, e.from_mouse}] = {e.frame, 1};
  }
  end_event_streaks(false);
}

void scenario_run::end_event_streaks(bool all) {
  for (auto it = streaks_.begin(); it != streaks_.end();) {
    if (!all && it->second.last_frame >= host_.frame()) {
      ++it;
      continue;
    }
    if (it->second.count > 1) {
      log("event " + hex(std::get<0>(it->first)) + " sent in every frame, " + std::to_string(it->second.count) +
          " times in all");
    }
    it = streaks_.erase(it);
  }
}

void scenario_run::observe_windows() {
  if (!logging()) return;
  const std::vector<panel_window>& windows = host_.panel().windows;
  // The same windows as at the last look, none opened or closed: nothing to log. (With a
  // title twice the map below has one entry for both, so that case always goes the long way.)
  if (windows_seen_valid_ && windows.size() == windows_seen_.size()) {
    bool same = true;
    for (size_t i = 0; i < windows.size() && same; ++i)
      same = windows[i].visible == windows_seen_[i].second && windows[i].title == windows_seen_[i].first;
    if (same) return;
  }
  for (const panel_window& w : windows) {
    auto [it, fresh] = windows_.try_emplace(w.title, w.visible);
    if (!fresh && it->second != w.visible) log("window " + w.title + (w.visible ? " opened" : " closed"));
    it->second = w.visible;
  }
  windows_seen_.resize(windows.size());
  for (size_t i = 0; i < windows.size(); ++i) {
    windows_seen_[i].first = windows[i].title;
    windows_seen_[i].second = windows[i].visible;
  }
  windows_seen_valid_ = windows_.size() == windows.size();
}

void scenario_run::observe_violations() {
  const std::vector<std::string>& v = host_.violations();
  if (violations_logged_ > v.size()) violations_logged_ = 0;
  for (; violations_logged_ < v.size(); ++violations_logged_) fault(v[violations_logged_]);
}

void scenario_run::watch_gauges() {
  watched_.clear();
  const std::vector<gauge_elements>& placed = host_.placed_gauges();
  for (size_t i = 0; i < placed.size(); ++i) {
    auto known = shown_.find(placed[i].name);
    watched_gauge w;
    w.placed = static_cast<int>(i);
    w.states = known != shown_.end() ? &known->second : nullptr;
    w.windows_fit = true;
    for (int window : placed[i].windows) {
      if (window >= 0 && window < 64) {
        w.windows |= uint64_t{1} << window;
      } else {
        w.windows_fit = false;
      }
    }
    watched_.push_back(std::move(w));
  }
  watched_generation_ = host_.placement_generation();
}

// Whether a hidden flag changed since the last look. Mostly none did: one pass without a
// branch says so ((a ^ b) & m is (a & m) ^ (b & m), so the mask can wait for the end).
[[gnu::always_inline]] inline bool scenario_run::flags_changed(const gauge_elements& g, watched_gauge& w) {
  const size_t n = g.elements.size();
  const bool resized = w.flags.size() != n;
  if (resized) w.flags.assign(n, ~uint32_t{0});
  element_header* const* elements = g.elements.data();
  uint32_t* flags = w.flags.data();
  uint32_t changed = 0;
#pragma GCC unroll 4
  for (size_t i = 0; i < n; ++i) changed |= elements[i]->image_flags ^ flags[i];
  if ((changed & (image_hidden | image_hidden_tree)) == 0) return resized;
  for (size_t i = 0; i < n; ++i) flags[i] = elements[i]->image_flags;
  return true;
}

// Labels and lines are made only for what is logged; the rest compares numbers.
void scenario_run::observe_elements(bool after_frame, bool flush_moving) {
  if (!logging()) return;
  if (watched_generation_ != host_.placement_generation()) watch_gauges();
  const long frame = host_.frame();
  uint64_t open = 0;
  const std::vector<panel_window>& windows = host_.panel().windows;
  for (size_t i = 0; i < windows.size() && i < 64; ++i)
    if (windows[i].visible) open |= uint64_t{1} << i;
  const std::vector<gauge_elements>& placed = host_.placed_gauges();
  for (watched_gauge& w : watched_) {
    const gauge_elements& g = placed[static_cast<size_t>(w.placed)];
    if (w.windows_fit ? (w.windows & open) == 0 : !host_.on_open_window(g)) continue;
    const size_t count = g.elements.size();
    if (w.states == nullptr) {
      // First sight, after the gauge has drawn: what it shows now is the baseline.
      if (!after_frame) continue;
      w.states = &shown_.emplace(g.name, std::vector<shown_state>(count)).first->second;
      host_.each_view(g, [&](size_t i, const element_header&, const element_view& v, bool hidden, bool) {
        (*w.states)[i] = {hidden, v.text, v.value, v.y, v.rotation, v.value, v.y, v.rotation, frame};
      });
      flags_changed(g, w);
      w.version = g.version;
      w.pending = false;
      continue;
    }
    // A gauge looked at anyway has its flags taken in the same pass.
    if (!w.pending && w.version == g.version && !flags_changed(g, w)) continue;
    w.version = g.version;
    w.pending = false;
    std::vector<shown_state>& states = *w.states;
    states.resize(count);
    w.flags.resize(count);
    host_.each_view(g, [&](size_t i, const element_header& e, const element_view& v, bool hidden, bool) {
      w.flags[i] = e.image_flags;
      shown_state& s = states[i];
      const int kind = e.element_type;
      const auto label = [&] { return element_label(g.name, static_cast<int>(i)) + " " + kind_name(kind); };
      if (hidden != s.hidden) {
        log(label() + (hidden ? " hidden" : " shown" + content(kind, v)));
        s = {hidden, v.text, v.value, v.y, v.rotation, v.value, v.y, v.rotation, frame};
        return;
      }
      if (hidden) return;
      if (kind == kind_string) {
        if (v.text != s.text) {
          log(label() + " " + in_quotes(s.text) + " -> " + in_quotes(v.text));
          s.text = v.text;
        }
      } else if (kind == kind_icon) {
        if (!same(v.value, s.value)) log(label() + " " + brief(s.value) + " -> " + brief(v.value));
        s.value = v.value;
      } else if (is_moving_kind(kind)) {
        const bool changed =
            moved(v.value, s.logged_value) || moved(v.y, s.logged_y) || moved(v.rotation, s.logged_rotation);
        if (changed && (flush_moving || frame - s.logged_frame >= frames_per_second)) {
          log(label() + " " + position(kind, s.logged_value, s.logged_y, s.logged_rotation) + " -> " +
              position(kind, v.value, v.y, v.rotation));
          s.logged_value = v.value;
          s.logged_y = v.y;
          s.logged_rotation = v.rotation;
          s.logged_frame = frame;
        } else if (changed) {
          w.pending = true;
        }
      }
    });
  }
}

void scenario_run::finish() {
  where_.line = 0;
  source_.clear();
  // The end of the flight: the simulator kills every gauge.
  close_recorders();
  end_event_streaks(true);
  if (host_.running()) host_.stop();
  observe_violations();
  result_.stopped = stopping();
  result_.status = result_.failed > 0 || faulted_ || result_.stopped ? 1 : 0;
  if (options_.log != nullptr) {
    *options_.log << (result_.passed + result_.failed) << " expectations: " << result_.passed << " passed, "
                  << result_.failed << " failed" << (faulted_ ? "; the module did something faulty" : "")
                  << (result_.stopped ? "; stopped before its end" : "") << '\n';
    options_.log->flush();
  }
}

namespace {

scenario_result run_text(host& h, const std::string& text, const std::string& file_name,
                         const scenario_options& options, bool needs_expectation) {
  scenario_result result;
  std::vector<std::string> errors;
  std::vector<parsed_step> steps = file_parser(h, text, file_name, options, errors).steps();
  // A file that checks nothing would pass whatever the module did.
  if (errors.empty() && needs_expectation && std::none_of(steps.begin(), steps.end(), [](const parsed_step& s) {
        return s.kind == scenario_step_kind::expectation;
      }))
    errors.push_back(file_name + ": the scenario has no expectation");
  if (!errors.empty()) {
    for (const std::string& e : errors) {
      if (options.errors != nullptr) *options.errors << e << '\n';
    }
    result.messages = std::move(errors);
    result.status = 2;
    return result;
  }
  scenario_run run(h, options, result);
  run.begin_step({file_name, 0}, "", scenario_step_kind::note);
  for (parsed_step& s : steps) {
    if (run.stopping()) {
      run.log("stopped before " + s.where.str());
      break;
    }
    run.begin_step(s.where, s.source, s.kind);
    try {
      s.step(run);
    } catch (const scenario_error& e) {
      run.fault(e.what());
    }
    run.flush_log();
  }
  run.finish();
  return result;
}

}  // namespace

scenario_result run_scenario_text(host& h, const std::string& text, const std::string& file_name,
                                  const scenario_options& options) {
  return run_text(h, text, file_name, options, false);
}

std::vector<std::string> run_scenario_lines(scenario_run& run, const std::string& text, const std::string& file_name,
                                            const scenario_options& options) {
  std::vector<std::string> errors;
  std::vector<parsed_step> steps = file_parser(run.target(), text, file_name, options, errors).steps();
  if (!errors.empty()) return errors;
  for (parsed_step& s : steps) {
    if (run.stopping()) break;
    run.begin_step(s.where, s.source, s.kind);
    try {
      s.step(run);
    } catch (const scenario_error& e) {
      run.fault(e.what());
    }
    run.flush_log();
  }
  return errors;
}

scenario_result run_scenario_file(host& h, const std::string& path, const scenario_options& options) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in.is_open()) text << in.rdbuf();
  if (!in.is_open() || in.bad()) {
    scenario_result result;
    result.status = 2;
    result.messages.push_back(path + ": cannot read the scenario");
    if (options.errors != nullptr) *options.errors << result.messages.back() << '\n';
    return result;
  }
  return run_text(h, text.str(), path, options, true);
}

}  // namespace cvhost
