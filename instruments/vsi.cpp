// The vertical speed indicator, on the AC standby bus: without it the needle stays where
// it stopped.
#include "instruments/calibrations.h"
#include "instruments/instrument_parts.h"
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

constexpr f64 full_scale_ft_per_min = 6000.0;

struct vsi_state {
  f64 needle = 0.0;
};
CV_PRIVATE_STATE(vsi_state, vsi);

f64 CV_HOSTCALL needle_value(abi::element_needle*) { return vsi.needle; }

using needle_table = dial_table<vsi_scale>;

struct parts {
  abi::element_static_image face = static_image(bitmap::vsi_face, 0, 0);
  abi::element_needle needle =
      calibrated_needle(bitmap::vsi_needle, vsi_pivot_x, vsi_pivot_y, 4, 54, needle_value, needle_table::table);
};
using chain_type = element_chain<parts, &parts::face, &parts::needle>;
chain_type chain;

void CV_HOSTCALL vsi_callback(gauge_header*, i32 service, u32) {
  if (service != abi::service_pre_draw) return;
  const f64 raw = panel::refresh(input::vertical_speed_raw);
  if (powered(electrical.ac_standby_bus)) {
    vsi.needle = clamp_f64(raw * ft_min_per_vs_unit, -full_scale_ft_per_min, full_scale_ft_per_min);
  }
}

mouse_rect mouse[] = {mouse_parent(), mouse_end(), mouse_eol()};

}  // namespace

abi::gauge_header gauges::vsi = make_gauge_header("vsi", chain.list, mouse, vsi_callback);

}  // namespace cv
