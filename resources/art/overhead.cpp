// The aft overhead and the forward lights strip: each gauge's face and lighting overlay,
// its switch pictures sized to their areas, its lenses, the meters' faces marked where
// their needles point, the needles, pointers and drum strips.
#include "overhead/dials.h"
#include "resources/art/art.h"
#include "resources/bitmaps.h"

namespace cv::art {
namespace {

namespace b = bitmap;

constexpr face_row faces[] = {
    {b::ovhd_fuel_face, 179, 272},
    {b::ovhd_apu_face, 181, 84},
    {b::ovhd_seat_belt_face, 94, 646},
    {b::ovhd_gen_face, 181, 190},
    {b::ovhd_csd_face, 170, 188},
    {b::ovhd_elecmeter_face, 255, 310},
    {b::ovhd_hyd_face, 172, 105},
    {b::ovhd_fltcontrol_face, 168, 246},
    {b::ovhd_pneu_face, 162, 249},
    {b::ovhd_press_face, 174, 194},
    {b::ovhd_press2_face, 181, 195},
    {b::ovhd_doorcvr_face, 186, 108},
    {b::ovhd_iceprot_face, 186, 303},
    {b::ovhd_ac_face, 172, 183},
    {b::lights_face, 1084, 140},
    // The CALL light.
    {b::call_light, 30, 20, ink::blue, false},
};

constexpr overlay_row overlays[] = {
    {b::ovhd_fuel_overlay, b::ovhd_fuel_face},
    {b::ovhd_apu_overlay, b::ovhd_apu_face},
    {b::ovhd_seat_belt_overlay, b::ovhd_seat_belt_face},
    {b::ovhd_gen_overlay, b::ovhd_gen_face},
    {b::ovhd_csd_overlay, b::ovhd_csd_face},
    {b::ovhd_elecmeter_overlay, b::ovhd_elecmeter_face},
    {b::ovhd_hyd_overlay, b::ovhd_hyd_face},
    {b::ovhd_fltcontrol_overlay, b::ovhd_fltcontrol_face},
    {b::ovhd_pneu_overlay, b::ovhd_pneu_face},
    {b::ovhd_press_overlay, b::ovhd_press_face},
    {b::ovhd_press2_overlay, b::ovhd_press2_face},
    {b::ovhd_doorcvr_overlay, b::ovhd_doorcvr_face},
    {b::ovhd_iceprot_overlay, b::ovhd_iceprot_face},
    {b::ovhd_ac_overlay, b::ovhd_ac_face},
    {b::lights_overlay, b::lights_face},
};

// Switches that read 1 when on show ON up (counted from the bottom); the OFF flags and
// the inverted pictures count from the top; switches resting at 0 show the centre first.
constexpr toggle_row toggles[] = {
    {b::fuel_pump_switch, 22, 32, 2, false, true},
    {b::fuel_heat_switch, 27, 33, 2, false, true},
    {b::two_position_switch, 12, 29},
    {b::bus_transfer_switch, 58, 25},
    {b::momentary_switch, 20, 28, 3, false, false, true},
    {b::standby_power_switch, 59, 24, 2, true},
    {b::drive_temp_switch, 17, 36},
    {b::battery_switch, 81, 56, 2, false, true},
    {b::galley_switch, 27, 52, 2, false, true},
    {b::hyd_lever, 29, 20, 2, true},
    {b::hyd_pump_switch, 20, 29, 2, false, true},
    {b::flt_control_switch, 28, 57, 3, false, true},
    {b::alt_flaps_master_switch, 27, 54, 2, false, true},
    {b::alt_flaps_switch, 17, 36, 3, false, false, true},
    {b::spoiler_switch, 28, 58},
    {b::yaw_damper_switch, 17, 36},
    {b::gasper_switch, 12, 29},
    {b::bleed_switch, 19, 44},
    {b::isolation_switch, 19, 44, 3, false, false, true},
    {b::smoke_clearance_switch, 46, 27, 2, true},
    {b::equip_cooling_switch, 30, 56, 2, false, true},
    {b::sign_switch, 38, 60, 3},
    {b::anti_ice_switch, 12, 29, 3, false, false, true},
    {b::flt_grd_switch, 29, 12, 2, true},
    {b::outflow_switch, 41, 17, 3, true, false, true},
    // The strip's toggles all of one size, as on the aircraft, each centred on its areas.
    {b::inboard_on, 40, 64},
    {b::outboard_switch, 40, 64, 2, false, true},
    {b::runway_turnoff_switch, 40, 54, 2, false, true},
    {b::taxi_switch, 40, 44, 2, false, true},
    {b::apu_switch, 45, 100, 3},
    {b::position_switch, 56, 92, 3},
    {b::strip_light_switch, 40, 75, 2, false, true},
};

constexpr rotary_row rotaries[] = {
    {b::crossfeed_selector, 38, 36, {0, 90}, 2},
    {b::meter_selector, 62, 62, {-120, -80, -40, 0, 40, 80, 120}, 7, ink::white, 20},
    {b::temp_source_selector, 36, 35, {-45, 45}, 2},
    {b::lighting_knob, 40, 38, {-45, 45}, 2},
    {b::wiper_knob, 78, 58, {-100, -60, -20, 20, 60, 100}, 6},
    {b::flt_alt_knob, 45, 25, {-20, 20}, 2},
    {b::engine_start_switch, 88, 99, {-90, -30, 30, 90}, 4, ink::white, 30},
};

constexpr guard_row guards[] = {
    {b::disconnect_guard, 30, 60},
    {b::emer_exit_guard, 28, 80, ink::red, true},
};

constexpr lens_row lenses[] = {
    {b::fuel_valve_closed, 40, 20, ink::blue, "VALVE\nCLOSED"},
    {b::filter_icing, 40, 20, ink::amber, "FILTER\nICING"},
    {b::fuel_valve_open, 40, 20, ink::blue, "VALVE\nOPEN"},
    {b::fuel_low_pressure, 34, 20, ink::amber, "LOW\nPRESS"},
    {b::low_pressure_lens, 34, 20, ink::amber, "LOW\nPRESS"},
    {b::overheat_lens, 40, 20, ink::amber, "OVER\nHEAT"},
    {b::grd_power_available, 42, 20, ink::blue, "GRD POWER\nAVAILABLE"},
    {b::transfer_bus_off, 40, 20, ink::amber, "TRANSFER\nBUS OFF"},
    {b::bus_off, 40, 20, ink::amber, "BUS\nOFF"},
    {b::gen_off_bus, 40, 20, ink::blue, "GEN OFF\nBUS"},
    {b::apu_gen_off_bus, 40, 20, ink::blue, "APU GEN\nOFF BUS"},
    {b::csd_low_oil_pressure, 40, 20, ink::amber, "LOW OIL\nPRESSURE"},
    {b::csd_high_oil_temp, 40, 20, ink::amber, "HIGH OIL\nTEMP"},
    {b::standby_pwr_off, 40, 20, ink::amber, "STANDBY\nPWR OFF"},
    {b::stby_low_pressure, 40, 20, ink::amber, "STBY LOW\nPRESSURE"},
    {b::stby_low_quantity, 40, 20, ink::amber, "STBY LOW\nQUANTITY"},
    {b::feel_diff_press, 40, 20, ink::amber, "FEEL DIFF\nPRESS"},
    {b::yaw_damper_light, 40, 20, ink::amber, "YAW\nDAMPER"},
    {b::mach_trim_fail, 40, 20, ink::amber, "MACH TRIM\nFAIL"},
    {b::dual_bleed, 40, 20, ink::amber, "DUAL\nBLEED"},
    {b::ram_door_full_open, 40, 20, ink::blue, "RAM DOOR\nFULL OPEN"},
    {b::pack_trip_off, 40, 20, ink::amber, "PACK TRIP\nOFF"},
    {b::wing_body_overheat, 40, 20, ink::amber, "WING-BODY\nOVERHEAT"},
    {b::bleed_trip_off, 40, 20, ink::amber, "BLEED TRIP\nOFF"},
    {b::fwd_entry, 44, 22, ink::amber, "FWD\nENTRY"},
    {b::duct_overheat, 40, 20, ink::amber, "DUCT\nOVERHEAT"},
    {b::apu_low_oil_quantity, 40, 20, ink::blue, "LOW OIL\nQUANTITY"},
    {b::apu_low_oil_pressure, 40, 20, ink::amber, "LOW OIL\nPRESSURE"},
    {b::apu_high_oil_temp, 40, 20, ink::amber, "HIGH OIL\nTEMP"},
    {b::apu_over_speed, 40, 20, ink::amber, "OVER\nSPEED"},
    {b::window_overheat, 34, 17, ink::amber, "OVER\nHEAT"},
    {b::window_on, 34, 17, ink::green, "ON"},
    {b::valve_open, 34, 17, ink::blue, "VALVE\nOPEN"},
    {b::probe_lights, 34, 17, ink::amber, "CAPT\nPITOT"},
    {b::probe_lights + 3, 34, 17, ink::amber, "F/O\nSTATIC"},
    {b::probe_lights + 6, 34, 17, ink::amber, "L ELEV\nPITOT"},
    {b::probe_lights + 9, 34, 17, ink::amber, "TEMP\nPROBE"},
    {b::probe_lights + 12, 34, 17, ink::amber, "F/O\nPITOT"},
    {b::probe_lights + 15, 34, 17, ink::amber, "CAPT\nSTATIC"},
    {b::probe_lights + 18, 34, 17, ink::amber, "R ELEV\nPITOT"},
    {b::auto_fail, 40, 20, ink::amber, "AUTO\nFAIL"},
    {b::off_sched_descent, 40, 20, ink::amber, "OFF SCHED\nDESCENT"},
    {b::standby_light, 40, 20, ink::green, "STANDBY"},
    {b::manual_light, 40, 20, ink::green, "MANUAL"},
    {b::not_armed, 38, 20, ink::amber, "NOT\nARMED", true},
    {b::equip_cooling_off, 40, 20, ink::amber, "OFF", true},
};

constexpr lens_place_row lens_places[] = {
    {b::ovhd_seat_belt_face, b::not_armed, 6, 240},
    {b::ovhd_seat_belt_face, b::equip_cooling_off, 8, 148},
};

// Lit needles glow warm white; the knobs' pointers look the same lit or not.
constexpr needle_row needles[] = {
    {b::ovhd_needle, 5, 24, 2, 21, ink::warm_white},        {b::ovhd_needle + 1, 5, 24, 2, 21, ink::white},
    {b::ovhd_short_needle, 4, 15, 2, 13, ink::warm_white},  {b::ovhd_short_needle + 1, 4, 15, 2, 13, ink::white},
    {b::ovhd_pointer, 4, 13, 2, 11, ink::white, false},     {b::press2_needle, 7, 34, 3, 30, ink::warm_white},
    {b::press2_needle + 1, 7, 34, 3, 30, ink::white},       {b::press2_short_needle, 5, 22, 2, 19, ink::warm_white},
    {b::press2_short_needle + 1, 5, 22, 2, 19, ink::white},
};

constexpr drum_row drums[] = {
    {b::press_drum, 12, 18, false, false, true, 10, ink::warm_white},
    {b::press_drum_unlit, 12, 18},
};

namespace d = overhead::dials;
template <std::size_t N>
constexpr dial_row marked(const d::meter<N>& m, std::span<const scale_point> marks, f64 minor, f64 major,
                          f64 numerals = 0, f64 divisor = 1, bool point_marks = false) {
  return {m.at.id,  m.at.w,  m.at.h,     m.at.pivot_x, m.at.pivot_y, m.at.radius,     marks,  minor, major,
          numerals, divisor, ink::black, point_marks,  false,        m.at.printed_on, m.at.x, m.at.y};
}

constexpr dial_row dials[] = {
    marked(d::fuel_temp, d::fuel_temp_marks, 10, 50, 50),
    marked(d::apu_egt, d::apu_egt_marks, 100, 400),
    marked(d::apu_amps, d::apu_amps_marks, 25, 100),
    marked(d::gen_1_amps, d::gen_1_amps_marks, 25, 100),
    marked(d::gen_2_amps, d::gen_2_amps_marks, 25, 100),
    marked(d::csd_1_temp, d::csd_1_temp_marks, 20, 40),
    marked(d::csd_2_temp, d::csd_2_temp_marks, 20, 40),
    marked(d::dc_amps, d::dc_amps_marks, 10, 40, 80),
    marked(d::dc_volts, d::dc_volts_marks, 5, 10, 20),
    // Numerals at the scale's ends only: the middle one runs into them at this size.
    marked(d::frequency, d::frequency_marks, 5, 10, 40),
    marked(d::ac_volts, d::ac_volts_marks, 5, 15, 30),
    marked(d::duct_press, d::duct_press_marks, 10, 50, 50),
    marked(d::outflow_valve, d::outflow_valve_marks, 1000, 3000),
    marked(d::press_rate, d::press_rate_marks, 0, 0, 0, 1, true),
    // The mode selector's knob at its mouse areas, its detents marked on the plate round it.
    {d::press_mode.at.id, 50, 50, 25, 25, d::press_mode.at.radius, d::press_mode_marks, 0, 0, 0, 1, ink::black, true,
     true, d::press_mode.at.printed_on, d::press_mode.at.x, d::press_mode.at.y},
    marked(d::cabin_altitude, d::cabin_altitude_marks, 1000, 5000, 10000, 1000),
    {d::cabin_diff.at.id, 80, 80, 40, 40, d::cabin_diff.at.radius, d::cabin_diff_marks, 1, 2, 0, 1, ink::black, false,
     true, d::cabin_diff.at.printed_on, d::cabin_diff.at.x, d::cabin_diff.at.y},
    marked(d::cabin_climb, d::cabin_climb_marks, 500, 1000, 4000, 1000),
    marked(d::duct_temp, d::duct_temp_marks, 10, 50),
    marked(d::air_mix_left, d::air_mix_left_marks, 20, 40),
    marked(d::air_mix_right, d::air_mix_right_marks, 20, 40),
    marked(d::temp_select_left, d::temp_select_left_marks, 0, 0, 0, 1, true),
    marked(d::temp_select_right, d::temp_select_right_marks, 0, 0, 0, 1, true),
};

// The selectors' MANUAL arc and AUTO arc.
constexpr range_row ranges[] = {
    {d::temp_select_left_key, 0, 10, ink::grey},
    {d::temp_select_left_key, 10, 30, ink::blue},
    {d::temp_select_right_key, 0, 10, ink::grey},
    {d::temp_select_right_key, 10, 30, ink::blue},
};

constexpr legend_row legends[] = {
    {b::ovhd_fuel_face, "FUEL TEMP", 90, 67, 7},
    {b::ovhd_fuel_face, "1 HEAT", 33, 120, 7},
    {b::ovhd_fuel_face, "2 HEAT", 145, 120, 7},
    {b::ovhd_fuel_face, "CROSSFEED", 90, 137, 7},
    {b::ovhd_fuel_face, "CTR", 45, 181, 7},
    {b::ovhd_fuel_face, "AFT", 23, 258, 7},
    {b::ovhd_fuel_face, "FWD", 61, 258, 7},
    {b::ovhd_fuel_face, "FWD", 118, 258, 7},
    {b::ovhd_fuel_face, "AFT", 156, 258, 7},
    {b::ovhd_fuel_face, "FUEL PUMPS", 90, 268, 7},
    {b::ovhd_apu_face, "APU", 90, 64},
    {b::ovhd_apu_face, "EGT", 24, 80, 7},
    {b::ovhd_apu_face, "AMPS", 157, 80, 7},
    {b::ovhd_seat_belt_face, "CIRCUIT BREAKER", 47, 61, 7},
    {b::ovhd_seat_belt_face, "PANEL", 47, 118, 7},
    {b::ovhd_seat_belt_face, "EQUIP COOLING", 47, 197, 7},
    {b::ovhd_seat_belt_face, "EMER EXIT", 47, 301, 7},
    {b::ovhd_seat_belt_face, "LIGHTS", 47, 311, 7},
    {b::ovhd_seat_belt_face, "NO", 24, 393, 7},
    {b::ovhd_seat_belt_face, "SMOKING", 24, 403, 7},
    {b::ovhd_seat_belt_face, "FASTEN", 70, 393, 7},
    {b::ovhd_seat_belt_face, "BELTS", 70, 403, 7},
    {b::ovhd_seat_belt_face, "ATTEND", 23, 452, 7},
    {b::ovhd_seat_belt_face, "GRD CALL", 69, 452, 7},
    {b::ovhd_seat_belt_face, "RAIN", 47, 492, 7},
    {b::ovhd_seat_belt_face, "REPELLENT", 47, 502, 7},
    {b::ovhd_seat_belt_face, "WIPER", 47, 548, 7},
    {b::call_light, "CALL", 15, 14, 7, ink::white},
    {b::ovhd_gen_face, "GRD PWR", 91, 34, 7},
    {b::ovhd_gen_face, "BUS TRANS", 91, 122, 7},
    {b::ovhd_gen_face, "GEN 1", 33, 184, 7},
    {b::ovhd_gen_face, "APU GEN", 91, 184, 7},
    {b::ovhd_gen_face, "GEN 2", 149, 184, 7},
    // Above the guards: below them sit the HIGH OIL TEMP lights.
    {b::ovhd_csd_face, "DISCONNECT", 32, 70, 7},
    {b::ovhd_csd_face, "DISCONNECT", 138, 70, 7},
    {b::ovhd_csd_face, "STANDBY POWER", 85, 33, 7},
    {b::ovhd_csd_face, "DRIVE TEMP", 85, 82, 7},
    // The meters' headings above them; each selector's positions round its knob, where its
    // pointer stops.
    {b::ovhd_elecmeter_face, "DC", 50, 12, 7},
    {b::ovhd_elecmeter_face, "AC", 205, 12, 7},
    {b::ovhd_elecmeter_face, "STBY", 27, 238, 7, ink::white, anchor::right},
    {b::ovhd_elecmeter_face, "PWR", 27, 248, 7, ink::white, anchor::right},
    {b::ovhd_elecmeter_face, "BAT", 22, 214, 7, ink::white, anchor::right},
    {b::ovhd_elecmeter_face, "BUS", 22, 224, 7, ink::white, anchor::right},
    {b::ovhd_elecmeter_face, "BAT", 34, 198, 7, ink::white, anchor::right},
    {b::ovhd_elecmeter_face, "BAT", 55, 190, 7},
    {b::ovhd_elecmeter_face, "TR1", 76, 198, 7, ink::white, anchor::left},
    {b::ovhd_elecmeter_face, "TR2", 88, 219, 7, ink::white, anchor::left},
    {b::ovhd_elecmeter_face, "TR3", 88, 241, 7, ink::white, anchor::left},
    {b::ovhd_elecmeter_face, "STBY", 164, 231, 7, ink::white, anchor::right},
    {b::ovhd_elecmeter_face, "PWR", 164, 241, 7, ink::white, anchor::right},
    {b::ovhd_elecmeter_face, "GRD", 159, 210, 7, ink::white, anchor::right},
    {b::ovhd_elecmeter_face, "PWR", 159, 220, 7, ink::white, anchor::right},
    {b::ovhd_elecmeter_face, "GEN 1", 171, 198, 7, ink::white, anchor::right},
    {b::ovhd_elecmeter_face, "APU", 192, 180, 7},
    {b::ovhd_elecmeter_face, "GEN", 192, 190, 7},
    {b::ovhd_elecmeter_face, "GEN 2", 213, 198, 7, ink::white, anchor::left},
    {b::ovhd_elecmeter_face, "INV", 225, 219, 7, ink::white, anchor::left},
    {b::ovhd_elecmeter_face, "TEST", 220, 243, 7, ink::white, anchor::left},
    {b::ovhd_elecmeter_face, "BAT", 74, 250, 7},
    {b::ovhd_elecmeter_face, "GALLEY", 146, 250, 7},
    {b::ovhd_elecmeter_face, "RESID VOLTS", 206, 270, 7},
    {b::ovhd_hyd_face, "HYDRAULIC PUMPS", 86, 101, 7},
    // Each pump's name above its lights.
    {b::ovhd_hyd_face, "ENG 1", 21, 34, 7},
    {b::ovhd_hyd_face, "ENG 2", 58, 34, 7},
    {b::ovhd_hyd_face, "ELEC 1", 104, 12, 7},
    {b::ovhd_hyd_face, "ELEC 2", 146, 12, 7},
    {b::ovhd_fltcontrol_face, "FLT CONTROL", 64, 96, 7},
    // A and B beside their LOW PRESSURE lights.
    {b::ovhd_fltcontrol_face, "A", 19, 19, 7, ink::white, anchor::right},
    {b::ovhd_fltcontrol_face, "B", 69, 19, 7, ink::white, anchor::right},
    {b::ovhd_fltcontrol_face, "ALTERNATE", 134, 80, 7},
    {b::ovhd_fltcontrol_face, "FLAPS", 134, 90, 7},
    {b::ovhd_fltcontrol_face, "SPOILER", 54, 173, 7},
    {b::ovhd_fltcontrol_face, "MACH TRIM", 138, 211, 7},
    {b::ovhd_fltcontrol_face, "TEST", 138, 221, 7},
    {b::ovhd_pneu_face, "DUCT PRESS", 80, 63, 7, ink::white, anchor::centre, true},
    {b::ovhd_pneu_face, "L PACK", 24, 129, 7},
    {b::ovhd_pneu_face, "R PACK", 138, 129, 7},
    {b::ovhd_pneu_face, "ISOLATION VALVE", 81, 95, 7},
    {b::ovhd_pneu_face, "TRIP", 107, 209, 7},
    {b::ovhd_pneu_face, "RESET", 107, 219, 7},
    {b::ovhd_pneu_face, "OVHT", 140, 62, 7},
    {b::ovhd_pneu_face, "TEST", 140, 72, 7},
    {b::ovhd_pneu_face, "APU BLEED", 81, 199, 7},
    {b::ovhd_press_face, "FLT ALT", 50, 56, 7},
    {b::ovhd_press_face, "CAB ALT", 50, 119, 7},
    {b::ovhd_press_face, "LAND ALT", 118, 89, 7},
    {b::ovhd_press_face, "00", 70, 74, 8, ink::white, anchor::left},
    {b::ovhd_press_face, "00", 70, 137, 8, ink::white, anchor::left},
    {b::ovhd_press_face, "00", 138, 107, 8, ink::white, anchor::left},
    {b::ovhd_press_face, "FLT", 33, 186, 7, ink::white, anchor::right},
    {b::ovhd_press_face, "GRD", 68, 186, 7, ink::white, anchor::left},
    // The mode selector's detents over the top of its knob: CHECK, AUTO, STBY, MAN AC, MAN DC.
    {b::ovhd_press_face, "CHECK", 113, 168, 7, ink::white, anchor::right},
    {b::ovhd_press_face, "AUTO", 114, 156, 7, ink::white, anchor::right},
    {b::ovhd_press_face, "STBY", 128, 146, 7},
    {b::ovhd_press_face, "MAN", 158, 146, 7},
    {b::ovhd_press_face, "AC", 145, 156, 7, ink::white, anchor::left},
    {b::ovhd_press_face, "DC", 147, 168, 7, ink::white, anchor::left},
    {b::ovhd_press_face, "CLOSE  OPEN", 140, 75, 7},
    {b::ovhd_press2_face, "CABIN ALT", 54, 98, 7},
    {b::ovhd_press2_face, "CABIN CLIMB", 54, 186, 7},
    {b::ovhd_press2_face, "ALT HORN", 148, 24, 7},
    {b::ovhd_press2_face, "CUTOUT", 148, 67, 7},
    {b::ovhd_press2_face, "SMOKE", 148, 96, 7},
    {b::ovhd_press2_face, "CLEARANCE", 148, 106, 7},
    {b::ovhd_doorcvr_face, "VOICE RECORDER", 119, 56, 7},
    {b::ovhd_iceprot_face, "WINDOW HEAT", 93, 11, 7},
    {b::ovhd_iceprot_face, "PITOT STATIC", 93, 152, 7},
    {b::ovhd_iceprot_face, "WING ANTI-ICE", 52, 301, 7},
    {b::ovhd_iceprot_face, "ENG ANTI-ICE", 138, 301, 7},
    {b::ovhd_ac_face, "TEMP SOURCE", 90, 73, 7},
    {b::ovhd_ac_face, "DUCT TEMP", 86, 127, 7},
    {b::ovhd_ac_face, "AUTO", 50, 176, 7},
    {b::ovhd_ac_face, "AUTO", 122, 176, 7},
    // The meters' own figures where the dial numerals would crowd the needle.
    {b::apu_egt_dial, "0", 7, 39, 7},
    {b::apu_egt_dial, "800", 30, 39, 7},
    {d::apu_amps_key, "0", 7, 39, 7},
    {d::apu_amps_key, "200", 31, 39, 7},
    {b::gen_amps_dial, "0", 7, 39, 7},
    {b::gen_amps_dial, "200", 31, 39, 7},
    {b::gen_amps_dial + 1, "0", 7, 39, 7},
    {b::gen_amps_dial + 1, "200", 31, 39, 7},
    {b::drive_temp_dial, "40", 7, 35, 7},
    {b::drive_temp_dial, "160", 27, 35, 7},
    {b::drive_temp_dial + 1, "40", 7, 35, 7},
    {b::drive_temp_dial + 1, "160", 27, 35, 7},
    {b::elec_dials, "AMPS", 35, 64, 7},
    {b::elec_dials + 1, "VOLTS", 35, 64, 7},
    {b::elec_dials + 2, "CPS", 35, 64, 7},
    {b::elec_dials + 3, "VOLTS", 35, 64, 7},
    {b::duct_press_dial, "PSI", 25, 48, 7},
    {b::outflow_dial, "VALVE", 21, 37, 7},
    {d::cabin_altitude_key, "x1000", 40, 31, 7},
    {b::cabin_climb_dial, "UP", 52, 14, 7},
    {b::cabin_climb_dial, "DN", 52, 62, 7},
    {d::duct_temp_key, "0", 4, 25, 7},
    {d::duct_temp_key, "100", 34, 25, 7, ink::white, anchor::right},
    {d::air_mix_left_key, "C", 7, 25, 7},
    {d::air_mix_left_key, "H", 28, 25, 7},
    {d::air_mix_right_key, "C", 7, 25, 7},
    {d::air_mix_right_key, "H", 28, 25, 7},
    {b::lights_face, "LANDING", 115, 112, 8},
    {b::lights_face, "OUTBD", 62, 26, 7},
    {b::lights_face, "INBD", 169, 26, 7},
    // Above their switches: the APU message's window lies below them.
    {b::lights_face, "RUNWAY TURNOFF", 285, 20, 7},
    {b::lights_face, "TAXI", 364, 24, 7},
    {b::lights_face, "APU", 432, 136, 7},
    {b::lights_face, "ENGINE START", 583, 136, 7},
    {b::lights_face, "STAB", 833, 90, 7},
    // The APU switch's, the ENGINE START knobs' and the POSITION switch's positions.
    {b::lights_face, "OFF", 407, 56, 7, ink::white, anchor::right},
    {b::lights_face, "ON", 407, 73, 7, ink::white, anchor::right},
    {b::lights_face, "START", 407, 90, 7, ink::white, anchor::right},
    {b::lights_face, "GRD", 496, 80, 7, ink::white, anchor::right},
    {b::lights_face, "OFF", 509, 44, 7},
    {b::lights_face, "LOW IGN", 550, 44, 7},
    {b::lights_face, "FLT", 562, 80, 7, ink::white, anchor::left},
    {b::lights_face, "GRD", 605, 80, 7, ink::white, anchor::right},
    {b::lights_face, "OFF", 618, 44, 7},
    {b::lights_face, "LOW IGN", 659, 44, 7},
    {b::lights_face, "FLT", 671, 80, 7, ink::white, anchor::left},
    {b::lights_face, "STEADY", 909, 33, 7, ink::white, anchor::left},
    {b::lights_face, "OFF", 909, 62, 7, ink::white, anchor::left},
    {b::lights_face, "STROBE", 902, 81, 7, ink::white, anchor::left},
    {b::lights_face, "& STEADY", 902, 91, 7, ink::white, anchor::left},
    {b::lights_face, "POSITION", 892, 118, 7},
    {b::lights_face, "ANTI", 962, 103, 7},
    {b::lights_face, "COLLISION", 962, 112, 7},
    {b::lights_face, "WING", 1013, 87, 7},
    {b::lights_face, "WHEEL", 1062, 103, 7},
    {b::lights_face, "WELL", 1062, 112, 7},
};

// Push buttons at their mouse areas: ATTEND, GRD CALL, the rain repellent pair; the
// STAB and WING buttons of the lights strip; the bleed panel's two.
constexpr button_row buttons[] = {
    {b::ovhd_fltcontrol_face, 128, 225, 20, 14}, {b::ovhd_seat_belt_face, 9, 414, 28, 28},
    {b::ovhd_seat_belt_face, 55, 414, 28, 28},   {b::ovhd_seat_belt_face, 14, 506, 28, 28},
    {b::ovhd_seat_belt_face, 52, 506, 28, 28},   {b::lights_face, 819, 48, 28, 28},
    {b::lights_face, 999, 45, 28, 28},           {b::ovhd_press2_face, 135, 31, 26, 26},  // ALT HORN CUTOUT
    {b::ovhd_pneu_face, 130, 76, 19, 20},        {b::ovhd_pneu_face, 98, 223, 19, 20},    // OVHT TEST, TRIP RESET
};

// The mode selector; the CAB ALT and LAND ALT knobs (FLT ALT's is a picture: it turns).
constexpr face_knob_row face_knobs[] = {
    {b::ovhd_press_face, 128, 170, 11}, {b::ovhd_press_face, 50, 157, 10}, {b::ovhd_press_face, 113, 125, 10}};

// The STAB and WING pictures are clear: their buttons are the strip's own.
constexpr surface_row surfaces[] = {{b::stab_switch, 40, 75}, {b::wing_switch, 40, 75}};

// The APU message's window on the lights strip: its amber text lights dark glass, as a lens.
constexpr box_row boxes[] = {
    {b::lights_face, 293, 91, 96, 22, ink::bezel},
    {b::lights_face, 295, 93, 92, 18, ink::black},
};

}  // namespace

extern const sheet overhead_sheet{.name = "overhead",
                                  .faces = faces,
                                  .legends = legends,
                                  .overlays = overlays,
                                  .dials = dials,
                                  .ranges = ranges,
                                  .needles = needles,
                                  .lenses = lenses,
                                  .lens_places = lens_places,
                                  .toggles = toggles,
                                  .rotaries = rotaries,
                                  .guards = guards,
                                  .drums = drums,
                                  .boxes = boxes,
                                  .surfaces = surfaces,
                                  .buttons = buttons,
                                  .face_knobs = face_knobs};

}  // namespace cv::art
