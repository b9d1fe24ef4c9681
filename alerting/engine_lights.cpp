// The engine annunciators under the engine instruments: REVERSER UNLOCKED, START
// VALVE OPEN, LOW OIL PRESSURE and OIL FILTER BYPASS for each engine.
#include "alerting/light_rule.h"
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

// The four lights of an engine in a column, engine 2's right of engine 1's: every dim
// lens of both engines, then every bright one.
constexpr i32 half = 45;
constexpr i32 lenses[] = {bitmap::reverser_unlocked, bitmap::start_valve_open, bitmap::low_oil_pressure,
                          bitmap::oil_filter_bypass};
constexpr i32 lens_x[] = {1, 1, 1, 1};
constexpr i32 lens_y[] = {1, 24, 47, 70};
constexpr abi::element_static_image engine_lens(u32 side, u32 light, bool bright) {
  const i32 id = bright ? bitmap::bright(lenses[light]) : bitmap::dim(lenses[light]);
  return lights::lens(id, lens_x[light] + (side == 0 ? 0 : half), lens_y[light]);
}

struct parts {
  abi::element_static_image face = static_image(bitmap::engine_lights_face, 0, 0);
  abi::element_static_image dim_lenses[2][4] = {
      {engine_lens(0, 0, false), engine_lens(0, 1, false), engine_lens(0, 2, false), engine_lens(0, 3, false)},
      {engine_lens(1, 0, false), engine_lens(1, 1, false), engine_lens(1, 2, false), engine_lens(1, 3, false)},
  };
  abi::element_static_image bright_lenses[2][4] = {
      {engine_lens(0, 0, true), engine_lens(0, 1, true), engine_lens(0, 2, true), engine_lens(0, 3, true)},
      {engine_lens(1, 0, true), engine_lens(1, 1, true), engine_lens(1, 2, true), engine_lens(1, 3, true)},
  };
};
using chain_type = element_chain<parts, &parts::face, &parts::dim_lenses, &parts::bright_lenses>;
chain_type chain;

consteval lights::pair pair_of(u32 side, u32 light) {
  return {chain_type::step<&parts::dim_lenses>(4 * side + light),
          chain_type::step<&parts::bright_lenses>(4 * side + light)};
}
struct engine_light {
  lights::pair engine_1;
  lights::pair engine_2;
  bool (*lit)(const engine_inputs&);
};
constexpr engine_light lights_of_an_engine[] = {
    {pair_of(0, 0), pair_of(1, 0), reverser_unlocked},
    {pair_of(0, 1), pair_of(1, 1), start_valve_open},
    {pair_of(0, 2), pair_of(1, 2), low_oil_pressure},
    {pair_of(0, 3), pair_of(1, 3), oil_filter_bypass},
};


abi::module_var* const draw_inputs[] = {
    &input::engine_1_start_valve,  &input::engine_2_start_valve, &input::engine_1_oil_pressure,
    &input::engine_2_oil_pressure, &input::engine_1_reverser,    &input::engine_2_reverser,
    &input::engine_1_n1_pct,       &input::engine_2_n1_pct,
};

void CV_HOSTCALL engine_lights_callback(gauge_header*, i32 service, u32) {
  if (service != abi::service_pre_draw) return;
  for (abi::module_var* record : draw_inputs) panel::refresh(*record);
  // Outside DIM and BRT, or without panel power, only the lights test shows.
  const bool switched = lights::panel_powered() && !lights::test_selected();
  for (u8 e = 0; e < 2; ++e) {
    for (const engine_light& light : lights_of_an_engine) {
      const lights::pair p = e == 0 ? light.engine_1 : light.engine_2;
      const lights::pair_state state =
          !switched ? lights::in_test() : (light.lit(engine[e]) ? lights::by_switch() : lights::pair_state::off);
      lights::show(chain, p, state);
    }
  }
}

// No mouse areas: the lights only show.
mouse_rect mouse[] = {mouse_parent(), mouse_end(), mouse_eol()};

}  // namespace

abi::gauge_header gauges::engine_lights = make_gauge_header("engine_lights", chain.list, mouse, engine_lights_callback);

}  // namespace cv
