#include "engines/engine_instruments.h"
#include "module/gauges.h"

namespace cv {
constinit abi::gauge_header gauges::n1_2 = engine::n1_gauge<1>::header("n1_2");
}  // namespace cv
