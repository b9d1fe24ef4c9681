// N1, N2, fuel flow, EGT and oil indications of both engines.
#include "engines/engine_instruments.h"

#include "module/gauges.h"

namespace cv::engine {

namespace {

bool airborne_path(int e) {
  // Engine 2's tachometers take the airborne path on a fast ground roll too.
  return services.on_ground == 0 || (e == 1 && services.ground_speed_value >= 100.0);
}

bool variant_corrected() { return engines.engine_variant != jt8d_17; }

}  // namespace

void n1_frame(int e) {
  const side s = side_of(e);
  const f64 host = host_value(s.host_n1);
  if (!powered(electrical.battery_bus)) {
    s.own.n1_indication = s.own.n1_drum = 0.0;
    return;
  }
  f64 n1 = 0.0;
  if (s.start_sim != 0) {
    n1 = s.start_n1;
  } else if (airborne_path(e)) {
    n1 = max_f64(host, engines.n1_windmill);
  } else {
    n1 = ground_corrected(host);
    if (variant_corrected()) {
      if (n1 < 40.0) {
        n1 *= 0.9429;
      } else if (n1 < 45.0) {
        n1 -= (45.0 - n1) * n1 * 0.01142;
      }
    }
  }
  s.own.n1_indication = n1;
  s.own.n1_drum = units_drum(n1);
}

void n2_frame(int e) {
  const side s = side_of(e);
  const f64 host = host_value(s.host_n2);
  if (!powered(electrical.dc_standby_bus)) {
    s.n2_indication = s.own.n2_drum = 0.0;
    return;
  }
  f64 n2 = s.start_sim != 0 ? s.start_n2 : (airborne_path(e) ? host : ground_corrected(host));
  if (variant_corrected()) {
    if (n2 < 60.0) {
      n2 *= 0.9492;
    } else if (n2 < 64.0) {
      n2 -= (64.0 - n2) * n2 * 0.0127;
    }
  }
  n2 = max_f64(n2, engines.n2_windmill);
  s.n2_indication = n2;
  s.own.n2_drum = units_drum(n2);
}

namespace {
f64 fuel_flow_floor() {
  switch (engines.engine_variant) {
    case 9: return 1000.0;
    case 15: return 1200.0;
    default: return 1250.0;
  }
}
}  // namespace

void fuel_flow_frame(int e) {
  const side s = side_of(e);
  const f64 host = host_value(s.host_fuel_flow);
  if (!powered(s.dc_bus)) {
    s.own.ff_indication = 0.0;
    return;
  }
  f64 ff = 0.0;
  if (s.start_sim != 0) {
    ff = s.start_ff;
  } else {
    ff = engines.engine_variant_factor * host;
    if (s.combustion != 0) ff = max_f64(ff, fuel_flow_floor());
  }
  if (engines.fuel_units_kg != 0) ff *= 0.90718;
  s.own.ff_indication = ff;
}

namespace {
// As the air data block holds them: the raw temperature word (x 256 gives deg C) and feet.
constexpr f64 tat_raw_lo = -100.0 / 256.0, tat_raw_hi = 150.0 / 256.0;
}  // namespace

void egt_frame(int e) {
  const side s = side_of(e);
  const f64 t = clamp_f64(panel::refresh(input::total_air_temp_source), tat_raw_lo, tat_raw_hi);
  const f64 altitude = clamp_f64(panel::refresh(input::altitude_ft), -2000.0, 100000.0);
  const f64 base = 495.0 + t * (t >= 0.0 ? 665.6 : 768.0);
  const f64 epr = clamp_f64(s.epr_value, 0.0, 3.0);
  f64 value = epr > 2.1 ? base + 20.0 + (epr - 2.1) * 360.0 : base + (epr - 2.0) * 200.0;
  if (altitude > 20000.0) value += (altitude - 20000.0) * 0.00191;
  s.egt_value = max_f64(value, 200.0);
  f64 display = s.egt_display;
  if (s.start_sim != 0) {
    display = s.start_egt;
  } else if (s.combustion != 0) {
    display = s.egt_value;
  } else if (display > 240.0) {
    display -= 0.11111;
  } else {
    // The floor is the raw temperature word as it stands: the needle rests near 0 deg C.
    display = max_f64(display - (display - t) * 0.00009259259, t);
  }
  s.egt_display = clamp_f64(display, 0.0, 850.0);
}

f64 egt_needle(int e) {
  if (!powered(electrical.dc_standby_bus)) return 0.0;
  const side s = side_of(e);
  return e == 1 ? services.egt_2_factor * s.egt_display : s.egt_display;
}

void oil_pressure_frame(int e) {
  panel::refresh(input::panel_lights_state);
  panel::refresh(side_of(e).oil_pressure_word);
}

f64 oil_pressure_needle(int e) {
  const side s = side_of(e);
  f64& shown = s.own.oil_press_indication;
  if (!powered(s.xfr_bus)) return shown;
  const f64 n2 = s.n2_indication;
  const f64 factor = e == 0 ? services.oil_press_1_factor : 1.0;
  f64 target = min_f64(factor * n2 * 0.7625, e == 0 ? 45.0 : 47.0);
  if (n2 > 59.0) target += (n2 - 59.0) * 0.1;
  if (s.oil_temp < 0.0) target *= 1.0 - s.oil_temp / 30.0;
  shown = slew(shown, clamp_f64(target, -1000.0, 1000.0), 0.5);
  return shown;
}

f64 oil_quantity_needle(int e) {
  const side s = side_of(e);
  side_values& v = s.own;
  const u16 low = e == 0 ? 310 : 330, high = e == 0 ? 360 : 370;
  const f64 n2 = host_value(s.host_n2);
  if (v.oil_qty_installed == 0) {
    v.oil_qty_installed = 1;
    v.oil_qty_target = v.oil_qty_indication = n2 > 0.0 ? low : high;
  } else {
    v.oil_qty_target = n2 > 20.0 ? low : high;
  }
  const u8 phase = services.phase_40;
  if ((phase == 9 || phase == 19 || phase == 29 || phase == 39) && powered(s.xfr_bus)) {
    if (v.oil_qty_indication < v.oil_qty_target) ++v.oil_qty_indication;
    if (v.oil_qty_indication > v.oil_qty_target) --v.oil_qty_indication;
  }
  return v.oil_qty_indication;
}

f64 oil_temp_needle(int e) { return sides.values[e].oil_temp_held; }

void CV_HOSTCALL oil_temp_callback(gauge_header* gauge, i32 service, u32) {
  if (service != abi::service_pre_draw) return;
  const int e = gauge == &gauges::oil_temp_2 ? 1 : 0;
  const side s = side_of(e);
  if (powered(s.xfr_bus)) s.own.oil_temp_held = s.oil_temp;
}

}  // namespace cv::engine
