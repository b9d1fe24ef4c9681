#pragma once
// Where the simulator shows each panel window on the screen, and each gauge in it: a
// window's size_mm is the design space of its gauges, stretched over the window's box.
#include <functional>
#include <utility>

#include "host/panel_cfg.h"

namespace cvhost {

struct screen_size {
  int w = 1024, h = 768;
};

struct box {
  int x = 0, y = 0, w = 0, h = 0;
  bool contains(const box& o) const {
    return o.x >= x && o.y >= y && static_cast<long long>(o.x) + o.w <= static_cast<long long>(x) + w &&
           static_cast<long long>(o.y) + o.h <= static_cast<long long>(y) + h;
  }
};

// Width and height of a bitmap by file name; {0, 0} when there is none.
using background_size_fn = std::function<std::pair<int, int>(const std::string& file)>;

struct window_layout {
  int design_w = 1, design_h = 1;  // size_mm, the height from the background when not given
  box screen;                      // pixels on the screen
  double scale_x() const { return static_cast<double>(screen.w) / design_w; }
  double scale_y() const { return static_cast<double>(screen.h) / design_h; }
};

// `window` indexes cfg.windows; Window00 is the main panel, whose design width spans the
// screen unless it gives window_size.
window_layout layout_window(const panel_config& cfg, size_t window, screen_size screen,
                            const background_size_fn& background);

// A placement in design units with the sizes it left out filled from the gauge's own
// bitmap (`natural`, pixels; {0, 0} when unknown).
box design_box(const gauge_placement& g, std::pair<int, int> natural);
// The same box in pixels of the window's picture (its top left at 0, 0).
box screen_box(const window_layout& w, const box& design);

}  // namespace cvhost
