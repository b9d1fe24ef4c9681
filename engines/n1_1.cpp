#include "engines/engine_instruments.h"
#include "module/gauges.h"

namespace cv {
constinit abi::gauge_header gauges::n1_1 = engine::n1_gauge<0>::header("n1_1");
}  // namespace cv
