#pragma once
// The simulator's panel configuration, read by the simulator's rules: the windows are the
// entries of [Window Titles] in order, each laid out by its [WindowNN] section.
#include <string>
#include <vector>

namespace cvhost {

// Beyond these a panel.cfg is refused: no real panel comes near them, and every sum of
// them fits an int.
inline constexpr int max_design_units = 16384;
inline constexpr double max_screen_fraction = 8.0;

struct gauge_placement {
  std::string module;  // text before '!', e.g. "Corvane"
  std::string gauge;   // gauge name inside the module
  int x = 0, y = 0;
  int w = 0, h = 0;  // design units; 0 when not given (w: the gauge's own width, h: its proportions)
  int line = 0;
};

struct panel_window {
  std::string section;  // "Window00"
  std::string title;    // from [Window Titles]
  int ident = -1;
  bool visible = false;
  std::string background;  // file=: the window's background bitmap in the panel folder
  int size_mm = 0;         // size_mm=W[,H]: the design space gauges are placed in
  int size_mm_h = 0;       // 0: the background's proportions give the height
  int position = -1;       // position=0..8 (corners, edges, centre row by row); -1 when not given
  bool has_window_size = false, has_window_pos = false;
  double window_size[2] = {0.0, 0.0};  // fractions of the screen
  double window_pos[2] = {0.0, 0.0};
  int line = 0;  // the [WindowNN] line
  std::vector<gauge_placement> gauges;
};

struct panel_config {
  std::string file = "panel.cfg";  // named in messages
  std::vector<panel_window> windows;
  // [WindowNN] sections the simulator never opens (no title, or after a gap in the titles),
  // with their lines.
  std::vector<std::pair<std::string, int>> unused_sections;
  bool has_default_view = false, has_color = false;
  // [Default View] X, Y, SIZE_X, SIZE_Y: the outside view's rectangle in 8192 x 6144 units.
  double default_view[4] = {0.0, 0.0, 8192.0, 6144.0};
};

// Parses panel.cfg text; a fault gives false with "FILE:LINE: why" (FILE is `file`).
bool parse_panel_cfg(const std::string& text, panel_config& out, std::string& error,
                     const std::string& file = "panel.cfg");
bool load_panel_cfg(const std::string& path, panel_config& out, std::string& error);

// Whether a placement names a gauge of that module (file names are read without regard to case).
bool module_is(const gauge_placement& g, const char* module);

// The simulator's own numbers for its windows that an ident may name, or -1.
int simulator_ident(const std::string& name);

}  // namespace cvhost
