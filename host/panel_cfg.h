#pragma once
// The simulator's panel configuration: [WindowNN] sections placing module gauges.
#include <string>
#include <vector>

namespace cvhost {

struct gauge_placement {
  std::string module;  // text before '!', e.g. "Corvane"
  std::string gauge;   // gauge name inside the module
  int x = 0, y = 0, w = 0, h = 0;
  int line = 0;
};

struct panel_window {
  std::string section;  // "Window00"
  std::string title;
  int ident = -1;
  bool visible = false;
  std::string background;  // file=: the window's background bitmap in the panel folder
  int size_mm = 0;         // size_mm=: the window's width in panel units
  int position = 0;        // position=: where on the screen it opens, 0 to 8
  std::vector<gauge_placement> gauges;
};

struct panel_config {
  std::vector<panel_window> windows;
};

// Parses panel.cfg text; on a malformed gauge line returns false with "line N: why".
bool parse_panel_cfg(const std::string& text, panel_config& out, std::string& error);
bool load_panel_cfg(const std::string& path, panel_config& out, std::string& error);

}  // namespace cvhost
