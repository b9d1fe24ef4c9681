// The flight director panel: MODE SEL, the ALT HOLD switch and the PITCH CMD knob. The
// director itself computes in the command bar's callbacks (guidance/command_bars.cpp).
#include <cmath>

#include "alerting/light_rule.h"
#include "alerting/sound.h"
#include "guidance/inputs.h"
#include "module/control_rows.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/scale.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {

namespace in = guidance_input;
using sound::id;

constexpr u16 mode_ga = 0;
constexpr u16 mode_off = 1;
constexpr u16 mode_hdg = 2;
constexpr u16 mode_bb = 6;

// The knob counts in tenths so that its stops fall where they are marked.
constexpr i32 fine_up_below = 149;
constexpr i32 coarse_up_below = 150;
constexpr i32 fine_down_above = -99;
constexpr i32 coarse_down_above = -100;
constexpr i32 fine_step = 1;
constexpr i32 coarse_step = 10;

constexpr id fd_cont_sounds[] = {id::toggle_light, id::rotary_click};

guidance_state& g = guidance;

void play(id s) { sound::play(s, sound::once); }

f64 CV_HOSTCALL pitch_knob_value(abi::element_needle*) { return g.fd_pitch_knob; }
f64 CV_HOSTCALL alt_hold_value(abi::element_icon*) { return g.fd_alt_hold_switch != 0 ? 1.0 : 0.0; }
f64 CV_HOSTCALL mode_value(abi::element_icon*) { return g.fd_mode; }

// The PITCH CMD pointer: marks at the ten values around the knob's centre.
constexpr i32 knob_x = 143;
constexpr i32 knob_y = 56;
constexpr scale_point pitch_scale[] = {
    {122, 71, -10.0}, {117, 60, -5.0}, {119, 47, -4.0}, {126, 37, -3.0}, {137, 31, -2.0},
    {149, 31, -1.0},  {160, 37, 0.0},  {167, 47, 5.0},  {169, 60, 10.0}, {164, 71, 15.0},
};
auto& pitch_table = dial_table<pitch_scale>::table;

struct parts {
  abi::element_static_image face = static_image(bitmap::fd_cont_panel, 0, 0);
  abi::element_static_image overlay = lights::lighting_overlay(bitmap::fd_cont_overlay);
  abi::element_needle pitch_pointer =
      calibrated_needle(bitmap::fd_pitch_needle, knob_x, knob_y, 3, 26, pitch_knob_value, pitch_table);
  abi::element_needle pitch_tail =
      calibrated_needle(bitmap::fd_pitch_needle_tail, knob_x, knob_y, 5, 5, pitch_knob_value, pitch_table);
  abi::element_icon alt_hold_element =
      icon(bitmap::fd_alt_hold_switch, 86, 22, 2, alt_hold_value, nullptr, abi::image_use_transparency);
  abi::element_icon mode_element =
      icon(bitmap::fd_mode_knob, 22, 38, 7, mode_value, nullptr, abi::image_use_transparency);
};
using chain_type = element_chain<parts, &parts::face, &parts::overlay, &parts::pitch_pointer, &parts::pitch_tail,
                                 &parts::alt_hold_element, &parts::mode_element>;
chain_type chain;

void update(gauge_header*) {
  const bool powered_panel = lights::panel_powered();
  panel::refresh(input::altitude_ft);
  g.fd_alt_hold_active = g.fd_alt_hold_switch;
  // The switch is held on by panel power and drops with an audible clack.
  if (!powered_panel && g.fd_alt_hold_switch != 0) {
    sound::play_ungated(id::toggle_light, sound::once);
    g.fd_alt_hold_switch = 0;
  }
  lights::draw_overlay(chain, services.panel_lighting_switch_a != 0);
}

void CV_HOSTCALL fd_cont_callback(gauge_header* gauge, i32 service, u32) {
  switch (service) {
    case abi::service_pre_initialize:
      for (id s : fd_cont_sounds) sound::load(s);
      break;
    case abi::service_pre_update: update(gauge); break;
    case abi::service_pre_kill:
      for (id s : fd_cont_sounds) sound::free(s);
      break;
    default: break;
  }
}

i32 knob_tenths() { return saturate<i32>(std::round(clamp_f64(g.fd_pitch_knob, -20.0, 20.0) * 10.0)); }

void pitch_down(bool, u32 flags) {
  i32 t = knob_tenths();
  if ((flags & abi::mouse_right_single) != 0) {
    if (t > fine_down_above) t -= fine_step;
  } else if (t > coarse_down_above) {
    t -= coarse_step;
  }
  g.fd_pitch_knob = t / 10.0;
}

void pitch_up(bool, u32 flags) {
  i32 t = knob_tenths();
  if ((flags & abi::mouse_right_single) != 0) {
    if (t < fine_up_below) t += fine_step;
  } else if (t < coarse_up_below) {
    t += coarse_step;
  }
  g.fd_pitch_knob = t / 10.0;
}

void clear_captures() {
  g.fd_course_captured = 0;
  g.fd_gs_captured = 0;
}

void mode_left(bool, u32) {
  if (g.fd_mode != mode_ga) g.go_around_request = 0;
  if (g.fd_mode <= mode_hdg) {
    play(id::toggle_light);
    g.fd_alt_hold_switch = 0;
  }
  clear_captures();
  if (g.fd_mode != mode_ga) {
    play(id::rotary_click);
    --g.fd_mode;
  }
}

void mode_right(bool, u32) {
  g.go_around_request = 0;
  clear_captures();
  if (g.fd_mode >= mode_bb) return;
  play(id::rotary_click);
  ++g.fd_mode;
}

void alt_hold(bool, u32) {
  play(id::toggle_light);
  if (g.fd_alt_hold_switch == 0 && g.fd_mode > mode_off) {
    g.fd_alt_hold_switch = 1;
    g.fd_alt_reference = saturate<i32>(in::altitude(input::altitude_ft));
  } else {
    g.fd_alt_hold_switch = 0;
  }
}

// Each control sounds from its own routine.
using rows::sound_rule::silent;
constexpr rows::control controls[] = {
    rows::tip("PITCH CMD knob: lower, left click 1 degree, right click 0.1 degree",
              rows::push({113, 25, 30, 63, abi::cursor_downarrow, rows::either_repeat}, pitch_down, silent)),
    rows::tip("PITCH CMD knob: higher, left click 1 degree, right click 0.1 degree",
              rows::push({143, 25, 30, 63, abi::cursor_uparrow, rows::either_repeat}, pitch_up, silent)),
    rows::tip("MODE SEL: one position left, toward OFF and GA",
              rows::push({10, 25, 30, 63, abi::cursor_downarrow}, mode_left, silent)),
    rows::tip("MODE SEL: one position right, toward VOR LOC, AUTO APP, MAN G/S and BB",
              rows::push({40, 25, 30, 63, abi::cursor_uparrow}, mode_right, silent)),
    rows::tip("ALT HOLD switch: ON (with a mode selected) / OFF", rows::push({82, 18, 25, 33}, alt_hold, silent)),
};
auto mouse = rows::mouse_list<controls, std::size(controls)>();

}  // namespace

abi::gauge_header gauges::fd_cont = make_gauge_header("fd_cont", chain.list, mouse.data(), fd_cont_callback);

}  // namespace cv
