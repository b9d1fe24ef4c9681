// The captain's drum-pointer altimeter: the counter and its 1000-ft pointer, the
// barometric window in inches and hectopascals with its knob, the reference bug and the
// flag shutter on transfer bus 1.
#include "instruments/calibrations.h"
#include "instruments/instrument_parts.h"
#include "module/control_rows.h"
#include "module/gauges.h"
#include "module/host_events.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/random.h"
#include "module/reset.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"

namespace cv {
namespace {

using namespace instruments;

constexpr u32 altitude_drums = 4;
constexpr u32 baro_drums = 8;  // inches of mercury, then hectopascals
constexpr f64 full_counter_ft = 99999.0;
constexpr f64 widest_altitude_ft = 1.0e6;
constexpr f64 dial_ft = 1000.0;
constexpr f64 baro_step_inhg = 0.01;
constexpr f64 hpa_per_inhg = 1013.25 / 29.92;
constexpr f64 event_units_per_hpa = 16.0;
constexpr f64 highest_inhg = 99.99, highest_hpa = 9999.0;
constexpr i32 bug_dial = 1000, bug_fine = 10, bug_coarse = 100;

struct altimeter_state {
  // Tens of feet first, then hundreds, thousands and ten thousands. Values are fractional while a
  // drum rolls.
  f64 drum[altitude_drums] = {};
  // Four digits of hundredths of an inch, then four of whole hectopascals, each group with its
  // highest digit first.
  f64 baro[baro_drums] = {};
  f64 baro_sample = 0.0;
  bool sampled = false;
  bool sample_pass = false;
  bool bug_set = false;
};
CV_PRIVATE_STATE(altimeter_state, altimeter);

// Uses the value last fetched, so the refresh at the head of draw must come before any reader.
f64 altitude() { return clamp_f64(panel::last(input::altitude_ft), -widest_altitude_ft, widest_altitude_ft); }

// A drum above another rolls with it through the last tenth of its turn.
f64 rolled(f64 digit, f64 below) { return below > 9.0 ? digit + (below - 9.0) : digit; }

// The counter reads in tens of feet, its last 0 painted on the face; the lowest drum
// rolls. Returns whether the negative flag shows.
bool count_altitude() {
  f64* d = altimeter.drum;
  const f64 a = altitude();
  // From 99,999 ft up the counter stops at all nines instead of starting again from zero.
  if (a >= full_counter_ft) {
    for (u32 i = 0; i < altitude_drums; ++i) d[i] = 9.0;
    return false;
  }
  const f64 magnitude = a < 0.0 ? -a : a;
  // The drums are worked out from the lowest up, as each needs the one below it. At 12,995 ft this
  // is 9.5; the hundreds become 9 + 0.5, the thousands 2 + 0.5, and the ten thousands stay at 1
  // because 2.5 is not above 9.
  d[0] = clamp_f64(std::fmod(magnitude, 100.0) / 10.0, 0.0, drum_top);
  d[1] = rolled(digit_at(magnitude, 100.0), d[0]);
  // Below zero the two upper drums rest at 0, and the flag is drawn at the place of the leftmost
  // one.
  if (a < 0.0) {
    d[2] = d[3] = 0.0;
    return true;
  }
  d[2] = rolled(digit_at(magnitude, 1000.0), d[1]);
  d[3] = rolled(digit_at(magnitude, 10000.0), d[2]);
  return false;
}

void set_digits(f64* out, u32 value) {
  for (u32 i = 0; i < 4; ++i) {
    // Filled from the right: 2992 becomes 2, 9, 9, 2. Only four digits fit, so the callers limit
    // the value to 9999.
    out[3 - i] = value % 10;
    value /= 10;
  }
}

// The setting is sampled every other pass; the window turns only when it has moved.
void sample_baro() {
  altimeter_state& s = altimeter;
  // The flag starts false, so the very first pass takes a sample.
  s.sample_pass = !s.sample_pass;
  if (!s.sample_pass) return;
  const f64 inhg = panel::last(input::altimeter_setting_inhg);
  // The first sample always counts as moved, even if it equals the initial 0. Written as a negated
  // equality, the test also counts a NaN as moved.
  const bool moved = !s.sampled || !(inhg == s.baro_sample);
  s.baro_sample = inhg;
  s.sampled = true;
  if (!moved) return;
  // The half rounds to the nearest hundredth: 29.92 gives 2992 even if the product falls just
  // short. At the top, 99.99 gives 9999.5 and so still four digits.
  set_digits(s.baro, saturate<u32>(clamp_f64(inhg, 0.0, highest_inhg) * 100.0 + 0.5));
  set_digits(s.baro + 4, saturate<u32>(clamp_f64(panel::last(input::altimeter_setting_hpa), 0.0, highest_hpa) + 0.5));
}

// The callback is told nothing of which drum it serves, so each drum gets an instance of its own
// with the index built in.
template <u32 I>
f64 CV_HOSTCALL altitude_drum(abi::element_moving_image*) {
  return altimeter.drum[I];
}
template <u32 I>
f64 CV_HOSTCALL baro_drum(abi::element_moving_image*) {
  return altimeter.baro[I];
}
f64 CV_HOSTCALL flag_shutter(abi::element_moving_image*) { return guidance.altimeter_flag; }
f64 CV_HOSTCALL reference_bug(abi::element_needle*) { return guidance.altimeter_bug; }
f64 CV_HOSTCALL thousand_pointer(abi::element_needle*) {
  const f64 a = altitude();
  // Rounding down rather than cutting off keeps the result from 0 up to 1000 below sea level too:
  // 12,345 ft gives 345, and -200 ft gives 800.
  return a - std::floor(a / dial_ft) * dial_ft;
}


using dial = dial_table<altimeter_scale>;

constexpr i32 drum_y = 48, baro_y = 81;
constexpr i32 drum_x[altitude_drums] = {76, 66, 56, 46};  // tens leftward
constexpr i32 baro_x[baro_drums] = {44, 50, 59, 65, 82, 88, 94, 100};

struct parts {
  abi::element_static_image face = static_image(bitmap::altimeter_face, 0, 0);
  abi::element_moving_image drums[altitude_drums] = {
      drum(bitmap::altimeter_drum, drum_x[0], drum_y, altitude_drum<0>),
      drum(bitmap::altimeter_drum, drum_x[1], drum_y, altitude_drum<1>),
      drum(bitmap::altimeter_drum, drum_x[2], drum_y, altitude_drum<2>),
      drum(bitmap::altimeter_drum, drum_x[3], drum_y, altitude_drum<3>),
  };
  abi::element_static_image negative_flag =
      static_image(bitmap::altimeter_neg_flag, drum_x[3], drum_y, nullptr, element_hidden_flag);
  abi::element_moving_image flag = shutter(bitmap::altimeter_shutter, 45, 47, flag_shutter);
  abi::element_moving_image baro[baro_drums] = {
      drum(bitmap::altimeter_baro_drum, baro_x[0], baro_y, baro_drum<0>),
      drum(bitmap::altimeter_baro_drum, baro_x[1], baro_y, baro_drum<1>),
      drum(bitmap::altimeter_baro_drum, baro_x[2], baro_y, baro_drum<2>),
      drum(bitmap::altimeter_baro_drum, baro_x[3], baro_y, baro_drum<3>),
      drum(bitmap::altimeter_baro_drum, baro_x[4], baro_y, baro_drum<4>),
      drum(bitmap::altimeter_baro_drum, baro_x[5], baro_y, baro_drum<5>),
      drum(bitmap::altimeter_baro_drum, baro_x[6], baro_y, baro_drum<6>),
      drum(bitmap::altimeter_baro_drum, baro_x[7], baro_y, baro_drum<7>),
  };
  abi::element_needle bug = calibrated_needle(bitmap::altimeter_bug, altimeter_pivot_x, altimeter_pivot_y, 4,
                                              altimeter_radius + 8, reference_bug, dial::table);
  abi::element_needle pointer = calibrated_needle(bitmap::altimeter_pointer, altimeter_pivot_x, altimeter_pivot_y, 4,
                                                  55, thousand_pointer, dial::table);
};
using chain_type = element_chain<parts, &parts::face, &parts::drums, &parts::negative_flag, &parts::flag, &parts::baro,
                                 &parts::bug, &parts::pointer>;
chain_type chain;
constexpr u32 negative_flag_step = chain_type::step<&parts::negative_flag>();
static_assert(chain_type::size == 17);

abi::module_var* const draw_inputs[] = {&input::altitude_ft, &input::altimeter_setting_inhg,
                                        &input::altimeter_setting_hpa};

void draw() {
  for (abi::module_var* record : draw_inputs) panel::refresh(*record);
  guidance_state& g = guidance;
  if (!altimeter.bug_set) {
    altimeter.bug_set = true;
    g.altimeter_bug = static_cast<u16>(bug_fine * ((random_below(0x10000) % bug_dial) / bug_fine));
  }
  set_element_shown(chain, negative_flag_step, count_altitude());
  g.altimeter_flag = shutter_step(g.altimeter_flag, !powered(electrical.xfr_bus_1));
  sample_baro();
}

void CV_HOSTCALL altimeter_callback(gauge_header*, i32 service, u32) {
  if (service == abi::service_pre_draw) draw();
}

// The host takes the setting in sixteenths of a hectopascal. A click moves the window's
// hundredth of an inch, and the setting goes to the nearest sixteenth: truncating the
// host's own value would lose a part of a step at every click and walk the setting down.
void send_baro(f64 step_inhg) {
  const f64 shown =
      std::floor(clamp_f64(panel::refresh(input::altimeter_setting_inhg), 0.0, highest_inhg) * 100.0 + 0.5);
  const f64 inhg = shown / 100.0 + step_inhg;
  panel::trigger_key_event(event::kohlsman_set, saturate<u32>(inhg * hpa_per_inhg * event_units_per_hpa + 0.5));
}
void baro_down(bool, u32) { send_baro(-baro_step_inhg); }
void baro_up(bool, u32) { send_baro(baro_step_inhg); }

// A bug the pilot sets before the first draw is not replaced by the random one.
void step_bug(i32 by) {
  altimeter.bug_set = true;
  u16& bug = guidance.altimeter_bug;
  const i32 stepped = (static_cast<i32>(bug % bug_dial) + by) % bug_dial;
  bug = static_cast<u16>(stepped < 0 ? stepped + bug_dial : stepped);
}
i32 step_of(u32 flags) { return rows::right_click(flags) ? bug_coarse : bug_fine; }
void bug_down(bool, u32 flags) { step_bug(-step_of(flags)); }
void bug_up(bool, u32 flags) { step_bug(step_of(flags)); }

// BARO steps the host's setting; the bug turns round its dial without a stop. Both silent.
using rows::sound_rule::silent;
constexpr rows::control controls[] = {
    rows::tip("Altimeter BARO set: left click 0.01 in lower (hold to repeat)",
              rows::push({0, 131, 13, 21, abi::cursor_downarrow, rows::left_repeat}, baro_down, silent)),
    rows::tip("Altimeter BARO set: left click 0.01 in higher (hold to repeat)",
              rows::push({13, 131, 14, 21, abi::cursor_uparrow, rows::left_repeat}, baro_up, silent)),
    rows::tip("Altimeter bug: left click 10 ft lower, right click 100 ft (hold to repeat)",
              rows::push({125, 131, 14, 21, abi::cursor_downarrow, rows::either_repeat}, bug_down, silent)),
    rows::tip("Altimeter bug: left click 10 ft higher, right click 100 ft (hold to repeat)",
              rows::push({139, 131, 13, 21, abi::cursor_uparrow, rows::either_repeat}, bug_up, silent)),
};
auto mouse = rows::mouse_list<controls, std::size(controls)>();

}  // namespace

abi::gauge_header gauges::altimeter = make_gauge_header("altimeter", chain.list, mouse.data(), altimeter_callback);

}  // namespace cv
