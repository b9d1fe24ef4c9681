#pragma once
// Every offset the module reads or writes through the offset server, with its size.
// No offset number appears anywhere else in the code.
#include "module/types.h"

namespace cv::link {

struct offset {
  u32 address;
  u32 size;
};

inline constexpr offset runtime_state_word{0x0264, 2};      // tested for 0
inline constexpr offset pitot_heat{0x029C, 1};
inline constexpr offset magnetic_variation{0x02A0, 2};      // 65536 per 360 degrees
inline constexpr offset ground_speed{0x02B4, 4};            // m/s x 65536
inline constexpr offset indicated_airspeed{0x02BC, 4};      // kt x 128
inline constexpr offset fuel_readiness{0x04D6, 2};
inline constexpr offset latitude{0x0560, 8};
inline constexpr offset longitude{0x0568, 8};
inline constexpr offset pitch{0x0578, 4};                   // negative nose up
inline constexpr offset bank{0x057C, 4};                    // 360/2^32 degree per unit
inline constexpr offset nav2_dme_latitude{0x0834, 4};
inline constexpr offset nav2_dme_longitude{0x0838, 4};
inline constexpr offset nav2_dme_elevation{0x083C, 4};
inline constexpr offset nav1_dme_latitude{0x0880, 4};
inline constexpr offset nav1_dme_longitude{0x0884, 4};
inline constexpr offset nav1_dme_elevation{0x088A, 2};
inline constexpr offset throttle_1_lever{0x088C, 2};
inline constexpr offset engine_1_combustion{0x0894, 2};
inline constexpr offset engine_1_anti_ice{0x08B2, 2};
inline constexpr offset engine_1_fuel_flow{0x0918, 8};      // lb/h
inline constexpr offset throttle_2_lever{0x0924, 2};
inline constexpr offset engine_2_combustion{0x092C, 2};
inline constexpr offset engine_2_anti_ice{0x094A, 2};
inline constexpr offset engine_2_fuel_flow{0x09B0, 8};      // lb/h
inline constexpr offset centre_tank_level{0x0B74, 4};       // 8388608 = full
inline constexpr offset tank_1_level{0x0B7C, 4};
inline constexpr offset tank_2_level{0x0B94, 4};
inline constexpr offset word_0ba8{0x0BA8, 4};               // compared with 1
inline constexpr offset elevator_control{0x0BB2, 2};
inline constexpr offset aileron_control{0x0BB6, 2};
inline constexpr offset brake_left{0x0BC4, 2};
inline constexpr offset brake_right{0x0BC6, 2};
inline constexpr offset spoiler_control{0x0BD0, 4};
inline constexpr offset toe_brake_left{0x0C00, 1};          // above 189 = applied
inline constexpr offset toe_brake_right{0x0C01, 1};
inline constexpr offset nav1_status{0x0C4D, 1};             // (value & 9) == 1: usable DME
inline constexpr offset nav2_status{0x0C70, 1};
inline constexpr offset ambient_pressure_lbf{0x28C8, 8};    // lbf/ft2
inline constexpr offset slow_exchange_flag{0x2F80, 1};      // written 1 every 180 updates
inline constexpr offset gross_weight{0x30C0, 8};            // lb
inline constexpr offset control_disconnect{0x310A, 1};      // 0x01 elevator, 0x02 aileron, 0x08 throttles
inline constexpr offset hotkey_slot_count{0x320C, 1};
inline constexpr offset hotkey_slots{0x3210, 4};            // slot k at address + 4k
inline constexpr u32 hotkey_slot_capacity = 56;             // the table ends at 0x32EF
inline constexpr offset hydraulic_failures{0x32F8, 1};
inline constexpr offset hotkey_change_counter{0x32FE, 1};
inline constexpr offset elevator_axis{0x3328, 2};
inline constexpr offset aileron_axis{0x332A, 2};
inline constexpr offset throttle_1_axis{0x3330, 2};
inline constexpr offset fuel_resync_request{0x3365, 1};
inline constexpr offset structural_deice{0x337D, 1};
inline constexpr offset sea_level_pressure{0x34A0, 8};      // hPa
inline constexpr offset mach{0x35A0, 8};
inline constexpr offset aircraft_title{0x3D00, 80};
inline constexpr offset external_thrust_command{0x6D10, 1};
inline constexpr offset external_command{0x6D11, 1};        // acted on, written back 0
inline constexpr offset transponder_standby{0x7B91, 1};
inline constexpr offset transponder_reply{0x7B92, 1};
inline constexpr offset transponder_ident{0x7B93, 1};

// Control-disconnect bits at control_disconnect.
inline constexpr u8 disconnect_elevator = 0x01;
inline constexpr u8 disconnect_aileron = 0x02;
inline constexpr u8 disconnect_throttles = 0x08;

}  // namespace cv::link
