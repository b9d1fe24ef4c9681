#pragma once
// What both instrument transfer panels share: the toggle click, loaded and freed with the
// panel and played by every switch row, and the lighting overlay on panel lighting switch A.
#include "alerting/light_rule.h"
#include "alerting/sound.h"
#include "module/gauge.h"
#include "module/helpers.h"
#include "state/state.h"

namespace cv::transfer_panel {

// The panel's service routine; `draw_switches` shows what the overlay does not.
inline void service(const chain_view& chain, i32 service, void (*draw_switches)(const chain_view& chain)) {
  switch (service) {
    case abi::service_pre_install: sound::load(sound::id::toggle_light); break;
    case abi::service_pre_draw:
      lights::draw_overlay(chain, services.panel_lighting_switch_a != 0);
      if (draw_switches != nullptr) draw_switches(chain);
      break;
    case abi::service_pre_kill: sound::free(sound::id::toggle_light); break;
    default: break;
  }
}

}  // namespace cv::transfer_panel
