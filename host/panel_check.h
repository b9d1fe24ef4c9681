#pragma once
// `corvane-host --check-panel`: what in a panel.cfg would show wrong in the simulator.
#include <string>
#include <vector>

namespace cvhost {

class host;
class bitmap_store;

// Every fault of the host's loaded panel, one line each ("FILE:LINE: what"), with the
// module's gauges and the bitmaps (backgrounds of the panel folder `panel_dir` first, then
// those of the artwork) to measure them by.
std::vector<std::string> check_panel(const host& h, const bitmap_store& bitmaps, const std::string& panel_dir);

// What each window toggle of the module opens: the gauges its name promises (any one of
// them held by the window will do), by gauge name; a name ending in '*' is a prefix.
struct toggle_promise {
  const char* toggle;
  std::vector<const char*> holds;
};
const std::vector<toggle_promise>& toggle_promises();

}  // namespace cvhost
