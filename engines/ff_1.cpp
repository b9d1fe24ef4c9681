#include "engines/engine_instruments.h"
#include "module/gauges.h"

namespace cv {
constinit abi::gauge_header gauges::ff_1 = engine::fuel_flow_gauge<0>::header("ff_1");
}  // namespace cv
