// The marker beacon lights: outer (blue), middle (amber) and inner (white), each keyed in
// its beacon's rhythm while the host reports the aircraft over it.
#include <initializer_list>

#include "alerting/light_rule.h"
#include "instruments/instrument_parts.h"
#include "module/gauges.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {

using namespace instruments;

enum beacon : u32 { none, outer, middle, inner };
constexpr u32 outer_last = 8, middle_last = 9, inner_last = 3;
constexpr u32 outer_long_until = 3, outer_short_at = 4;


// The marker lights are lamps: the night tint leaves them bright.
constexpr u32 over = abi::image_use_transparency | lights::self_lit;
struct parts {
  abi::element_static_image face = static_image(bitmap::omi_face, 0, 0);
  abi::element_static_image outer_dim = static_image(bitmap::marker_outer, 4, 4, nullptr, element_hidden_flag | over);
  abi::element_static_image outer_bright =
      static_image(bitmap::marker_outer + 1, 4, 4, nullptr, element_hidden_flag | over);
  abi::element_static_image middle_light =
      static_image(bitmap::marker_middle, 44, 4, nullptr, element_hidden_flag | over);
  abi::element_static_image inner_light =
      static_image(bitmap::marker_inner, 84, 4, nullptr, element_hidden_flag | over);
};
using chain_type = element_chain<parts, &parts::face, &parts::outer_dim, &parts::outer_bright, &parts::middle_light,
                                 &parts::inner_light>;
chain_type chain;
constexpr u32 inner_step = chain_type::step<&parts::inner_light>();
constexpr u32 middle_step = chain_type::step<&parts::middle_light>();
constexpr u32 outer_bright_step = chain_type::step<&parts::outer_bright>();
constexpr u32 outer_dim_step = chain_type::step<&parts::outer_dim>();
static_assert(chain_type::size == 5);

void show(u32 step, bool shown) { set_element_shown(chain, step, shown); }

// A state the host should not send counts as no beacon.
u32 beacon_now() {
  const f64 v = panel::refresh(input::marker_beacon_state);
  for (u32 b : {outer, middle, inner}) {
    if (v == b) return b;
  }
  return none;
}

// A counter's value this pass, then its step round its cycle.
bool keyed(u32& phase, u32 last, bool (*lit)(u32)) {
  if (phase > last) phase = 0;
  const bool on = lit(phase);
  phase = phase == last ? 0 : phase + 1;
  return on;
}

void update() {
  guidance_state& g = guidance;
  const u32 b = beacon_now();
  bool dim = false, bright = false, mid = false, in = false;
  switch (b) {
    case outer:
      if (g.marker_outer_phase < outer_last) {
        const u32 now = ++g.marker_outer_phase;
        bright = now <= outer_long_until;
        dim = now == outer_short_at;
      } else {
        g.marker_outer_phase = 0;
        dim = true;
      }
      break;
    case middle: mid = keyed(g.marker_middle_phase, middle_last, [](u32 p) { return p <= 1 || p == 5; }); break;
    case inner: in = keyed(g.marker_inner_phase, inner_last, [](u32 p) { return p <= 1; }); break;
    default: g.marker_outer_phase = g.marker_middle_phase = g.marker_inner_phase = 0; break;
  }
  show(outer_dim_step, dim);
  show(outer_bright_step, bright);
  show(middle_step, mid);
  show(inner_step, in);
}

void CV_HOSTCALL omi_callback(gauge_header*, i32 service, u32) {
  if (service == abi::service_pre_update) update();
}

mouse_rect mouse[] = {mouse_parent(), mouse_end(), mouse_eol()};

}  // namespace

abi::gauge_header gauges::omi = make_gauge_header("omi", chain.list, mouse, omi_callback);

}  // namespace cv
