#pragma once
// What the scenario command families share: how values are written in the log and in
// failures, and how an element's showing is judged. Each family registers its commands
// through the command registry of host/scenario.h.
#include <cstdint>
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
std::string quoted(const std::string& s);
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

// Decimal, or 0x hexadecimal.
std::optional<double> parse_number(const std::string& s);

}  // namespace scenario_detail

// The families, registered once before the first file is read.
void register_setting_up_commands();
void register_acting_commands();
void register_expecting_commands();

}  // namespace cvhost
