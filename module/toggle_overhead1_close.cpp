#include "module/toggle.h"

// Closes the overhead with the same event that opens it; drawn at the 13 px the overhead
// window shows its 19 design units at.
CV_TOGGLE_GAUGE_SIZED(toggle_overhead1_close, event::overhead_window_toggle, "CLOSE: hide the Overhead panel (Shift+7)",
                      bitmap::toggle_spot_small, 13)
