#include "module/toggle.h"

CV_TOGGLE_GAUGE(toggle_overhead1, 0x10178)
