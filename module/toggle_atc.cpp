#include "module/toggle.h"

CV_TOGGLE_GAUGE(toggle_atc, 0x103D1)
