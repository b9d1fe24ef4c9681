#pragma once
// The blocks of the systems update, each in the file of its system. The update
// function in systems.cpp calls them in their fixed order and holds every rate gate;
// a block runs all its work whenever it is called.
#include "module/types.h"

namespace cv::systems {

// Electrical power (electrical.cpp).
void electrical_install();
void electrical_in_flight_start();
void battery_and_host_masters();
void ground_power_cart();
void constant_speed_drives();
void electrical_buses();  // CSD indications, generators, gen/transfer/DC/standby buses
void momentary_switches();
void loads_and_meters();
void publish_ac_bus_2();  // ac_bus_2 from gen_bus_2 as it stood before the switch actions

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
void hydraulic_pass();                    // pumps, failures, yaw damper, manual reversion
void speed_brake(bool lever_sample_due);  // the host lever is sampled for steadiness when due
void control_loads();
void flaps_install();  // the lever starts where the host's flaps are
void flaps();

// Fuel (fuel.cpp).
void fuel_install(bool on_ground);
bool fuel_ready();  // the title check stops once this holds
void fuel_resync_request();
void fuel_pumps();
void fuel_quantities();  // burn and tank levels for one second
void fuel_valves_heat_and_temperatures();

// Pneumatics, air conditioning, pressurisation (pneumatics.cpp, pressurisation.cpp).
void pneumatics_install(bool on_ground);
void pneumatics_in_flight_start();
void pneumatics_ground_start();  // the cabin takes the outside temperature
void pneumatic_pass();           // bleed trips, duct pressures, valves
void duct_pressure_indications();
void bleed_trip_reset();
void pressurisation_and_cabin_temperature(bool climb_schedule_due);  // the auto climb target when due

// Ice protection, air data and link services (air_data.cpp, services.cpp, ice_protection.cpp).
void services_install(bool on_ground);
void services_kill();  // zero the claimed hot-key slots
void air_data();
void start_block();
void hot_keys_and_commands();
void clock_counters();  // one second of the clock, elapsed and flight counters
void ils_check();       // decodes the NAV frequencies every 40 updates, its own count
void host_light_switches();
void equipment_cooling_and_standby_gyro();
void anti_ice_valves();
void ice_protection_outputs();
void slow_exchange();

}  // namespace cv::systems
