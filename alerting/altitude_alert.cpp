#include "alerting/altitude_alert.h"

#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/random.h"
#include "module/reset.h"
#include "state/state.h"

namespace cv::altitude_alert {
namespace {

constexpr u32 lowest_ft = 500;
constexpr u32 highest_ft = 95200;
constexpr u32 small_step_ft = 100;
constexpr u32 large_step_ft = 1000;
constexpr u32 first_choice_steps = 50;

struct baro_range {
  i32 lowest, highest;
};
constexpr baro_range hpa{913, 1054};
constexpr baro_range inhg{2700, 3120};  // hundredths
constexpr f64 ft_per_hpa = 34.0;
constexpr f64 ft_per_hundredth = 10.0;
constexpr f64 widest_correction_ft = 100000.0;

struct setup_state {
  bool done = false;
  i32 units_mb = 0;  // the units the baro setup was made in
};
CV_PRIVATE_STATE(setup_state, setup);

bool in_hpa() { return engines.altimeter_units_mb != 0; }
baro_range range() { return in_hpa() ? hpa : inhg; }

// The host's altimeter setting in the panel's units.
f64 host_setting() {
  return in_hpa() ? panel::last(input::altimeter_setting_hpa) : panel::last(input::altimeter_setting_inhg) * 100.0;
}

void correct_for_baro() {
  const f64 k = in_hpa() ? ft_per_hpa : ft_per_hundredth;
  const f64 feet = (alerting.baro_setting - host_setting()) * k;
  alerting.baro_correction = saturate<i32>(clamp_f64(feet, -widest_correction_ft, widest_correction_ft));
}

void baro_from_host() {
  const baro_range r = range();
  alerting.baro_setting = static_cast<u16>(clamp_f64(saturate<i32>(host_setting()), r.lowest, r.highest));
  setup.units_mb = engines.altimeter_units_mb;
  correct_for_baro();
}

u32 first_selection() {
  const f64 altitude = clamp_f64(panel::last(input::altitude_ft), 0.0, highest_ft);
  const u32 feet = saturate<u32>(altitude) + random_below(first_choice_steps) * small_step_ft;
  const u32 hundreds = feet / small_step_ft * small_step_ft;
  return hundreds < lowest_ft ? lowest_ft : (hundreds > highest_ft ? highest_ft : hundreds);
}

// One digit of a value by the drums' rounding rule: the fraction of value x factor, x 10.
u8 digit(u32 value, f64 factor) {
  const f64 scaled = value * factor;
  return static_cast<u8>(static_cast<i32>((scaled - static_cast<i32>(scaled)) * 10.0) % 10);
}

abi::module_var* const setup_inputs[] = {&input::altitude_ft, &input::altimeter_setting_hpa,
                                         &input::altimeter_setting_inhg};

}  // namespace

void ensure_setup() {
  for (abi::module_var* record : setup_inputs) panel::refresh(*record);
  if (!setup.done) {
    setup.done = true;
    alerting.alt_alert_selected = first_selection();
    baro_from_host();
    return;
  }
  // A title read after the first draw may change the units: an inch value read as
  // hectopascals would shift the alert by tens of thousands of feet.
  if (setup.units_mb != engines.altimeter_units_mb) baro_from_host();
}

void step_altitude(bool up, bool large) {
  u32& v = alerting.alt_alert_selected;
  const u32 step = large ? large_step_ft : small_step_ft;
  if (up) {
    v = v + step <= highest_ft ? v + step : highest_ft;
  } else {
    v = v >= lowest_ft + step ? v - step : lowest_ft;
  }
}

void step_baro(bool up, bool large) {
  const baro_range r = range();
  const i32 step = large ? 10 : 1;
  const i32 v = alerting.baro_setting;
  i32 to = up ? v + step : v - step;
  if (to > r.highest) to = r.highest;
  if (to < r.lowest) to = r.lowest;
  alerting.baro_setting = static_cast<u16>(to);
  correct_for_baro();
}

i32 alert_altitude() { return static_cast<i32>(alerting.alt_alert_selected) + alerting.baro_correction; }

u8 altitude_digit(u32 place) {
  const u32 v = alerting.alt_alert_selected;
  if (place == 0) return static_cast<u8>(static_cast<u32>(v * 0.0001001) % 10);
  return digit(v, place == 1 ? 0.00010001 : 0.0010001);
}

u8 baro_digit(u32 place) {
  constexpr f64 factors[] = {0.00010001, 0.0010001, 0.0100001, 0.1000001};
  return digit(alerting.baro_setting, factors[place < 4 ? place : 3]);
}

}  // namespace cv::altitude_alert
