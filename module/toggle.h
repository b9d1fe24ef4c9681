#pragma once
// A toggle gauge is one spot and one 19 by 19 area whose click makes the host fire
// the event that shows or hides a panel window; its tooltip names the window and its key.
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/host_events.h"
#include "resources/bitmaps.h"

inline constexpr cv::i32 toggle_area_size = 19;

// The same spot drawn at another size, for a window shown smaller than its design.
#define CV_TOGGLE_GAUGE_SIZED(gauge_name, host_event, tip, spot_id, size)                                           \
  namespace cv {                                                                                                    \
  namespace {                                                                                                       \
  struct parts {                                                                                                    \
    abi::element_static_image spot = static_image(spot_id, 0, 0);                                                   \
  };                                                                                                                \
  element_chain<parts, &parts::spot> chain;                                                                         \
  mouse_rect mouse[] = {                                                                                            \
      mouse_parent(),     mouse_event_area(0, 0, size, size, abi::cursor_hand, abi::mouse_left_single, host_event), \
      mouse_tooltip(tip), mouse_end(),                                                                              \
      mouse_eol(),                                                                                                  \
  };                                                                                                                \
  }                                                                                                                 \
  abi::gauge_header gauges::gauge_name = make_gauge_header(#gauge_name, chain.list, mouse, nullptr);                \
  }

#define CV_TOGGLE_GAUGE(gauge_name, host_event, tip) \
  CV_TOGGLE_GAUGE_SIZED(gauge_name, host_event, tip, bitmap::toggle_spot, toggle_area_size)
