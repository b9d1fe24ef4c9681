#pragma once
// The host's radio world: one field with an ILS (localizer, glideslope, DME, three
// markers) on its runway 27, a VOR with DME and an NDB at the outer marker. Positions are
// metres east and north of the runway 27 threshold, on a flat earth around it.
#include <cstdint>

namespace cvair {

struct field_layout {
  double latitude_deg = 44.0, longitude_deg = 1.0;  // the threshold of runway 27
  double elevation_m = 120.0;
  double runway_heading_deg = 270.0;  // true; the field's variation is 0
  double runway_length_m = 3000.0;
  // Runway 27 runs west from the threshold.
  double localizer_east_m = -3300.0;  // beyond the stop end
  double glideslope_east_m = -300.0, glideslope_north_m = 120.0;
  double glideslope_deg = 3.0;
  double outer_marker_east_m = 7408.0, middle_marker_east_m = 1050.0, inner_marker_east_m = 300.0;
  double vor_east_m = -9000.0, vor_north_m = 6000.0;
  uint32_t ils_bcd = 0x1030;  // 110.30
  uint32_t vor_bcd = 0x1300;  // 113.00
  uint32_t ndb_bcd = 0x0350;  // 350 kHz
};

const field_layout& host_field();

struct aircraft_position {
  double east_m, north_m, altitude_m, heading_deg;
};

struct nav_reading {
  bool signal = false;
  bool is_localizer = false;
  double deviation = 0.0;  // needle units, -127 .. 127, positive: the course lies right
  int to_from = 0;         // 1 TO, 2 FROM, 0 neither
  bool glideslope = false;
  double glideslope_deviation = 0.0;  // needle units, negative below
  double bearing_to_deg = 0.0;        // true bearing to the station
  bool dme = false;
  double dme_nm = 0.0;
  double dme_east_m = 0.0, dme_north_m = 0.0, dme_elevation_m = 0.0;
  // For the autopilot: where the course lies.
  double course_deg = 0.0;
  double cross_track_m = 0.0;
};

// `frequency_bcd` the receiver's word (without the leading 1), `course_deg` its selected course.
nav_reading tune_nav(uint32_t frequency_bcd, double course_deg, const aircraft_position& p);

struct adf_reading {
  bool signal = false;
  double relative_bearing_deg = 0.0;
};
adf_reading tune_adf(uint32_t main_bcd, const aircraft_position& p);

// 0 none, 1 outer, 2 middle, 3 inner.
int marker_over(const aircraft_position& p);

// Between the field's flat earth and latitude and longitude.
void to_latitude_longitude(double east_m, double north_m, double& lat_deg, double& lon_deg);
void from_latitude_longitude(double lat_deg, double lon_deg, double& east_m, double& north_m);

}  // namespace cvair
