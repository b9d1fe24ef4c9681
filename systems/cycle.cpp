#include "systems/cycle.h"

#include "module/reset.h"

namespace cv::systems {

CV_PRIVATE_STATE(cycle_state, cycle);
CV_PRIVATE_STATE(link_reads, link_in);

}  // namespace cv::systems
