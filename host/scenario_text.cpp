#include "host/scenario_parts.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace cvhost::scenario_detail {

using namespace cv::abi;

std::string exact(double v) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

// As "%.6g" prints it (to_chars is defined to), without printf's own costs.
std::string brief(double v) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6).ptr;
  return std::string(buffer, end);
}

std::string hex(uint32_t v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%X", v);
  return buffer;
}

// Quoted as a scenario would write it: bytes outside printable ASCII as \xHH.
std::string in_quotes(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", byte);
      out += code;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string seconds(long frames) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2fs", static_cast<double>(frames) / frames_per_second);
  return buffer;
}

std::string duration(long frames) {
  return frames % (frames_per_second / 2) == 0 ? seconds(frames) : std::to_string(frames) + "f";
}

bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool within(double got, double expected, double tolerance) {
  return same(got, expected) || std::fabs(got - expected) <= tolerance;
}

const char* kind_name(int kind) {
  switch (kind) {
    case kind_static_image: return "static";
    case kind_needle: return "needle";
    case kind_string: return "string";
    case kind_slider: return "slider";
    case kind_icon: return "icon";
    case kind_moving_image: return "moving";
    case kind_sprite: return "sprite";
    default: return "element";
  }
}

std::string element_label(const std::string& gauge, int index) { return gauge + "[" + std::to_string(index) + "]"; }

bool on_open_window(const host& h, const std::string& gauge) {
  for (const gauge_instance& g : h.instances()) {
    if (g.placement.gauge == gauge && g.window >= 0 && h.panel().windows[static_cast<size_t>(g.window)].visible)
      return true;
  }
  return false;
}

std::string not_showing(const host& h, const std::string& gauge, const element_view& v) {
  if (!on_open_window(h, gauge)) return "nothing (its window is closed)";
  if (v.hidden) return "nothing (hidden)";
  if (!v.drawn) return "nothing (not drawn yet)";
  return "";
}

std::optional<double> parse_number(const std::string& s) {
  const char* begin = s.data();
  const char* end = s.data() + s.size();
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    uint64_t v = 0;
    const auto r = std::from_chars(begin + 2, end, v, 16);
    if (r.ec != std::errc{} || r.ptr != end) return std::nullopt;
    return static_cast<double>(v);
  }
  double v = 0.0;
  const auto r = std::from_chars(begin, end, v);
  if (r.ec != std::errc{} || r.ptr != end) return std::nullopt;
  return v;
}

void inside_output(const std::string& name) {
  const std::filesystem::path path(name);
  bool climbs = path.empty() || path.is_absolute() || path.has_root_name() || path.has_root_directory();
  for (const auto& part : path) climbs = climbs || part == "..";
  if (climbs) throw scenario_error("'" + name + "' is outside the output folder (name a file inside it)");
}

bool ends_with(const std::string& s, const char* tail) {
  const std::string t(tail);
  return s.size() > t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace cvhost::scenario_detail
