#include "engines/fuel_qty_gauge.h"
#include "module/gauges.h"

namespace cv {
constinit abi::gauge_header gauges::fuel_qty_center =
    engine::fuel_qty_gauge<engine::tank::centre, engine::centre_fuel_scale, bitmap::fuel_centre_face_lb,
                           bitmap::fuel_centre_face_kg>::header("fuel_qty_center");
}  // namespace cv
