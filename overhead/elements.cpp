#include "overhead/elements.h"

#include "state/state.h"

namespace cv::overhead {

bool draw_lighting_with(abi::gauge_header* gauge, const lights::lit_unlit* pairs, u32 pair_count) {
  return lights::draw_overlay(root_element(gauge), services.overhead_lighting_switch != 0, pairs, pair_count);
}

}  // namespace cv::overhead
