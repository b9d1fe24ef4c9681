#include "engines/engine_instruments.h"
#include "module/gauges.h"

namespace cv {
constinit abi::gauge_header gauges::egt_2 = engine::egt_gauge<1>::header("egt_2");
}  // namespace cv
