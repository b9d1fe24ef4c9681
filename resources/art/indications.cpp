// The main panel's gear, brake, trim and windshear indications and the altitude alert:
// gear lights, autobrake panel, ANTI SKID INOP, STAB OUT OF TRIM, the yaw damper scale,
// WIND SHR, ALTITUDE ALERT and the alert selector with its drums.
#include "resources/art/art.h"
#include "resources/bitmaps.h"

namespace cv::art {
namespace {

constexpr face_row faces[] = {
    {bitmap::gear_lights_face, 30, 47, ink::black, false},   {bitmap::windshear_face, 35, 34, ink::black, false},
    {bitmap::alt_alert_face, 49, 25, ink::black, false},     {bitmap::out_of_trim_face, 50, 24, ink::black, false},
    {bitmap::autobrake_plate, 102, 270, ink::panel, true},   {bitmap::antiskid_face, 101, 24, ink::bezel, false},
    {bitmap::yaw_damper_scale, 150, 73, ink::black, false}, {bitmap::alt_alert_plate, 157, 65, ink::panel, true},
    {bitmap::alt_alert_frame, 126, 28, ink::black, false},
};

constexpr lens_row lenses[] = {
    {bitmap::gear_red, 30, 23, ink::red, "GEAR", true},
    {bitmap::gear_green, 30, 23, ink::green, "GEAR", true},
    {bitmap::windshear_caution, 35, 17, ink::amber, "WIND\nSHR", true},
    {bitmap::windshear_warning, 35, 17, ink::red, "WIND\nSHR", true},
    {bitmap::altitude_alert, 49, 25, ink::amber, "ALTITUDE\nALERT", true},
    {bitmap::stab_out_of_trim, 50, 24, ink::amber, "STAB OUT\nOF TRIM", true},
    {bitmap::autobrake_inop, 60, 24, ink::amber, "AUTO BRAKE\nINOP", true},
    // Two lenses side by side with their frames between.
    {bitmap::antiskid_inop_inbd, 47, 22, ink::amber, "ANTI SKID\nINOP", false, true},
    {bitmap::antiskid_inop_outbd, 47, 22, ink::amber, "ANTI SKID\nINOP", false, true},
};

constexpr lens_place_row lens_places[] = {
    {bitmap::gear_lights_face, bitmap::gear_red, 0, 0},
    {bitmap::gear_lights_face, bitmap::gear_green, 0, 24},
    {bitmap::windshear_face, bitmap::windshear_caution, 0, 0},
    {bitmap::windshear_face, bitmap::windshear_warning, 0, 17},
    {bitmap::alt_alert_face, bitmap::altitude_alert, 0, 0},
    {bitmap::out_of_trim_face, bitmap::stab_out_of_trim, 0, 0},
    {bitmap::autobrake_plate, bitmap::autobrake_inop, 21, 137},
    {bitmap::antiskid_face, bitmap::antiskid_inop_inbd, 2, 1},
    {bitmap::antiskid_face, bitmap::antiskid_inop_outbd, 52, 1},
};

// The selector's pointer at RTO, OFF, MIN, MED and MAX.
constexpr rotary_row rotaries[] = {
    {bitmap::autobrake_selector, 64, 64, {-80, -40, 0, 40, 80, 0, 0, 0}, 5, ink::white, 22},
};

// ANTISKID INBD and OUTBD: off down, on up.
constexpr toggle_row toggles[] = {
    {bitmap::antiskid_inbd_switch, 31, 60, 2, false, true},
    {bitmap::antiskid_outbd_switch, 31, 60, 2, false, true},
};

constexpr bug_row bugs[] = {{bitmap::yaw_damper_pointer, 12, 22, ink::white}};

constexpr drum_row drums[] = {
    {bitmap::alt_drum_first_unlit, 11, 16, false, true, true},
    {bitmap::alt_drum_first_lit, 11, 16, false, true, true},
    {bitmap::digit_drum_unlit, 11, 16, false, false, true},
    {bitmap::digit_drum_lit, 11, 16, false, false, true},
};

constexpr line_row lines[] = {
    // The yaw damper scale: a centre mark and its ends.
    {bitmap::yaw_damper_scale, 75, 14, 75, 24},
    {bitmap::yaw_damper_scale, 14, 18, 14, 24},
    {bitmap::yaw_damper_scale, 136, 18, 136, 24},
    {bitmap::yaw_damper_scale, 14, 24, 136, 24},
    // The antiskid switches' group.
    {bitmap::autobrake_plate, 6, 27, 96, 27},
    // The alert panel's altitude and baro windows.
    {bitmap::alt_alert_plate, 24, 5, 75, 5},
    {bitmap::alt_alert_plate, 80, 6, 136, 6},
};

constexpr legend_row legends[] = {
    {bitmap::autobrake_plate, "ANTISKID", 51, 22, 8, ink::white, anchor::centre, false},
    {bitmap::autobrake_plate, "INBD", 20, 102, 7, ink::white, anchor::centre, false},
    {bitmap::autobrake_plate, "OUTBD", 82, 102, 7, ink::white, anchor::centre, false},
    // The selector's positions round its knob: RTO at the left, MAX at the right.
    {bitmap::autobrake_plate, "AUTO BRAKE", 51, 132, 8, ink::white, anchor::centre, false},
    {bitmap::autobrake_plate, "RTO", 1, 208, 7, ink::white, anchor::left, false},
    {bitmap::autobrake_plate, "OFF", 20, 171, 7, ink::white, anchor::centre, false},
    {bitmap::autobrake_plate, "MIN", 53, 170, 7, ink::white, anchor::centre, false},
    {bitmap::autobrake_plate, "MED", 86, 171, 7, ink::white, anchor::centre, false},
    {bitmap::autobrake_plate, "MAX", 101, 208, 7, ink::white, anchor::right, false},
    {bitmap::yaw_damper_scale, "YAW DAMPER", 75, 64, 8, ink::white, anchor::centre, false},
    {bitmap::yaw_damper_scale, "L", 14, 15, 8, ink::white, anchor::centre, false},
    {bitmap::yaw_damper_scale, "R", 136, 15, 8, ink::white, anchor::centre, false},
    {bitmap::alt_alert_plate, "00", 130, 21, 9, ink::white, anchor::centre, false},
    {bitmap::alt_alert_plate, "BARO", 19, 62, 7, ink::white, anchor::centre, false},
    {bitmap::alt_alert_plate, "ALT", 138, 62, 7, ink::white, anchor::centre, false},
    {bitmap::alt_alert_frame, "00", 114, 19, 9, ink::warm_white, anchor::centre, true},
};

}  // namespace

extern const sheet indications_sheet{.name = "indications",
                                     .faces = faces,
                                     .legends = legends,
                                     .lines = lines,
                                     .bugs = bugs,
                                     .lenses = lenses,
                                     .lens_places = lens_places,
                                     .toggles = toggles,
                                     .rotaries = rotaries,
                                     .drums = drums};

}  // namespace cv::art
