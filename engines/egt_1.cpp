#include "engines/engine_instruments.h"
#include "module/gauges.h"

namespace cv {
constinit abi::gauge_header gauges::egt_1 = engine::egt_gauge<0>::header("egt_1");
}  // namespace cv
