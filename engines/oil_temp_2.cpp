#include "engines/engine_instruments.h"
#include "module/gauges.h"

namespace cv {
constinit abi::gauge_header gauges::oil_temp_2 =
    engine::oil_temp_gauge<1>::header("oil_temp_2", engine::oil_temp_callback);
}  // namespace cv
