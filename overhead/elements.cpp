#include "overhead/elements.h"

#include "alerting/sound.h"
#include "state/state.h"

namespace cv::overhead {

bool draw_lighting_with(abi::gauge_header* gauge, const lights::lit_unlit* pairs, u32 pair_count) {
  return lights::draw_overlay(root_element(gauge), services.overhead_lighting_switch != 0, pairs, pair_count);
}

void click_and_lighting(abi::gauge_header* gauge, i32 service, const lights::lit_unlit* pairs, u32 pair_count) {
  switch (service) {
    case abi::service_pre_install: sound::load(sound::id::toggle_light); break;
    case abi::service_pre_draw: draw_lighting_with(gauge, pairs, pair_count); break;
    case abi::service_pre_kill: sound::free(sound::id::toggle_light); break;
    default: break;
  }
}

void CV_HOSTCALL click_and_lighting_callback(abi::gauge_header* gauge, i32 service, u32) {
  click_and_lighting(gauge, service, nullptr, 0);
}

}  // namespace cv::overhead
