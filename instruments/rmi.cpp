// The radio magnetic indicator: compass card on the AC standby bus, two bearing needles
// each on VOR or ADF, and the two DME windows, whose distances this gauge works out
// itself from the positions the offset server gives, one station a pass.
#include "alerting/light_rule.h"
#include "alerting/sound.h"
#include "instruments/calibrations.h"
#include "instruments/dme.h"
#include "instruments/instrument_parts.h"
#include "links/fsuipc.h"
#include "module/gauges.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/reset.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"

namespace cv {
namespace {

using namespace instruments;

constexpr f64 needle_offset = 90.0;
constexpr f64 test_needle = 90.0, ils_needle = 0.0, adf_test_needle = 225.0;
constexpr u8 nav_test_end = 16, adf_test_end = 18;
constexpr u16 dme_test_end = 270;
constexpr u8 adf_function_adf = 2;
constexpr f64 blank = -1.0;

// What one DME read brings back from the offset server. Static: the link fills it in
// this gauge's own process call.
struct nav1_reads {
  i64 latitude = 0, longitude = 0;
  i32 station_latitude = 0, station_longitude = 0;
  i16 station_elevation = 0;
  u8 status = 0;
};
struct nav2_reads {
  i64 latitude = 0, longitude = 0;
  i32 station_latitude = 0, station_longitude = 0;
  i32 station_elevation = 0;
  u8 status = 0;
};

struct rmi_state {
  nav1_reads nav1;
  nav2_reads nav2;
  f64 shown_distance[2] = {blank, blank};  // what the drums take, both at the NAV2 pass
  f64 drums[2][4] = {};
};
CV_PRIVATE_STATE(rmi_state, rmi);


// A bearing from the host as a needle angle; one that is not a number leaves the needle.
f64 bearing_needle(f64 bearing, f64 needle) {
  const f64 b = wrap_degrees(bearing, needle + needle_offset);
  return b - needle_offset;
}

template <class Reads>
void queue(Reads& r, link::offset<4> lat, link::offset<4> lon, auto elevation, link::offset<1> status) {
  // An exchange that fails fills nothing: the station then reads as not usable.
  r.status = 0;
  link::read(link::latitude, r.latitude);
  link::read(link::longitude, r.longitude);
  link::read(lat, r.station_latitude);
  link::read(lon, r.station_longitude);
  link::read(elevation, r.station_elevation);
  link::read(status, r.status);
}

template <class Reads>
f64 distance_of(const Reads& r) {
  const dme::fix f{
      r.latitude, r.longitude, r.station_latitude, r.station_longitude, static_cast<f64>(r.station_elevation),
      r.status};
  return dme::distance(f, finite_or(panel::refresh(input::ground_elevation_m), 0.0));
}

void measure() {
  guidance_state& g = guidance;
  g.dme_slot_phase = g.dme_slot_phase != 0 ? 0 : 1;
  const bool nav2 = g.dme_slot_phase == 0;
  if (nav2) {
    queue(rmi.nav2, link::nav2_dme_latitude, link::nav2_dme_longitude, link::nav2_dme_elevation, link::nav2_status);
  } else {
    queue(rmi.nav1, link::nav1_dme_latitude, link::nav1_dme_longitude, link::nav1_dme_elevation, link::nav1_status);
  }
  link::process();
  if (nav2) {
    g.dme2_distance = distance_of(rmi.nav2);
    rmi.shown_distance[0] = g.dme1_distance;
    rmi.shown_distance[1] = g.dme2_distance;
  } else {
    g.dme1_distance = distance_of(rmi.nav1);
  }
}

struct dme_window {
  u8 bus;
  u8 power;
  u16 test_timer;
  f64 signal;
};

void show_dme(u32 unit, const dme_window& w, u8& shutter) {
  f64(&drums)[4] = rmi.drums[unit];
  const bool on = powered(w.bus) && w.power != 0;
  const bool testing = w.test_timer < dme_test_end;
  const bool signal = w.signal > 0.0;
  const f64 d = rmi.shown_distance[unit];
  if (!on || (!testing && (!signal || !(d >= 0.0)))) {
    for (f64& drum : drums) drum = blank;
  } else if (testing) {
    for (f64& drum : drums) drum = 0.0;
  } else {
    dme::digits(d, drums);
  }
  shutter = shutter_step(shutter, !powered(w.bus) || (!testing && !signal));
}

void needle_1(f64 nav1_signal, f64 adf_signal, f64 adf_bearing) {
  const guidance_state& g = guidance;
  f64& n = guidance.rmi_needle_1;
  if (g.rmi_needle_1_vor != 0) {
    if (!ac_powered()) return;
    if (services.nav1_ils_tuned != 0 && g.nav1_test_flag_timer == nav_test_end) {
      n = ils_needle;
    } else if (g.nav1_test_flag_timer < nav_test_end) {
      n = test_needle;
    } else if (nav1_signal > 0.0) {
      n = bearing_needle(panel::refresh(input::vor1_bearing_deg), n);
    }
    return;
  }
  if (!ac_powered() || g.adf1_function != adf_function_adf || !(adf_signal > 0.0)) return;
  n = g.adf1_test_timer < adf_test_end ? adf_test_needle : bearing_needle(adf_bearing, n);
}

void needle_2(f64 nav2_signal, f64 adf_bearing) {
  const guidance_state& g = guidance;
  f64& n = guidance.rmi_needle_2;
  if (g.rmi_needle_2_vor == 0) {
    n = bearing_needle(adf_bearing, n);
  } else if (services.nav2_ils_tuned != 0 && g.nav2_test_flag_timer == nav_test_end) {
    n = ils_needle;
  } else if (g.nav2_test_flag_timer < nav_test_end) {
    n = test_needle;
  } else if (nav2_signal > 0.0) {
    n = bearing_needle(panel::refresh(input::vor2_bearing_deg), n);
  }
}

f64 CV_HOSTCALL card_rotation(abi::element_sprite*) { return std::trunc(guidance.rmi_card_heading); }
f64 CV_HOSTCALL needle_1_value(abi::element_needle*) { return guidance.rmi_needle_1; }
f64 CV_HOSTCALL needle_2_value(abi::element_needle*) { return guidance.rmi_needle_2; }
f64 CV_HOSTCALL selector_1(abi::element_icon*) { return guidance.rmi_needle_1_vor != 0 ? 1.0 : 0.0; }
f64 CV_HOSTCALL selector_2(abi::element_icon*) { return guidance.rmi_needle_2_vor != 0 ? 1.0 : 0.0; }
template <u32 Unit, u32 Place>
f64 CV_HOSTCALL dme_drum(abi::element_moving_image*) {
  const f64 v = rmi.drums[Unit][Place];
  return v < 0.0 ? 10.0 : v;  // the strip's blank cell
}
f64 CV_HOSTCALL dme1_shutter(abi::element_moving_image*) { return guidance.dme1_shutter; }
f64 CV_HOSTCALL dme2_shutter(abi::element_moving_image*) { return guidance.dme2_shutter; }


using needle_table = dial_table<rmi_needle_scale>;

constexpr f64 card_turn = -radians_per_degree;  // the card turns against the heading
constexpr i32 drum_w = 7, dme_y = 2, dme1_x = 3, dme2_x = 96;
constexpr u32 over = abi::image_use_transparency;

template <u32 Unit>
constexpr abi::element_moving_image dme_drum_at(u32 place) {
  constexpr abi::moving_image_cb cb[] = {dme_drum<Unit, 0>, dme_drum<Unit, 1>, dme_drum<Unit, 2>, dme_drum<Unit, 3>};
  const i32 x = (Unit == 0 ? dme1_x : dme2_x) + static_cast<i32>(place) * drum_w;
  return drum(bitmap::rmi_dme_drum, x, dme_y, cb[place], 10.0);
}

struct parts {
  abi::element_static_image face = static_image(bitmap::rmi_face, 0, 0);
  abi::element_static_image overlay = lights::lighting_overlay(bitmap::rmi_overlay);
  abi::element_sprite card = sprite(bitmap::rmi_card, rmi_pivot_x, rmi_pivot_y, rmi_card_size / 2, rmi_card_size / 2,
                                    card_turn, card_rotation);
  abi::element_needle needle_2 =
      calibrated_needle(bitmap::rmi_needle_2, rmi_pivot_x, rmi_pivot_y, 4, 46, needle_2_value, needle_table::table);
  abi::element_needle needle_1 =
      calibrated_needle(bitmap::rmi_needle_1, rmi_pivot_x, rmi_pivot_y, 3, 46, needle_1_value, needle_table::table);
  abi::element_static_image cap = static_image(bitmap::rmi_cap, rmi_pivot_x - 5, rmi_pivot_y - 5, nullptr, over);
  abi::element_static_image plate_1 = static_image(bitmap::rmi_selector_plate, 0, 120);
  abi::element_static_image plate_2 = static_image(bitmap::rmi_selector_plate, 80, 120);
  abi::element_icon selector_1_icon = icon(bitmap::rmi_selector, 14, 131, 2, selector_1, nullptr, over);
  abi::element_icon selector_2_icon = icon(bitmap::rmi_selector, 94, 131, 2, selector_2, nullptr, over);
  abi::element_moving_image dme[8] = {dme_drum_at<0>(0), dme_drum_at<0>(1), dme_drum_at<0>(2), dme_drum_at<0>(3),
                                      dme_drum_at<1>(0), dme_drum_at<1>(1), dme_drum_at<1>(2), dme_drum_at<1>(3)};
  abi::element_moving_image shutter_1 = shutter(bitmap::rmi_dme_shutter, dme1_x, dme_y, dme1_shutter);
  abi::element_moving_image shutter_2 = shutter(bitmap::rmi_dme_shutter, dme2_x, dme_y, dme2_shutter);
  abi::element_static_image needle_1_flag = static_image(bitmap::rmi_needle_flag, 28, 75, nullptr, element_hidden_flag);
  abi::element_static_image needle_2_flag = static_image(bitmap::rmi_needle_flag, 84, 75, nullptr, element_hidden_flag);
  abi::element_static_image heading_flag = static_image(bitmap::rmi_hdg_flag, 51, 30, nullptr, element_hidden_flag);
  abi::element_static_image lubber = static_image(bitmap::rmi_lubber, rmi_pivot_x - 4, 8, nullptr, over);
};
// The pointer cap and the lubber line are not among the listed elements; they come last, over
// the needles and the card.
using chain_type = element_chain<parts, &parts::face, &parts::overlay, &parts::card, &parts::needle_2, &parts::needle_1,
                                 &parts::plate_1, &parts::plate_2, &parts::selector_1_icon, &parts::selector_2_icon,
                                 &parts::dme, &parts::shutter_1, &parts::shutter_2, &parts::needle_1_flag,
                                 &parts::needle_2_flag, &parts::heading_flag, &parts::cap, &parts::lubber>;
chain_type chain;
constexpr u32 heading_flag_step = chain_type::step<&parts::heading_flag>();
constexpr u32 needle_1_flag_step = chain_type::step<&parts::needle_1_flag>();
constexpr u32 needle_2_flag_step = chain_type::step<&parts::needle_2_flag>();
constexpr u32 overlay_step = chain_type::step<&parts::overlay>();
static_assert(chain_type::size == 24);

void show(u32 step, bool shown) { set_element_shown(chain, step, shown); }

void set_card() {
  const f64 correction = refresh_heading_correction();
  guidance.rmi_card_heading = wrap_degrees(panel::refresh(input::heading_deg) + correction, guidance.rmi_card_heading);
}

void draw() {
  const electrical_state& e = electrical;
  guidance_state& g = guidance;
  show(overlay_step, lights::overlay_lit(services.panel_lighting_switch_a != 0));
  const bool standby = powered(e.ac_standby_bus);
  if (standby) {
    set_card();
  } else {
    refresh_heading_correction();
  }
  show(heading_flag_step, !standby);
  const f64 nav1_signal = panel::refresh(input::nav1_signal);
  const f64 nav2_signal = panel::refresh(input::nav2_signal);
  const f64 adf_signal = panel::refresh(input::adf1_signal);
  measure();
  show_dme(0, {e.ac_standby_bus, g.dme1_power, g.dme1_test_timer, nav1_signal}, g.dme1_shutter);
  show_dme(1, {e.xfr_bus_2, g.dme2_power, g.dme2_test_timer, nav2_signal}, g.dme2_shutter);
  // Both needles may point at the ADF: its bearing is read once.
  const f64 adf_bearing = panel::refresh(input::adf1_bearing_deg);
  needle_1(nav1_signal, adf_signal, adf_bearing);
  needle_2(nav2_signal, adf_bearing);
  const bool vor_1 = g.rmi_needle_1_vor != 0;
  const bool needle_1_valid =
      standby && ((vor_1 && nav1_signal > 0.0 && e.standby_power_on_battery == 0) || (!vor_1 && adf_signal > 0.0));
  show(needle_1_flag_step, !needle_1_valid);
  show(needle_2_flag_step, !powered(e.xfr_bus_2) || g.rmi_needle_2_vor == 0);
}

void CV_HOSTCALL rmi_callback(gauge_header*, i32 service, u32) {
  switch (service) {
    case abi::service_pre_install:
      sound::load(sound::id::double_click);
      set_card();
      break;
    case abi::service_pre_draw: draw(); break;
    case abi::service_pre_kill: sound::free(sound::id::double_click); break;
    default: break;
  }
}

// The selectors click whether or not the cockpit sounds are on.
i32 CV_HOSTCALL toggle_needle_2(abi::pixpoint*, u32) {
  guidance.rmi_needle_2_vor = guidance.rmi_needle_2_vor != 0 ? 0 : 1;
  sound::play_ungated(sound::id::double_click, sound::once);
  return 0;
}
i32 CV_HOSTCALL toggle_needle_1(abi::pixpoint*, u32) {
  guidance.rmi_needle_1_vor = guidance.rmi_needle_1_vor != 0 ? 0 : 1;
  sound::play_ungated(sound::id::double_click, sound::once);
  return 0;
}

mouse_rect mouse[] = {
    mouse_parent(),
    mouse_area(80, 120, 46, 30, abi::cursor_hand, abi::mouse_left_single, toggle_needle_2),
    mouse_tooltip("RMI needle 2 selector: left click, ADF / VOR"),
    mouse_area(0, 120, 46, 30, abi::cursor_hand, abi::mouse_left_single, toggle_needle_1),
    mouse_tooltip("RMI needle 1 selector: left click, ADF / VOR"),
    mouse_end(),
    mouse_eol(),
};

}  // namespace

abi::gauge_header gauges::rmi = make_gauge_header("rmi", chain.list, mouse, rmi_callback);

}  // namespace cv
