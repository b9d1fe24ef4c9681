// The glareshield's FIRE WARN and MASTER CAUTION lights and the system annunciator
// panel beside them: a new fault lights its cell and MASTER CAUTION; pressing MASTER
// CAUTION acknowledges, pressing the panel recalls every remembered fault.
#include <initializer_list>

#include "alerting/light_rule.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/reset.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {

// Annunciator states: 0 off, 2 new (lit), 1 acknowledged; FUEL also 3, found by a recall.
constexpr i32 off = 0;
constexpr i32 acknowledged = 1;
constexpr i32 fresh = 2;
constexpr i32 recalled = 3;

constexpr u8 full_pressure = 38;
constexpr u32 recall_sweep = 9;
constexpr f64 centre_tank_recall_minimum = 50.0;

struct caution_gauge_state {
  i32 flt_cont_caution = off;
  i32 probe_heat_caution = off;
  i32 fuel_caution = off;
  i32 apu_caution = off;
  i32 overhead_caution = off;
  u32 caution_recall_timer = 0;
};
CV_PRIVATE_STATE(caution_gauge_state, caution);

// The annunciator cells, each its dim and bright lens, in chain order.
constexpr i32 cell_x[] = {103, 133, 163};
constexpr i32 cell_row_y[] = {0, 22};
constexpr abi::element_static_image cell_lens(i32 id, u32 cell, bool bright) {
  return lights::lens(bright ? bitmap::bright(id) : bitmap::dim(id), cell_x[cell % 3], cell_row_y[cell / 3]);
}
constexpr i32 cell_lenses[] = {bitmap::flt_cont_cell, bitmap::blank_cell, bitmap::fuel_cell,
                               bitmap::elec_cell,     bitmap::apu_cell,   bitmap::ovht_det_cell};

struct parts {
  abi::element_static_image face = static_image(bitmap::caution_face, 0, 0);
  abi::element_static_image fire_warn[2] = {lights::lens(bitmap::dim(bitmap::fire_warn), 1, 1),
                                            lights::lens(bitmap::bright(bitmap::fire_warn), 1, 1)};
  abi::element_static_image master_caution[2] = {lights::lens(bitmap::dim(bitmap::master_caution), 53, 2),
                                                 lights::lens(bitmap::bright(bitmap::master_caution), 53, 2)};
  abi::element_static_image cells[6][2] = {
      {cell_lens(cell_lenses[0], 0, false), cell_lens(cell_lenses[0], 0, true)},
      {cell_lens(cell_lenses[1], 1, false), cell_lens(cell_lenses[1], 1, true)},
      {cell_lens(cell_lenses[2], 2, false), cell_lens(cell_lenses[2], 2, true)},
      {cell_lens(cell_lenses[3], 3, false), cell_lens(cell_lenses[3], 3, true)},
      {cell_lens(cell_lenses[4], 4, false), cell_lens(cell_lenses[4], 4, true)},
      {cell_lens(cell_lenses[5], 5, false), cell_lens(cell_lenses[5], 5, true)},
  };
};
using chain_type = element_chain<parts, &parts::face, &parts::fire_warn, &parts::master_caution, &parts::cells>;
chain_type chain;

constexpr lights::pair fire_warn = lights::pair_of<chain_type, &parts::fire_warn>();
constexpr lights::pair master_caution = lights::pair_of<chain_type, &parts::master_caution>();
consteval lights::pair cell(u32 index) { return lights::pair_of<chain_type, &parts::cells>(2 * index); }

// One cell of the annunciator panel and the timer values of the recall sweep that light it.
struct annunciator {
  lights::pair images;
  i32 caution_gauge_state::*state;  // null: lit only by the recall sweep
  u32 recall_from;
  u32 recall_to;
};

constexpr annunciator annunciators[] = {
    {cell(0), &caution_gauge_state::flt_cont_caution, 3, 6},  // FLT CONT
    {cell(1), nullptr, 4, 7},                                 // blank cell
    {cell(2), &caution_gauge_state::fuel_caution, 3, 6},      // FUEL
    {cell(3), nullptr, 5, 8},                                 // ELEC
    {cell(4), &caution_gauge_state::apu_caution, 3, 7},       // APU
    {cell(5), nullptr, 4, 6},                                 // OVHT/DET
};


bool low(u8 pressure) { return pressure < full_pressure; }
bool centre_pumps_on() { return fuel.fuel_pump_ca_switch != 0 && fuel.fuel_pump_cb_switch != 0; }

bool filter_bypass() { return fuel.fuel_filter_1_bypass != 0 || fuel.fuel_filter_2_bypass != 0; }

bool fuel_fault() {
  return filter_bypass() || (low(fuel.fuel_pump_1a_press) && low(fuel.fuel_pump_1b_press)) ||
         (low(fuel.fuel_pump_2a_press) && low(fuel.fuel_pump_2b_press)) ||
         (centre_pumps_on() && low(fuel.fuel_pump_ca_press) && low(fuel.fuel_pump_cb_press));
}

bool fuel_normal() {
  const bool centre = !low(fuel.fuel_pump_ca_press) || !low(fuel.fuel_pump_cb_press) || fuel.fuel_pump_ca_switch == 0 ||
                      fuel.fuel_pump_cb_switch == 0;
  return !filter_bypass() && (!low(fuel.fuel_pump_1a_press) || !low(fuel.fuel_pump_1b_press)) &&
         (!low(fuel.fuel_pump_2a_press) || !low(fuel.fuel_pump_2b_press)) && centre;
}

bool every_fuel_pump_at_pressure() {
  for (u8 p : {fuel.fuel_pump_1a_press, fuel.fuel_pump_1b_press, fuel.fuel_pump_2a_press, fuel.fuel_pump_2b_press,
               fuel.fuel_pump_ca_press, fuel.fuel_pump_cb_press}) {
    if (low(p)) return false;
  }
  return true;
}

// A single low pump that the normal rule forgives, as a recall finds it.
bool fuel_pump_weak() {
  const bool centre_fuel = panel::last(input::center_tank_contents) > centre_tank_recall_minimum;
  return low(fuel.fuel_pump_1a_press) || low(fuel.fuel_pump_1b_press) || low(fuel.fuel_pump_2a_press) ||
         low(fuel.fuel_pump_2b_press) ||
         (centre_fuel && (low(fuel.fuel_pump_ca_press) || low(fuel.fuel_pump_cb_press)));
}

bool probe_heat_off() { return !host_flag(panel::last(input::probe_heat_state)); }

void track(i32& state, bool fault) {
  if (state == off && fault) state = fresh;
  if (!fault) state = off;
}

void track_faults() {
  track(caution.flt_cont_caution, hydraulics.yaw_damper_engaged == 0);
  track(caution.probe_heat_caution, probe_heat_off());
  track(caution.apu_caution, engines.apu_fault != 0);
  track(caution.overhead_caution, services.emer_exit_guard_closed == 0 || services.equip_cooling_off != 0);
  i32& fuel_state = caution.fuel_caution;
  if (fuel_state == off && fuel_fault()) fuel_state = fresh;
  if ((fuel_state == acknowledged || fuel_state == fresh) && fuel_normal()) fuel_state = off;
  if (fuel_state == recalled && every_fuel_pump_at_pressure()) fuel_state = off;
}

bool lit(i32 state) { return state == fresh || state == recalled; }

bool any_fault_lit() {
  return lit(caution.flt_cont_caution) || lit(caution.probe_heat_caution) || lit(caution.fuel_caution) ||
         lit(caution.apu_caution) || lit(caution.overhead_caution);
}

void draw_lights(const chain_view& root, bool powered) {
  lights::show(root, fire_warn, lights::pair_state::off);
  const u32 timer = caution.caution_recall_timer;
  for (const annunciator& a : annunciators) {
    const bool in_sweep = timer >= a.recall_from && timer <= a.recall_to;
    const bool fault = a.state != nullptr && lit(caution.*a.state);
    lights::show(root, a.images, lights::lit_or_test(powered, fault || in_sweep));
  }
  lights::show(root, master_caution, lights::lit_or_test(powered, any_fault_lit()));
}

void CV_HOSTCALL caution_callback(gauge_header*, i32 service, u32) {
  if (service != abi::service_pre_draw) return;
  panel::refresh(input::probe_heat_state);
  panel::refresh(input::center_tank_contents);
  const bool powered = lights::panel_powered();
  track_faults();
  draw_lights(chain, powered);
  if (caution.caution_recall_timer > 0) --caution.caution_recall_timer;
}

void for_each_state(void (*change)(i32& state)) {
  for (i32* state : {&caution.flt_cont_caution, &caution.probe_heat_caution, &caution.fuel_caution,
                     &caution.apu_caution, &caution.overhead_caution}) {
    change(*state);
  }
}

i32 CV_HOSTCALL fire_warn_press(abi::pixpoint*, u32) { return 0; }

i32 CV_HOSTCALL master_caution_press(abi::pixpoint*, u32) {
  for_each_state([](i32& state) {
    if (lit(state)) state = acknowledged;
  });
  return 0;
}

i32 CV_HOSTCALL recall_press(abi::pixpoint*, u32) {
  for_each_state([](i32& state) {
    if (state == acknowledged) state = fresh;
  });
  panel::refresh(input::center_tank_contents);
  if (fuel_pump_weak()) caution.fuel_caution = recalled;
  caution.caution_recall_timer = recall_sweep;
  return 0;
}

mouse_rect mouse[] = {
    mouse_parent(),
    mouse_area(1, 1, 38, 38, abi::cursor_hand, abi::mouse_left_single, fire_warn_press),
    mouse_tooltip("FIRE WARN light: no action (the bell rings only in the fire test)"),
    mouse_area(53, 2, 40, 40, abi::cursor_hand, abi::mouse_left_single, master_caution_press),
    mouse_tooltip("MASTER CAUTION: acknowledges the lit annunciators"),
    mouse_area(103, 0, 91, 43, abi::cursor_hand, abi::mouse_left_single, recall_press),
    mouse_tooltip("System annunciator: recall, every remembered fault lights again"),
    mouse_end(),
    mouse_eol(),
};

}  // namespace

abi::gauge_header gauges::caution = make_gauge_header("caution", chain.list, mouse, caution_callback);

}  // namespace cv
