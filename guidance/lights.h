#pragma once
// A panel light drawn as a dim and a bright image at one place: lit, it shows the one
// the master lights switch selects (DIM or BRT) and hides the other; unlit, both hide.
#include "module/gauge.h"
#include "module/helpers.h"
#include "state/state.h"

namespace cv::guidance_lights {

inline void hide(abi::element_header& e) { e.image_flags |= element_hidden_flag; }
inline void show(abi::element_header& e) { e.image_flags &= ~element_hidden_flag; }

inline void set(abi::element_header& dim, abi::element_header& bright, bool lit) {
  const bool dimmed = alerting.master_lights_switch == 0;
  if (lit && dimmed) show(dim); else hide(dim);
  if (lit && !dimmed) show(bright); else hide(bright);
}

}  // namespace cv::guidance_lights
