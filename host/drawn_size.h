#pragma once
// `corvane-host --drawn-sizes`: how large each placed gauge's artwork is drawn against the
// size the simulator shows it at. Legends keep their drawn size only near 1:1.
#include <string>
#include <vector>

namespace cvhost {

class host;
class bitmap_store;

// The simulator's scaling shrinks or blows up every legend with the face; outside this band
// they come out blurred or too small to read.
constexpr double drawn_ratio_low = 0.8, drawn_ratio_high = 1.25;

struct drawn_size {
  std::string window;  // the window's title
  std::string gauge;
  int line = 0;                  // the placement's panel.cfg line
  int drawn_w = 0, drawn_h = 0;  // the root element's bitmap
  int shown_w = 0, shown_h = 0;  // its box on the screen
  // Drawn over shown: 2 is artwork drawn twice as large as it appears.
  double ratio_x() const { return shown_w > 0 ? static_cast<double>(drawn_w) / shown_w : 0.0; }
  double ratio_y() const { return shown_h > 0 ? static_cast<double>(drawn_h) / shown_h : 0.0; }
  // A placement of a pixel or two hides a gauge that only runs (systems): no picture.
  bool shown() const { return shown_w > 2 && shown_h > 2; }
  bool at_size() const;
};

// Every placement of one of the module's gauges in the host's loaded panel whose root
// element shows a bitmap, in panel order.
std::vector<drawn_size> drawn_sizes(const host& h, const bitmap_store& bitmaps);

// One line: window, gauge, drawn and shown sizes, the ratios, "OUT" when not at size
// ("hidden" when not shown).
std::string describe(const drawn_size& d);

}  // namespace cvhost
