#include "module/toggle.h"

CV_TOGGLE_GAUGE(toggle_radio, event::radio_window_toggle, "Radios window: show / hide (Shift+2)")
