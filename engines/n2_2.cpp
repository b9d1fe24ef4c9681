#include "engines/engine_instruments.h"
#include "module/gauges.h"

namespace cv {
constinit abi::gauge_header gauges::n2_2 = engine::n2_gauge<1>::header("n2_2");
}  // namespace cv
