#pragma once
// Every offset the module reads or writes through the offset server, with its size.
// No offset number appears anywhere else in the code.
#include "module/types.h"

namespace cv::link {

// The size is part of the type, so that a read or write through a variable of any
// other width does not compile.
template <u32 Size>
struct offset {
  u32 address;
  static constexpr u32 size = Size;
};

inline constexpr offset<2> runtime_state_word{0x0264};  // tested for 0
inline constexpr offset<1> pitot_heat{0x029C};
inline constexpr offset<2> magnetic_variation{0x02A0};  // 65536 per 360 degrees
inline constexpr offset<4> ground_speed{0x02B4};        // m/s x 65536
inline constexpr offset<4> indicated_airspeed{0x02BC};  // kt x 128
inline constexpr offset<2> fuel_readiness{0x04D6};
inline constexpr offset<8> latitude{0x0560};
inline constexpr offset<8> longitude{0x0568};
inline constexpr offset<4> pitch{0x0578};  // negative nose up
inline constexpr offset<4> bank{0x057C};   // 360/2^32 degree per unit
inline constexpr offset<4> nav2_dme_latitude{0x0834};
inline constexpr offset<4> nav2_dme_longitude{0x0838};
inline constexpr offset<4> nav2_dme_elevation{0x083C};
inline constexpr offset<4> nav1_dme_latitude{0x0880};
inline constexpr offset<4> nav1_dme_longitude{0x0884};
inline constexpr offset<2> nav1_dme_elevation{0x088A};
inline constexpr offset<2> throttle_1_lever{0x088C};
inline constexpr offset<2> engine_1_combustion{0x0894};
inline constexpr offset<2> engine_1_anti_ice{0x08B2};
inline constexpr offset<8> engine_1_fuel_flow{0x0918};  // lb/h
inline constexpr offset<2> throttle_2_lever{0x0924};
inline constexpr offset<2> engine_2_combustion{0x092C};
inline constexpr offset<2> engine_2_anti_ice{0x094A};
inline constexpr offset<8> engine_2_fuel_flow{0x09B0};  // lb/h
inline constexpr offset<4> centre_tank_level{0x0B74};   // 8388608 = full
inline constexpr offset<4> tank_1_level{0x0B7C};
inline constexpr offset<4> tank_2_level{0x0B94};
inline constexpr offset<4> word_0ba8{0x0BA8};  // compared with 1
inline constexpr offset<2> elevator_control{0x0BB2};
inline constexpr offset<2> aileron_control{0x0BB6};
inline constexpr offset<2> brake_left{0x0BC4};
inline constexpr offset<2> brake_right{0x0BC6};
inline constexpr offset<4> spoiler_control{0x0BD0};
inline constexpr offset<1> toe_brake_left{0x0C00};  // above 189 = applied
inline constexpr offset<1> toe_brake_right{0x0C01};
inline constexpr offset<1> nav1_status{0x0C4D};  // (value & 9) == 1: usable DME
inline constexpr offset<1> nav2_status{0x0C70};
inline constexpr offset<8> ambient_pressure_lbf{0x28C8};  // lbf/ft2
inline constexpr offset<1> slow_exchange_flag{0x2F80};    // written 1 every 180 updates
inline constexpr offset<8> gross_weight{0x30C0};          // lb
inline constexpr offset<1> control_disconnect{0x310A};    // 0x01 elevator, 0x02 aileron, 0x08 throttles
inline constexpr offset<1> hotkey_slot_count{0x320C};
inline constexpr offset<4> hotkey_slots{0x3210};  // slot k at address + 4k
inline constexpr u32 hotkey_slot_capacity = 56;   // the table ends at 0x32EF
inline constexpr offset<1> hydraulic_failures{0x32F8};
inline constexpr offset<1> hotkey_change_counter{0x32FE};
inline constexpr offset<4> server_version{0x3304};     // read at open
inline constexpr offset<4> simulator_version{0x3308};  // low word; the check pattern in the high
inline constexpr offset<2> client_version{0x330A};     // written at open, for the server's log
inline constexpr offset<2> elevator_axis{0x3328};
inline constexpr offset<2> aileron_axis{0x332A};
inline constexpr offset<2> throttle_1_axis{0x3330};
inline constexpr offset<1> fuel_resync_request{0x3365};
inline constexpr offset<1> structural_deice{0x337D};
inline constexpr offset<8> sea_level_pressure{0x34A0};  // hPa
inline constexpr offset<8> mach{0x35A0};
inline constexpr offset<80> aircraft_title{0x3D00};
inline constexpr offset<1> external_thrust_command{0x6D10};
inline constexpr offset<1> external_command{0x6D11};  // acted on, written back 0
inline constexpr offset<1> transponder_standby{0x7B91};
inline constexpr offset<1> transponder_reply{0x7B92};
inline constexpr offset<1> transponder_ident{0x7B93};

// Control-disconnect bits at control_disconnect.
inline constexpr u8 disconnect_elevator = 0x01;
inline constexpr u8 disconnect_aileron = 0x02;
inline constexpr u8 disconnect_throttles = 0x08;

}  // namespace cv::link
