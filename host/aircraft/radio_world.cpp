#include "host/aircraft/radio_world.h"

#include <algorithm>
#include <cmath>

#include "host/aircraft/angles.h"
#include "host/aircraft/atmosphere.h"

namespace cvair {

namespace {

constexpr double earth_radius_m = 6371008.8;
// ICAO coverage: 25 nm within 10 degrees of the course, 17 nm within 35.
constexpr double localizer_range_m = 25.0 * metres_per_nm;
constexpr double localizer_wide_range_m = 17.0 * metres_per_nm;
constexpr double glideslope_range_m = 10.0 * metres_per_nm;
constexpr double vor_range_m = 60.0 * metres_per_nm;
constexpr double ndb_range_m = 40.0 * metres_per_nm;
constexpr double localizer_half_width_m = 106.7;  // full scale at the threshold: 700 ft wide
constexpr double vor_full_scale_deg = 10.0;
constexpr double glideslope_full_scale_deg = 0.7;

double bearing(double from_e, double from_n, double to_e, double to_n) {
  return wrap_360(std::atan2(to_e - from_e, to_n - from_n) / radians_per_degree);
}

double needle(double deg, double full_scale) { return std::clamp(deg / full_scale * 127.0, -127.0, 127.0); }

}  // namespace

const field_layout& host_field() {
  static const field_layout field{};
  return field;
}

void to_latitude_longitude(double east_m, double north_m, double& lat_deg, double& lon_deg) {
  const field_layout& f = host_field();
  lat_deg = f.latitude_deg + north_m / earth_radius_m / radians_per_degree;
  lon_deg =
      f.longitude_deg + east_m / (earth_radius_m * std::cos(f.latitude_deg * radians_per_degree)) / radians_per_degree;
}

void from_latitude_longitude(double lat_deg, double lon_deg, double& east_m, double& north_m) {
  const field_layout& f = host_field();
  north_m = (lat_deg - f.latitude_deg) * radians_per_degree * earth_radius_m;
  east_m =
      (lon_deg - f.longitude_deg) * radians_per_degree * earth_radius_m * std::cos(f.latitude_deg * radians_per_degree);
}

nav_reading tune_nav(uint32_t frequency_bcd, double course_deg, const aircraft_position& p) {
  const field_layout& f = host_field();
  nav_reading r;
  if (frequency_bcd == f.ils_bcd) {
    // The localizer: the angle off the centreline as its antenna sees the aircraft.
    const double along = p.east_m - f.localizer_east_m;
    const double distance = std::hypot(along, p.north_m);
    const double back_course = wrap_360(f.runway_heading_deg + 180.0);
    const double seen = bearing(f.localizer_east_m, 0.0, p.east_m, p.north_m);
    const double off = wrap_180(seen - back_course);  // negative: north of the centreline
    if (std::fabs(off) > 35.0 || distance > (std::fabs(off) <= 10.0 ? localizer_range_m : localizer_wide_range_m))
      return r;
    r.signal = true;
    r.is_localizer = true;
    const double full_scale = std::atan2(localizer_half_width_m, -f.localizer_east_m) / radians_per_degree;
    r.deviation = needle(off, full_scale);
    r.course_deg = f.runway_heading_deg;
    r.cross_track_m = p.north_m;
    // The glideslope, from its antenna abeam the touch-down zone.
    const double gs_distance = std::hypot(p.east_m - f.glideslope_east_m, p.north_m - f.glideslope_north_m);
    if (gs_distance < glideslope_range_m && p.east_m > f.glideslope_east_m && std::fabs(off) < 8.0) {
      const double elevation = std::atan2(p.altitude_m - f.elevation_m, gs_distance) / radians_per_degree;
      r.glideslope = true;
      r.glideslope_deviation = needle(elevation - f.glideslope_deg, glideslope_full_scale_deg);
    }
    r.dme = true;
    r.dme_east_m = f.glideslope_east_m;
    r.dme_north_m = f.glideslope_north_m;
    r.dme_elevation_m = f.elevation_m;
    r.bearing_to_deg = bearing(p.east_m, p.north_m, f.localizer_east_m, 0.0);
  } else if (frequency_bcd == f.vor_bcd) {
    const double distance = std::hypot(p.east_m - f.vor_east_m, p.north_m - f.vor_north_m);
    if (distance > vor_range_m) return r;
    r.signal = true;
    r.bearing_to_deg = bearing(p.east_m, p.north_m, f.vor_east_m, f.vor_north_m);
    const double radial = wrap_360(r.bearing_to_deg + 180.0);
    const bool from = std::fabs(wrap_180(radial - course_deg)) < 90.0;
    r.to_from = from ? 2 : 1;
    // Positive when the selected course lies to the right of the aircraft.
    const double off = from ? wrap_180(course_deg - radial) : wrap_180(r.bearing_to_deg - course_deg);
    r.deviation = needle(off, vor_full_scale_deg);
    r.cross_track_m = -distance * std::sin(off * radians_per_degree);
    r.dme = true;
    r.dme_east_m = f.vor_east_m;
    r.dme_north_m = f.vor_north_m;
    r.dme_elevation_m = f.elevation_m;
    r.course_deg = course_deg;
  } else {
    return r;
  }
  const double dz = p.altitude_m - r.dme_elevation_m;
  r.dme_nm = std::sqrt(std::pow(p.east_m - r.dme_east_m, 2) + std::pow(p.north_m - r.dme_north_m, 2) + dz * dz) /
             metres_per_nm;
  return r;
}

adf_reading tune_adf(uint32_t main_bcd, const aircraft_position& p) {
  const field_layout& f = host_field();
  adf_reading r;
  if (main_bcd != f.ndb_bcd) return r;
  const double distance = std::hypot(p.east_m - f.outer_marker_east_m, p.north_m);
  if (distance > ndb_range_m) return r;
  r.signal = true;
  r.relative_bearing_deg = wrap_360(bearing(p.east_m, p.north_m, f.outer_marker_east_m, 0.0) - p.heading_deg);
  return r;
}

int marker_over(const aircraft_position& p) {
  const field_layout& f = host_field();
  const double height = std::max(0.0, p.altitude_m - f.elevation_m);
  // Each fan marker's cone widens with height: about 45 degrees either side along the course.
  const double reach = std::max(60.0, height * 0.8);
  if (std::fabs(p.north_m) > 1500.0) return 0;
  if (std::fabs(p.east_m - f.outer_marker_east_m) < reach) return 1;
  if (std::fabs(p.east_m - f.middle_marker_east_m) < reach) return 2;
  if (std::fabs(p.east_m - f.inner_marker_east_m) < reach) return 3;
  return 0;
}

}  // namespace cvair
