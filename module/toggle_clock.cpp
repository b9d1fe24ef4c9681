#include "module/toggle.h"

CV_TOGGLE_GAUGE(toggle_clock, event::clock_window_toggle, "Clock window: show / hide (Shift+6)")
