#pragma once
// The blocks of the systems update, each in the file of its system. The update
// function in systems.cpp calls them in their fixed order.
#include "module/types.h"

namespace cv::systems {

// Electrical power (electrical.cpp).
void electrical_install();
void electrical_in_flight_start();
void battery_and_host_masters();
void ground_power_cart();
void constant_speed_drives();  // frame_phase 4
void electrical_buses();       // CSD indications, generators, gen/transfer/DC/standby buses
void momentary_switches();
void loads_and_meters();

// Engines and APU (engines.cpp, apu.cpp).
void engines_install(bool on_ground);
void engines_in_flight_start();
void title_check();  // until the fuel system is ready
void thrust_lever_hold();
void engine_start_epr_windmill_apu();
void throttle_gauge_timers();
void oil_temperatures();

// Hydraulics, flight controls, flaps, speed brake (hydraulics.cpp, flaps.cpp, speedbrake.cpp).
void hydraulics_install(bool on_ground);
void hydraulics_and_speed_brake();  // frame_phase 12 work, then the speed brake
void control_loads();
void flaps_install();  // the lever starts where the host's flaps are
void flaps();

// Fuel (fuel.cpp).
void fuel_install(bool on_ground);
bool fuel_ready();  // the title check stops once this holds
void fuel_resync_request();
void fuel_pumps_and_quantities();
void fuel_valves_heat_and_temperatures();

// Pneumatics, air conditioning, pressurisation (pneumatics.cpp, pressurisation.cpp).
void pneumatics_install(bool on_ground);
void pneumatics_in_flight_start();
void pneumatics_ground_start();  // the cabin takes the outside temperature
void pneumatics_pass();  // frame_phase 1, 7, 13; duct indications; trip reset
void pressurisation_and_cabin_temperature();

// Ice protection, air data and link services (air_data.cpp, services.cpp, ice_protection.cpp).
void services_install(bool on_ground);
void services_kill();  // zero the claimed hot-key slots
void air_data();
void start_block();  // once, at slow_phase 36
void hot_keys_and_commands();
void clock_counters_and_ils_check();
void host_light_switches();  // frame_phase 6
void equipment_cooling_and_standby_gyro();
void anti_ice_valves();
void ice_protection_outputs();  // frame_phase 15
void slow_exchange();           // slow_phase 90

}  // namespace cv::systems
