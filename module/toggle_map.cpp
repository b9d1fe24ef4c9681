#include "module/toggle.h"

CV_TOGGLE_GAUGE(toggle_map, event::map_window_toggle, "Map window: show / hide")
