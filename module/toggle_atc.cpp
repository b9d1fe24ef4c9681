#include "module/toggle.h"

CV_TOGGLE_GAUGE(toggle_atc, event::atc_window_toggle, "ATC window: show / hide")
