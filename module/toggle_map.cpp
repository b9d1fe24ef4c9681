#include "module/toggle.h"

CV_TOGGLE_GAUGE(toggle_map, 0x10380)
