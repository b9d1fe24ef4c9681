// The cabin altitude panel: cabin altitude and differential pressure, CABIN CLIMB, the
// SMOKE CLEARANCE switch and the cabin altitude horn with its cutout.
#include "alerting/horn.h"
#include "alerting/sound.h"
#include "module/control_rows.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "overhead/elements.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {

using namespace overhead;
using namespace rows;

constexpr f64 climb_full_scale = 4000.0;

// The cutout silences the cabin altitude horn until the cabin is below its altitude again.
void horn_cutout(bool, u32) { horn::cabin_horn_cutout(); }

constexpr control controls[] = {
    tip("ALT HORN CUTOUT: silence the cabin altitude horn", push({135, 31, 26, 26}, horn_cutout, sound_rule::silent)),
    tip("SMOKE CLEARANCE switch: ON (dumps the cabin pressure) / OFF",
        toggle({125, 112, 46, 27}, pneumatics.press_dump)),
};
auto mouse = mouse_list<controls, std::size(controls)>();

// The rate is held within the 4000 full scale either way, so 5200 reads as 4000 and -6000 as
// -4000, and the needle rests at the end. Only the shown value is limited; cabin_rate keeps its
// own. The altitude and differential pressure needles take their readings directly.
f64 CV_HOSTCALL cabin_climb(abi::element_needle*) {
  return clamp_f64(pneumatics.cabin_rate, -climb_full_scale, climb_full_scale);
}

auto altitude_table = table_of(dials::cabin_altitude);
auto diff_table = table_of(dials::cabin_diff);
auto climb_table = table_of(dials::cabin_climb);

// The cabin altitude and differential pressure dial is printed on the panel. The meters keep
// the size they had on the larger panel, so their needles are this panel's own.
constexpr auto altitude_value = reading<&pneumatics, &pneumatics_state::cabin_altitude>;
constexpr auto diff_value = reading<&pneumatics, &pneumatics_state::cabin_diff_press>;
template <std::size_t N>
constexpr abi::element_needle long_needle(const dials::meter<N>& m, abi::needle_cb value,
                                          std::array<abi::nonlinearity, N>& table, bool lit) {
  return meter_needle_of(bitmap::press2_needle, 3, 30, m, value, table, lit);
}
template <std::size_t N>
constexpr abi::element_needle short_needle(const dials::meter<N>& m, abi::needle_cb value,
                                           std::array<abi::nonlinearity, N>& table, bool lit) {
  return meter_needle_of(bitmap::press2_short_needle, 2, 19, m, value, table, lit);
}

struct parts {
  abi::element_static_image face = static_image(bitmap::ovhd_press2_face, 0, 0);
  abi::element_static_image overlay = lighting_overlay(bitmap::ovhd_press2_overlay);
  abi::element_static_image climb_face = dial_face(dials::cabin_climb);
  abi::element_icon dump =
      picture_icon(bitmap::smoke_clearance_switch, 125, 112, 2, picture<&pneumatics, &pneumatics_state::press_dump>);
  abi::element_needle altitude[2] = {long_needle(dials::cabin_altitude, altitude_value, altitude_table, true),
                                     long_needle(dials::cabin_altitude, altitude_value, altitude_table, false)};
  abi::element_needle diff[2] = {short_needle(dials::cabin_diff, diff_value, diff_table, true),
                                 short_needle(dials::cabin_diff, diff_value, diff_table, false)};
  abi::element_needle climb[2] = {long_needle(dials::cabin_climb, cabin_climb, climb_table, true),
                                  long_needle(dials::cabin_climb, cabin_climb, climb_table, false)};
};
// Lights, then pictures, then meters; the dial face is not one of them but goes right before
// its needles, which it would hide if drawn after them.
using chain_type = element_chain<parts, &parts::face, &parts::overlay, &parts::dump, &parts::climb_face,
                                 &parts::altitude, &parts::diff, &parts::climb>;
chain_type chain;
constexpr lights::lit_unlit meters[] = {meter_pair<chain_type, &parts::altitude>(),
                                        meter_pair<chain_type, &parts::diff>(),
                                        meter_pair<chain_type, &parts::climb>()};

void CV_HOSTCALL press2_callback(gauge_header*, i32 service, u32) {
  switch (service) {
    case abi::service_pre_install:
      sound::load(sound::id::toggle_light);
      sound::load(sound::id::continuous_horn);
      break;
    case abi::service_pre_draw:
      draw_lighting(chain, meters);
      horn::cabin_horn_draw();
      break;
    case abi::service_pre_kill:
      sound::free(sound::id::toggle_light);
      sound::free(sound::id::continuous_horn);
      break;
    default: break;
  }
}

}  // namespace

abi::gauge_header gauges::ovhd_press2 = make_gauge_header("ovhd_press2", chain.list, mouse.data(), press2_callback);

}  // namespace cv
