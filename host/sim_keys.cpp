#include "host/sim_keys.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "host/host.h"
#include "host/host_names.h"
#include "module/host_tokens.h"

namespace cvhost {
namespace {

namespace tk = cv::token;

// The handle positions of the flap detents, as the host's flap travel knows them.
constexpr double flap_positions[] = {0, 410, 819, 2048, 4096, 6144, 10240, 12288, 16383};
constexpr int flap_detents = static_cast<int>(std::size(flap_positions));
constexpr double throttle_step = 16383.0 / 16.0;
constexpr double column_step = 0.1;

constexpr std::string_view keys[] = {"gear",
                                     "flaps_up",
                                     "flaps_retract",
                                     "flaps_extend",
                                     "flaps_down",
                                     "throttle_cut",
                                     "throttle_decrease",
                                     "throttle_increase",
                                     "throttle_full",
                                     "baro",
                                     "brakes",
                                     "parking_brake",
                                     "spoilers",
                                     "column_forward",
                                     "column_back",
                                     "wheel_left",
                                     "wheel_right",
                                     "rudder_left",
                                     "rudder_right",
                                     "centre"};

void raise(host& h, std::string_view event, double value) {
  if (const auto id = event_named(event))
    h.key_event(*id, static_cast<uint32_t>(static_cast<int32_t>(std::lround(value))), false);
}

int flap_detent(const host& h) {
  const double at = h.get(tk::trailing_edge_flaps);
  int best = 0;
  for (int i = 1; i < flap_detents; ++i)
    if (std::abs(flap_positions[i] - at) < std::abs(flap_positions[best] - at)) best = i;
  return best;
}

void flaps_to(host& h, int detent) { raise(h, "flaps_set", std::clamp(detent, 0, flap_detents - 1) * 2048.0); }

void throttles(host& h, double to_or_step, bool step) {
  const int tokens[2] = {tk::throttle_1_position, tk::throttle_2_position};
  const char* events[2] = {"throttle_1_set", "throttle_2_set"};
  for (int i = 0; i < 2; ++i) {
    const double v = step ? h.get(tokens[i]) + to_or_step : to_or_step;
    raise(h, events[i], std::clamp(v, 0.0, 16383.0));
  }
}

}  // namespace

bool is_sim_key(std::string_view key) {
  if (key.size() == 7 && key.substr(0, 6) == "panel_" && key[6] >= '1' && key[6] <= '9') return true;
  return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

bool press_sim_key(host& h, std::string_view key, bool down) {
  if (!is_sim_key(key)) return false;
  cvair::aircraft& a = h.aircraft();
  if (key.substr(0, 6) == "panel_") {
    // The N-th window of the window titles, by order alone, whatever its ident.
    const size_t n = static_cast<size_t>(key[6] - '1');
    if (down && n < h.panel().windows.size()) {
      const std::string title = h.panel().windows[n].title;
      h.set_window_visible(title, !h.window_visible(title));
    }
    return true;
  }
  if (key == "brakes") {
    a.set_toe_brakes(down ? 1.0 : 0.0);
    return true;
  }
  // Only the brakes are held; the rest act as the key goes down.
  if (!down) return true;
  if (key == "gear") {
    h.set(tk::gear_handle, h.get(tk::gear_handle) > 8191.0 ? 0.0 : 16383.0);
  } else if (key == "flaps_up") {
    flaps_to(h, 0);
  } else if (key == "flaps_retract") {
    flaps_to(h, flap_detent(h) - 1);
  } else if (key == "flaps_extend") {
    flaps_to(h, flap_detent(h) + 1);
  } else if (key == "flaps_down") {
    flaps_to(h, flap_detents - 1);
  } else if (key == "throttle_cut") {
    throttles(h, 0.0, false);
  } else if (key == "throttle_decrease") {
    throttles(h, -throttle_step, true);
  } else if (key == "throttle_increase") {
    throttles(h, throttle_step, true);
  } else if (key == "throttle_full") {
    throttles(h, 16383.0, false);
  } else if (key == "baro") {
    // The altimeter to the sea-level pressure where the aircraft is, in sixteenths of a hPa.
    raise(h, "kohlsman_set", a.flight.sea_level_hpa * 16.0);
  } else if (key == "parking_brake") {
    raise(h, "parking_brake_toggle", 0.0);
  } else if (key == "spoilers") {
    raise(h, "spoiler_set", h.get(tk::spoiler_position) > 8191.0 ? 0.0 : 16383.0);
  } else if (key == "column_forward" || key == "column_back") {
    a.set_column(std::clamp(a.column() + (key == "column_forward" ? column_step : -column_step), -1.0, 1.0));
  } else if (key == "wheel_left" || key == "wheel_right") {
    a.set_wheel(std::clamp(a.wheel() + (key == "wheel_right" ? column_step : -column_step), -1.0, 1.0));
  } else if (key == "rudder_left" || key == "rudder_right") {
    a.set_rudder(std::clamp(a.rudder() + (key == "rudder_right" ? column_step : -column_step), -1.0, 1.0));
  } else if (key == "centre") {
    a.set_column(0.0);
    a.set_wheel(0.0);
    a.set_rudder(0.0);
  } else {
    return false;
  }
  return true;
}

}  // namespace cvhost
