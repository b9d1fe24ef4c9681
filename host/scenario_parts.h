#pragma once
// What the scenario command families share: how values are written in the log and in
// failures, and how an element's showing is judged. Each family registers its commands
// through the command registry of host/scenario.h.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "host/scenario.h"

namespace cvhost {

namespace scenario_detail {

inline constexpr double default_tolerance = 1e-6;

// Round-trip precision, for expectations: "expected 25.3, got 25.3" must never happen.
std::string exact(double v);
// Readable precision, for the running log.
std::string brief(double v);
std::string hex(uint32_t v);
std::string in_quotes(const std::string& s);
// Frames as seconds, "1.50s".
std::string seconds(long frames);
// A stretch of time as the scenario would write it.
std::string duration(long frames);

bool same(double a, double b);
bool within(double got, double expected, double tolerance);

const char* kind_name(int kind);
std::string element_label(const std::string& gauge, int index);
bool on_open_window(const host& h, const std::string& gauge);
// Why an element shows nothing to the pilot, or empty when it shows something.
std::string not_showing(const host& h, const std::string& gauge, const element_view& v);

// A file name with this ending (and something before it).
bool ends_with(const std::string& s, const char* tail);

// A file the run writes or reads back is named inside the output folder: refuses a name
// that is absolute or climbs out with '..'.
void inside_output(const std::string& name);

// Decimal, or 0x hexadecimal.
std::optional<double> parse_number(const std::string& s);

// A quantity a line names: `var NAME` (or a bare module variable name where the line
// allows it), `host TOKEN`, `offset OFFSET SIZE`.
struct scenario_source {
  enum kind_t { module_variable, host_token, offset } kind = module_variable;
  std::string name;
  int token = 0;
  uint32_t at = 0;
  size_t size = 0;  // index into offset_sizes

  double read(host& h) const;
  std::string label() const;
};

// The widths of an offset's value, as `poke` and `expect offset` name them: 1, 2 and 4
// unsigned, s1, s2 and s4 signed, 8 signed, double, float.
struct offset_size {
  const char* word;
  uint32_t width;
  bool is_signed;
  bool is_real;
};
extern const offset_size offset_sizes[9];
// Parses OFFSET SIZE at position i; returns the size's index.
size_t parse_offset(const scenario_args& a, size_t i, uint32_t& at);
// The value of `width` bytes of an offset as the module's reads would see it.
double offset_value(const uint8_t* bytes, size_t size);

// Parses a source at position i (a bare name when `bare_names`); returns the next position.
size_t parse_source(const scenario_args& a, size_t i, scenario_source& out, bool bare_names);

// What a value must be: `VALUE [tol T]`, `OP VALUE` with OP one of = != < <= > >=, where
// VALUE may also be another source, `= VALUE tol T`, or `between A B` (inclusive).
struct scenario_comparison {
  enum op_t { eq, ne, lt, le, gt, ge, between } op = eq;
  double value = 0.0, upper = 0.0, tolerance = default_tolerance;
  bool has_tolerance = false;  // written with `tol`, or an equality of the plain form
  bool tolerance_written = false;
  std::optional<scenario_source> other;

  bool holds(double got, host& h) const;
  // "= 3 (tol 1e-06)", "> 28", "between 1 and 2", "<= var b (12)"; numbers by `say`.
  std::string said(host& h, const std::function<std::string(double)>& say, bool show_tolerance = true) const;
};
// Parses a comparison at position i; returns the next position.
size_t parse_comparison(const scenario_args& a, size_t i, scenario_comparison& out);
// After a comparison at `next`: the end of the line (an equality may still take its `tol`).
void end_comparison(const scenario_args& a, size_t next, const scenario_comparison& c);

}  // namespace scenario_detail

// The families, each in its own file; host/scenario_commands.cpp registers them all once,
// before the first line is read.
void register_scenario_families();
void register_setting_up_commands();
void register_acting_commands();
void register_mouse_commands();
void register_expecting_commands();
void register_tracing_commands();
void register_outside_scenario_commands();
void register_globals_commands();
void register_tcas_scenario_commands();
void register_station_scenario_commands();
void register_pilot_commands();

}  // namespace cvhost
