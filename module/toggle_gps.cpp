#include "module/toggle.h"

CV_TOGGLE_GAUGE(toggle_gps, event::gps_window_toggle, "GPS window: show / hide (Shift+3)")
