// The three fuel quantity indications and their test.
#include "engines/fuel_qty_gauge.h"

#include "module/reset.h"

namespace cv::engine {

CV_PRIVATE_STATE(tank_record, tank_gauges);

namespace {

abi::module_var& tank_input(tank t) {
  switch (t) {
    case tank::left: return input::tank_1_contents;
    case tank::centre: return input::center_tank_contents;
    default: return input::tank_2_contents;
  }
}

}  // namespace

void fuel_quantity_service(tank t, i32 service) {
  if (service != abi::service_pre_initialize && service != abi::service_pre_update) return;
  tank_values& v = tank_gauges.tanks[static_cast<int>(t)];
  const f64 contents = host_value(tank_input(t));
  const f64 ceiling = t == tank::centre ? 16000.0 : 11000.0;
  const f64 target = clamp_f64(contents * (engines.fuel_units_kg != 0 ? 6.07741 : 6.6992), 0.0, ceiling);
  if (service == abi::service_pre_initialize) {
    v.indication = target;
  } else if (performance.fuel_test_frames < 16) {
    v.indication = max_f64(v.indication - 10.0, 0.0);
  } else {
    v.indication = slew(v.indication, target, 10.0);
  }
  v.counter = static_cast<u32>(v.indication - 1000.0 * std::trunc(v.indication * 0.001));
}

}  // namespace cv::engine
