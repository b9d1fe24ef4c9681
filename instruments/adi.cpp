// The captain's attitude director: sphere on its gyro, the flight director's command
// bar, glideslope pointer, rising runway, four flags, the inclinometer and the
// minimums light. The gyro needs AC standby power to erect and topples without it.
#include "alerting/light_rule.h"
#include "alerting/sound.h"
#include "guidance/command_bars.h"
#include "instruments/attitude_layout.h"
#include "instruments/instrument_parts.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/host_tokens.h"
#include "module/scale.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"

namespace cv {
namespace {

namespace in = instruments;
using sound::id;

constexpr u16 test_passes = 18;
constexpr f64 toppled = 90.0;
constexpr f64 erection_rate = 0.5;  // degrees a pass
constexpr f64 test_pitch = -5.0;
constexpr f64 test_bank = -15.0;
constexpr f64 gs_parked = -140.0;
constexpr f64 gs_test = 50.0;
constexpr f64 localizer_test = 60.0;
constexpr f64 runway_top_ft = 200.0;
constexpr u8 nav_test_passes = 16;

constexpr id adi_sounds[] = {id::command_bars, id::rotary_click};

guidance_state& g = guidance;
const electrical_state& e = electrical;

// Chain steps from the face.

bool test_running() { return g.adi_test_timer < test_passes; }
bool gps_drives() { return in::on(input::gps_drives_nav); }
bool glideslope_received() { return panel::refresh(input::nav1_glideslope_received) == 1.0; }

f64 CV_HOSTCALL sphere_pitch(abi::element_sprite*) {
  return test_running() && powered(e.battery_bus) ? test_pitch : g.adi_pitch_display;
}

// The bank as the sprite's own variable delivers it.
f64 bank_of(abi::module_var& var) { return clamp_f64(finite_or(var.var_value.n, 0.0), -180.0, 180.0); }

f64 bank_shown(f64 bank) {
  if (!powered(e.battery_bus)) return 0.0;
  return test_running() ? test_bank : bank;
}
f64 CV_HOSTCALL sphere_bank(abi::element_sprite* s) { return bank_shown(bank_of(s->source_var_0)); }
f64 CV_HOSTCALL needle_bank(abi::element_needle* n) { return bank_shown(bank_of(n->source_var)); }

f64 CV_HOSTCALL runway_x(abi::element_moving_image*) { return g.adi_localizer_display; }
f64 CV_HOSTCALL runway_y(abi::element_moving_image*) { return g.adi_runway_height; }
f64 CV_HOSTCALL gs_pointer(abi::element_moving_image*) { return g.adi_gs_pointer; }

constexpr abi::module_var host_var(i32 token_id) {
  abi::module_var v{};
  v.id = token_id;
  return v;
}

template <class E>
constexpr E with_bank(E element) {
  if constexpr (requires { element.source_var_0; }) {
    element.source_var_0 = host_var(token::bank_attitude_deg);
  } else {
    element.source_var = host_var(token::bank_attitude_deg);
  }
  return element;
}

constexpr u32 hidden_keyed = element_hidden_flag | abi::image_use_transparency;
// The runway rises from the foot of the sphere to the aircraft over this height.
constexpr f64 runway_drawn_ft = 130.0;
namespace at = adi_layout;
constexpr f64 pixels_per_degree = at::px_per_degree;  // pitch on the sphere and the command bar

// A sprite that also moves up and down by its pitch callback (degrees of input 78, negative
// nose up): as the nose rises the sphere goes down.
constexpr abi::element_sprite pitched(abi::element_sprite s, abi::sprite_cb pitch) {
  s.update_y_cb = pitch;
  s.scale_y = -pixels_per_degree;
  return s;
}
// Input 80 is positive to the left: banked left the sphere turns clockwise.
constexpr f64 turn_per_degree = radians_per_degree;

constexpr abi::element_slider ball_slider(element_header** next) {
  abi::element_slider s = slider(bitmap::adi_ball, at::cx - at::ball / 2, at::tube_y + (at::tube_h - at::ball) / 2,
                                 at::ball_px_per_unit, nullptr, 0.0, nullptr, next, abi::image_use_transparency);
  s.source_var_x = host_var(token::inclinometer_ball);
  return s;
}

// The bank pointer and scale turn with the sphere, against the bank, under the case's
// fixed index: the points are pixels at 40 px from the pivot.
constexpr scale_point bank_turn[] = {
    {at::cx, at::cy + 40, -180.0}, {at::cx - 40, at::cy, -90.0}, {at::cx, at::cy - 40, 0.0},
    {at::cx + 40, at::cy, 90.0},   {at::cx, at::cy + 40, 180.0},
};
auto& bank_table = dial_table<bank_turn>::table;

struct parts {
  abi::element_static_image face = static_image(bitmap::adi_face, 0, 0);
  abi::element_sprite sphere = pitched(with_bank(sprite(bitmap::adi_sphere, at::cx, at::cy, at::sphere_w / 2,
                                                        at::sphere_h / 2, turn_per_degree, sphere_bank, nullptr)),
                                       sphere_pitch);
  abi::element_needle bank_pointer =
      with_bank(calibrated_needle(bitmap::adi_bank_pointer, at::cx, at::cy, at::bank_pointer_w / 2,
                                  at::bank_pointer_h - 1, needle_bank, bank_table));
  abi::element_sprite command_bar =
      pitched(with_bank(sprite(bitmap::adi_command_bar, at::cx, at::cy, at::command_bar_w / 2, at::command_bar_h / 2,
                               turn_per_degree, command_bars::roll_bar, nullptr)),
              command_bars::pitch_bar);
  abi::element_needle bank_scale = with_bank(calibrated_needle(
      bitmap::adi_bank_scale, at::cx, at::cy, at::bank_scale_w / 2, at::bank_scale_h - 2, needle_bank, bank_table));
  abi::element_static_image mask = static_image(bitmap::adi_mask, 0, 0, nullptr, abi::image_use_transparency);
  // Behind their windows the pointers' ranges run from the window's far edge (the picture
  // slides left and up as the value rises): right and down with the value, as drawn.
  abi::element_moving_image runway =
      moving_image(bitmap::adi_runway, at::runway_x, at::runway_y, localizer_test, -localizer_test, runway_x,
                   runway_drawn_ft, 0.0, runway_y, nullptr, hidden_keyed);
  abi::element_static_image runway_flag = static_image(bitmap::adi_runway_flag, 61, 126, nullptr, hidden_keyed);
  abi::element_moving_image gs_pointer_image =
      moving_image(bitmap::adi_gs_pointer, at::gs_x, at::gs_y, 0.0, 0.0, nullptr, -gs_parked, gs_parked, gs_pointer,
                   nullptr, abi::image_use_transparency);
  abi::element_static_image gs_flag = static_image(bitmap::adi_gs_flag, 141, 54, nullptr, abi::image_use_transparency);
  abi::element_static_image gyro_flag =
      static_image(bitmap::adi_gyro_flag, 110, 30, nullptr, abi::image_use_transparency);
  abi::element_static_image computer_flag = static_image(bitmap::adi_computer_flag, 16, 30, nullptr, hidden_keyed);
  abi::element_slider ball = ball_slider(nullptr);
  abi::element_static_image minimums_dim =
      static_image(bitmap::dim(bitmap::adi_minimums_light), at::minimums_x, at::minimums_y, nullptr, hidden_keyed | lights::self_lit);
  abi::element_static_image minimums_bright =
      static_image(bitmap::bright(bitmap::adi_minimums_light), at::minimums_x, at::minimums_y, nullptr, hidden_keyed | lights::self_lit);
};
using chain_type = element_chain<parts, &parts::face, &parts::sphere, &parts::bank_pointer, &parts::command_bar,
                                 &parts::bank_scale, &parts::mask, &parts::runway, &parts::runway_flag,
                                 &parts::gs_pointer_image, &parts::gs_flag, &parts::gyro_flag, &parts::computer_flag,
                                 &parts::ball, &parts::minimums_dim, &parts::minimums_bright>;
chain_type chain;
constexpr u8 runway_step = chain_type::step<&parts::runway>();
constexpr u8 runway_flag_step = chain_type::step<&parts::runway_flag>();
constexpr u8 gs_flag_step = chain_type::step<&parts::gs_flag>();
constexpr u8 gyro_flag_step = chain_type::step<&parts::gyro_flag>();
constexpr u8 computer_flag_step = chain_type::step<&parts::computer_flag>();
constexpr lights::pair minimums = lights::pair_of<chain_type, &parts::minimums_dim, &parts::minimums_bright>();

void install() {
  if (!live(e.battery_bus)) {
    g.gyro_erection_offset = toppled;
    g.adi_pitch_display = toppled;
    g.fd_pitch_target = 44.0;
    g.fd_pitch_bar = 44.0;
  }
  for (id s : adi_sounds) sound::load(s);
}

void minimums_light(const chain_view& root) {
  const bool due = live(e.xfr_bus_1) && alerting.below_decision_height != 0;
  const bool testing = alerting.lights_test_active != 0;
  lights::pair_state state = lights::in_test();
  if (due) state = testing ? lights::pair_state::bright : lights::by_switch();
  lights::show(root, minimums, state);
}

void gyro() {
  const bool standby = powered(e.ac_standby_bus);
  g.gyro_erection_offset = standby ? max_f64(g.gyro_erection_offset - erection_rate, 0.0)
                                   : min_f64(g.gyro_erection_offset + erection_rate, toppled);
  if (!standby) return;
  f64 pitch = in::read(input::pitch_attitude_deg, -90.0, 90.0) - g.gyro_erection_offset;
  if (g.gyro_erection_offset > 0.0) pitch = max_f64(pitch, -90.0);
  g.adi_pitch_display = pitch;
}

f64 gs_target() {
  if (!powered(e.ac_standby_bus) || !glideslope_received()) return gs_parked;
  if (g.nav1_test_down_timer < nav_test_passes) return -gs_test;
  if (g.nav1_test_up_timer < nav_test_passes) return gs_test;
  return in::read(input::glideslope_deviation, -in::deviation_limit, in::deviation_limit);
}

f64 localizer_target(bool localizer) {
  if (g.nav1_test_down_timer < nav_test_passes) return -localizer_test;
  if (g.nav1_test_up_timer < nav_test_passes) return localizer_test;
  if (!localizer) return 0.0;
  return in::read(input::nav1_course_deviation, -in::deviation_limit, in::deviation_limit);
}

void draw(const chain_view& root) {
  if (g.adi_test_timer < test_passes) ++g.adi_test_timer;
  minimums_light(root);
  gyro();
  set_element_shown(root, gyro_flag_step, g.gyro_erection_offset > 0.0 || test_running());

  const bool ils = services.nav1_ils_tuned != 0;
  const bool gps = gps_drives();
  const bool signal = in::on(input::nav1_signal);
  const bool gs_hidden = (glideslope_received() && live(e.dc_standby_bus)) || gps || g.ins_nav_selected != 0 || !ils;
  set_element_shown(root, gs_flag_step, !gs_hidden);
  set_element_shown(root, runway_flag_step, ils && !gps && !signal);
  set_element_shown(root, runway_step, ils && !gps);
  set_element_shown(root, computer_flag_step, g.fd_bars_moving != 0);

  g.adi_gs_pointer = in::slew_10_1(g.adi_gs_pointer, gs_target());
  // The autopilot reads the localizer input too: it is refreshed on every draw.
  const bool localizer = in::on(input::nav1_localizer);
  g.adi_localizer_display =
      clamp_f64(in::slew_10_1(g.adi_localizer_display, localizer_target(localizer)), -localizer_test, localizer_test);
  if (localizer) {
    g.adi_runway_height = min_f64(in::read(input::radio_height_m, -1.0e5, 1.0e5) * feet_per_metre, runway_top_ft);
  }
}

void CV_HOSTCALL adi_callback(gauge_header*, i32 service, u32) {
  switch (service) {
    case abi::service_pre_install: install(); break;
    case abi::service_pre_draw: draw(chain); break;
    case abi::service_pre_kill:
      for (id s : adi_sounds) sound::free(s);
      break;
    default: break;
  }
}

i32 CV_HOSTCALL test_button(abi::pixpoint*, u32) {
  g.adi_test_timer = 0;
  return 0;
}

mouse_rect mouse[] = {
    mouse_parent(),
    mouse_area(0, at::h - 24, 24, 24, abi::cursor_hand, abi::mouse_left_single | abi::mouse_down_repeat, test_button),
    mouse_tooltip("ADI TEST button: hold the left button for the test attitude and flags"),
    mouse_end(),
    mouse_eol(),
};

}  // namespace

abi::gauge_header gauges::adi = make_gauge_header("adi", chain.list, mouse, adi_callback);

}  // namespace cv
