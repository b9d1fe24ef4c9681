#include "engines/engine_instruments.h"
#include "module/gauges.h"

namespace cv {
constinit abi::gauge_header gauges::oil_press_1 = engine::oil_press_gauge<0>::header("oil_press_1");
}  // namespace cv
