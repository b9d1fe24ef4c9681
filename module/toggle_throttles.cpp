#include "module/toggle.h"

CV_TOGGLE_GAUGE(toggle_throttles, 0x10175)
