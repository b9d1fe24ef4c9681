#include "engines/epr_gauge.h"
#include "module/gauges.h"

namespace cv {
constinit abi::gauge_header gauges::epr_1 = engine::epr_gauge<0>::header("epr_1");
}  // namespace cv
