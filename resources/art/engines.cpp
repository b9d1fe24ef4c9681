// The engine and fuel instruments of the centre panel: dials marked from each needle's
// own calibration, needles, drum strips, the EPR knob and flags.
#include "engines/dials.h"
#include "resources/art/art.h"
#include "resources/bitmaps.h"

namespace cv::art {
namespace {

using namespace cv::engine;

constexpr i16 d = dial_size, p = dial_pivot, r = dial_radius;

constexpr dial_row dials[] = {
    {bitmap::epr_face, epr_face_w, epr_face_h, epr_pivot_x, epr_pivot_y, 78, epr_bug_scale, 10, 20, 40, 100},
    {bitmap::n1_face, d, d, p, p, r, tach_scale, 5, 10, 20},
    {bitmap::n2_face, d, d, p, p, r, tach_scale, 5, 10, 20},
    {bitmap::ff_face_lb, d, d, p, p, r, fuel_flow_scale, 500, 1000, 2000, 1000},
    {bitmap::ff_face_kg, d, d, p, p, r, fuel_flow_scale, 500, 1000, 2000, 1000},
    {bitmap::egt_face, d, d, p, p, r, egt_scale, 50, 100, 200, 100},
    {bitmap::oil_press_face, d, d, p, p, r, oil_press_scale, 5, 10, 20},
    {bitmap::oil_temp_face, d, d, p, p, r, oil_temp_scale, 10, 20, 40},
    {bitmap::oil_qty_face, d, d, p, p, r, oil_qty_scale, 25, 50, 100, 100},
    {bitmap::fuel_wing_face_lb, d, d, p, p, r, wing_fuel_scale, 500, 1000, 2000, 1000},
    {bitmap::fuel_wing_face_kg, d, d, p, p, r, wing_fuel_scale, 500, 1000, 2000, 1000},
    {bitmap::fuel_centre_face_lb, d, d, p, p, r, centre_fuel_scale, 1000, 2000, 4000, 1000},
    {bitmap::fuel_centre_face_kg, d, d, p, p, r, centre_fuel_scale, 1000, 2000, 4000, 1000},
};

// Limits as the aircraft's manual marks them.
constexpr range_row ranges[] = {
    {bitmap::n1_face, 100, 100, ink::red},        {bitmap::n2_face, 100, 100, ink::red},
    {bitmap::egt_face, 0, 590, ink::green},       {bitmap::egt_face, 590, 590, ink::red},
    {bitmap::oil_press_face, 40, 55, ink::green}, {bitmap::oil_press_face, 35, 35, ink::red},
    {bitmap::oil_temp_face, 165, 165, ink::red},
};

constexpr legend_row legends[] = {
    {bitmap::epr_face, "EPR", 60, 96, 9},
    // The readouts' decimal points, between their first and second drums.
    {bitmap::epr_face, ".", static_cast<i16>(epr_point_x(epr_upper_x)), static_cast<i16>(epr_upper_y + 13), 10,
     ink::white, anchor::centre, false},
    {bitmap::epr_face, ".", static_cast<i16>(epr_point_x(epr_lower_x)), static_cast<i16>(epr_lower_y + 13), 10,
     ink::white, anchor::centre, false},
    {bitmap::n1_face, "N1", 50, 84, 8},
    {bitmap::n1_face, "%RPM", 50, 94, 7},
    {bitmap::n2_face, "N2", 50, 84, 8},
    {bitmap::n2_face, "%RPM", 50, 94, 7},
    {bitmap::ff_face_lb, "FUEL FLOW", 50, 84, 7},
    {bitmap::ff_face_lb, "LB/HR X1000", 50, 94, 7},
    {bitmap::ff_face_kg, "FUEL FLOW", 50, 84, 7},
    {bitmap::ff_face_kg, "KG/HR X1000", 50, 94, 7},
    {bitmap::egt_face, "EGT", 50, 84, 8},
    {bitmap::egt_face, "C X100", 50, 94, 7},
    {bitmap::oil_press_face, "OIL PRESS", 50, 84, 7},
    {bitmap::oil_press_face, "PSI", 50, 94, 7},
    {bitmap::oil_temp_face, "OIL TEMP", 50, 84, 7},
    {bitmap::oil_temp_face, "C", 50, 94, 7},
    {bitmap::oil_qty_face, "OIL QTY", 50, 83, 7},
    {bitmap::oil_qty_face, "GAL", 50, 94, 7},
    {bitmap::fuel_wing_face_lb, "LB X1000", 50, 94, 7},
    {bitmap::fuel_wing_face_kg, "KG X1000", 50, 94, 7},
    {bitmap::fuel_centre_face_lb, "CTR LB X1000", 50, 94, 7},
    {bitmap::fuel_centre_face_kg, "CTR KG X1000", 50, 94, 7},
    {bitmap::epr_flag_m, "M", 6, 12, 9, ink::black},
    {bitmap::fuel_ptt_button, "TEST", 12, 15, 7, ink::white, anchor::centre, false},
};

constexpr face_row faces[] = {
    {bitmap::epr_flag_m, 12, 14, ink::white, false},
    {bitmap::epr_flag_off, 3 * epr_drum_w + epr_point_gap + 4, epr_drum_h + 4, ink::orange, false},
    {bitmap::fuel_ptt_button, 24, 24, ink::bezel, false},
};

constexpr needle_row needles[] = {
    {bitmap::epr_needle, 8, 80, 4, 70},
    {bitmap::epr_bug_needle, 12, 84, 6, 78, ink::orange, false},
    {bitmap::engine_needle, 6, 44, needle_pivot_x, needle_pivot_y},
};

constexpr knob_row knobs[] = {
    {bitmap::epr_knob, 28, 28},
};

constexpr drum_row drums[] = {
    {bitmap::epr_drum, epr_drum_w, epr_drum_h},
    {bitmap::tach_drum, 10, 14},
};

}  // namespace

extern const sheet engines_sheet{.name = "engines",
                                 .faces = faces,
                                 .legends = legends,
                                 .dials = dials,
                                 .ranges = ranges,
                                 .needles = needles,
                                 .knobs = knobs,
                                 .drums = drums};

}  // namespace cv::art
