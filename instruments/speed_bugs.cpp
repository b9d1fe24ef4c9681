/*
 * Turns weight, flap setting and engine variant into five speeds, then lets one bug move by a knot
 * while its neighbours give way. compute() picks the flap setting, evaluates the take-off or
 * landing formula, applies floors and writes through store(), which clamps to each bug's limits.
 * raise() and lower() change the same words, which bug() finds in the alerting and guidance state,
 * so no copy is kept here.
 */
#include "instruments/speed_bugs.h"

#include <cmath>

#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "state/state.h"

namespace cv::speed_bugs {
namespace {

constexpr i32 spacing = 3;
// A knob moves its bug within these; pushes from the bugs below may carry a bug up to
// `highest`, and the computation keeps every bug inside its bottom..highest.
constexpr i32 top[count] = {401, 403, 405, 407, 409};
// Steps of exactly `spacing` let lower() push without a clamp: a bug resting on 65 pushes the next
// to 62 and the first to 59, each its own limit.
constexpr i32 bottom[count] = {59, 62, 65, 68, 71};
constexpr i32 highest[count] = {401, 404, 407, 410, 413};

constexpr f64 heaviest_klb = 1000.0;
constexpr f64 climb_bug_heavy_klb = 117.0;
constexpr u16 text_restarts = 0;
constexpr u8 most_clicks = 255;

u16 next_takeoff_flap(u16 flap) {
  switch (flap) {
    case 25: return 1;
    case 1: return 5;
    case 5: return 10;
    case 10: return 15;
    default: return 25;
  }
}
u16 next_landing_flap(u16 flap) {
  switch (flap) {
    case 30: return 40;
    case 40: return 15;
    case 15: return 30;
    default: return 40;
  }
}

// V1 before its floor, for the JT8D-17 or the -9 and -15.
f64 takeoff_v1(u16 flap, f64 w, bool dash_17) {
  const f64 d = w - 70.0;
  if (dash_17) {
    switch (flap) {
      case 1: return d * 0.82 + 109.5;
      case 5: return d * 0.775 + 104.75;
      case 10: return d * 0.767 + 100.17;
      case 15: return d * 0.733 + 97.83;
      default: return d * 0.8 + 85.5;
    }
  }
  switch (flap) {
    case 1: return -0.0041071428 * w * w + 1.5946429 * w + 19.107;
    case 5: return -0.0028571429 * w * w + 1.291429 * w + 30.5;
    case 10: return 0.76 * w + 48.8;
    case 15: return -0.0024999999 * w * w + 1.2499999 * w + 22.5;
    default: return d * 0.8 + 96.5;
  }
}

f64 landing_vref(u16 flap, f64 w) {
  const f64 d = w - 70.0;
  switch (flap) {
    case 15: return d * 0.775 + 115.5;
    case 30: return d * 0.75 + 109.5;
    default: return d * 0.725 + 106.5;
  }
}

i32 value(u32 i) { return *bug(i); }
void store(u32 i, f64 kt) { *bug(i) = saturate<u16>(clamp_f64(kt, bottom[i], highest[i])); }

}  // namespace

u16* bug(u32 index) {
  switch (index) {
    case 0: return &alerting.v1_speed;
    case 1: return &alerting.vr_speed;
    case 2: return &guidance.v2_speed;
    case 3: return &guidance.flaps_up_bug;
    default: return &guidance.climb_bug;
  }
}

void compute() {
  guidance_state& g = guidance;
  g.flap_text_timer = text_restarts;
  // Holding at 255 keeps the count above 1, so a later click is not taken for the first, which
  // starts at flaps 5 or 30 instead of stepping the cycle.
  if (g.bug_clicks < most_clicks) ++g.bug_clicks;
  const bool repeat = g.bug_clicks > 1;
  // Quadratics and slopes turn absurd past any real weight: the weight is held first.
  const f64 w = clamp_f64(services.gross_weight_klb, 0.0, heaviest_klb);
  const f64 climb = w > climb_bug_heavy_klb ? 220.0 : 210.0;
  if (host_flag(panel::last(input::on_ground))) {
    const u16 flap = repeat ? next_takeoff_flap(g.bug_flap_setting) : 5;
    const bool dash_17 = engines.engine_variant == 17;
    f64 v1 = std::trunc(takeoff_v1(flap, w, dash_17));
    f64 v2 = v1 + 8.0;
    if (flap == 5) v2 = max_f64(v2, 114.0);
    if (flap > 5) v2 = max_f64(v2, 110.0);
    v1 = max_f64(v1, dash_17 ? 106.0 : 105.0);
    // Taken before V2 is moved clear of VR. For variant 17 at flaps 15 and 70 klb the formula
    // gives 97, so V2 is 105, floored to 110; V1 becomes 106 and VR 109. V2 then moves to 112
    // while this stays 125.
    const f64 fourth = v2 + 15.0;
    const f64 vr = v1 + 3.0;
    if (v2 - vr < spacing) v2 = vr + spacing;
    g.bug_flap_setting = flap;
    store(0, v1);
    store(1, vr);
    store(2, v2);
    store(3, fourth);
    store(4, climb);
    return;
  }
  const u16 flap = repeat ? next_landing_flap(g.bug_flap_setting) : 30;
  const f64 vref = max_f64(std::trunc(landing_vref(flap, w)), 106.0);
  g.bug_flap_setting = flap;
  store(0, vref);
  store(1, vref + 3.0);
  store(2, vref + 8.0);
  store(3, vref + 15.0);
  store(4, climb);
}

void raise(u32 index) {
  if (index >= count || value(index) >= top[index]) return;
  ++*bug(index);
  // Each bug is compared with its already updated neighbour, so a push travels upward: 120, 123,
  // 126 becomes 121, 124, 127 when the first is raised.
  for (u32 j = index + 1; j < count; ++j) {
    if (value(j) < value(j - 1) + spacing) *bug(j) = saturate<u16>(value(j - 1) + spacing);
  }
}

void lower(u32 index) {
  if (index >= count || value(index) <= bottom[index]) return;
  --*bug(index);
  // The decrement inside the test starts the walk at index - 1 and still handles 0; for index 0
  // the loop does not run.
  for (u32 j = index; j-- > 0;) {
    const i32 below = value(j + 1) - spacing;
    if (value(j) > below) *bug(j) = saturate<u16>(below);
  }
}

}  // namespace cv::speed_bugs
