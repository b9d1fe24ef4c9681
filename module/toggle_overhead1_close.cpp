#include "module/toggle.h"

// Closes the overhead with the same event that opens it.
CV_TOGGLE_GAUGE(toggle_overhead1_close, event::overhead_window_toggle, "CLOSE: hide the Overhead panel (Shift+7)")
