// The APU: speed, exhaust temperature, start and spin-down, and its fault light.
#include "systems/apu.h"

#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/reset.h"
#include "state/power.h"
#include "state/state.h"

namespace cv::systems {
namespace {

constexpr f64 full_rpm = 100.0;
constexpr f64 start_rate = 0.2;
constexpr f64 spin_down_rate = 0.1;
constexpr f64 low_rpm = 30.0;
constexpr f64 latch_clears_above = 99.8;
constexpr f64 overspeed = 104.0;
constexpr f64 egt_per_rpm = 3.0;
constexpr f64 egt_rise = 1.0;
constexpr f64 egt_fall = 0.1;

struct apu_private {
  f64 apu_egt_target = 0.0;
};
CV_PRIVATE_STATE(apu_private, apu_state);

f64 outside_air_temp() { return clamp_f64(panel::last(input::outside_air_temp_c), -100.0, 100.0); }

}  // namespace

void apu_install() {
  apu_state.apu_egt_target = outside_air_temp();
  engines.apu_egt = apu_state.apu_egt_target;
}

void apu() {
  engines_state& e = engines;
  apu_state.apu_egt_target = e.apu_rpm * egt_per_rpm + outside_air_temp();
  const f64 excess = apu_state.apu_egt_target - e.apu_egt;
  if (excess >= egt_rise) {
    e.apu_egt += egt_rise;
  } else if (excess <= egt_fall) {
    e.apu_egt -= egt_fall;
  }

  e.apu_low_rpm_starting = e.apu_starting != 0 && e.apu_rpm > 0.0 && e.apu_rpm < low_rpm ? 1 : 0;

  if (e.apu_starting != 0) {
    if (e.apu_rpm >= full_rpm || !powered(electrical.battery_bus)) {
      e.apu_starting = 0;
      e.apu_light_timer = 0;
    } else {
      e.apu_rpm = min_f64(e.apu_rpm + start_rate, full_rpm);
      if (e.apu_rpm > latch_clears_above) e.apu_fault_latch = 0;
    }
  }

  if (!powered(electrical.battery_bus) && e.apu_rpm > 0.0) {
    e.apu_starting = 0;
    e.apu_stopping = 1;
  }
  if (e.apu_stopping != 0) {
    e.apu_rpm = max_f64(e.apu_rpm - spin_down_rate, 0.0);
    if (e.apu_rpm <= 0.0) e.apu_stopping = 0;
  }

  e.apu_fault = e.apu_fault_latch != 0 || e.apu_rpm > overspeed ? 1 : 0;
}

}  // namespace cv::systems
