#include "engines/engine_side.h"

#include "module/reset.h"

namespace cv::engine {

CV_PRIVATE_STATE(side_record, sides);

f64 ground_corrected(f64 host_percent) {
  const f64 theta = services.theta_root;
  const f64 c = min_f64(85.0, max_f64(70.0, host_percent)) - 70.0;
  const f64 divisor = c / 15.0 * (1.0 - theta) + theta;
  if (!std::isfinite(divisor) || divisor <= 0.0) return host_percent;
  return host_percent / divisor;
}

}  // namespace cv::engine
