#pragma once
// Bitmap resource identifiers the gauges name. An icon's images take consecutive
// identifiers from its first.
#include "module/types.h"

namespace cv::bitmap {
inline constexpr i32 test_panel = 2448;
inline constexpr i32 toggle_spot = 0x2100;
inline constexpr i32 pdcs_panel = 0x2200;  // the pdcs gauge's face

// flap: dial and needle.
inline constexpr i32 flap_dial = 0x2200;
inline constexpr i32 flap_needle = 0x2201;

// dimmer: plate, then the switch's three images (DIM, BRT, TEST).
inline constexpr i32 dimmer_plate = 0x2210;
inline constexpr i32 dimmer_switch = 0x2211;  // to 0x2213

// effects: black face, PULL UP (red) and BELOW G/S (amber) lenses.
inline constexpr i32 effects_face = 0x2220;
inline constexpr i32 below_gs_dim = 0x2221;
inline constexpr i32 below_gs_bright = 0x2222;
inline constexpr i32 pull_up_dim = 0x2223;
inline constexpr i32 pull_up_bright = 0x2224;

// sb_lights: SPEED BRAKE DO NOT ARM over SPEED BRAKE ARMED.
inline constexpr i32 sb_lights_face = 0x2230;
inline constexpr i32 speedbrake_armed_dim = 0x2231;
inline constexpr i32 speedbrake_armed_bright = 0x2232;
inline constexpr i32 speedbrake_do_not_arm_dim = 0x2233;
inline constexpr i32 speedbrake_do_not_arm_bright = 0x2234;

// engine_lights: four lights per engine, each dim and bright.
inline constexpr i32 engine_lights_face = 0x2240;
inline constexpr i32 reverser_unlocked_dim = 0x2241;
inline constexpr i32 start_valve_open_dim = 0x2242;
inline constexpr i32 low_oil_pressure_dim = 0x2243;
inline constexpr i32 oil_filter_bypass_dim = 0x2244;
inline constexpr i32 reverser_unlocked_bright = 0x2245;
inline constexpr i32 start_valve_open_bright = 0x2246;
inline constexpr i32 low_oil_pressure_bright = 0x2247;
inline constexpr i32 oil_filter_bypass_bright = 0x2248;

// le_lights: LE FLAPS TRANSIT and LE FLAPS EXT.
inline constexpr i32 le_lights_face = 0x2250;
inline constexpr i32 le_flaps_transit_dim = 0x2251;
inline constexpr i32 le_flaps_transit_bright = 0x2252;
inline constexpr i32 le_flaps_ext_dim = 0x2253;
inline constexpr i32 le_flaps_ext_bright = 0x2254;

// caution: FIRE WARN, MASTER CAUTION and the six cells of the annunciator panel.
inline constexpr i32 caution_face = 0x2260;
inline constexpr i32 fire_warn_dim = 0x2261;
inline constexpr i32 fire_warn_bright = 0x2262;
inline constexpr i32 master_caution_dim = 0x2263;
inline constexpr i32 master_caution_bright = 0x2264;
inline constexpr i32 flt_cont_dim = 0x2265;
inline constexpr i32 flt_cont_bright = 0x2266;
inline constexpr i32 blank_cell_dim = 0x2267;
inline constexpr i32 blank_cell_bright = 0x2268;
inline constexpr i32 fuel_cell_dim = 0x2269;
inline constexpr i32 fuel_cell_bright = 0x226A;
inline constexpr i32 elec_dim = 0x226B;
inline constexpr i32 elec_bright = 0x226C;
inline constexpr i32 apu_cell_dim = 0x226D;
inline constexpr i32 apu_cell_bright = 0x226E;
inline constexpr i32 ovht_det_dim = 0x226F;
inline constexpr i32 ovht_det_bright = 0x2270;
}  // namespace cv::bitmap
