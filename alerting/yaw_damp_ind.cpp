// The yaw damper position indicator: a pointer over its scale, moved by the host.
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/host_tokens.h"
#include "module/panel.h"
#include "resources/bitmaps.h"

namespace cv {
namespace {

// Drawn at 150 by 73, the size the panel shows it: 0.4 px a unit on the 212 px face
// the indicator was laid out on is 0.283 here.
constexpr i32 face_w = 150;
constexpr i32 pointer_w = 12;
constexpr i32 pointer_x = 69;
constexpr i32 pointer_y = 25;
constexpr f64 pixels_per_unit = 0.4 * face_w / 212.0;
// The pointer stays on the face whatever the host sends.
constexpr f64 lowest = -pointer_x / pixels_per_unit;
constexpr f64 highest = (face_w - pointer_w - pointer_x) / pixels_per_unit;

f64 CV_HOSTCALL pointer_offset(abi::element_slider* slider) {
  const f64 ball = slider->source_var_x.var_value.n;
  return ball == ball ? clamp_f64(ball, lowest, highest) : 0.0;
}

constexpr abi::element_slider make_pointer() {
  abi::element_slider s = slider(bitmap::yaw_damper_pointer, pointer_x, pointer_y, pixels_per_unit, pointer_offset, 0.0,
                                 nullptr, nullptr, abi::image_use_transparency);
  s.source_var_x.id = token::inclinometer_ball;
  return s;
}

struct parts {
  abi::element_static_image scale_face = static_image(bitmap::yaw_damper_scale, 0, 0);
  abi::element_slider pointer = make_pointer();
};
using chain_type = element_chain<parts, &parts::scale_face, &parts::pointer>;
chain_type chain;

void CV_HOSTCALL yaw_damp_ind_callback(gauge_header*, i32 service, u32) {
  if (service == abi::service_pre_update) panel::refresh(input::pitch_attitude_deg);
}

// No mouse areas.
mouse_rect mouse[] = {mouse_parent(), mouse_end(), mouse_eol()};

}  // namespace

abi::gauge_header gauges::yaw_damp_ind = make_gauge_header("yaw_damp_ind", chain.list, mouse, yaw_damp_ind_callback);

}  // namespace cv
