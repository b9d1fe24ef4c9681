#include "engines/epr_gauge.h"
#include "module/gauges.h"

namespace cv {
constinit abi::gauge_header gauges::epr_2 = engine::epr_gauge<1>::header("epr_2");
}  // namespace cv
