// ALTITUDE ALERT: lit with a single tone whenever the aircraft is between 300 and 900 ft
// from the selected altitude, above or below it.
#include "alerting/altitude_alert.h"
#include "alerting/light_rule.h"
#include "alerting/sound.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"

namespace cv {
namespace {

constexpr f64 band_from_ft = 300.0;
constexpr f64 band_to_ft = 900.0;
constexpr f64 widest_altitude_ft = 1000000.0;
constexpr u8 tone_held = 255;


struct parts {
  abi::element_static_image face = static_image(bitmap::alt_alert_face, 0, 0);
  abi::element_static_image alert[2] = {lights::lens(bitmap::dim(bitmap::altitude_alert), 0, 0),
                                        lights::lens(bitmap::bright(bitmap::altitude_alert), 0, 0)};
};
using chain_type = element_chain<parts, &parts::face, &parts::alert>;
chain_type chain;

constexpr lights::pair alert_light = lights::pair_of<chain_type, &parts::alert>();

bool in_band() {
  const f64 altitude = clamp_f64(panel::last(input::altitude_ft), -widest_altitude_ft, widest_altitude_ft);
  const f64 away = altitude - altitude_alert::alert_altitude();
  const f64 distance = away < 0.0 ? -away : away;
  return distance > band_from_ft && distance < band_to_ft;
}

void draw(gauge_header*) {
  panel::refresh(input::vertical_speed_raw);
  altitude_alert::ensure_setup();
  alerting.alert_altitude = altitude_alert::alert_altitude();
  const chain_view root = chain;
  u8& tone = alerting.alt_alert_tone_count;
  if (in_band() && ac_powered()) {
    lights::show(root, alert_light, lights::by_switch());
    if (tone != tone_held) ++tone;
    if (tone == 1) sound::play(sound::id::alt_alert, sound::once);
    return;
  }
  const bool test = lights::test_selected() && alerting.lights_test_active != 0 && ac_powered();
  lights::show(root, alert_light, test ? lights::pair_state::bright : lights::pair_state::off);
  tone = 0;
}

void CV_HOSTCALL alt_alert_callback(gauge_header* gauge, i32 service, u32) {
  switch (service) {
    case abi::service_pre_install: sound::load(sound::id::alt_alert); break;
    case abi::service_pre_draw: draw(gauge); break;
    case abi::service_pre_kill: sound::free(sound::id::alt_alert); break;
    default: break;
  }
}

// No mouse areas: the light only shows.
mouse_rect mouse[] = {mouse_parent(), mouse_end(), mouse_eol()};

}  // namespace

abi::gauge_header gauges::alt_alert = make_gauge_header("alt_alert", chain.list, mouse, alt_alert_callback);

}  // namespace cv
