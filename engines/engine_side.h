#pragma once
// What the engine gauges of one engine read and keep: the records of engine 1 or engine 2,
// and the arithmetic their needles and drums share.
#include <cmath>

#include "module/abi.h"
#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "state/power.h"
#include "state/state.h"

namespace cv::engine {

// Values of these gauges no other part reads.
struct side_values {
  f64 epr_indication = 0.0;  // EPR x 100
  f64 epr_drums[3] = {};     // units, tenths, hundredths (rolling)
  i32 epr_reference = 0;     // EPR x 100, 100..280 once the knob or a push set it
  f64 epr_reference_drums[3] = {};
  u16 epr_knob_angle = 0;  // degrees 0..357
  f64 n1_indication = 0.0;
  f64 n1_drum = 0.0;
  f64 n2_drum = 0.0;
  f64 ff_indication = 0.0;
  f64 oil_press_indication = 0.0;
  u16 oil_qty_indication = 0;
  u16 oil_qty_target = 0;
  u32 oil_qty_installed = 0;
  f64 oil_temp_held = 0.0;
};

struct side_record {
  side_values values[2];
};
extern side_record sides;

// Engine `e` (0 or 1) as its gauges see it.
struct side {
  side_values& own;
  u8& xfr_bus;
  u8& dc_bus;
  abi::module_var& reverser;
  abi::module_var& host_n1;
  abi::module_var& host_n2;
  abi::module_var& host_fuel_flow;
  abi::module_var& oil_pressure_word;
  u8& start_sim;
  f64& start_n1;
  f64& start_n2;
  f64& start_egt;
  f64& start_ff;
  f64& epr_value;
  u32& bug;
  u32& bug_target;
  u32& bug_auto;
  f64& n2_indication;
  f64& egt_value;
  f64& egt_display;
  f64& oil_temp;
  i16& combustion;
};

inline side side_of(int e) {
  if (e == 0) {
    return {sides.values[0],
            electrical.xfr_bus_1,
            electrical.dc_bus_1,
            input::engine_1_reverser,
            input::engine_1_n1_pct,
            input::engine_1_n2_pct,
            input::engine_1_fuel_flow,
            input::engine_1_oil_pressure,
            engines.engine_1_start_sim,
            engines.start_n1_1,
            engines.start_n2_1,
            engines.start_egt_1,
            engines.start_ff_1,
            engines.epr_1_value,
            performance.epr_bug_1,
            performance.epr_bug_1_target,
            performance.epr_bug_1_auto,
            performance.n2_indication_1,
            engines.egt_1_value,
            engines.egt_1_display,
            engines.engine_1_oil_temp,
            electrical.engine_1_combustion};
  }
  return {sides.values[1],
          electrical.xfr_bus_2,
          electrical.dc_bus_2,
          input::engine_2_reverser,
          input::engine_2_n1_pct,
          input::engine_2_n2_pct,
          input::engine_2_fuel_flow,
          input::engine_2_oil_pressure,
          engines.engine_2_start_sim,
          engines.start_n1_2,
          engines.start_n2_2,
          engines.start_egt_2,
          engines.start_ff_2,
          engines.epr_2_value,
          performance.epr_bug_2,
          performance.epr_bug_2_target,
          performance.epr_bug_2_auto,
          performance.n2_indication_2,
          engines.egt_2_value,
          engines.egt_2_display,
          engines.engine_2_oil_temp,
          electrical.engine_2_combustion};
}

// A host reading as a finite number; anything else reads 0.
inline f64 host_value(abi::module_var& var) { return finite_or(panel::refresh(var), 0.0); }

// The units drum of a percent counter: units and fraction, 0 up to 10.
inline f64 units_drum(f64 value) { return value - 10.0 * std::trunc(std::trunc(value) / 10.0); }

// The ground correction of the tachometers: full at 70 % and below, gone at 85 %. No
// correction while the temperature ratio is not yet a usable divisor.
f64 ground_corrected(f64 host_percent);

inline constexpr int jt8d_17 = 17;

}  // namespace cv::engine
