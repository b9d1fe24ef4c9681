#include "host/panel_cfg.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace cvhost {

namespace {
std::string trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Decimal, as the simulator reads them: "010" is ten.
bool parse_int(const std::string& s, long long& out) {
  const std::string t = trim(s);
  const char* b = t.data() + (t.size() > 1 && t[0] == '+' ? 1 : 0);
  const auto [end, ec] = std::from_chars(b, t.data() + t.size(), out);
  return !t.empty() && ec == std::errc() && end == t.data() + t.size();
}

bool parse_real(const std::string& s, double& out) {
  const std::string t = trim(s);
  if (t.empty()) return false;
  char* end = nullptr;
  out = std::strtod(t.c_str(), &end);
  return end == t.c_str() + t.size() && std::isfinite(out);
}

std::vector<std::string> split(const std::string& value) {
  std::vector<std::string> parts;
  std::stringstream ss(value);
  std::string part;
  while (std::getline(ss, part, ',')) parts.push_back(trim(part));
  return parts;
}

// "window07" -> 7; -1 when the name is not window and digits.
long window_number(const std::string& lname) {
  if (lname.rfind("window", 0) != 0 || lname.size() == 6 || lname.size() > 9) return -1;
  long n = 0;
  for (size_t i = 6; i < lname.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(lname[i]))) return -1;
    n = n * 10 + (lname[i] - '0');
  }
  return n;
}

struct reader {
  const std::string& file;
  std::string& error;
  int line = 0;

  bool fail(const std::string& why) {
    error = file + ":" + std::to_string(line) + ": " + why;
    return false;
  }

  bool number(const std::string& key, const std::string& text, long long lo, long long hi, int& out) {
    long long v = 0;
    if (!parse_int(text, v)) return fail(key + " '" + text + "' is not a whole number");
    if (v < lo || v > hi)
      return fail(key + " " + text + " is beyond " + std::to_string(lo) + ".." + std::to_string(hi));
    out = static_cast<int>(v);
    return true;
  }

  bool fractions(const std::string& key, const std::string& value, double lo, double (&out)[2]) {
    const auto parts = split(value);
    if (parts.size() != 2 || !parse_real(parts[0], out[0]) || !parse_real(parts[1], out[1]))
      return fail(key + " needs two numbers, fractions of the screen");
    for (double v : out)
      if (v < lo || v > max_screen_fraction) return fail(key + " " + value + " is beyond what a screen holds");
    return true;
  }

  bool gauge(const std::string& value, panel_window& w) {
    gauge_placement g;
    g.line = line;
    const auto parts = split(value);
    const auto bang = parts.empty() ? std::string::npos : parts[0].find('!');
    if (bang == std::string::npos || bang == 0 || bang + 1 == parts[0].size() || parts.size() < 3 || parts.size() > 5)
      return fail("expected module!gauge, x, y[, w[, h]]");
    g.module = parts[0].substr(0, bang);
    g.gauge = parts[0].substr(bang + 1);
    const char* names[] = {"x", "y", "width", "height"};
    int* fields[] = {&g.x, &g.y, &g.w, &g.h};
    for (size_t i = 1; i < parts.size(); ++i) {
      const bool place = i <= 2;
      if (!number(std::string("gauge ") + names[i - 1], parts[i], place ? -max_design_units : 0, max_design_units,
                  *fields[i - 1]))
        return false;
    }
    w.gauges.push_back(g);
    return true;
  }

  bool key(const std::string& k, const std::string& value, panel_window& w) {
    if (k == "file") {
      w.background = value;
    } else if (k == "size_mm") {
      const auto parts = split(value);
      if (parts.empty() || parts.size() > 2) return fail("size_mm needs a width and at most a height");
      if (!number("size_mm", parts[0], 1, max_design_units, w.size_mm)) return false;
      if (parts.size() == 2 && !number("size_mm", parts[1], 1, max_design_units, w.size_mm_h)) return false;
    } else if (k == "window_size") {
      if (!fractions(k, value, 0.0, w.window_size)) return false;
      if (w.window_size[0] <= 0.0 || w.window_size[1] <= 0.0) return fail("window_size " + value + " is empty");
      w.has_window_size = true;
    } else if (k == "window_pos") {
      if (!fractions(k, value, -max_screen_fraction, w.window_pos)) return false;
      w.has_window_pos = true;
    } else if (k == "position") {
      return number("position", value, 0, 8, w.position);
    } else if (k == "visible") {
      int v = 0;
      if (!number("visible", value, 0, 1, v)) return false;
      w.visible = v != 0;
    } else if (k == "ident") {
      long long v = 0;
      if (parse_int(value, v)) {
        if (v < 0 || v > 0x7FFFFFFF) return fail("ident " + value + " is beyond 0..2147483647");
        w.ident = static_cast<int>(v);
      } else if (const int named = simulator_ident(value); named >= 0) {
        w.ident = named;
      } else {
        return fail("ident '" + value + "' is neither a number nor one of the simulator's window names");
      }
    } else if (k.rfind("gauge", 0) == 0) {
      return gauge(value, w);
    }
    return true;
  }
};
}  // namespace

bool module_is(const gauge_placement& g, const char* module) { return lower(g.module) == lower(module); }

int simulator_ident(const std::string& name) {
  static const std::map<std::string, int> names = {{"main_panel", 0},
                                                   {"throttle_panel", 10},
                                                   {"radio_stack_panel", 50},
                                                   {"gps_panel", 225},
                                                   {"overhead_panel", 250}};
  const auto it = names.find(lower(trim(name)));
  return it != names.end() ? it->second : -1;
}

bool parse_panel_cfg(const std::string& text, panel_config& out, std::string& error, const std::string& file) {
  out = {};
  out.file = file;
  reader r{file, error};
  std::istringstream in(text);
  std::string raw;
  std::map<long, std::pair<std::string, int>> titles;  // number -> title, line
  std::map<long, panel_window> sections;
  panel_window* window = nullptr;
  bool in_titles = false, in_view = false;
  while (std::getline(in, raw)) {
    ++r.line;
    if (r.line == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);  // a UTF-8 byte-order mark
    std::string line = raw;
    if (const auto c = line.find("//"); c != std::string::npos) line.erase(c);
    line = trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[') {
      const auto close = line.find(']');
      if (close == std::string::npos || !trim(line.substr(close + 1)).empty())
        return r.fail("section header '" + line + "' is not [NAME]");
      const std::string name = trim(line.substr(1, close - 1));
      const std::string lname = lower(name);
      window = nullptr;
      in_titles = lname == "window titles";
      in_view = lname == "default view";
      out.has_default_view = out.has_default_view || lname == "default view";
      out.has_color = out.has_color || lname == "color";
      if (const long n = window_number(lname); n >= 0) {
        if (const auto seen = sections.find(n); seen != sections.end())
          return r.fail("[" + name + "] again (first at line " + std::to_string(seen->second.line) + ")");
        window = &sections[n];
        window->section = name;
        window->line = r.line;
      }
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string::npos) {
      if (window != nullptr || in_titles) return r.fail("'" + line + "' is not KEY=VALUE");
      continue;
    }
    const std::string key = lower(trim(line.substr(0, eq)));
    const std::string value = trim(line.substr(eq + 1));
    if (in_titles) {
      const long n = window_number(key);
      if (n < 0) return r.fail("'" + key + "' in [Window Titles] is not WindowNN");
      if (const auto seen = titles.find(n); seen != titles.end())
        return r.fail(key + " again (first at line " + std::to_string(seen->second.second) + ")");
      titles[n] = {value, r.line};
    } else if (in_view) {
      const char* keys[] = {"x", "y", "size_x", "size_y"};
      for (int i = 0; i < 4; ++i) {
        if (key != keys[i]) continue;
        int v = 0;
        if (!r.number(key, value, i < 2 ? -8192 : 0, 8192 * 4, v)) return false;
        out.default_view[i] = v;
      }
    } else if (window != nullptr && !r.key(key, value, *window)) {
      return false;
    }
  }
  // The simulator makes windows from the titles until the first missing number.
  long n = 0;
  for (; titles.count(n) != 0; ++n) {
    auto s = sections.find(n);
    r.line = titles[n].second;
    if (s == sections.end()) {
      const std::string name = (n < 10 ? "Window0" : "Window") + std::to_string(n);
      return r.fail(name + " has a title but no [" + name + "] section");
    }
    s->second.title = titles[n].first;
    r.line = s->second.line;
    if (s->second.size_mm == 0) return r.fail("[" + s->second.section + "] has no size_mm");
    out.windows.push_back(std::move(s->second));
    sections.erase(s);
  }
  for (const auto& [number, s] : sections) out.unused_sections.emplace_back(s.section, s.line);
  if (out.windows.empty()) {
    error = file + ": no window: [Window Titles] lists no Window00";
    return false;
  }
  return true;
}

bool load_panel_cfg(const std::string& path, panel_config& out, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot open " + path;
    return false;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return parse_panel_cfg(ss.str(), out, error, path);
}

}  // namespace cvhost
