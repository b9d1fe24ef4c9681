#include "engines/fuel_qty_gauge.h"
#include "module/gauges.h"

namespace cv {
constinit abi::gauge_header gauges::fuel_qty_left =
    engine::fuel_qty_gauge<engine::tank::left, engine::wing_fuel_scale, bitmap::fuel_wing_face_lb,
                           bitmap::fuel_wing_face_kg>::header("fuel_qty_left");
}  // namespace cv
