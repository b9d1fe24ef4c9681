#pragma once
// Bitmap resource identifiers the gauges name. An icon's images take consecutive
// identifiers from its first.
#include "module/types.h"

namespace cv::bitmap {
inline constexpr i32 test_panel = 2448;
inline constexpr i32 toggle_spot = 0x2100;
inline constexpr i32 pdcs_panel = 0x2200;  // the pdcs gauge's face
// The PDCS display unit: its face, the backlit key legends, the mode selector unlit and lit
// (one image per position, 8 each) and the small light in the ENGAGE key.
inline constexpr i32 pdcs_cdu_face = 0x2210;
inline constexpr i32 pdcs_cdu_overlay = 0x2211;
inline constexpr i32 pdcs_cdu_knob = 0x2220;
inline constexpr i32 pdcs_cdu_knob_lit = 0x2228;
inline constexpr i32 pdcs_cdu_engage_light = 0x2230;

// A lens of a dim/bright pair: its dim image, then its bright one (its unlit image is
// part of its gauge's face).
constexpr i32 dim(i32 lens) { return lens; }
constexpr i32 bright(i32 lens) { return lens + 1; }

// flap: dial and needle.
inline constexpr i32 flap_dial = 0x2300;
inline constexpr i32 flap_needle = 0x2301;

// dimmer: plate, then the switch's three images (DIM, BRT, TEST).
inline constexpr i32 dimmer_plate = 0x2310;
inline constexpr i32 dimmer_switch = 0x2311;  // to 0x2313

// effects: black face, BELOW G/S (amber) and PULL UP (red) lenses.
inline constexpr i32 effects_face = 0x2320;
inline constexpr i32 below_gs = 0x2321;
inline constexpr i32 pull_up = 0x2324;

// sb_lights: SPEED BRAKE DO NOT ARM over SPEED BRAKE ARMED.
inline constexpr i32 sb_lights_face = 0x2330;
inline constexpr i32 speedbrake_armed = 0x2331;
inline constexpr i32 speedbrake_do_not_arm = 0x2334;

// engine_lights: four lights, the same for each engine.
inline constexpr i32 engine_lights_face = 0x2340;
inline constexpr i32 reverser_unlocked = 0x2341;
inline constexpr i32 start_valve_open = 0x2344;
inline constexpr i32 low_oil_pressure = 0x2347;
inline constexpr i32 oil_filter_bypass = 0x234A;

// le_lights: LE FLAPS TRANSIT and LE FLAPS EXT.
inline constexpr i32 le_lights_face = 0x2350;
inline constexpr i32 le_flaps_transit = 0x2351;
inline constexpr i32 le_flaps_ext = 0x2354;

// caution: FIRE WARN, MASTER CAUTION and the six cells of the annunciator panel.
inline constexpr i32 caution_face = 0x2360;
inline constexpr i32 fire_warn = 0x2361;
inline constexpr i32 master_caution = 0x2364;
inline constexpr i32 flt_cont_cell = 0x2367;
inline constexpr i32 blank_cell = 0x236A;
inline constexpr i32 fuel_cell = 0x236D;
inline constexpr i32 elec_cell = 0x2370;
inline constexpr i32 apu_cell = 0x2373;
inline constexpr i32 ovht_det_cell = 0x2376;

// The pedestal radio block. An icon of n images uses n consecutive identifiers.
inline constexpr i32 radio1_panel = 0x2400;            // the unlit panel with every legend
inline constexpr i32 radio1_panel_overlay = 0x2401;    // panel lighting: the lit legends
inline constexpr i32 radio1_flood_overlay = 0x2402;    // flood lighting
inline constexpr i32 radio1_drum = 0x2410;             // digit strip 0..9; 0x2411 its window
inline constexpr i32 radio1_adf_function = 0x2420;     // OFF, ANT, ADF
inline constexpr i32 radio1_tone = 0x2423;             // off, on
inline constexpr i32 radio1_transfer = 0x2425;         // left, right
inline constexpr i32 radio1_dme_switch = 0x2427;       // STBY, centre, O'RIDE
inline constexpr i32 radio1_audio_toggle = 0x242A;     // off, on
inline constexpr i32 radio1_selector = 0x2430;         // positions 0..6
inline constexpr i32 radio1_filter = 0x2437;           // VOICE, BOTH, RANGE
inline constexpr i32 radio1_panel_knob = 0x243A;       // off, on
inline constexpr i32 radio1_flood_knob = 0x243C;       // off, on
inline constexpr i32 radio1_tuning_knob = 0x2440;
inline constexpr i32 radio1_push_button = 0x2441;
inline constexpr i32 radio1_door_switch = 0x2442;
inline constexpr i32 radio1_release_button = 0x2443;
inline constexpr i32 radio1_rudder_trim_knob = 0x2444;
inline constexpr i32 radio1_close_spot = 0x2445;
inline constexpr i32 radio1_light_unlit = 0x2450;           // the dark lens of the small lights
inline constexpr i32 radio1_dme_hold_light = 0x2451;
inline constexpr i32 radio1_transmitter_light = 0x2452;
inline constexpr i32 radio1_active_window_light = 0x2453;
inline constexpr i32 radio1_door_light_unlit = 0x2454;      // CAB DOOR LOCK lens: dark, dim, bright
inline constexpr i32 radio1_door_light_dim = radio1_door_light_unlit + 1;
inline constexpr i32 radio1_door_light_bright = radio1_door_light_unlit + 2;
// The transponder: the unlit panel, its lit legends, the code drums unlit and lit (strips of
// the octal digits 0..7), one image per switch position from each id on, and the reply lens.
inline constexpr i32 transp_panel = 0x2460;
inline constexpr i32 transp_overlay = 0x2461;
inline constexpr i32 transp_drum = 0x2462;        // 0x2463 its window
inline constexpr i32 transp_drum_lit = 0x2464;    // 0x2465 its window
inline constexpr i32 transp_mode_knob = 0x2466;   // OFF, STBY, ON, LO SENS
inline constexpr i32 transp_selector = 0x246A;    // A, B, C, D
inline constexpr i32 transp_atc_switch = 0x246E;  // 1, 2
inline constexpr i32 transp_test_button = 0x2470; // out, in
inline constexpr i32 transp_alt_rptg = 0x2472;    // 3 positions
inline constexpr i32 transp_light_unlit = 0x2475;
inline constexpr i32 transp_reply_light = 0x2476;
// The clock: its face, the digit drums dim and bright (0x2502, 0x2504 their windows), the
// levers of three positions; the memory counter's base and its drums unlit and lit.
inline constexpr i32 timer_face = 0x2500;
inline constexpr i32 timer_drum_dim = 0x2501;
inline constexpr i32 timer_drum_bright = 0x2503;
inline constexpr i32 timer_vertical_lever = 0x2506;    // down, centre, up
inline constexpr i32 timer_horizontal_lever = 0x2509;  // left, centre, right
inline constexpr i32 memory_base = 0x2510;
inline constexpr i32 memory_drum = 0x2511;      // 0x2512 its window
inline constexpr i32 memory_drum_lit = 0x2513;  // 0x2514 its window
// The weather radar panel: a clear base, the lit legends and knob faces, RANGE (7 images),
// three images per mode button (selected, dark, lit) OFF to MAP, and the four pointers.
inline constexpr i32 radar_base = 0x2520;
inline constexpr i32 radar_overlay = 0x2521;
inline constexpr i32 radar_range_knob = 0x2522;  // 10, 25, 50, 100, 200, 300, TEST
inline constexpr i32 radar_button_first = 0x2530;
inline constexpr i32 radar_tilt_pointer = 0x2540;
inline constexpr i32 radar_gain_pointer = 0x2541;
inline constexpr i32 radar_int_pointer = 0x2542;
inline constexpr i32 radar_stab_pointer = 0x2543;
// Flight director panel: face, the PITCH CMD pointer's two needles, ALT HOLD, MODE SEL.
inline constexpr i32 fd_cont_panel = 8192;
inline constexpr i32 fd_pitch_needle = 8193;
inline constexpr i32 fd_pitch_needle_tail = 8195;
inline constexpr i32 fd_alt_hold_switch = 8196;  // 2 images
inline constexpr i32 fd_mode_knob = 8198;        // 7 images
inline constexpr i32 fd_cont_overlay = 8205;
// Autopilot panel and its icons, one image per position from each id on.
inline constexpr i32 ap_panel = 8240;
inline constexpr i32 ap_ail_paddle = 8241;       // 2 images
inline constexpr i32 ap_elev_paddle = 8243;      // 2 images
inline constexpr i32 ap_heading_switch = 8245;   // 3 images
inline constexpr i32 ap_mode_selector = 8248;    // 5 images
inline constexpr i32 ap_pitch_selector = 8253;   // 3 images
inline constexpr i32 ap_system_selector = 8256;  // 3 images
// Mode annunciator panel: face, then a dim and a bright image per light.
inline constexpr i32 apd_panel = 8272;
inline constexpr i32 apd_first_light = 8273;  // to 8298
// AUTO PILOT DISENGAGED: the unlit lens, dim, bright.
inline constexpr i32 ap_disc_light = 8300;
inline constexpr i32 ap_disc_dim = 8301;
inline constexpr i32 ap_disc_bright = 8302;

// gear_lights: the red lens over the green one.
inline constexpr i32 gear_lights_face = 0x2380;
inline constexpr i32 gear_red = 0x2381;
inline constexpr i32 gear_green = 0x2384;

// windshear: amber WIND SHR over red WIND SHR.
inline constexpr i32 windshear_face = 0x2390;
inline constexpr i32 windshear_caution = 0x2391;
inline constexpr i32 windshear_warning = 0x2394;

// alt_alert: ALTITUDE ALERT.
inline constexpr i32 alt_alert_face = 0x23A0;
inline constexpr i32 altitude_alert = 0x23A1;

// out_of_trim: STAB OUT OF TRIM.
inline constexpr i32 out_of_trim_face = 0x23B0;
inline constexpr i32 stab_out_of_trim = 0x23B1;

// autobrake: plate, AUTO BRAKE INOP, the selector's five positions (RTO to MAX), the
// ANTISKID INBD and OUTBD switches (off, on).
inline constexpr i32 autobrake_plate = 0x23C0;
inline constexpr i32 autobrake_inop = 0x23C1;
inline constexpr i32 autobrake_selector = 0x23C3;  // to 0x23C7
inline constexpr i32 antiskid_inbd_switch = 0x23C8;  // to 0x23C9
inline constexpr i32 antiskid_outbd_switch = 0x23CA;  // to 0x23CB

// antiskid: the two ANTI SKID INOP lights, one image each.
inline constexpr i32 antiskid_face = 0x23D0;
inline constexpr i32 antiskid_inop_inbd = 0x23D1;
inline constexpr i32 antiskid_inop_outbd = 0x23D2;

// yaw_damp_ind: scale and pointer.
inline constexpr i32 yaw_damper_scale = 0x23E0;
inline constexpr i32 yaw_damper_pointer = 0x23E1;

// alt_alert_cont: plate, lit window frame with its fixed "00", the first altitude drum's
// strip (hatched cell after the 9) and the digit strip, each unlit then lit, each
// followed by its window.
inline constexpr i32 alt_alert_plate = 0x23F0;
inline constexpr i32 alt_alert_frame = 0x23F1;
inline constexpr i32 alt_drum_first_unlit = 0x2480;
inline constexpr i32 alt_drum_first_lit = 0x2482;
inline constexpr i32 digit_drum_unlit = 0x2484;
inline constexpr i32 digit_drum_lit = 0x2486;
}  // namespace cv::bitmap
