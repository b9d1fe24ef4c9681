#include "engines/engine_instruments.h"
#include "module/gauges.h"

namespace cv {
constinit abi::gauge_header gauges::oil_qty_2 = engine::oil_qty_gauge<1>::header("oil_qty_2");
}  // namespace cv
