#include "host/panel_cfg.h"

#include <algorithm>
#include <cctype>
#include <fstream>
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

bool parse_int(const std::string& s, int& out) {
  const std::string t = trim(s);
  if (t.empty()) return false;
  size_t used = 0;
  try {
    out = std::stoi(t, &used, 0);
  } catch (...) {
    return false;
  }
  return used == t.size();
}
}  // namespace

bool parse_panel_cfg(const std::string& text, panel_config& out, std::string& error) {
  out = {};
  std::istringstream in(text);
  std::string raw;
  int line_no = 0;
  panel_window* window = nullptr;
  while (std::getline(in, raw)) {
    ++line_no;
    std::string line = raw;
    if (const auto semi = line.find("//"); semi != std::string::npos) line.erase(semi);
    line = trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[') {
      const auto close = line.find(']');
      const std::string name = close == std::string::npos ? line.substr(1) : line.substr(1, close - 1);
      const std::string lname = lower(name);
      if (lname.rfind("window", 0) == 0 && lname != "window titles" && lname.size() > 6 &&
          std::all_of(lname.begin() + 6, lname.end(), [](unsigned char c) { return std::isdigit(c); })) {
        out.windows.push_back({});
        window = &out.windows.back();
        window->section = name;
      } else {
        window = nullptr;
      }
      continue;
    }
    if (window == nullptr) continue;
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = lower(trim(line.substr(0, eq)));
    const std::string value = trim(line.substr(eq + 1));
    if (key == "window_title") {
      window->title = value;
    } else if (key == "ident") {
      int ident = 0;
      if (!parse_int(value, ident)) {
        error = "line " + std::to_string(line_no) + ": ident is not a number";
        return false;
      }
      window->ident = ident;
    } else if (key == "file") {
      window->background = value;
    } else if (key == "size_mm") {
      if (!parse_int(value, window->size_mm) || window->size_mm < 0) window->size_mm = 0;
    } else if (key == "position") {
      // 0 to 8: the screen's corners, edges and centre, row by row from the top left.
      if (!parse_int(value, window->position) || window->position < 0 || window->position > 8) window->position = 0;
    } else if (key == "visible") {
      window->visible = value == "1";
    } else if (key.rfind("gauge", 0) == 0) {
      gauge_placement g;
      g.line = line_no;
      std::vector<std::string> parts;
      std::stringstream ss(value);
      std::string part;
      while (std::getline(ss, part, ',')) parts.push_back(trim(part));
      const auto bang = parts.empty() ? std::string::npos : parts[0].find('!');
      if (bang == std::string::npos || parts.size() < 3) {
        error = "line " + std::to_string(line_no) + ": expected module!gauge, x, y[, w[, h]]";
        return false;
      }
      g.module = parts[0].substr(0, bang);
      g.gauge = parts[0].substr(bang + 1);
      int* fields[] = {&g.x, &g.y, &g.w, &g.h};
      for (size_t i = 1; i < parts.size() && i <= 4; ++i) {
        if (!parse_int(parts[i], *fields[i - 1])) {
          error = "line " + std::to_string(line_no) + ": '" + parts[i] + "' is not a number";
          return false;
        }
      }
      window->gauges.push_back(g);
    }
  }
  return true;
}

bool load_panel_cfg(const std::string& path, panel_config& out, std::string& error) {
  std::ifstream f(path);
  if (!f) {
    error = "cannot open " + path;
    return false;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return parse_panel_cfg(ss.str(), out, error);
}

}  // namespace cvhost
