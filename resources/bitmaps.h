#pragma once
// Bitmap resource identifiers the gauges name. An icon's images take consecutive
// identifiers from its first.
#include "module/types.h"

namespace cv::bitmap {
inline constexpr i32 test_panel = 2448;
inline constexpr i32 toggle_spot = 0x2100;
inline constexpr i32 toggle_spot_small = 0x2101;  // on the overhead, shown at 0.7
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
inline constexpr i32 radio1_panel = 0x2400;          // the unlit panel with every legend
inline constexpr i32 radio1_panel_overlay = 0x2401;  // panel lighting: the lit legends
inline constexpr i32 radio1_flood_overlay = 0x2402;  // flood lighting
inline constexpr i32 radio1_drum = 0x2410;           // digit strip 0..9; 0x2411 its window
inline constexpr i32 radio1_adf_function = 0x2420;   // OFF, ANT, ADF
inline constexpr i32 radio1_tone = 0x2423;           // off, on
inline constexpr i32 radio1_transfer = 0x2425;       // left, right
inline constexpr i32 radio1_dme_switch = 0x2427;     // STBY, centre, O'RIDE
inline constexpr i32 radio1_audio_toggle = 0x242A;   // off, on
inline constexpr i32 radio1_selector = 0x2430;       // positions 0..6
inline constexpr i32 radio1_filter = 0x2437;         // VOICE, BOTH, RANGE
inline constexpr i32 radio1_panel_knob = 0x243A;     // off, on
inline constexpr i32 radio1_flood_knob = 0x243C;     // off, on
inline constexpr i32 radio1_tuning_knob = 0x2440;
inline constexpr i32 radio1_push_button = 0x2441;
inline constexpr i32 radio1_door_switch = 0x2442;
inline constexpr i32 radio1_release_button = 0x2443;
inline constexpr i32 radio1_rudder_trim_knob = 0x2444;
inline constexpr i32 radio1_close_spot = 0x2445;
inline constexpr i32 radio1_light_unlit = 0x2450;  // the dark lens of the small lights
inline constexpr i32 radio1_dme_hold_light = 0x2451;
inline constexpr i32 radio1_transmitter_light = 0x2452;
inline constexpr i32 radio1_active_window_light = 0x2453;
inline constexpr i32 radio1_door_light_unlit = 0x2454;  // CAB DOOR LOCK lens: dark, dim, bright
inline constexpr i32 radio1_door_light_dim = radio1_door_light_unlit + 1;
inline constexpr i32 radio1_door_light_bright = radio1_door_light_unlit + 2;
// The transponder: the unlit panel, its lit legends, the code drums unlit and lit (strips of
// the octal digits 0..7), one image per switch position from each id on, and the reply lens.
inline constexpr i32 transp_panel = 0x2460;
inline constexpr i32 transp_overlay = 0x2461;
inline constexpr i32 transp_drum = 0x2462;         // 0x2463 its window
inline constexpr i32 transp_drum_lit = 0x2464;     // 0x2465 its window
inline constexpr i32 transp_mode_knob = 0x2466;    // OFF, STBY, ON, LO SENS
inline constexpr i32 transp_selector = 0x246A;     // A, B, C, D
inline constexpr i32 transp_atc_switch = 0x246E;   // 1, 2
inline constexpr i32 transp_test_button = 0x2470;  // out, in
inline constexpr i32 transp_alt_rptg = 0x2472;     // 3 positions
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
// The attitude director: face, sphere (0x2602 its window), bank pointer and scale, the
// case mask, four flags, the inclinometer ball; the command bar with no window after it;
// the rising runway and the glideslope pointer each with its window after it; its
// minimums light dim and bright.
inline constexpr i32 adi_face = 0x2600;
inline constexpr i32 adi_sphere = 0x2601;
inline constexpr i32 adi_bank_pointer = 0x2603;
inline constexpr i32 adi_bank_scale = 0x2604;
inline constexpr i32 adi_mask = 0x2605;
inline constexpr i32 adi_runway_flag = 0x2606;
inline constexpr i32 adi_gs_flag = 0x2607;
inline constexpr i32 adi_gyro_flag = 0x2608;
inline constexpr i32 adi_computer_flag = 0x2609;
inline constexpr i32 adi_ball = 0x260A;
inline constexpr i32 adi_command_bar = 0x260C;
inline constexpr i32 adi_runway = 0x260E;
inline constexpr i32 adi_gs_pointer = 0x2680;
inline constexpr i32 adi_minimums_light = 4180;  // dim, then bright at 4181
// The HSI: face, compass card (0x2612 its window), course arrow head and tail, heading
// bug; the DME drums (units rolling, 0x2619 its window) and course drums, TO and FROM,
// DME shutter, GS and NAV flags; the deviation bar and glideslope pointer, no window after.
inline constexpr i32 hsi_face = 0x2610;
inline constexpr i32 hsi_card = 0x2611;
inline constexpr i32 hsi_course_head = 0x2613;
inline constexpr i32 hsi_course_tail = 0x2614;
inline constexpr i32 hsi_heading_bug = 0x2616;
inline constexpr i32 hsi_dme_units = 0x2618;
inline constexpr i32 hsi_dme_digit = 0x2620;     // 0..9, then a blank
inline constexpr i32 hsi_course_digit = 0x2630;  // 0..9
inline constexpr i32 hsi_to = 0x263A;
inline constexpr i32 hsi_from = 0x263B;
inline constexpr i32 hsi_dme_shutter = 0x263D;
inline constexpr i32 hsi_gs_flag = 0x263E;
inline constexpr i32 hsi_nav_flag = 0x263F;
inline constexpr i32 hsi_deviation_bar = 0x2682;
inline constexpr i32 hsi_gs_pointer = 0x2684;
// The instrument transfer panels: faces and lighting overlays, two-image levers, the
// compass switch MAG and TRUE; the RAD/NAV button's face and its five-image light.
inline constexpr i32 gyro_capt_panel = 0x2640;
inline constexpr i32 gyro_capt_overlay = 0x2641;
inline constexpr i32 gyro_capt_switch = 0x2642;  // 2 images each
inline constexpr i32 gyro_capt_nav_switch = 0x2644;
inline constexpr i32 compass_switch = 0x2646;  // MAG, TRUE
inline constexpr i32 fo_gyro_panel = 0x2650;
inline constexpr i32 fo_gyro_overlay = 0x2651;
inline constexpr i32 fo_gyro_lever = 0x2652;  // each switch: off image, on image
inline constexpr i32 gps_switch_face = 0x2660;
inline constexpr i32 gps_switch_light = 0x2661;  // RAD dim, RAD bright, NAV dim, NAV bright, both

// Air data instruments. Strips are followed by their windows; the shutters' strips by
// theirs.
inline constexpr i32 asi_face = 0x2700;
inline constexpr i32 asi_pointer = 0x2701;
inline constexpr i32 asi_second_pointer = 0x2702;
inline constexpr i32 asi_bug = 0x2703;
inline constexpr i32 asi_speed_bug = 0x2704;
inline constexpr i32 asi_knots_drum = 0x2705;  // 0x2706 its window
inline constexpr i32 asi_mach_drum = 0x2707;   // 0x2708 its window
inline constexpr i32 asi_mach_shutter = 0x2709;
inline constexpr i32 asi_off_flag = 0x270A;
inline constexpr i32 asi_man_flag = 0x270B;
inline constexpr i32 asi_pdcs_flag = 0x270C;
inline constexpr i32 altimeter_face = 0x2710;
inline constexpr i32 altimeter_pointer = 0x2711;
inline constexpr i32 altimeter_bug = 0x2712;
inline constexpr i32 altimeter_drum = 0x2713;       // 0x2714 its window
inline constexpr i32 altimeter_baro_drum = 0x2715;  // 0x2716 its window
inline constexpr i32 altimeter_neg_flag = 0x2717;
inline constexpr i32 altimeter_shutter = 0x2718;  // 0x2719 its window
inline constexpr i32 vsi_face = 0x2720;
inline constexpr i32 vsi_needle = 0x2721;
inline constexpr i32 ra_face = 0x2728;
inline constexpr i32 ra_pointer = 0x2729;
inline constexpr i32 ra_bug = 0x272A;
inline constexpr i32 ra_flag = 0x272B;
inline constexpr i32 ra_cap = 0x272C;
// RMI and DME; the selectors show ADF then VOR, the DME strips end with a blank cell.
inline constexpr i32 rmi_face = 0x2730;
inline constexpr i32 rmi_overlay = 0x2731;
inline constexpr i32 rmi_card = 0x2732;  // 0x2733 its round window
inline constexpr i32 rmi_needle_1 = 0x2734;
inline constexpr i32 rmi_needle_2 = 0x2735;
inline constexpr i32 rmi_cap = 0x2736;
inline constexpr i32 rmi_selector_plate = 0x2737;
inline constexpr i32 rmi_selector = 0x2738;     // 2 images
inline constexpr i32 rmi_dme_drum = 0x273A;     // 0x273B its window
inline constexpr i32 rmi_dme_shutter = 0x273C;  // 0x273D its window
inline constexpr i32 rmi_needle_flag = 0x273E;
inline constexpr i32 rmi_hdg_flag = 0x273F;
inline constexpr i32 rmi_lubber = 0x2740;
// Marker lights: outer dim and bright, middle, inner; the comparator's five lenses, each
// its first (acknowledged) and second (warning) image; the marker sensitivity switch.
inline constexpr i32 omi_face = 0x2748;
inline constexpr i32 marker_outer = 0x2749;  // dim, bright
inline constexpr i32 marker_middle = 0x274B;
inline constexpr i32 marker_inner = 0x274C;
inline constexpr i32 comparator_face = 0x2750;
inline constexpr i32 comparator_mon_pwr = 0x2751;
inline constexpr i32 comparator_hdg = 0x2753;
inline constexpr i32 comparator_vg = 0x2755;
inline constexpr i32 comparator_gs = 0x2757;
inline constexpr i32 comparator_loc = 0x2759;
inline constexpr i32 marker_switch_face = 0x2760;
inline constexpr i32 marker_switch_overlay = 0x2761;
inline constexpr i32 marker_switch_toggle = 0x2762;  // 2 images: off, LOW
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
inline constexpr i32 autobrake_selector = 0x23C3;     // to 0x23C7
inline constexpr i32 antiskid_inbd_switch = 0x23C8;   // to 0x23C9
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


// Engine and fuel instruments.
inline constexpr i32 epr_face = 0x3100;
inline constexpr i32 epr_needle = 0x3101;
inline constexpr i32 epr_bug_needle = 0x3102;
inline constexpr i32 epr_drum = 0x3103;  // and its window, 0x3104
inline constexpr i32 epr_flag_m = 0x3106;
inline constexpr i32 epr_flag_off = 0x3107;
inline constexpr i32 epr_knob_cap = 0x3108;  // and the round window it turns in, 0x3109
inline constexpr i32 n1_face = 0x3110;
inline constexpr i32 n2_face = 0x3111;
inline constexpr i32 engine_needle = 0x3112;
inline constexpr i32 tach_drum = 0x3113;  // and its window, 0x3114
inline constexpr i32 ff_face_lb = 0x3118;
inline constexpr i32 ff_face_kg = 0x3119;
inline constexpr i32 egt_face = 0x3120;
inline constexpr i32 oil_press_face = 0x3121;
inline constexpr i32 oil_temp_face = 0x3122;
inline constexpr i32 oil_qty_face = 0x3123;
inline constexpr i32 oil_needle = 0x3124;
inline constexpr i32 fuel_wing_face_lb = 0x3130;
inline constexpr i32 fuel_wing_face_kg = 0x3131;
inline constexpr i32 fuel_centre_face_lb = 0x3132;
inline constexpr i32 fuel_centre_face_kg = 0x3133;
inline constexpr i32 fuel_needle = 0x3134;
inline constexpr i32 fuel_ptt_button = 0x3138;
// The control stand and its levers.
inline constexpr i32 stand_face = 0x3500;
inline constexpr i32 stand_overlay_left = 0x3501;  // lighting overlays, four in a row
inline constexpr i32 stand_overlay_centre = 0x3502;
inline constexpr i32 stand_overlay_right = 0x3503;
inline constexpr i32 stand_overlay_fire = 0x3504;
inline constexpr i32 trim_indicator_lit = 0x3508;
inline constexpr i32 trim_indicator_unlit = 0x3509;
inline constexpr i32 trim_cutout_switch = 0x3510;   // icons: 2 images
inline constexpr i32 fire_handle = 0x3512;          // 4 images: in, pulled, right, left
inline constexpr i32 fire_test_switch = 0x3516;     // 3 images: OVHT, centre, FIRE
inline constexpr i32 ovht_det_switch = 0x3519;      // 2 images
inline constexpr i32 parking_brake_lever = 0x351B;  // 2 images
inline constexpr i32 start_lever = 0x351D;          // 2 images: CUTOFF, IDLE
inline constexpr i32 thrust_lever_handle = 0x3520;
inline constexpr i32 reverse_lever_handle = 0x3521;
inline constexpr i32 speedbrake_lever_handle = 0x3522;
inline constexpr i32 flap_lever_handle = 0x3523;
inline constexpr i32 parking_brake_light = 0x3528;
inline constexpr i32 stab_trim_light = 0x3529;
inline constexpr i32 wheel_well_light = 0x352A;
inline constexpr i32 fire_handle_light = 0x352B;
inline constexpr i32 bottle_test_light_left = 0x352C;
inline constexpr i32 bottle_test_light_right = 0x352D;
inline constexpr i32 bottle_test_light_apu = 0x352E;
// The fire panel's dim/bright pairs.
inline constexpr i32 eng_1_overheat_light = 0x3530;
inline constexpr i32 apu_det_inop_light = 0x3533;
inline constexpr i32 eng_2_overheat_light = 0x3536;
inline constexpr i32 l_bottle_discharged_light = 0x3539;
inline constexpr i32 r_bottle_discharged_light = 0x353C;
inline constexpr i32 apu_bottle_discharged_light = 0x353F;
// The lever gauges' clear surfaces, each the size of its area.
inline constexpr i32 thrust_lever_surface = 0x3548;
inline constexpr i32 speedbrake_lever_surface = 0x3549;
inline constexpr i32 flap_lever_surface = 0x354A;
// The overhead: a block of identifiers per gauge, its face and lighting overlay first.
// Two-position switches take two images, three-way switches three, lenses three (dark,
// dim, bright); a needle is drawn twice, for the lit panel and the unlit one.
inline constexpr i32 ovhd_needle = 0x43F0;        // lit, then unlit
inline constexpr i32 ovhd_short_needle = 0x43F2;  // lit, then unlit

// ovhd_fuel.
inline constexpr i32 ovhd_fuel_face = 0x4400;
inline constexpr i32 ovhd_fuel_overlay = 0x4401;
inline constexpr i32 crossfeed_selector = 0x4402;
inline constexpr i32 fuel_pump_switch = 0x4404;
inline constexpr i32 fuel_heat_switch = 0x4406;
inline constexpr i32 fuel_valve_closed = 0x4408;
inline constexpr i32 filter_icing = 0x440B;
inline constexpr i32 fuel_valve_open = 0x440E;
inline constexpr i32 fuel_low_pressure = 0x4411;

// Lenses and plates several overhead gauges share.
inline constexpr i32 ovhd_pointer = 0x43F4;  // a knob's pointer, lit or not
inline constexpr i32 low_pressure_lens = 0x43F6;
inline constexpr i32 overheat_lens = 0x43F9;
inline constexpr i32 two_position_switch = 0x43FC;  // 17 by 42, the window and probe heat switches

// ovhd_gen.
inline constexpr i32 ovhd_gen_face = 0x4420;
inline constexpr i32 ovhd_gen_overlay = 0x4421;
inline constexpr i32 bus_transfer_switch = 0x4422;
inline constexpr i32 momentary_switch = 0x4424;  // released, ON, OFF
inline constexpr i32 grd_power_available = 0x4427;
inline constexpr i32 transfer_bus_off = 0x442A;
inline constexpr i32 bus_off = 0x442D;
inline constexpr i32 gen_off_bus = 0x4430;
inline constexpr i32 apu_gen_off_bus = 0x4433;
inline constexpr i32 gen_amps_dial = 0x4436;  // generator 1, then 2

// ovhd_csd.
inline constexpr i32 ovhd_csd_face = 0x4440;
inline constexpr i32 ovhd_csd_overlay = 0x4441;
inline constexpr i32 standby_power_switch = 0x4442;
inline constexpr i32 disconnect_guard = 0x4444;  // closed, open
inline constexpr i32 drive_temp_switch = 0x4446;
inline constexpr i32 csd_low_oil_pressure = 0x4448;
inline constexpr i32 csd_high_oil_temp = 0x444B;
inline constexpr i32 standby_pwr_off = 0x444E;
inline constexpr i32 drive_temp_dial = 0x4451;  // drive 1, then 2

// ovhd_elecmeter.
inline constexpr i32 ovhd_elecmeter_face = 0x4460;
inline constexpr i32 ovhd_elecmeter_overlay = 0x4461;
inline constexpr i32 battery_switch = 0x4462;
inline constexpr i32 galley_switch = 0x4464;
inline constexpr i32 meter_selector = 0x4468;  // seven detents
inline constexpr i32 elec_dials = 0x446F;      // DC amps, DC volts, frequency, AC volts

// ovhd_hyd.
inline constexpr i32 ovhd_hyd_face = 0x4480;
inline constexpr i32 ovhd_hyd_overlay = 0x4481;
inline constexpr i32 hyd_lever = 0x4482;
inline constexpr i32 hyd_pump_switch = 0x4484;

// ovhd_fltcontrol.
inline constexpr i32 ovhd_fltcontrol_face = 0x44A0;
inline constexpr i32 ovhd_fltcontrol_overlay = 0x44A1;
inline constexpr i32 flt_control_switch = 0x44A2;  // ON, OFF, STBY RUD from the bottom
inline constexpr i32 alt_flaps_master_switch = 0x44A5;
inline constexpr i32 alt_flaps_switch = 0x44A7;  // OFF, DOWN, UP
inline constexpr i32 spoiler_switch = 0x44AA;
inline constexpr i32 yaw_damper_switch = 0x44AC;
inline constexpr i32 stby_low_pressure = 0x44AE;
inline constexpr i32 stby_low_quantity = 0x44B1;
inline constexpr i32 feel_diff_press = 0x44B4;
inline constexpr i32 yaw_damper_light = 0x44B7;
inline constexpr i32 mach_trim_fail = 0x44BA;

// ovhd_pneu.
inline constexpr i32 ovhd_pneu_face = 0x44C0;
inline constexpr i32 ovhd_pneu_overlay = 0x44C1;
inline constexpr i32 gasper_switch = 0x44C2;
inline constexpr i32 bleed_switch = 0x44C4;      // packs and bleeds, 27 by 82
inline constexpr i32 isolation_switch = 0x44C6;  // AUTO, OPEN, CLOSE
inline constexpr i32 dual_bleed = 0x44C9;
inline constexpr i32 ram_door_full_open = 0x44CC;
inline constexpr i32 pack_trip_off = 0x44CF;
inline constexpr i32 wing_body_overheat = 0x44D2;
inline constexpr i32 bleed_trip_off = 0x44D5;
inline constexpr i32 duct_press_dial = 0x44D8;

// ovhd_doorcvr.
inline constexpr i32 ovhd_doorcvr_face = 0x44E0;
inline constexpr i32 ovhd_doorcvr_overlay = 0x44E1;
inline constexpr i32 fwd_entry = 0x44E2;

// ovhd_ac.
inline constexpr i32 ovhd_ac_face = 0x4500;
inline constexpr i32 ovhd_ac_overlay = 0x4501;
inline constexpr i32 temp_source_selector = 0x4502;
inline constexpr i32 duct_overheat = 0x4504;

// ovhd_press2.
inline constexpr i32 ovhd_press2_face = 0x4520;
inline constexpr i32 ovhd_press2_overlay = 0x4521;
inline constexpr i32 smoke_clearance_switch = 0x4522;
inline constexpr i32 cabin_climb_dial = 0x4525;
// Its meters keep their size on the smaller panel, and their needles with them.
inline constexpr i32 press2_needle = 0x4526;        // lit, then unlit
inline constexpr i32 press2_short_needle = 0x4528;  // lit, then unlit

// ovhd_apu.
inline constexpr i32 ovhd_apu_face = 0x4540;
inline constexpr i32 ovhd_apu_overlay = 0x4541;
inline constexpr i32 apu_low_oil_quantity = 0x4542;
inline constexpr i32 apu_low_oil_pressure = 0x4545;
inline constexpr i32 apu_high_oil_temp = 0x4548;
inline constexpr i32 apu_over_speed = 0x454B;
inline constexpr i32 apu_egt_dial = 0x454E;

// ovhd_seat_belt.
inline constexpr i32 ovhd_seat_belt_face = 0x4560;
inline constexpr i32 ovhd_seat_belt_overlay = 0x4561;
inline constexpr i32 lighting_knob = 0x4562;  // OFF, ON
inline constexpr i32 equip_cooling_switch = 0x4564;
inline constexpr i32 emer_exit_guard = 0x4566;    // open, closed
inline constexpr i32 sign_switch = 0x4568;        // OFF, AUTO, ON
inline constexpr i32 wiper_knob = 0x456B;         // PARK, OFF, LOW, 1/2, 3/4, HIGH
inline constexpr i32 not_armed = 0x4571;          // dim, bright
inline constexpr i32 equip_cooling_off = 0x4573;  // dim, bright
inline constexpr i32 call_light = 0x4575;

// ovhd_iceprot.
inline constexpr i32 ovhd_iceprot_face = 0x4580;
inline constexpr i32 ovhd_iceprot_overlay = 0x4581;
inline constexpr i32 anti_ice_switch = 0x4582;  // centre, lower, upper
inline constexpr i32 window_overheat = 0x4585;
inline constexpr i32 window_on = 0x4588;
inline constexpr i32 valve_open = 0x458B;
inline constexpr i32 probe_lights = 0x458E;  // seven lenses, three images each

// ovhd_press.
inline constexpr i32 ovhd_press_face = 0x45C0;
inline constexpr i32 ovhd_press_overlay = 0x45C1;
inline constexpr i32 flt_alt_knob = 0x45C2;  // two frames
inline constexpr i32 flt_grd_switch = 0x45C4;
inline constexpr i32 outflow_switch = 0x45C6;  // centre, OPEN, CLOSE
inline constexpr i32 auto_fail = 0x45C9;
inline constexpr i32 off_sched_descent = 0x45CC;
inline constexpr i32 standby_light = 0x45CF;
inline constexpr i32 manual_light = 0x45D2;
inline constexpr i32 outflow_dial = 0x45D5;
inline constexpr i32 press_drum = 0x45D6;        // strip and its window, lit
inline constexpr i32 press_drum_unlit = 0x45D8;  // strip and its window, unlit
inline constexpr i32 press_rate_dial = 0x45DA;

// lights: the forward overhead strip.
inline constexpr i32 lights_face = 0x4600;
inline constexpr i32 lights_overlay = 0x4601;
inline constexpr i32 inboard_on = 0x4602;
inline constexpr i32 inboard_off = 0x4603;
inline constexpr i32 outboard_switch = 0x4604;
inline constexpr i32 runway_turnoff_switch = 0x4606;
inline constexpr i32 taxi_switch = 0x4608;
inline constexpr i32 apu_switch = 0x460A;           // OFF, ON, START
inline constexpr i32 engine_start_switch = 0x460D;  // GRD, OFF, LOW IGN, FLT
inline constexpr i32 stab_switch = 0x4611;
inline constexpr i32 position_switch = 0x4612;     // STEADY, OFF, STROBE & STEADY
inline constexpr i32 strip_light_switch = 0x4615;  // anti-collision and wheel well
inline constexpr i32 wing_switch = 0x4617;
}  // namespace cv::bitmap
