#include "engines/engine_instruments.h"
#include "module/gauges.h"

namespace cv {
constinit abi::gauge_header gauges::oil_qty_1 = engine::oil_qty_gauge<0>::header("oil_qty_1");
}  // namespace cv
