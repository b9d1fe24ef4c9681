#include "overhead/elements.h"

#include "alerting/sound.h"
#include "state/state.h"

namespace cv::overhead {

bool draw_lighting_with(const chain_view& chain, const lights::lit_unlit* pairs, u32 pair_count) {
  return lights::draw_overlay(chain, services.overhead_lighting_switch != 0, pairs, pair_count);
}

void click_and_lighting(const chain_view& chain, i32 service, const lights::lit_unlit* pairs, u32 pair_count) {
  switch (service) {
    case abi::service_pre_install: sound::load(sound::id::toggle_light); break;
    case abi::service_pre_draw: draw_lighting_with(chain, pairs, pair_count); break;
    case abi::service_pre_kill: sound::free(sound::id::toggle_light); break;
    default: break;
  }
}

}  // namespace cv::overhead
