// The simulator's own behaviours for the host events the module sends: tokens toggled
// and set, windows opened, flaps travelling, radio words stepped.
#include <algorithm>
#include <cmath>

#include "host/host.h"
#include "module/host_tokens.h"

namespace cvhost {

using namespace cv::abi;

namespace {

// Window idents of the bundled panel.cfg that the window toggle events address, and
// the host's own windows (ATC, map) that live outside the panel configuration.
constexpr int ident_atc = 100;
constexpr int ident_map = 101;

// The host's radios, as the simulator tunes them: each step moves one part of the word and
// wraps within that part's range; a word that is no frequency is first read digit by digit.
int wrap(int value, int lowest, int highest) {
  const int span = highest - lowest + 1;
  return lowest + ((value - lowest) % span + span) % span;
}
int digit(uint32_t word, int index) { return static_cast<int>((word >> (4 * index)) & 0xFu) % 10; }
uint32_t word_of(int mhz_without_1, int khz) {
  return static_cast<uint32_t>((mhz_without_1 / 10) << 12 | (mhz_without_1 % 10) << 8 | (khz / 10) << 4 | khz % 10);
}

uint32_t radio_step(event_behaviour::kind_t kind, uint32_t word, int step, uint32_t value) {
  const int mhz = digit(word, 3) * 10 + digit(word, 2);
  const int khz = digit(word, 1) * 10 + digit(word, 0);
  switch (kind) {
    case event_behaviour::com_mhz_step: return word_of(wrap(mhz + step, 18, 36), khz);
    case event_behaviour::com_khz_step: {
      const int channel = (khz * 10 + 12) / 25;  // 25 kHz channels: .00 .02 .05 .07 ...
      return word_of(mhz, wrap(channel + step, 0, 39) * 25 / 10);
    }
    case event_behaviour::nav_mhz_step: return word_of(wrap(mhz + step, 8, 17), khz);
    case event_behaviour::nav_khz_step: return word_of(mhz, wrap(khz / 5 + step, 0, 19) * 5);
    case event_behaviour::set_bcd_to_value: return value;
    default: return word;
  }
}

void adf_step(event_behaviour::kind_t kind, int step, uint32_t& main_word, uint32_t& extended_word) {
  int hundreds = digit(main_word, 2) + 10 * digit(extended_word, 2);
  int tens = digit(main_word, 1);
  int units = digit(main_word, 0);
  int tenths = digit(extended_word, 0);
  switch (kind) {
    case event_behaviour::adf_hundreds_step: hundreds = wrap(hundreds + step, 1, 17); break;
    case event_behaviour::adf_tens_step: tens = wrap(tens + step, 0, 9); break;
    case event_behaviour::adf_units_step: units = wrap(units + step, 0, 9); break;
    case event_behaviour::adf_tenths_step: tenths = wrap(tenths + step, 0, 9); break;
    default: return;
  }
  main_word = (main_word & 0xFFFFF000u) | static_cast<uint32_t>((hundreds % 10) << 8 | tens << 4 | units);
  extended_word = (extended_word & 0xFFFFF0F0u) | static_cast<uint32_t>((hundreds / 10) << 8 | tenths);
}

// One octal digit of a squawk word steps; `place` is the nibble's weight, negative down.
uint32_t squawk_step(uint32_t word, int place) {
  const int weight = place < 0 ? -place : place;
  int shift = 0;
  while (shift < 12 && (1 << shift) != weight) shift += 4;
  const int d = wrap(static_cast<int>((word >> shift) & 0xFu) % 8 + (place < 0 ? -1 : 1), 0, 7);
  return (word & ~(0xFu << shift)) | static_cast<uint32_t>(d) << shift;
}

}  // namespace

void host::install_default_behaviours() {
  auto add = [this](uint32_t id, event_behaviour::kind_t kind, int token, double value, int ident, int n = 0) {
    behaviours_[id] = {kind, token, value, ident, n};
  };
#define CV_HOST_EVENT(name, number, does, target, value) CV_HOST_DOES_##does(number, target, value)
#define CV_HOST_DOES_toggle(id, target, value) add(id, event_behaviour::toggle_token, cv::token::target, 0.0, -1);
#define CV_HOST_DOES_set_to_value(id, target, value) \
  add(id, event_behaviour::set_token_to_value, cv::token::target, 0.0, -1);
#define CV_HOST_DOES_set(id, target, value) add(id, event_behaviour::set_token, cv::token::target, value, -1);
#define CV_HOST_DOES_flap_travel(id, target, value) add(id, event_behaviour::flap_travel, cv::token::target, 0.0, -1);
#define CV_HOST_DOES_host_window(id, target, value) add(id, event_behaviour::toggle_window, 0, 0.0, ident_##target);
#define CV_HOST_DOES_panel_window(id, target, value) add(id, event_behaviour::toggle_panel_n, 0, 0.0, -1, target);
#define CV_HOST_DOES_none(id, target, value)
#define CV_HOST_DOES_aircraft(id, target, value) add(id, event_behaviour::aircraft_event, 0, 0.0, -1);
#define CV_HOST_DOES_radio(id, kind, target, value) add(id, event_behaviour::kind, cv::token::target, value, -1);
#define CV_HOST_DOES_com_mhz_step(id, target, value) CV_HOST_DOES_radio(id, com_mhz_step, target, value)
#define CV_HOST_DOES_com_khz_step(id, target, value) CV_HOST_DOES_radio(id, com_khz_step, target, value)
#define CV_HOST_DOES_nav_mhz_step(id, target, value) CV_HOST_DOES_radio(id, nav_mhz_step, target, value)
#define CV_HOST_DOES_nav_khz_step(id, target, value) CV_HOST_DOES_radio(id, nav_khz_step, target, value)
#define CV_HOST_DOES_set_bcd_to_value(id, target, value) CV_HOST_DOES_radio(id, set_bcd_to_value, target, value)
#define CV_HOST_DOES_adf_hundreds_step(id, target, value) CV_HOST_DOES_radio(id, adf_hundreds_step, target, value)
#define CV_HOST_DOES_adf_tens_step(id, target, value) CV_HOST_DOES_radio(id, adf_tens_step, target, value)
#define CV_HOST_DOES_adf_units_step(id, target, value) CV_HOST_DOES_radio(id, adf_units_step, target, value)
#define CV_HOST_DOES_adf_tenths_step(id, target, value) CV_HOST_DOES_radio(id, adf_tenths_step, target, value)
#define CV_HOST_DOES_squawk_digit_step(id, target, value) CV_HOST_DOES_radio(id, squawk_digit_step, target, value)
#define CV_HOST_DOES_baro_set(id, target, value) add(id, event_behaviour::baro_set, cv::token::target, 0.0, -1);
#include "module/host_events.def"
#undef CV_HOST_DOES_baro_set
#undef CV_HOST_DOES_squawk_digit_step
#undef CV_HOST_DOES_adf_tenths_step
#undef CV_HOST_DOES_adf_units_step
#undef CV_HOST_DOES_adf_tens_step
#undef CV_HOST_DOES_adf_hundreds_step
#undef CV_HOST_DOES_set_bcd_to_value
#undef CV_HOST_DOES_nav_khz_step
#undef CV_HOST_DOES_nav_mhz_step
#undef CV_HOST_DOES_com_khz_step
#undef CV_HOST_DOES_com_mhz_step
#undef CV_HOST_DOES_radio
#undef CV_HOST_DOES_aircraft
#undef CV_HOST_DOES_none
#undef CV_HOST_DOES_panel_window
#undef CV_HOST_DOES_host_window
#undef CV_HOST_DOES_flap_travel
#undef CV_HOST_DOES_set
#undef CV_HOST_DOES_set_to_value
#undef CV_HOST_DOES_toggle
#undef CV_HOST_EVENT
}

size_t host::count_events(uint32_t id) const {
  size_t n = 0;
  for (const host_event& e : events_.entries()) n += e.id == id ? 1 : 0;
  return n;
}

const host_event* host::last_event(uint32_t id) const {
  const std::span<const host_event> events = events_.entries();
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    if (it->id == id) return &*it;
  }
  return nullptr;
}

void host::key_event(uint32_t id, uint32_t value, bool from_mouse) {
  events_.add() = {frame_, id, value, from_mouse};
  auto it = behaviours_.find(id);
  if (it == behaviours_.end()) return;
  if (it->second.kind == event_behaviour::aircraft_event) aircraft_.on_event(*this, id, value);
  else apply_behaviour(it->second, value);
}

void host::apply_behaviour(const event_behaviour& b, uint32_t value) {
  switch (b.kind) {
    case event_behaviour::toggle_token: set(b.token, get(b.token) != 0.0 ? 0.0 : 1.0); break;
    case event_behaviour::set_token_to_value: set(b.token, static_cast<double>(static_cast<int32_t>(value))); break;
    case event_behaviour::set_token: set(b.token, b.value); break;
    case event_behaviour::toggle_panel_n: {
      // By order alone: KEY_PANEL_N never looks at an ident.
      const size_t w = static_cast<size_t>(b.panel_n - 1);
      if (b.panel_n < 1 || w >= panel_.windows.size()) break;
      panel_.windows[w].visible = !panel_.windows[w].visible;
      send_window_service(static_cast<int>(w), panel_.windows[w].visible ? service_panel_open : service_panel_close);
      break;
    }
    case event_behaviour::toggle_window:
      if (!host_windows_.erase(b.window_ident)) host_windows_.insert(b.window_ident);
      break;
    case event_behaviour::flap_travel: {
      constexpr double positions[9] = {0, 410, 819, 2048, 4096, 6144, 10240, 12288, 16383};
      constexpr double units_per_second = 16383.0 / 24.0;  // flaps up to 40 in about 24 s
      const long detent = std::min(8L, std::lround(static_cast<double>(value) / 2048.0));
      const double target = positions[detent];
      const double distance = std::fabs(target - get(b.token));
      if (distance > 0.0) ramp(b.token, target, distance / units_per_second);
      break;
    }
    case event_behaviour::com_mhz_step:
    case event_behaviour::com_khz_step:
    case event_behaviour::nav_mhz_step:
    case event_behaviour::nav_khz_step:
    case event_behaviour::set_bcd_to_value:
      set_bcd(b.token, radio_step(b.kind, get_bcd(b.token), static_cast<int>(b.value), value));
      break;
    case event_behaviour::adf_hundreds_step:
    case event_behaviour::adf_tens_step:
    case event_behaviour::adf_units_step:
    case event_behaviour::adf_tenths_step: {
      uint32_t main_word = get_bcd(b.token);
      uint32_t extended_word = get_bcd(cv::token::adf1_freq_extended_bcd);
      adf_step(b.kind, static_cast<int>(b.value), main_word, extended_word);
      set_bcd(b.token, main_word);
      set_bcd(cv::token::adf1_freq_extended_bcd, extended_word);
      break;
    }
    case event_behaviour::squawk_digit_step:
      set_bcd(b.token, squawk_step(get_bcd(b.token), static_cast<int>(b.value)));
      break;
    case event_behaviour::baro_set: {
      constexpr double hpa_per_inhg = 1013.25 / 29.92;
      const double hpa = static_cast<double>(value) / 16.0;
      set(b.token, hpa);
      set(cv::token::altimeter_setting_inhg, hpa / hpa_per_inhg);
      break;
    }
    case event_behaviour::aircraft_event:
    case event_behaviour::none: break;
  }
}

}  // namespace cvhost
