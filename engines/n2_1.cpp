#include "engines/engine_instruments.h"
#include "module/gauges.h"

namespace cv {
constinit abi::gauge_header gauges::n2_1 = engine::n2_gauge<0>::header("n2_1");
}  // namespace cv
