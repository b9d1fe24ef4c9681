#include "module/toggle.h"

CV_TOGGLE_GAUGE(toggle_radio2, event::radio2_window_toggle, "Radios 2 window: show / hide (Shift+8)")
