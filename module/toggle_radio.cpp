#include "module/toggle.h"

CV_TOGGLE_GAUGE(toggle_radio, 0x10173)
