/*
 * Works out where a window stands on the screen and where a gauge stands in its window.
 * layout_window settles the design space first, since the screen size may depend on it, and then
 * the position, which needs the finished size. design_box fills in the sizes a placement left out,
 * and screen_box turns the result into pixels with the window's scales.
 */
#include "host/panel_layout.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace cvhost {

namespace {
// Every value here comes from bounded panel.cfg numbers; the clamp keeps any sum an int.
int pixels(double v) { return static_cast<int>(std::clamp(std::lround(v), -(1L << 24), 1L << 24)); }

// A given height wins, then the background's proportions, then 4:3. A width of 1000 with a 1600 x
// 1200 bitmap gives 750. The floor of 1 keeps later divisions by these sizes from dividing by
// zero.
std::pair<int, int> design_of(const panel_window& w, const background_size_fn& background) {
  const int dw = std::max(1, w.size_mm);
  if (w.size_mm_h > 0) return {dw, w.size_mm_h};
  const auto [bw, bh] = !w.background.empty() && background ? background(w.background) : std::pair{0, 0};
  if (bw > 0 && bh > 0) return {dw, std::max(1, pixels(static_cast<double>(dw) * bh / bw))};
  return {dw, std::max(1, dw * 3 / 4)};
}
}  // namespace

window_layout layout_window(const panel_config& cfg, size_t window, screen_size screen,
                            const background_size_fn& background) {
  const panel_window& w = cfg.windows.at(window);
  window_layout out;
  std::tie(out.design_w, out.design_h) = design_of(w, background);
  if (w.has_window_size) {
    out.screen.w = std::max(1, pixels(w.window_size[0] * screen.w));
    out.screen.h = std::max(1, pixels(w.window_size[1] * screen.h));
  } else {
    // Sized against the main panel, whose design width spans the screen.
    const int main_w = window == 0 ? out.design_w : design_of(cfg.windows[0], background).first;
    // One scale serves both directions, so proportions are kept. With a main panel 800 wide on a
    // 1024 screen it is 1.28, and a 400 x 300 window becomes 512 x 384.
    const double scale = static_cast<double>(screen.w) / main_w;
    out.screen.w = std::max(1, pixels(out.design_w * scale));
    out.screen.h = std::max(1, pixels(out.design_h * scale));
  }
  if (w.has_window_pos) {
    out.screen.x = pixels(w.window_pos[0] * screen.w);
    out.screen.y = pixels(w.window_pos[1] * screen.h);
  } else {
    // A position not given (-1) counts as 0, the top left. 5 gives column 2 and row 1: the right
    // edge, centred vertically.
    const int p = std::max(0, w.position);
    const int col = p % 3, row = p / 3;
    out.screen.x = col == 0 ? 0 : col == 1 ? (screen.w - out.screen.w) / 2 : screen.w - out.screen.w;
    out.screen.y = row == 0 ? 0 : row == 1 ? (screen.h - out.screen.h) / 2 : screen.h - out.screen.h;
  }
  return out;
}

box design_box(const gauge_placement& g, std::pair<int, int> natural) {
  box b{g.x, g.y, g.w, g.h};
  const auto [nw, nh] = natural;
  if (b.w <= 0) b.w = std::max(0, nw);
  // The width must be settled first, as the height follows from it: a 100 x 50 bitmap placed 40
  // wide becomes 20 high. Without a bitmap the box is square.
  if (b.h <= 0) b.h = nw > 0 ? pixels(static_cast<double>(b.w) * nh / nw) : b.w;
  return b;
}

box screen_box(const window_layout& w, const box& d) {
  const double sx = w.scale_x(), sy = w.scale_y();
  const int x0 = pixels(d.x * sx), y0 = pixels(d.y * sy);
  // The edges are rounded, not the sizes, so neighbours meet. At scale 1.5, boxes of width 1 at x
  // 1 and 2 cover 2..3 and 3..5; rounding each width to 2 would make them overlap.
  const int x1 = pixels((static_cast<double>(d.x) + d.w) * sx), y1 = pixels((static_cast<double>(d.y) + d.h) * sy);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace cvhost
