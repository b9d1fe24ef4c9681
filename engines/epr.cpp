// EPR indication, its counters and the reference bug of both EPR gauges.
#include <cmath>

#include "engines/epr_gauge.h"

namespace cv::engine {

f64 epr_of(int e) {
  const side s = side_of(e);
  const f64 n1 = host_value(s.host_n1);
  const f64 reverser = host_value(s.reverser);
  if (!powered(s.xfr_bus)) return 1.0;
  // The gauge only tests the host engine input for a positive value.
  if (reverser > 0.000001) return clamp_f64(1.0 + 0.024 * (n1 - 33.0), 1.0, 3.0);
  if (s.start_sim != 0) {
    const f64 n1s = s.start_n1;
    return 0.0002 * n1s * n1s - 0.0083 * n1s + 1.07;
  }
  return s.epr_value;
}

namespace {

// Units, tenths and hundredths: each drum turns with the last tenth of the drum to its right.
void roll(f64 indication, f64 (&drums)[3]) {
  if (!(indication < 999.0)) {
    drums[0] = drums[1] = drums[2] = 9.0;
    return;
  }
  // Digits by integer arithmetic and the fraction to a billionth, so that every platform's
  // floating point rolls the same drums.
  const f64 v = indication < 0.0 ? 0.0 : indication;
  const i64 whole = static_cast<i64>(v);
  const f64 fraction = std::round((v - static_cast<f64>(whole)) * 1e9) / 1e9;
  const f64 hundredths = clamp_f64(static_cast<f64>(whole % 10) + fraction, 0.0, 9.999999);
  f64 tenths = static_cast<f64>((whole / 10) % 10);
  if (hundredths > 9.0) tenths += hundredths - std::trunc(hundredths);
  f64 units = static_cast<f64>((whole / 100) % 10);
  if (tenths > 9.0) units += tenths - std::trunc(tenths);
  drums[0] = units;
  drums[1] = tenths;
  drums[2] = hundredths;
}

void reference_digits(side_values& v) {
  const i32 r = v.epr_reference < 0 ? 0 : v.epr_reference;
  v.epr_reference_drums[0] = (r / 100) % 10;
  v.epr_reference_drums[1] = (r / 10) % 10;
  v.epr_reference_drums[2] = r % 10;
}

i32 within_scale(i64 reference) {
  return static_cast<i32>(reference < reference_min ? reference_min
                                                    : (reference > reference_max ? reference_max : reference));
}

}  // namespace

void epr_frame(int e) {
  const side s = side_of(e);
  s.own.epr_indication = clamp_f64(epr_of(e), -1e6, 1e6) * 100.0;
  roll(s.own.epr_indication, s.own.epr_drums);
  if (s.bug_auto != 0) {
    const i64 target = s.bug_target;
    if (s.own.epr_reference < target) ++s.own.epr_reference;
    if (s.own.epr_reference > target) --s.own.epr_reference;
    reference_digits(s.own);
  }
}

f64 epr_bug_needle(int e) {
  const side s = side_of(e);
  return s.bug_auto != 0 ? static_cast<f64>(s.bug) : static_cast<f64>(s.own.epr_reference);
}

void epr_knob(int e, bool increase, bool coarse) {
  const side s = side_of(e);
  if (s.bug_auto != 0) return;
  side_values& v = s.own;
  const i32 step = coarse ? 10 : 1;
  const i32 turn = coarse ? 30 : 3;
  v.epr_reference = within_scale(static_cast<i64>(v.epr_reference) + (increase ? step : -step));
  i32 angle = v.epr_knob_angle;
  if (increase) {
    angle = angle >= (coarse ? 330 : 357) ? 0 : angle + turn;
  } else {
    angle = angle < turn ? 360 - turn : angle - turn;
  }
  v.epr_knob_angle = static_cast<u16>(angle);
  reference_digits(v);
}

void epr_push(int e) {
  const side s = side_of(e);
  if (s.bug_auto != 0) {
    s.own.epr_reference = within_scale(s.bug);
    s.bug_auto = 0;
  } else {
    s.own.epr_reference = within_scale(s.own.epr_reference);
    s.bug = static_cast<u32>(s.own.epr_reference);
    s.bug_auto = 1;
  }
  reference_digits(s.own);
}

}  // namespace cv::engine
