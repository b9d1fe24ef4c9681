#include "module/toggle.h"

CV_TOGGLE_GAUGE(toggle_radio2, 0x10179)
