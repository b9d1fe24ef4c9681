#include "module/toggle.h"

CV_TOGGLE_GAUGE(toggle_overhead1, event::overhead_window_toggle, "Overhead panel: show / hide (Shift+7)")
