// Placeholder definitions until the pneumatics, pressurisation, ice protection and
// link service blocks land.
#include "systems/steps.h"

namespace cv::systems {
void pneumatics_install(bool) {}
void pneumatics_in_flight_start() {}
void pneumatics_pass() {}
void pressurisation_and_cabin_temperature() {}
void services_install(bool) {}
void services_kill() {}
void air_data() {}
void start_block() {}
void hot_keys_and_commands() {}
void clock_counters_and_ils_check() {}
void host_light_switches() {}
void equipment_cooling_and_standby_gyro() {}
void anti_ice_valves() {}
void ice_protection_outputs() {}
void slow_exchange() {}
}  // namespace cv::systems
