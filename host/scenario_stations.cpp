// Scenario commands that put the aircraft and the DME stations somewhere on the earth, in
// the offset server's own encodings: `position` and `station`.
#include <cmath>
#include <cstdint>

#include "host/scenario_parts.h"
#include "links/offsets.h"

namespace cvhost {

namespace {

constexpr double latitude_units = 10001750.0;  // a quarter of the meridian, as the server counts it

double latitude_arg(const scenario_args& a, size_t i) {
  const double lat = a.number(i, "latitude");
  if (!(lat >= -90.0 && lat <= 90.0)) throw scenario_error("a latitude is given in degrees, -90 to 90");
  return lat;
}

// Longitudes are kept in -180..180 so that each fits the signed word the server gives.
double longitude_arg(const scenario_args& a, size_t i) {
  const double lon = a.number(i, "longitude");
  if (!(lon >= -180.0 && lon <= 180.0)) throw scenario_error("a longitude is given in degrees, -180 to 180");
  return lon >= 180.0 ? lon - 360.0 : lon;
}

// position LAT LON: the aircraft's latitude and longitude, 8 bytes each.
scenario_step parse_position(const scenario_args& a) {
  const double lat = latitude_arg(a, 0), lon = longitude_arg(a, 1);
  a.end(2);
  const auto lat_units = static_cast<int64_t>(std::llround(lat * latitude_units * std::ldexp(1.0, 32) / 90.0));
  const auto lon_units = static_cast<int64_t>(std::llround(lon * std::ldexp(1.0, 64) / 360.0));
  return [lat_units, lon_units, said = a.word(0, "") + " " + a.word(1, "")](scenario_run& r) {
    r.target().offsets().poke<int64_t>(cv::link::latitude.address, lat_units);
    r.target().offsets().poke<int64_t>(cv::link::longitude.address, lon_units);
    r.log("position " + said);
  };
}

// station nav1|nav2 LAT LON ELEV [unusable]: the DME station of a receiver, its elevation
// in metres (NAV1's a 2-byte word), and its flags: a usable DME, or one without a signal.
constexpr uint8_t dme_available = 0x01, no_signal = 0x08;

scenario_step parse_station(const scenario_args& a) {
  const size_t receiver = a.choice(0, "receiver", {"nav1", "nav2"});
  const double lat = latitude_arg(a, 1), lon = longitude_arg(a, 2);
  const int64_t elevation =
      receiver == 0 ? a.integer(3, "elevation", INT16_MIN, INT16_MAX) : a.integer(3, "elevation", INT32_MIN, INT32_MAX);
  const bool unusable = a.has(4) && a.choice(4, "station state", {"unusable"}) == 0;
  a.end(unusable ? 5 : 4);
  const auto lat_units = static_cast<int32_t>(std::lround(lat * latitude_units / 90.0));
  const auto lon_units = static_cast<int32_t>(std::llround(lon * std::ldexp(1.0, 32) / 360.0));
  const uint8_t flags = unusable ? dme_available | no_signal : dme_available;
  std::string said;
  for (size_t i = 0; i < a.size(); ++i) said += (i != 0 ? " " : "") + a.word(i, "");
  return [=](scenario_run& r) {
    offset_server& s = r.target().offsets();
    if (receiver == 0) {
      s.poke<int32_t>(cv::link::nav1_dme_latitude.address, lat_units);
      s.poke<int32_t>(cv::link::nav1_dme_longitude.address, lon_units);
      s.poke<int16_t>(cv::link::nav1_dme_elevation.address, static_cast<int16_t>(elevation));
      s.poke<uint8_t>(cv::link::nav1_status.address, flags);
    } else {
      s.poke<int32_t>(cv::link::nav2_dme_latitude.address, lat_units);
      s.poke<int32_t>(cv::link::nav2_dme_longitude.address, lon_units);
      s.poke<int32_t>(cv::link::nav2_dme_elevation.address, static_cast<int32_t>(elevation));
      s.poke<uint8_t>(cv::link::nav2_status.address, flags);
    }
    r.log("station " + said);
  };
}

}  // namespace

void register_station_scenario_commands() {
  register_scenario_command("position", scenario_step_kind::action, parse_position);
  register_scenario_command("station", scenario_step_kind::action, parse_station);
}

}  // namespace cvhost
