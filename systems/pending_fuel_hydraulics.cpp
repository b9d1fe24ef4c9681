// Placeholder definitions until the hydraulics, flaps, speed brake and fuel blocks land.
#include "systems/steps.h"

namespace cv::systems {
void hydraulics_install(bool) {}
void hydraulics_and_speed_brake() {}
void control_loads() {}
void flaps() {}
void fuel_install(bool) {}
bool fuel_ready() { return false; }
void fuel_resync_request() {}
void fuel_pumps_and_quantities() {}
void fuel_valves_heat_and_temperatures() {}
}  // namespace cv::systems
