#include "module/toggle.h"

CV_TOGGLE_GAUGE(toggle_gps, 0x10174)
