// The performance data computer: for the phase on the mode selector it computes the target
// EPR and airspeed, runs the self test and slews the EPR and airspeed bugs. Everything runs
// in the draw callback, once per frame.
#include <cmath>

#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/reset.h"
#include "pdcs/pages.h"
#include "pdcs/ratings.h"
#include "pdcs/texts.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"

namespace cv {
namespace {

using enum pdcs::selector;
using enum pdcs::page;

inline constexpr i32 not_entered = -999;
inline constexpr u32 last_frame_slot = 10;
inline constexpr u32 airspeed_slot = 5;
inline constexpr u32 speed_bug_park_kt = 440;
inline constexpr u32 epr_bug_rest = 100;
inline constexpr u32 bug_step = 3;
inline constexpr u32 takeoff_speed_kt = 200;
inline constexpr u32 hold_speed_kt = 210;

struct pdcs_gauge_state {
  // Self-test sweeps: each has turned at the far end of its travel.
  u32 speed_sweep_turned = 0;
  u32 epr_1_sweep_turned = 0;
  u32 epr_2_sweep_turned = 0;
  // The take-off temperature last used, and whether it was the assumed one.
  i32 takeoff_temp_c = not_entered;
  u32 takeoff_temp_assumed = 0;
};
CV_PRIVATE_STATE(pdcs_gauge_state, pdcs_gauge);

u32 epr_x100(f64 epr) { return saturate<u32>(displayable_epr(epr) * 100.0 + 0.5); }

void set_epr_targets(u32 target) {
  performance.epr_bug_1_target = target;
  performance.epr_bug_2_target = target;
}

void first_run() {
  performance_state& p = performance;
  p.pdcs_speed_bug = speed_bug_park_kt;
  p.pdcs_speed_bug_target = speed_bug_park_kt;
  p.speed_bug_auto = 1;
  p.epr_bug_1 = p.epr_bug_2 = epr_bug_rest;
  set_epr_targets(epr_bug_rest);
  p.epr_bug_1_auto = p.epr_bug_2_auto = 1;
  p.pdcs_weight_kgs = finite_or(panel::last(input::metric_units), 0.0) != 0.0 ? 1 : 0;
  p.pdcs_to_full_engaged = p.pdcs_to_reduced_engaged = 1;
  p.to_oat_c = p.to_oat_f = p.assumed_temp_c = p.assumed_temp_f = not_entered;
  p.load_index = 30;
  p.below_fl = 100;
  p.max_ias_below = 250;
  p.clb_manual_ias = 320;
  p.clb_manual_mach = 700;
  p.crz_manual_ias = 320;
  p.crz_manual_mach = 740;
  p.wind_entry = 0;
  pdcs_entry_text_record& t = pdcs_entry_texts;
  set_entry_text(t.to_oat_c, "???");
  set_entry_text(t.to_oat_f, "???");
  set_entry_text(t.assumed_temp_c, "???");
  set_entry_text(t.assumed_temp_f, "???");
  set_entry_text(t.field_elevation, "????");
  set_entry_text(t.reserves_alternate, "???");
  set_entry_text(t.zero_fuel_weight, "????");
  set_entry_text(t.load_index, "30");
  set_entry_text(t.below_fl, "100");
  set_entry_text(t.max_ias_below, "250");
  set_entry_text(t.clb_manual_ias, "320");
  set_entry_text(t.clb_manual_mach, "700");
  set_entry_text(t.crz_manual_ias, "320");
  set_entry_text(t.crz_manual_mach, "740");
  set_entry_text(t.wind, "   0");
  p.pdcs_installed = 1;
}

void reset_sweeps() {
  pdcs_gauge.speed_sweep_turned = pdcs_gauge.epr_1_sweep_turned = pdcs_gauge.epr_2_sweep_turned = 0;
}

void power() {
  performance_state& p = performance;
  if (!ac_powered()) {
    p.pdcs_test_seen = p.pdcs_test_engaged = 0;
    p.pdcs_to_full_engaged = p.pdcs_to_reduced_engaged = 0;
    p.pdcs_climb_engaged = p.pdcs_cruise_engaged = p.pdcs_hold_engaged = p.pdcs_limit_engaged = 0;
    reset_sweeps();
    return;
  }
  p.pdcs_blink = p.pdcs_blink >= 10 ? 0 : p.pdcs_blink + 1;
  if (p.pdcs_mode_selector == sel_stby && p.pdcs_page == page_self_test) p.pdcs_test_seen = 1;
}

// Down to 110 kt and back to 440; EPR bugs up to 2.60 and back to 1.00.
void epr_sweep(u32& target, u32& turned) {
  if (turned == 0) {
    if (target < 260) ++target;
    if (target >= 260) turned = 1;
  } else if (target > epr_bug_rest) {
    --target;
  }
}

void self_test() {
  performance_state& p = performance;
  if (p.pdcs_test_engaged == 0) {
    reset_sweeps();
    return;
  }
  if (pdcs_gauge.speed_sweep_turned == 0) {
    if (p.pdcs_speed_bug_target >= 111) --p.pdcs_speed_bug_target;
    if (p.pdcs_speed_bug_target < 111) pdcs_gauge.speed_sweep_turned = 1;
  } else if (p.pdcs_speed_bug_target < speed_bug_park_kt) {
    ++p.pdcs_speed_bug_target;
  }
  epr_sweep(p.epr_bug_1_target, pdcs_gauge.epr_1_sweep_turned);
  epr_sweep(p.epr_bug_2_target, pdcs_gauge.epr_2_sweep_turned);
}

void takeoff(i32 variant) {
  performance_state& p = performance;
  if (p.pdcs_page == page_full) {
    pdcs_gauge.takeoff_temp_c = p.to_oat_c;
    pdcs_gauge.takeoff_temp_assumed = 0;
  } else if (p.pdcs_page == page_reduced) {
    pdcs_gauge.takeoff_temp_c = p.assumed_temp_c;
    pdcs_gauge.takeoff_temp_assumed = 1;
  }
  if (pdcs_gauge.takeoff_temp_c == not_entered) return;
  const f64 epr = displayable_epr(pdcs::takeoff_epr(variant, pdcs_gauge.takeoff_temp_c, services.pressure_altitude));
  p.pdcs_to_epr_1 = p.pdcs_to_epr_2 = epr;
  format_epr(pdcs_texts.to_epr_1, epr);
  format_epr(pdcs_texts.to_epr_2, epr);
  if (p.pdcs_to_full_engaged != 0 && p.to_oat_c != not_entered) {
    set_epr_targets(epr_x100(epr));
  } else if (p.pdcs_to_reduced_engaged != 0 && p.assumed_temp_c != not_entered) {
    // An EPR worked out from the OAT is not the reduced rating: the bugs stay where it put them.
    if (pdcs_gauge.takeoff_temp_assumed == 0) return;
    p.pdcs_reduced_epr_1 = p.pdcs_reduced_epr_2 = epr;
    format_epr(pdcs_texts.reduced_epr_1, epr);
    format_epr(pdcs_texts.reduced_epr_2, epr);
    set_epr_targets(epr_x100(epr));
  } else {
    set_epr_targets(epr_bug_rest);
  }
}

void climb(i32 variant, bool continuous) {
  performance_state& p = performance;
  const f64 epr =
      displayable_epr(pdcs::climb_epr(variant, services.total_air_temp, services.pressure_altitude, continuous));
  p.pdcs_climb_epr = epr;
  format_epr(pdcs_texts.climb_epr, epr);
  // Half a hundredth up, then rounded: the next hundredth above the EPR. The table values
  // sit on that boundary, where binary doubles land either side of it, so the test allows
  // a millionth.
  if (p.pdcs_climb_engaged != 0) set_epr_targets(saturate<u32>((epr + 0.005) * 100.0 + 0.5 + 1e-6));
}

void cruise() {
  performance_state& p = performance;
  p.pdcs_cruise_epr = pdcs::cruise_epr_x100(services.gross_weight_lb, services.indicated_altitude, p.pdcs_page,
                                            p.crz_manual_ias, p.crz_manual_mach);
  format_epr(pdcs_texts.cruise_epr, p.pdcs_cruise_epr * 0.01);
  if (p.pdcs_cruise_engaged != 0) set_epr_targets(static_cast<u32>(p.pdcs_cruise_epr));
}

i32 reference_speed(f64 base_kt, f64 kt_per_klb, f64 weight_klb) {
  return saturate<i32>(clamp_f64(base_kt + kt_per_klb * (weight_klb - 70.0), 0.0, 999.0));
}

void go_around_limit(i32 variant) {
  performance_state& p = performance;
  const services_state& s = services;
  const f64 epr = displayable_epr(pdcs::limit_epr(variant, s.outside_air_temp, s.total_air_temp, s.pressure_altitude));
  p.pdcs_to_epr_1 = p.pdcs_to_epr_2 = epr;
  format_epr(pdcs_texts.to_epr_1, epr);
  format_epr(pdcs_texts.to_epr_2, epr);
  set_epr_targets(p.pdcs_limit_engaged != 0 ? epr_x100(epr) : epr_bug_rest);
  const f64 w = clamp_f64(s.gross_weight_klb, 0.0, 999.0);
  p.pdcs_vref_40 = reference_speed(106.5, 0.725, w);
  p.pdcs_vref_30 = reference_speed(109.5, 0.75, w);
  p.pdcs_vref_15 = reference_speed(115.5, 0.775, w);
}

void hold() {
  performance_state& p = performance;
  p.pdcs_hold_epr = pdcs::hold_epr_x100(services.gross_weight_lb, services.pressure_altitude);
  format_epr(pdcs_texts.hold_epr, p.pdcs_hold_epr * 0.01);
  if (p.pdcs_hold_engaged != 0) set_epr_targets(static_cast<u32>(p.pdcs_hold_epr));
}

i32 temp_value(f64 deg) { return saturate<i32>(clamp_f64(deg, -999.0, 999.0)); }

// One host lookup per frame slot.
void temp_page(u32 slot) {
  performance_state& p = performance;
  switch (slot) {
    case 0:
      p.pdcs_isa_dev = temp_value(panel::last(input::outside_air_temp_c) - panel::refresh(input::standard_air_temp_c));
      break;
    case 1: p.pdcs_tat = temp_value(panel::refresh(input::total_air_temp_source) * 256.0); break;
    case 2: p.pdcs_sat_c = temp_value(panel::refresh(input::outside_air_temp_c)); break;
    case 3: p.pdcs_sat_f = temp_value(panel::refresh(input::outside_air_temp_c) * 1.8 + 32.0); break;
    case 4: {
      const f64 mach = clamp_f64(panel::refresh(input::mach_number_raw) / 20480.0, 0.0, 2.0);
      const f64 tat = clamp_f64(p.pdcs_tat, -100.0, 100.0);
      p.pdcs_tas =
          saturate<i32>(clamp_f64(39.0 * mach * std::sqrt((tat + 273.0) / (1.0 + 0.2 * mach * mach)), 0.0, 999.0));
      break;
    }
    default: break;
  }
}

struct speed_schedule {
  f64 mach;
  i64 ias_limit_kt;
};

bool mach_schedule(u32 engaged_page, speed_schedule& out) {
  const performance_state& p = performance;
  switch (engaged_page) {
    case page_econ_climb: out = {0.700, 320}; return true;
    case page_rate_climb: out = {0.720, 320}; return true;
    case page_manual_climb: out = {p.clb_manual_mach * 0.001, p.clb_manual_ias}; return true;
    case page_econ_cruise: out = {0.74, 320}; return true;
    case page_lrc_cruise: out = {0.72, 300}; return true;
    case page_manual_cruise: out = {p.crz_manual_mach * 0.001, p.crz_manual_ias}; return true;
    default: return false;
  }
}

u32 knots(i64 kt) { return static_cast<u32>(kt < 0 ? 0 : (kt > 999 ? 999 : kt)); }

void airspeed_target() {
  performance_state& p = performance;
  if (p.pdcs_mode_selector == sel_to && (p.pdcs_to_full_engaged != 0 || p.pdcs_to_reduced_engaged != 0)) {
    p.pdcs_speed_bug_target = takeoff_speed_kt;
    return;
  }
  speed_schedule schedule{};
  if (mach_schedule(p.pdcs_engaged_page, schedule)) {
    // Below a usable airspeed or Mach the ratio means nothing; keep the last conversion.
    const f64 ias = services.ias_fsuipc;
    const f64 mach = services.mach_fsuipc;
    if (ias >= 30.0 && mach >= 0.05) {
      p.pdcs_mach_ias = saturate<u32>(clamp_f64(schedule.mach * ias / mach + 0.5, 0.0, 999.0));
    }
    const i64 limit = knots(schedule.ias_limit_kt);
    i64 target = p.pdcs_mach_ias <= limit ? p.pdcs_mach_ias : limit;
    if (panel::last(input::altitude_ft) < p.below_fl * 100.0 && p.max_ias_below < target) target = p.max_ias_below;
    p.pdcs_speed_bug_target = knots(target);
  } else if (p.pdcs_engaged_page == page_hold) {
    p.pdcs_speed_bug_target = hold_speed_kt;
  } else if (pdcs_gauge.speed_sweep_turned != 0) {
    p.pdcs_speed_bug_target = speed_bug_park_kt;
  }
}

u32 slew_epr_bug(u32 position, u32 target) {
  if (position < target) {
    const u32 moved = target - position > bug_step ? position + bug_step : target;
    return moved < epr_bug_rest ? epr_bug_rest : moved;
  }
  if (position > target) {
    const u32 moved = position - target > bug_step ? position - bug_step : target;
    return moved > 280 ? 280 : moved;
  }
  return position;
}

void slew_bugs() {
  performance_state& p = performance;
  if (p.speed_bug_auto != 0) {
    p.pdcs_speed_bug = saturate<u32>(slew(p.pdcs_speed_bug, p.pdcs_speed_bug_target, bug_step));
  }
  if (p.epr_bug_1_auto != 0) p.epr_bug_1 = slew_epr_bug(p.epr_bug_1, p.epr_bug_1_target);
  if (p.epr_bug_2_auto != 0) p.epr_bug_2 = slew_epr_bug(p.epr_bug_2, p.epr_bug_2_target);
}

void frame() {
  performance_state& p = performance;
  if (p.pdcs_installed == 0) first_run();
  power();
  p.frame_slot = p.frame_slot >= last_frame_slot ? 0 : p.frame_slot + 1;
  const i32 variant = pdcs::table_variant(engines.engine_variant);
  switch (p.pdcs_mode_selector) {
    case sel_stby: self_test(); break;
    case sel_to: takeoff(variant); break;
    case sel_clb: climb(variant, false); break;
    case sel_con: climb(variant, true); break;
    case sel_crz: cruise(); break;
    default: break;
  }
  if (p.pdcs_page == page_limit) go_around_limit(variant);
  if (p.pdcs_mode_selector == sel_hold) hold();
  if (p.pdcs_page == page_temp) temp_page(p.frame_slot);
  panel::refresh(input::altitude_ft);
  if (p.frame_slot == airspeed_slot) airspeed_target();
  slew_bugs();
}

struct parts {
  abi::element_static_image face = static_image(bitmap::pdcs_panel, 0, 0);
};
element_chain<parts, &parts::face> chain;
mouse_rect mouse[] = {mouse_parent(), mouse_end(), mouse_eol()};

void CV_HOSTCALL pdcs_callback(gauge_header*, i32 service, u32) {
  if (service == abi::service_pre_draw) frame();
}

}  // namespace

abi::gauge_header gauges::pdcs = make_gauge_header("pdcs", chain.list, mouse, pdcs_callback);

}  // namespace cv
