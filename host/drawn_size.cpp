#include "host/drawn_size.h"

#include <cstdio>

#include "host/host.h"
#include "host/render.h"
#include "module/abi.h"

namespace cvhost {

bool drawn_size::at_size() const {
  const auto within = [](double r) { return r >= drawn_ratio_low && r <= drawn_ratio_high; };
  return !shown() || (within(ratio_x()) && within(ratio_y()));
}

std::vector<drawn_size> drawn_sizes(const host& h, const bitmap_store& bitmaps) {
  std::vector<drawn_size> out;
  const panel_config& cfg = h.panel();
  for (const gauge_instance& g : h.instances()) {
    if (g.header == nullptr || !module_is(g.placement, "Corvane")) continue;
    if (g.window < 0 || static_cast<size_t>(g.window) >= cfg.windows.size()) continue;
    const cv::abi::element_header* root = g.header->elements_list != nullptr ? g.header->elements_list[0] : nullptr;
    const cvraster::image* face = root != nullptr ? bitmaps.find(root->resource_id) : nullptr;
    if (face == nullptr) continue;  // nothing drawn to scale
    const box shown = gauge_box_of(g, window_layout_of(h, g.window, bitmaps), bitmaps);
    out.push_back({cfg.windows[static_cast<size_t>(g.window)].title, g.placement.gauge, g.placement.line, face->w,
                   face->h, shown.w, shown.h});
  }
  return out;
}

std::string describe(const drawn_size& d) {
  char text[256];
  std::snprintf(text, sizeof text, "%-18s %-24s drawn %4d x %-4d shown %4d x %-4d ratio %.2f x %.2f%s",
                d.window.c_str(), d.gauge.c_str(), d.drawn_w, d.drawn_h, d.shown_w, d.shown_h, d.ratio_x(), d.ratio_y(),
                !d.shown()    ? "  hidden"
                : d.at_size() ? ""
                              : "  OUT");
  return text;
}

}  // namespace cvhost
