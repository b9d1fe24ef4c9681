// The captain's flight instruments: airspeed, altimeter, vertical speed and radio
// altimeter dials from their needles' own calibrations, the RMI with its card and DME
// windows, the marker lights, the comparator lenses and the marker sensitivity switch.
#include "instruments/calibrations.h"
#include "resources/art/art.h"
#include "resources/bitmaps.h"

namespace cv::art {
namespace {

using namespace instruments;

constexpr face_row faces[] = {
    {bitmap::asi_mach_shutter, 18, 13, ink::bezel, false},    {bitmap::asi_off_flag, 22, 10, ink::red, false},
    {bitmap::asi_man_flag, 22, 10, ink::orange, false},       {bitmap::asi_pdcs_flag, 26, 10, ink::amber, false},
    {bitmap::altimeter_neg_flag, 22, 13, ink::orange, false}, {bitmap::ra_flag, 18, 10, ink::red, false},
    {bitmap::rmi_face, rmi_w, rmi_h, ink::bezel, false},      {bitmap::rmi_selector_plate, 46, 30, ink::bezel, false},
    {bitmap::rmi_needle_flag, 14, 7, ink::red, false},        {bitmap::rmi_hdg_flag, 24, 10, ink::red, false},
    {bitmap::omi_face, 124, 38, ink::bezel, false},           {bitmap::comparator_face, 181, 26, ink::bezel, false},
    {bitmap::marker_switch_face, 150, 38, ink::panel, false},
};

constexpr dial_row dials[] = {
    {bitmap::asi_face, asi_w, asi_h, asi_pivot_x, asi_pivot_y, asi_radius, asi_scale, 10.0, 50.0, 0.0},
    {bitmap::altimeter_face, altimeter_w, altimeter_h, altimeter_pivot_x, altimeter_pivot_y, altimeter_radius,
     altimeter_scale, 20.0, 100.0, 0.0},
    {bitmap::vsi_face, vsi_w, vsi_h, vsi_pivot_x, vsi_pivot_y, vsi_radius, vsi_scale, 500.0, 1000.0, 0.0},
    {bitmap::ra_face, ra_w, ra_h, ra_pivot_x, ra_pivot_y, ra_radius, ra_scale, 100.0, 500.0, 0.0},
    {bitmap::rmi_card, rmi_card_size, rmi_card_size, rmi_card_size / 2, rmi_card_size / 2, rmi_card_radius,
     rmi_card_scale, 5.0, 10.0, 0.0},
};

constexpr box_row boxes[] = {
    // Counter windows, knobs and bug buttons.
    {bitmap::asi_face, 63, 47, 28, 13},
    {bitmap::asi_face, 64, 99, 18, 13},
    {bitmap::asi_face, 0, 127, 36, 28},
    {bitmap::asi_face, 130, 11, 18, 9},
    {bitmap::asi_face, 57, 145, 18, 9},
    {bitmap::asi_face, 0, 89, 18, 9},
    {bitmap::asi_face, 2, 18, 18, 9},
    {bitmap::asi_face, 41, 2, 18, 9},
    {bitmap::altimeter_face, 44, 47, 54, 15},
    {bitmap::altimeter_face, 43, 80, 29, 13},
    {bitmap::altimeter_face, 81, 80, 26, 13},
    {bitmap::altimeter_face, 0, 131, 27, 21},
    {bitmap::altimeter_face, 125, 131, 27, 21},
    {bitmap::ra_face, 0, 61, 66, 28},
    {bitmap::rmi_face, 1, 1, 31, 13, ink::black},
    {bitmap::rmi_face, 94, 1, 31, 13, ink::black},
};

constexpr legend_row legends[] = {
    {bitmap::asi_face, "60", 84, 38, 8, ink::white, anchor::centre, false},
    {bitmap::asi_face, "80", 99, 46, 8, ink::white, anchor::centre, false},
    {bitmap::asi_face, "100", 109, 61, 8, ink::white, anchor::centre, false},
    {bitmap::asi_face, "120", 114, 77, 8, ink::white, anchor::centre, false},
    {bitmap::asi_face, "140", 112, 93, 8, ink::white, anchor::centre, false},
    {bitmap::asi_face, "160", 105, 106, 8, ink::white, anchor::centre, false},
    {bitmap::asi_face, "200", 83, 124, 8, ink::white, anchor::centre, false},
    {bitmap::asi_face, "250", 54, 116, 8, ink::white, anchor::centre, false},
    {bitmap::asi_face, "300", 40, 98, 8, ink::white, anchor::centre, false},
    {bitmap::asi_face, "350", 35, 78, 8, ink::white, anchor::centre, false},
    {bitmap::asi_face, "400", 42, 60, 8, ink::white, anchor::centre, false},
    {bitmap::asi_face, "450", 54, 45, 8, ink::white, anchor::centre, false},
    {bitmap::asi_face, "KNOTS", 77, 70, 7, ink::white, anchor::centre, false},
    {bitmap::asi_face, "AIRSPEED", 76, 94, 7, ink::white, anchor::centre, false},
    {bitmap::asi_face, "M", 88, 109, 7, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "0", 76, 34, 10, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "1", 102, 44, 10, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "2", 119, 66, 10, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "3", 119, 94, 10, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "4", 102, 116, 10, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "5", 76, 126, 10, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "6", 50, 116, 10, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "7", 33, 94, 10, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "8", 33, 66, 10, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "9", 50, 44, 10, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "0", 92, 59, 8, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "IN HG", 57, 103, 7, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "MB", 94, 103, 7, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "BARO", 13, 140, 7, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "BUG", 138, 140, 7, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "ALT", 76, 44, 7, ink::white, anchor::centre, false},
    {bitmap::vsi_face, "0", 28, 76, 10, ink::white, anchor::centre, false},
    {bitmap::vsi_face, "1", 45, 42, 10, ink::white, anchor::centre, false},
    {bitmap::vsi_face, "2", 69, 33, 10, ink::white, anchor::centre, false},
    {bitmap::vsi_face, "4", 100, 43, 10, ink::white, anchor::centre, false},
    {bitmap::vsi_face, "1", 45, 111, 10, ink::white, anchor::centre, false},
    {bitmap::vsi_face, "2", 69, 120, 10, ink::white, anchor::centre, false},
    {bitmap::vsi_face, "4", 100, 110, 10, ink::white, anchor::centre, false},
    {bitmap::vsi_face, "6", 117, 76, 10, ink::white, anchor::centre, false},
    {bitmap::vsi_face, ".5", 33, 56, 8, ink::white, anchor::centre, false},
    {bitmap::vsi_face, ".5", 33, 97, 8, ink::white, anchor::centre, false},
    {bitmap::vsi_face, "UP", 47, 66, 7, ink::white, anchor::centre, false},
    {bitmap::vsi_face, "DN", 47, 88, 7, ink::white, anchor::centre, false},
    {bitmap::vsi_face, "VERTICAL", 80, 53, 7, ink::white, anchor::centre, false},
    {bitmap::vsi_face, "SPEED", 80, 63, 7, ink::white, anchor::centre, false},
    {bitmap::vsi_face, "1000", 77, 88, 7, ink::white, anchor::centre, false},
    {bitmap::vsi_face, "FT/MIN", 77, 98, 7, ink::white, anchor::centre, false},
    {bitmap::ra_face, "0", 33, 20, 8, ink::white, anchor::centre, false},
    {bitmap::ra_face, "1", 43, 23, 8, ink::white, anchor::centre, false},
    {bitmap::ra_face, "2", 50, 32, 8, ink::white, anchor::centre, false},
    {bitmap::ra_face, "3", 50, 42, 8, ink::white, anchor::centre, false},
    {bitmap::ra_face, "4", 43, 51, 8, ink::white, anchor::centre, false},
    {bitmap::ra_face, "5", 33, 54, 8, ink::white, anchor::centre, false},
    {bitmap::ra_face, "10", 20, 45, 8, ink::white, anchor::centre, false},
    {bitmap::ra_face, "20", 19, 31, 8, ink::white, anchor::centre, false},
    {bitmap::ra_face, "-", 9, 72, 8, ink::white, anchor::centre, false},
    {bitmap::ra_face, "DH", 33, 71, 7, ink::white, anchor::centre, false},
    {bitmap::ra_face, "+", 57, 72, 8, ink::white, anchor::centre, false},
    {bitmap::ra_face, "TEST", 33, 85, 7, ink::white, anchor::centre, false},
    {bitmap::rmi_card, "N", 50, 18, 8, ink::white, anchor::centre, false},
    {bitmap::rmi_card, "3", 68, 22, 7, ink::white, anchor::centre, false},
    {bitmap::rmi_card, "6", 81, 35, 7, ink::white, anchor::centre, false},
    {bitmap::rmi_card, "E", 86, 54, 8, ink::white, anchor::centre, false},
    {bitmap::rmi_card, "12", 81, 72, 7, ink::white, anchor::centre, false},
    {bitmap::rmi_card, "15", 68, 85, 7, ink::white, anchor::centre, false},
    {bitmap::rmi_card, "S", 50, 90, 8, ink::white, anchor::centre, false},
    {bitmap::rmi_card, "21", 32, 85, 7, ink::white, anchor::centre, false},
    {bitmap::rmi_card, "24", 19, 72, 7, ink::white, anchor::centre, false},
    {bitmap::rmi_card, "W", 14, 54, 8, ink::white, anchor::centre, false},
    {bitmap::rmi_card, "30", 19, 36, 7, ink::white, anchor::centre, false},
    {bitmap::rmi_card, "33", 32, 23, 7, ink::white, anchor::centre, false},
    // The bug buttons, each pair - and +.
    {bitmap::asi_face, "-", 134, 18, 7, ink::white, anchor::centre, false},
    {bitmap::asi_face, "+", 143, 18, 7, ink::white, anchor::centre, false},
    {bitmap::asi_face, "V1", 139, 9, 7, ink::white, anchor::centre, false},
    {bitmap::asi_face, "-", 61, 152, 7, ink::white, anchor::centre, false},
    {bitmap::asi_face, "+", 70, 152, 7, ink::white, anchor::centre, false},
    {bitmap::asi_face, "VR", 49, 152, 7, ink::white, anchor::centre, false},
    {bitmap::asi_face, "-", 4, 96, 7, ink::white, anchor::centre, false},
    {bitmap::asi_face, "+", 13, 96, 7, ink::white, anchor::centre, false},
    {bitmap::asi_face, "V2", 9, 86, 7, ink::white, anchor::centre, false},
    {bitmap::asi_face, "-", 6, 25, 7, ink::white, anchor::centre, false},
    {bitmap::asi_face, "+", 15, 25, 7, ink::white, anchor::centre, false},
    {bitmap::asi_face, "-", 45, 9, 7, ink::white, anchor::centre, false},
    {bitmap::asi_face, "+", 54, 9, 7, ink::white, anchor::centre, false},
    {bitmap::asi_face, "-", 6, 154, 7, ink::white, anchor::centre, false},
    {bitmap::asi_face, "A/M", 18, 145, 7, ink::white, anchor::centre, false},
    {bitmap::asi_face, "+", 30, 154, 7, ink::white, anchor::centre, false},
    {bitmap::asi_face, "BUG", 18, 135, 7, ink::white, anchor::centre, false},
    {bitmap::asi_off_flag, "OFF", 11, 9, 7, ink::black, anchor::centre, false},
    {bitmap::asi_man_flag, "MAN", 11, 9, 7, ink::black, anchor::centre, false},
    {bitmap::asi_pdcs_flag, "PDCS", 13, 9, 7, ink::black, anchor::centre, false},
    {bitmap::altimeter_face, ".", 58, 91, 8, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "-", 6, 150, 8, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "+", 20, 150, 8, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "-", 132, 150, 8, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "+", 145, 150, 8, ink::white, anchor::centre, false},
    {bitmap::altimeter_neg_flag, "NEG", 11, 10, 7, ink::black, anchor::centre, false},
    {bitmap::ra_flag, "RA", 9, 9, 7, ink::black, anchor::centre, false},
    {bitmap::rmi_face, "DME 1", 16, 23, 7, ink::white, anchor::centre, true},
    {bitmap::rmi_face, "DME 2", 110, 23, 7, ink::white, anchor::centre, true},
    {bitmap::rmi_face, "1", 52, 146, 8, ink::white, anchor::centre, true},
    {bitmap::rmi_face, "2", 74, 146, 8, ink::white, anchor::centre, true},
    {bitmap::rmi_selector_plate, "ADF", 11, 9, 7, ink::white, anchor::centre, false},
    {bitmap::rmi_selector_plate, "VOR", 35, 9, 7, ink::white, anchor::centre, false},
    {bitmap::rmi_hdg_flag, "HDG", 12, 9, 7, ink::black, anchor::centre, false},
    {bitmap::marker_switch_face, "MARKER", 50, 17, 8, ink::white, anchor::centre, true},
    {bitmap::marker_switch_face, "SENS", 50, 29, 8, ink::white, anchor::centre, true},
    {bitmap::marker_switch_face, "LOW", 100, 14, 7, ink::white, anchor::centre, true},
};

constexpr button_row buttons[] = {
    {bitmap::ra_face, 16, 76, 34, 12},
};

constexpr overlay_row overlays[] = {
    {bitmap::rmi_overlay, bitmap::rmi_face},
    {bitmap::marker_switch_overlay, bitmap::marker_switch_face},
};

constexpr needle_row needles[] = {
    {bitmap::asi_pointer, 8, 58, 4, 52, ink::white, true},
    {bitmap::asi_second_pointer, 8, 58, 4, 52, ink::red, true},
    {bitmap::altimeter_pointer, 8, 60, 4, 55, ink::white, true},
    {bitmap::vsi_needle, 8, 58, 4, 54, ink::white, true},
    {bitmap::ra_pointer, 6, 26, 3, 24, ink::white, true},
    {bitmap::rmi_needle_1, 6, 92, 3, 46, ink::white, true},
    {bitmap::rmi_needle_2, 8, 92, 4, 46, ink::orange, true},
};

constexpr bug_row bugs[] = {
    {bitmap::asi_bug, 8, 7, ink::white},        {bitmap::asi_speed_bug, 12, 9, ink::orange},
    {bitmap::altimeter_bug, 8, 7, ink::orange}, {bitmap::ra_bug, 6, 5, ink::orange},
    {bitmap::rmi_lubber, 8, 6, ink::white},
};

constexpr drum_row drums[] = {
    {bitmap::asi_knots_drum, 9, 12},
    {bitmap::asi_mach_drum, 8, 11},
    {bitmap::altimeter_drum, 10, 13},
    {bitmap::altimeter_baro_drum, 6, 11},
    {bitmap::rmi_dme_drum, 7, 11, false, true},
};

constexpr shutter_row shutters[] = {
    {bitmap::altimeter_shutter, 42, 15},
    {bitmap::rmi_dme_shutter, 28, 11},
};

constexpr disc_row discs[] = {
    {bitmap::rmi_card + 1, rmi_card_size, ink::white},
    {bitmap::rmi_cap, 10, ink::bezel},
    {bitmap::ra_cap, 8, ink::bezel},
};

constexpr rotary_row rotaries[] = {
    {bitmap::rmi_selector, 18, 18, {315, 45}, 2},
};

constexpr toggle_row toggles[] = {
    {bitmap::marker_switch_toggle, 32, 38, 2, false, true},
};

// Marker lights (the outer one dim and bright), comparator lenses (acknowledged, warning).
constexpr lens_row lenses[] = {
    {bitmap::marker_outer, 36, 30, ink::blue, "OM", true},
    {bitmap::marker_middle, 36, 30, ink::amber, "MM", false, true},
    {bitmap::marker_inner, 36, 30, ink::white, "IM", false, true},
    {bitmap::comparator_mon_pwr, 35, 24, ink::amber, "MON\nPWR", true},
    {bitmap::comparator_hdg, 35, 24, ink::amber, "HDG", true},
    {bitmap::comparator_vg, 35, 24, ink::amber, "VG", true},
    {bitmap::comparator_gs, 35, 24, ink::amber, "GS", true},
    {bitmap::comparator_loc, 35, 24, ink::amber, "LOC", true},
};

constexpr lens_place_row lens_places[] = {
    {bitmap::omi_face, bitmap::marker_outer, 4, 4},
    {bitmap::omi_face, bitmap::marker_middle, 44, 4},
    {bitmap::omi_face, bitmap::marker_inner, 84, 4},
    {bitmap::comparator_face, bitmap::comparator_mon_pwr, 1, 1},
    {bitmap::comparator_face, bitmap::comparator_hdg, 37, 1},
    {bitmap::comparator_face, bitmap::comparator_vg, 73, 1},
    {bitmap::comparator_face, bitmap::comparator_gs, 109, 1},
    {bitmap::comparator_face, bitmap::comparator_loc, 145, 1},
};

}  // namespace

extern const sheet flight_instruments_sheet{.name = "flight_instruments",
                                            .faces = faces,
                                            .legends = legends,
                                            .overlays = overlays,
                                            .dials = dials,
                                            .needles = needles,
                                            .bugs = bugs,
                                            .lenses = lenses,
                                            .lens_places = lens_places,
                                            .toggles = toggles,
                                            .rotaries = rotaries,
                                            .drums = drums,
                                            .boxes = boxes,
                                            .shutters = shutters,
                                            .discs = discs,
                                            .buttons = buttons};

}  // namespace cv::art
