#include "module/toggle.h"

CV_TOGGLE_GAUGE(toggle_clock, 0x10177)
