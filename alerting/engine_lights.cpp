// The engine annunciators under the engine instruments: REVERSER UNLOCKED, START
// VALVE OPEN, LOW OIL PRESSURE and OIL FILTER BYPASS for each engine.
#include "alerting/lights.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {

constexpr f64 reverser_unlocked_above = 0.000001;
constexpr f64 low_oil_pressure_below = 2000.0;

struct engine_inputs {
  abi::module_var& start_valve;
  abi::module_var& oil_pressure;
  abi::module_var& reverser;
  abi::module_var& n1;
};

const engine_inputs engine[2] = {
    {input::engine_1_start_valve, input::engine_1_oil_pressure, input::engine_1_reverser, input::engine_1_n1_pct},
    {input::engine_2_start_valve, input::engine_2_oil_pressure, input::engine_2_reverser, input::engine_2_n1_pct},
};

bool reverser_unlocked(const engine_inputs& e) {
  return panel::last(e.reverser) > reverser_unlocked_above && panel::last(e.n1) > 0.0;
}
bool start_valve_open(const engine_inputs& e) { return host_flag(panel::last(e.start_valve)); }
bool low_oil_pressure(const engine_inputs& e) { return panel::last(e.oil_pressure) < low_oil_pressure_below; }
bool oil_filter_bypass(const engine_inputs&) { return false; }  // shown only by the lights test

// Per engine, in chain order; engine 2's steps lie four further on.
struct engine_light {
  lights::pair engine_1;
  bool (*lit)(const engine_inputs&);
};
constexpr engine_light lights_of_an_engine[] = {
    {{1, 9}, reverser_unlocked},
    {{2, 10}, start_valve_open},
    {{3, 11}, low_oil_pressure},
    {{4, 12}, oil_filter_bypass},
};
constexpr u8 engine_2_offset = 4;

constexpr i32 half = 103;
image_chain<17> chain({
    {bitmap::engine_lights_face, 0, 0, 0},
    {bitmap::dim(bitmap::reverser_unlocked), 1, 1, element_hidden_flag},
    {bitmap::dim(bitmap::start_valve_open), 52, 1, element_hidden_flag},
    {bitmap::dim(bitmap::low_oil_pressure), 1, 26, element_hidden_flag},
    {bitmap::dim(bitmap::oil_filter_bypass), 52, 26, element_hidden_flag},
    {bitmap::dim(bitmap::reverser_unlocked), half + 1, 1, element_hidden_flag},
    {bitmap::dim(bitmap::start_valve_open), half + 52, 1, element_hidden_flag},
    {bitmap::dim(bitmap::low_oil_pressure), half + 1, 26, element_hidden_flag},
    {bitmap::dim(bitmap::oil_filter_bypass), half + 52, 26, element_hidden_flag},
    {bitmap::bright(bitmap::reverser_unlocked), 1, 1, element_hidden_flag},
    {bitmap::bright(bitmap::start_valve_open), 52, 1, element_hidden_flag},
    {bitmap::bright(bitmap::low_oil_pressure), 1, 26, element_hidden_flag},
    {bitmap::bright(bitmap::oil_filter_bypass), 52, 26, element_hidden_flag},
    {bitmap::bright(bitmap::reverser_unlocked), half + 1, 1, element_hidden_flag},
    {bitmap::bright(bitmap::start_valve_open), half + 52, 1, element_hidden_flag},
    {bitmap::bright(bitmap::low_oil_pressure), half + 1, 26, element_hidden_flag},
    {bitmap::bright(bitmap::oil_filter_bypass), half + 52, 26, element_hidden_flag},
});

abi::module_var* const draw_inputs[] = {
    &input::engine_1_start_valve, &input::engine_2_start_valve, &input::engine_1_oil_pressure,
    &input::engine_2_oil_pressure, &input::engine_1_reverser,   &input::engine_2_reverser,
    &input::engine_1_n1_pct,      &input::engine_2_n1_pct,
};

void CV_HOSTCALL engine_lights_callback(gauge_header* gauge, i32 service, u32) {
  if (service != abi::service_pre_draw) return;
  for (abi::module_var* record : draw_inputs) panel::refresh(*record);
  // Outside DIM and BRT, or without panel power, only the lights test shows.
  const bool switched = lights::panel_powered() && !lights::test_selected();
  for (u8 e = 0; e < 2; ++e) {
    for (const engine_light& light : lights_of_an_engine) {
      const u8 offset = e == 0 ? 0 : engine_2_offset;
      const lights::pair p{static_cast<u8>(light.engine_1.dim_step + offset),
                           static_cast<u8>(light.engine_1.bright_step + offset)};
      const lights::pair_state state =
          !switched ? lights::in_test() : (light.lit(engine[e]) ? lights::by_switch() : lights::pair_state::off);
      lights::show(root_element(gauge), p, state);
    }
  }
}

// No mouse areas: the lights only show.
mouse_rect mouse[] = {mouse_parent(), mouse_end(), mouse_eol()};

}  // namespace

abi::gauge_header gauges::engine_lights = make_gauge_header("engine_lights", chain.list, mouse, engine_lights_callback);

}  // namespace cv
