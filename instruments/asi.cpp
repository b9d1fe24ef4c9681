// The captain's airspeed indicator: pointer, knots and Mach counters, the airspeed bug
// (the performance computer's or the pilot's) and five reference bugs that a click on
// the dial sets from weight, flaps and engine variant.
#include <cstdio>

#include "instruments/calibrations.h"
#include "instruments/instrument_parts.h"
#include "instruments/speed_bugs.h"
#include "module/control_rows.h"
#include "module/gauges.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"

namespace cv {
namespace {

using namespace instruments;

constexpr f64 lowest_knots = 60.0, highest_knots = 450.0;
constexpr f64 counter_floor_kt = 45.0, counter_full_kt = 999.0;
constexpr f64 mach_shutter_below = 0.4;
constexpr f64 knots_per_raw = 1.0 / 128.0;
constexpr u16 text_shown_passes = 40;
constexpr u16 manual_bug_step = 2, manual_bug_floor = 62, manual_bug_ceiling = 359;

f64 airspeed() { return finite_or(services.ias_fsuipc, 0.0); }

// Knots: a fixed 4 and 5 below 45 kt, all 9 from 999 kt, else the speed's digits with
// the units rolling.
f64 knots_digit(u32 place) {
  const f64 kt = airspeed();
  if (kt < counter_floor_kt) return place == 0 ? 0.0 : place == 1 ? 4.0 : 5.0;
  if (kt >= counter_full_kt) return 9.0;
  if (place == 0) return digit_at(kt, 100.0);
  if (place == 1) return digit_at(kt, 10.0);
  return rolling_digit(kt);
}
template <u32 Place>
f64 CV_HOSTCALL knots_drum(abi::element_moving_image*) {
  return knots_digit(Place);
}

// Mach tenths, then the hundredths rolling.
f64 mach_hundredths_count() { return clamp_f64(services.mach_fsuipc * 100.0, 0.0, 99.99999); }
f64 CV_HOSTCALL mach_tenths(abi::element_moving_image*) { return digit_at(mach_hundredths_count(), 10.0); }
f64 CV_HOSTCALL mach_hundredths(abi::element_moving_image*) { return rolling_digit(mach_hundredths_count()); }

f64 CV_HOSTCALL main_pointer(abi::element_needle*) { return clamp_f64(airspeed(), lowest_knots, highest_knots); }
f64 CV_HOSTCALL second_pointer(abi::element_needle*) {
  return clamp_f64(panel::last(input::second_airspeed_raw) * knots_per_raw, lowest_knots, highest_knots);
}

template <u32 Bug>
f64 CV_HOSTCALL reference_bug(abi::element_needle*) {
  return *speed_bugs::bug(Bug);
}
f64 CV_HOSTCALL airspeed_bug(abi::element_needle*) {
  return performance.speed_bug_auto != 0 ? static_cast<f64>(performance.pdcs_speed_bug) : guidance.manual_speed_bug;
}

f64 CV_HOSTCALL flap_text(abi::element_string* e) {
  if (e->string == nullptr || e->max_string_length == 0) return 0.0;
  const bool ground = host_flag(panel::last(input::on_ground));
  std::snprintf(e->string, e->max_string_length, ground ? "T/O FLAP %02d" : "LND FLAP %02d",
                static_cast<int>(guidance.bug_flap_setting));
  return 0.0;
}

inline constexpr text_style flap_text_style{60, 13, 0x00FFFFFF, 0x00FFFFFF, 16};


constexpr i32 pivot_x = asi_pivot_x, pivot_y = asi_pivot_y;
constexpr i32 bug_w = 8, bug_h = 7, bug_reach = asi_radius + 1 + bug_h;
constexpr i32 pointer_pivot_x = 4, pointer_pivot_y = 52;

using asi_table = dial_table<asi_scale>;

constexpr abi::element_needle bug_needle(i32 id, abi::needle_cb cb) {
  return calibrated_needle(id, pivot_x, pivot_y, bug_w / 2, bug_reach, cb, asi_table::table);
}

struct parts {
  abi::element_static_image face = static_image(bitmap::asi_face, 0, 0);
  abi::element_moving_image knots[3] = {
      drum(bitmap::asi_knots_drum, 64, 47, knots_drum<0>),
      drum(bitmap::asi_knots_drum, 73, 47, knots_drum<1>),
      drum(bitmap::asi_knots_drum, 82, 47, knots_drum<2>),
  };
  abi::element_moving_image mach[2] = {
      drum(bitmap::asi_mach_drum, 65, 100, mach_tenths),
      drum(bitmap::asi_mach_drum, 73, 100, mach_hundredths),
  };
  abi::element_static_image mach_shutter = static_image(bitmap::asi_mach_shutter, 64, 99);
  abi::element_needle bugs[speed_bugs::count] = {
      bug_needle(bitmap::asi_bug, reference_bug<0>), bug_needle(bitmap::asi_bug, reference_bug<1>),
      bug_needle(bitmap::asi_bug, reference_bug<2>), bug_needle(bitmap::asi_bug, reference_bug<3>),
      bug_needle(bitmap::asi_bug, reference_bug<4>),
  };
  abi::element_needle speed_bug =
      calibrated_needle(bitmap::asi_speed_bug, pivot_x, pivot_y, 6, asi_radius + 10, airspeed_bug, asi_table::table);
  abi::element_needle second = calibrated_needle(bitmap::asi_second_pointer, pivot_x, pivot_y, pointer_pivot_x,
                                                 pointer_pivot_y, second_pointer, asi_table::table);
  abi::element_needle pointer = calibrated_needle(bitmap::asi_pointer, pivot_x, pivot_y, pointer_pivot_x,
                                                  pointer_pivot_y, main_pointer, asi_table::table);
  abi::element_static_image off_flag = static_image(bitmap::asi_off_flag, 64, 84, nullptr, element_hidden_flag);
  abi::element_static_image man_flag = static_image(bitmap::asi_man_flag, 80, 72, nullptr, element_hidden_flag);
  abi::element_static_image pdcs_flag = static_image(bitmap::asi_pdcs_flag, 50, 72, nullptr, element_hidden_flag);
  abi::element_string text = instrument_text(90, 142, flap_text_style, flap_text);

  static constexpr abi::element_string instrument_text(i32 x, i32 y, text_style style, abi::string_cb cb) {
    return cv::text(x, y, style, cb, nullptr, element_hidden_flag);
  }
};
// The Mach window's shutter is not among the listed elements: it comes last, over the drums it
// covers (and over a pointer passing it while it is shown).
using chain_type = element_chain<parts, &parts::face, &parts::knots, &parts::mach, &parts::pointer, &parts::second,
                                 &parts::bugs, &parts::speed_bug, &parts::off_flag, &parts::man_flag, &parts::pdcs_flag,
                                 &parts::text, &parts::mach_shutter>;
chain_type chain;
constexpr u32 mach_shutter_step = chain_type::step<&parts::mach_shutter>();
constexpr u32 man_flag_step = chain_type::step<&parts::man_flag>();
constexpr u32 off_flag_step = chain_type::step<&parts::off_flag>();
constexpr u32 pdcs_flag_step = chain_type::step<&parts::pdcs_flag>();
constexpr u32 text_step = chain_type::step<&parts::text>();
static_assert(chain_type::size == 19);

abi::module_var* const draw_inputs[] = {&input::panel_lights_state, &input::asi_state_115, &input::asi_state_117,
                                        &input::asi_state_124};

void show(u32 step, bool shown) { set_element_shown(chain, step, shown); }

void draw() {
  for (abi::module_var* record : draw_inputs) panel::refresh(*record);
  panel::refresh(input::second_airspeed_raw);
  guidance_state& g = guidance;
  if (g.asi_bugs_initialised == 0) {
    g.asi_bugs_initialised = 1;
    if (host_flag(panel::last(input::on_ground))) speed_bugs::compute();
  }
  if (g.flap_text_timer < text_shown_passes) {
    ++g.flap_text_timer;
    show(text_step, true);
  } else {
    show(text_step, false);
    g.bug_clicks = 0;
  }
  const bool battery = live(electrical.battery_bus);
  const bool automatic = performance.speed_bug_auto != 0;
  show(mach_shutter_step, !(services.mach_fsuipc >= mach_shutter_below));
  show(off_flag_step, !battery);
  show(man_flag_step, !automatic);
  show(pdcs_flag_step, !((!automatic && battery) || performance.pdcs_test_seen != 0));
}

void CV_HOSTCALL asi_callback(gauge_header*, i32 service, u32) {
  if (service == abi::service_pre_draw) draw();
}

void dial_click(bool, u32) { speed_bugs::compute(); }

// The bug moves by whole steps from wherever the switch left it, so its last step may
// pass the stop.
void manual_bug_down(bool, u32) {
  u16& bug = guidance.manual_speed_bug;
  if (bug > manual_bug_floor) bug = static_cast<u16>(bug - manual_bug_step);
}
void manual_bug_up(bool, u32) {
  u16& bug = guidance.manual_speed_bug;
  if (bug < manual_bug_ceiling) bug = static_cast<u16>(bug + manual_bug_step);
}

// The bug keeps its place across the switch: the value shown goes with it.
void bug_switch(bool, u32) {
  performance_state& p = performance;
  if (p.speed_bug_auto != 0) {
    p.speed_bug_auto = 0;
    guidance.manual_speed_bug = saturate<u16>(static_cast<f64>(p.pdcs_speed_bug));
  } else {
    p.speed_bug_auto = 1;
    p.pdcs_speed_bug = guidance.manual_speed_bug;
  }
}

template <u32 Bug, bool Up>
void bug_knob(bool, u32) {
  if (Up) {
    speed_bugs::raise(Bug);
  } else {
    speed_bugs::lower(Bug);
  }
}

// The knobs make no sound.
using rows::push;
using rows::tip;
using rows::sound_rule::silent;
constexpr i32 down = abi::cursor_downarrow, up = abi::cursor_uparrow;
constexpr rows::control controls[] = {
    tip("Speed bugs: left click sets them for the weight and the next flap setting",
        push({35, 30, 87, 94}, dial_click, silent)),
    tip("Airspeed bug: left click slower (hold to repeat)",
        push({0, 127, 12, 28, down, rows::left_repeat}, manual_bug_down, silent)),
    tip("Airspeed bug A/M: left or right click, automatic (PDCS) / manual",
        push({12, 127, 12, 28, abi::cursor_hand, rows::left_or_right}, bug_switch, silent)),
    tip("Airspeed bug: left click faster (hold to repeat)",
        push({24, 127, 12, 28, up, rows::left_repeat}, manual_bug_up, silent)),
    tip("V1 bug: left click slower", push({130, 11, 9, 9, down}, bug_knob<0, false>, silent)),
    tip("V1 bug: left click faster", push({139, 11, 9, 9, up}, bug_knob<0, true>, silent)),
    tip("VR bug: left click slower", push({57, 145, 9, 9, down}, bug_knob<1, false>, silent)),
    tip("VR bug: left click faster", push({66, 145, 9, 9, up}, bug_knob<1, true>, silent)),
    tip("V2 bug: left click slower", push({0, 89, 9, 9, down}, bug_knob<2, false>, silent)),
    tip("V2 bug: left click faster", push({9, 89, 9, 9, up}, bug_knob<2, true>, silent)),
    tip("Flaps-up bug: left click slower", push({2, 18, 9, 9, down}, bug_knob<3, false>, silent)),
    tip("Flaps-up bug: left click faster", push({11, 18, 9, 9, up}, bug_knob<3, true>, silent)),
    tip("Climb bug: left click slower", push({41, 2, 9, 9, down}, bug_knob<4, false>, silent)),
    tip("Climb bug: left click faster", push({50, 2, 9, 9, up}, bug_knob<4, true>, silent)),
};
auto mouse = rows::mouse_list<controls, std::size(controls)>();

}  // namespace

abi::gauge_header gauges::asi = make_gauge_header("asi", chain.list, mouse.data(), asi_callback);

}  // namespace cv
