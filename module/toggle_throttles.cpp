#include "module/toggle.h"

CV_TOGGLE_GAUGE(toggle_throttles, event::throttles_window_toggle, "Throttle Quadrant window: show / hide (Shift+4)")
