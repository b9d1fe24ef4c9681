#include "module/toggle.h"

CV_TOGGLE_GAUGE(toggle_lights, 0x10176)
