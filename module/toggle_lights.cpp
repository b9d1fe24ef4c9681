#include "module/toggle.h"

CV_TOGGLE_GAUGE(toggle_lights, event::lights_window_toggle, "Lights window: show / hide (Shift+5)")
