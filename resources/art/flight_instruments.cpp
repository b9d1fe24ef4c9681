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
    {bitmap::altimeter_neg_flag, 34, 20, ink::orange, false}, {bitmap::ra_flag, 40, 16, ink::red, false},
    {bitmap::rmi_face, rmi_w, rmi_h, ink::bezel, false},      {bitmap::rmi_selector_plate, 56, 56, ink::bezel, false},
    {bitmap::rmi_needle_flag, 26, 12, ink::red, false},       {bitmap::rmi_hdg_flag, 44, 14, ink::red, false},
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
    {bitmap::asi_face, 63, 48, 28, 13},   {bitmap::asi_face, 66, 98, 18, 13},
    {bitmap::asi_face, 0, 127, 36, 28},   {bitmap::asi_face, 130, 11, 18, 9},
    {bitmap::asi_face, 68, 145, 18, 9},   {bitmap::asi_face, 0, 89, 18, 9},
    {bitmap::asi_face, 2, 18, 18, 9},     {bitmap::asi_face, 41, 2, 18, 9},
    {bitmap::altimeter_face, 102, 94, 100, 24},   {bitmap::altimeter_face, 80, 166, 64, 20},
    {bitmap::altimeter_face, 160, 166, 60, 20},   {bitmap::altimeter_face, 0, 262, 53, 42},
    {bitmap::altimeter_face, 251, 262, 54, 42},   {bitmap::ra_face, 0, 222, 79, 86},
    {bitmap::rmi_face, 4, 4, 48, 19, ink::black}, {bitmap::rmi_face, 200, 4, 48, 19, ink::black},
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
    {bitmap::asi_face, "KNOTS", 77, 71, 7, ink::white, anchor::centre, false},
    {bitmap::asi_face, "AIRSPEED", 76, 93, 7, ink::white, anchor::centre, false},
    {bitmap::asi_face, "M", 90, 108, 7, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "0", 152, 64, 14, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "1", 206, 82, 14, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "2", 239, 128, 14, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "3", 239, 184, 14, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "4", 206, 230, 14, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "5", 152, 248, 14, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "6", 98, 230, 14, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "7", 65, 184, 14, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "8", 65, 128, 14, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "9", 98, 82, 14, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "0", 183, 111, 12, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "IN HG", 112, 197, 7, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "MB", 190, 197, 7, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "BARO", 27, 298, 7, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "BUG", 278, 298, 7, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "ALT", 152, 84, 8, ink::white, anchor::centre, false},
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
    {bitmap::ra_face, "0", 115, 45, 12, ink::white, anchor::centre, false},
    {bitmap::ra_face, "1", 156, 58, 12, ink::white, anchor::centre, false},
    {bitmap::ra_face, "2", 182, 94, 12, ink::white, anchor::centre, false},
    {bitmap::ra_face, "3", 187, 136, 12, ink::white, anchor::centre, false},
    {bitmap::ra_face, "4", 156, 172, 12, ink::white, anchor::centre, false},
    {bitmap::ra_face, "5", 115, 185, 12, ink::white, anchor::centre, false},
    {bitmap::ra_face, "10", 54, 150, 12, ink::white, anchor::centre, false},
    {bitmap::ra_face, "20", 51, 87, 12, ink::white, anchor::centre, false},
    {bitmap::ra_face, "30", 80, 54, 12, ink::white, anchor::centre, false},
    {bitmap::ra_face, "RADIO ALT", 108, 152, 7, ink::white, anchor::centre, false},
    {bitmap::ra_face, "FT X100", 108, 163, 7, ink::white, anchor::centre, false},
    {bitmap::ra_face, "DH", 16, 262, 8, ink::white, anchor::centre, false},
    {bitmap::ra_face, "-", 16, 282, 14, ink::white, anchor::centre, false},
    {bitmap::ra_face, "TEST", 39, 262, 7, ink::white, anchor::centre, false},
    {bitmap::ra_face, "DH", 63, 262, 8, ink::white, anchor::centre, false},
    {bitmap::ra_face, "+", 63, 282, 14, ink::white, anchor::centre, false},
    {bitmap::rmi_card, "N", 100, 34, 13, ink::white, anchor::centre, false},
    {bitmap::rmi_card, "3", 136, 44, 13, ink::white, anchor::centre, false},
    {bitmap::rmi_card, "6", 162, 70, 13, ink::white, anchor::centre, false},
    {bitmap::rmi_card, "E", 172, 106, 13, ink::white, anchor::centre, false},
    {bitmap::rmi_card, "12", 162, 142, 11, ink::white, anchor::centre, false},
    {bitmap::rmi_card, "15", 136, 168, 11, ink::white, anchor::centre, false},
    {bitmap::rmi_card, "S", 100, 178, 13, ink::white, anchor::centre, false},
    {bitmap::rmi_card, "21", 64, 168, 11, ink::white, anchor::centre, false},
    {bitmap::rmi_card, "24", 38, 142, 11, ink::white, anchor::centre, false},
    {bitmap::rmi_card, "W", 28, 106, 13, ink::white, anchor::centre, false},
    {bitmap::rmi_card, "30", 38, 70, 11, ink::white, anchor::centre, false},
    {bitmap::rmi_card, "33", 64, 44, 11, ink::white, anchor::centre, false},
    // The bug buttons, each pair - and +.
    {bitmap::asi_face, "-", 134, 18, 7, ink::white, anchor::centre, false},
    {bitmap::asi_face, "+", 143, 18, 7, ink::white, anchor::centre, false},
    {bitmap::asi_face, "V1", 139, 9, 7, ink::white, anchor::centre, false},
    {bitmap::asi_face, "-", 72, 152, 7, ink::white, anchor::centre, false},
    {bitmap::asi_face, "+", 81, 152, 7, ink::white, anchor::centre, false},
    {bitmap::asi_face, "VR", 60, 152, 7, ink::white, anchor::centre, false},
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
    {bitmap::altimeter_face, ".", 110, 182, 10, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "-", 14, 288, 16, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "+", 40, 288, 16, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "-", 265, 288, 16, ink::white, anchor::centre, false},
    {bitmap::altimeter_face, "+", 291, 288, 16, ink::white, anchor::centre, false},
    {bitmap::altimeter_neg_flag, "NEG", 17, 14, 8, ink::black, anchor::centre, false},
    {bitmap::ra_flag, "RA", 20, 12, 8, ink::black, anchor::centre, false},
    {bitmap::rmi_face, "DME 1", 28, 34, 7, ink::white, anchor::centre, true},
    {bitmap::rmi_face, "DME 2", 224, 34, 7, ink::white, anchor::centre, true},
    {bitmap::rmi_face, "1", 62, 296, 8, ink::white, anchor::centre, true},
    {bitmap::rmi_face, "2", 190, 296, 8, ink::white, anchor::centre, true},
    {bitmap::rmi_selector_plate, "ADF", 12, 9, 7, ink::white, anchor::centre, false},
    {bitmap::rmi_selector_plate, "VOR", 44, 9, 7, ink::white, anchor::centre, false},
    {bitmap::rmi_hdg_flag, "HDG", 22, 11, 8, ink::black, anchor::centre, false},
    {bitmap::marker_switch_face, "MARKER", 50, 17, 8, ink::white, anchor::centre, true},
    {bitmap::marker_switch_face, "SENS", 50, 29, 8, ink::white, anchor::centre, true},
    {bitmap::marker_switch_face, "LOW", 100, 14, 7, ink::white, anchor::centre, true},
};

constexpr overlay_row overlays[] = {
    {bitmap::rmi_overlay, bitmap::rmi_face},
    {bitmap::marker_switch_overlay, bitmap::marker_switch_face},
};

constexpr needle_row needles[] = {
    {bitmap::asi_pointer, 8, 58, 4, 52, ink::white, true},
    {bitmap::asi_second_pointer, 8, 58, 4, 52, ink::red, true},
    {bitmap::altimeter_pointer, 12, 122, 6, 112, ink::white, true},
    {bitmap::vsi_needle, 8, 58, 4, 54, ink::white, true},
    {bitmap::ra_pointer, 10, 88, 5, 84, ink::white, true},
    {bitmap::rmi_needle_1, 10, 184, 5, 92, ink::white, true},
    {bitmap::rmi_needle_2, 14, 184, 7, 92, ink::orange, true},
};

constexpr bug_row bugs[] = {
    {bitmap::asi_bug, 8, 7, ink::white},          {bitmap::asi_speed_bug, 12, 9, ink::orange},
    {bitmap::altimeter_bug, 14, 12, ink::orange}, {bitmap::ra_bug, 14, 12, ink::orange},
    {bitmap::rmi_lubber, 12, 10, ink::white},
};

constexpr drum_row drums[] = {
    {bitmap::asi_knots_drum, 9, 12},
    {bitmap::asi_mach_drum, 8, 11},
    {bitmap::altimeter_drum, 16, 20},
    {bitmap::altimeter_baro_drum, 14, 16},
    {bitmap::rmi_dme_drum, 11, 15, false, true},
};

constexpr shutter_row shutters[] = {
    {bitmap::altimeter_shutter, 74, 24},
    {bitmap::rmi_dme_shutter, 44, 15},
};

constexpr disc_row discs[] = {
    {bitmap::rmi_card + 1, rmi_card_size, ink::white},
    {bitmap::rmi_cap, 18, ink::bezel},
    {bitmap::ra_cap, 20, ink::bezel},
};

constexpr rotary_row rotaries[] = {
    {bitmap::rmi_selector, 36, 36, {315, 45}, 2},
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
                                            .discs = discs};

}  // namespace cv::art
