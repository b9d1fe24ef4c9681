#include "engines/engine_instruments.h"
#include "module/gauges.h"

namespace cv {
constinit abi::gauge_header gauges::oil_press_2 = engine::oil_press_gauge<1>::header("oil_press_2");
}  // namespace cv
