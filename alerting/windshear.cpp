// WIND SHR: the red warning, voiced once per event, and the silent amber caution, from
// the change of the host's windshear speed over nine frames.
#include "alerting/light_rule.h"
#include "alerting/sound.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {

constexpr u8 sampler_last_phase = 11;
constexpr u8 sample_a_phase = 1;
constexpr u8 sample_b_phase = 10;
constexpr f64 warning_change = 5.0;
constexpr f64 caution_change = 3.0;
constexpr f64 below_radio_height = 500.0;
constexpr u16 warning_idle = 80;
constexpr u16 caution_idle = 160;
constexpr u16 test_voice_count = 200;
constexpr u16 test_lights_from = 201;
constexpr u16 test_lights_to = 249;


struct parts {
  abi::element_static_image face = static_image(bitmap::windshear_face, 0, 0);
  abi::element_static_image caution[2] = {lights::lens(bitmap::dim(bitmap::windshear_caution), 0, 0),
                                          lights::lens(bitmap::bright(bitmap::windshear_caution), 0, 0)};
  abi::element_static_image warning[2] = {lights::lens(bitmap::dim(bitmap::windshear_warning), 0, 17),
                                          lights::lens(bitmap::bright(bitmap::windshear_warning), 0, 17)};
};
using chain_type = element_chain<parts, &parts::face, &parts::caution, &parts::warning>;
chain_type chain;

constexpr lights::pair caution_light = lights::pair_of<chain_type, &parts::caution>();
constexpr lights::pair warning_light = lights::pair_of<chain_type, &parts::warning>();

abi::module_var* const update_inputs[] = {&input::radio_height_m, &input::on_ground, &input::windshear_speed_value};

// A sample the host leaves undefined keeps the last one, so it raises nothing.
void sample() {
  u8& phase = alerting.windshear_sample_phase;
  if (phase >= sampler_last_phase) {
    phase = 0;
    return;
  }
  ++phase;
  const f64 speed = panel::last(input::windshear_speed_value);
  if (phase == sample_a_phase) alerting.windshear_sample_a = finite_or(speed, alerting.windshear_sample_a);
  if (phase == sample_b_phase) alerting.windshear_sample_b = finite_or(speed, alerting.windshear_sample_b);
}

// Starts the timer on a change beyond the limit low in the air; it runs to its idle value.
void run_timer(u16& timer, u16 idle, f64 limit, bool test_step) {
  const f64 change = alerting.windshear_sample_a - alerting.windshear_sample_b;
  const bool low_in_the_air =
      panel::last(input::radio_height_m) < below_radio_height && !host_flag(panel::last(input::on_ground));
  if ((change < -limit || change > limit) && low_in_the_air && timer == idle) timer = 0;
  if (timer < idle || test_step) ++timer;
}

bool test_lights() {
  const u16 test = alerting.gpws_test_counter;
  return test >= test_lights_from && test <= test_lights_to;
}

lights::pair_state light(bool lit) {
  if (!lights::battery_powered()) return lights::pair_state::off;
  if (lights::test_selected()) return lights::in_test();
  return lit ? lights::by_switch() : lights::pair_state::off;
}

void update(gauge_header*) {
  for (abi::module_var* record : update_inputs) panel::refresh(*record);
  sample();
  const bool test_voice = alerting.gpws_test_counter == test_voice_count;
  u16& warning = alerting.windshear_warning_timer;
  run_timer(warning, warning_idle, warning_change, test_voice);
  if (warning == 1 || test_voice) sound::play(sound::id::windshear, sound::once);
  if (warning > warning_idle) warning = warning_idle;
  run_timer(alerting.windshear_caution_timer, caution_idle, caution_change, false);

  const chain_view root = chain;
  lights::show(root, caution_light, light(alerting.windshear_caution_timer < caution_idle || test_lights()));
  lights::show(root, warning_light, light(warning < warning_idle || test_lights()));
}

void CV_HOSTCALL windshear_callback(gauge_header* gauge, i32 service, u32) {
  switch (service) {
    case abi::service_pre_install: sound::load(sound::id::windshear); break;
    case abi::service_pre_update: update(gauge); break;
    case abi::service_pre_kill: sound::free(sound::id::windshear); break;
    default: break;
  }
}

// No mouse areas: the lights only show.
mouse_rect mouse[] = {mouse_parent(), mouse_end(), mouse_eol()};

}  // namespace

abi::gauge_header gauges::windshear = make_gauge_header("windshear", chain.list, mouse, windshear_callback);

}  // namespace cv
