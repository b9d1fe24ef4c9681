#include "engines/engine_instruments.h"
#include "module/gauges.h"

namespace cv {
constinit abi::gauge_header gauges::ff_2 = engine::fuel_flow_gauge<1>::header("ff_2");
}  // namespace cv
