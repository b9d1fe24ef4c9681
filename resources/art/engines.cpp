// The engine and fuel instruments of the centre panel, drawn at the size the panel shows
// them: dials marked from each needle's own calibration, needles, drum strips, the EPR
// knob and flags.
#include "engines/dials.h"
#include "resources/art/art.h"
#include "resources/bitmaps.h"

namespace cv::art {
namespace {

using namespace cv::engine;

constexpr i16 size(const round_dial& d) { return static_cast<i16>(d.size); }
constexpr i16 px(const round_dial& d) { return static_cast<i16>(d.pivot_x); }
constexpr i16 py(const round_dial& d) { return static_cast<i16>(d.pivot_y); }
constexpr i16 radius(const round_dial& d) { return static_cast<i16>(d.radius); }

// A round dial's row: marks every minor and major step, numerals every `step` printed
// divided by `divisor`, at `cap` px.
constexpr dial_row round(i32 id, const round_dial& d, std::span<const scale_point> scale, f64 minor, f64 major,
                         f64 step, f64 divisor, u8 cap, i16 numeral_radius = 0) {
  return {.id = id,
          .w = size(d),
          .h = size(d),
          .pivot_x = px(d),
          .pivot_y = py(d),
          .radius = radius(d),
          .scale = scale,
          .minor = minor,
          .major = major,
          .numeral_step = step,
          .numeral_divisor = divisor,
          .numeral_px = cap,
          .numeral_radius = numeral_radius};
}

constexpr dial_row dials[] = {
    {.id = bitmap::epr_face,
     .w = epr_face_w,
     .h = epr_face_h,
     .pivot_x = epr_pivot_x,
     .pivot_y = epr_pivot_y,
     .radius = epr_radius,
     .scale = epr_bug_scale,
     .minor = 10,
     .major = 20,
     .numeral_step = 40,
     .numeral_divisor = 100,
     .numeral_px = 8,
     .numeral_radius = epr_numeral_radius},
    // The tachometers print tens of per cent, as the instrument does.
    round(bitmap::n1_face, engine_dial, tach_scale, 5, 10, 20, 10, 8, 18),
    round(bitmap::n2_face, engine_dial, tach_scale, 5, 10, 20, 10, 8, 18),
    round(bitmap::ff_face_lb, engine_dial, fuel_flow_scale, 500, 1000, 2000, 1000, 8, 18),
    round(bitmap::ff_face_kg, engine_dial, fuel_flow_scale, 500, 1000, 2000, 1000, 8, 18),
    round(bitmap::egt_face, engine_dial, egt_scale, 50, 100, 200, 100, 8, 18),
    // Too small for a numeral at every major mark.
    // Numerals at the scale's ends only: the units take the top of these small faces.
    round(bitmap::oil_press_face, oil_dial, oil_press_scale, 5, 10, 100, 1, 7),
    round(bitmap::oil_temp_face, oil_dial, oil_temp_scale, 10, 20, 200, 1, 7),
    round(bitmap::oil_qty_face, oil_dial, oil_qty_scale, 0, 50, 400, 100, 7),
    round(bitmap::fuel_wing_face_lb, fuel_dial, wing_fuel_scale, 0, 1000, 2000, 1000, 7, 16),
    round(bitmap::fuel_wing_face_kg, fuel_dial, wing_fuel_scale, 0, 1000, 2000, 1000, 7, 16),
    round(bitmap::fuel_centre_face_lb, fuel_dial, centre_fuel_scale, 0, 2000, 4000, 1000, 7, 19),
    round(bitmap::fuel_centre_face_kg, fuel_dial, centre_fuel_scale, 0, 2000, 4000, 1000, 7, 19),
};

// Limits as the aircraft's manual marks them.
constexpr range_row ranges[] = {
    {bitmap::n1_face, 100, 100, ink::red},        {bitmap::n2_face, 100, 100, ink::red},
    {bitmap::egt_face, 0, 590, ink::green},       {bitmap::egt_face, 590, 590, ink::red},
    {bitmap::oil_press_face, 40, 55, ink::green}, {bitmap::oil_press_face, 35, 35, ink::red},
    {bitmap::oil_temp_face, 165, 165, ink::red},
};

// The round dials' title and units under the scale's gap; the oil gauges' units and the
// centre tank's name above the pivot, where the gap is too narrow.
constexpr i16 title_y = 67, units_y = 77, oil_title_y = 52, oil_units_y = 17, fuel_units_y = 63, tank_y = 23;

constexpr legend_row legends[] = {
    {bitmap::epr_face, "EPR", 78, 11, 8},
    // The readouts' decimal points, between their first and second drums.
    {bitmap::epr_face, ".", static_cast<i16>(epr_point_x(epr_upper_x)), static_cast<i16>(epr_upper_y + 11), 8,
     ink::white, anchor::centre, false},
    {bitmap::epr_face, ".", static_cast<i16>(epr_point_x(epr_lower_x)), static_cast<i16>(epr_lower_y + 11), 8,
     ink::white, anchor::centre, false},
    // The tachometers' on one line, their drum above it.
    {bitmap::n1_face, "N1", 28, units_y, 8},
    {bitmap::n1_face, "%RPM", 54, units_y, 7},
    {bitmap::n2_face, "N2", 28, units_y, 8},
    {bitmap::n2_face, "%RPM", 54, units_y, 7},
    {bitmap::ff_face_lb, "FUEL FLOW", 39, title_y, 7},
    {bitmap::ff_face_lb, "LB/HR X1000", 39, units_y, 7},
    {bitmap::ff_face_kg, "FUEL FLOW", 39, title_y, 7},
    {bitmap::ff_face_kg, "KG/HR X1000", 39, units_y, 7},
    {bitmap::egt_face, "EGT", 39, title_y, 8},
    {bitmap::egt_face, "C X100", 39, units_y, 7},
    {bitmap::oil_press_face, "OIL PRESS", 27, oil_title_y, 7},
    {bitmap::oil_press_face, "PSI", 27, oil_units_y, 7},
    {bitmap::oil_temp_face, "OIL TEMP", 27, oil_title_y, 7},
    {bitmap::oil_temp_face, "C", 27, oil_units_y, 7},
    {bitmap::oil_qty_face, "OIL QTY", 27, oil_title_y, 7},
    {bitmap::oil_qty_face, "GAL", 27, oil_units_y, 7},
    {bitmap::fuel_wing_face_lb, "LB X1000", 32, fuel_units_y, 7},
    {bitmap::fuel_wing_face_kg, "KG X1000", 32, fuel_units_y, 7},
    {bitmap::fuel_centre_face_lb, "CTR", 32, tank_y, 7},
    {bitmap::fuel_centre_face_lb, "LB X1000", 32, fuel_units_y, 7},
    {bitmap::fuel_centre_face_kg, "CTR", 32, tank_y, 7},
    {bitmap::fuel_centre_face_kg, "KG X1000", 32, fuel_units_y, 7},
    {bitmap::epr_flag_m, "M", 5, 10, 7, ink::black},
    {bitmap::fuel_ptt_button, "TEST", 12, 15, 7, ink::white, anchor::centre, false},
};

// The tachometers' units drum shows through a framed window.
constexpr box_row boxes[] = {
    {bitmap::n1_face, tach_drum_x - 1, tach_drum_y - 1, tach_drum_w + 2, tach_drum_h + 2, ink::grey},
    {bitmap::n2_face, tach_drum_x - 1, tach_drum_y - 1, tach_drum_w + 2, tach_drum_h + 2, ink::grey},
};

constexpr face_row faces[] = {
    {bitmap::epr_flag_m, 10, 12, ink::white, false},
    {bitmap::epr_flag_off, 3 * epr_drum_w + epr_point_gap + 4, epr_drum_h + 4, ink::orange, false},
    {bitmap::fuel_ptt_button, 24, 24, ink::bezel, false},
};

constexpr needle_row needles[] = {
    {bitmap::epr_needle, 5, 40, 2, 34},
    {bitmap::epr_bug_needle, 7, 41, 3, 37, ink::orange, false},
    {bitmap::engine_needle, engine_dial.needle_w, engine_dial.needle_h, engine_dial.needle_pivot_x,
     engine_dial.needle_pivot_y},
    {bitmap::oil_needle, oil_dial.needle_w, oil_dial.needle_h, oil_dial.needle_pivot_x, oil_dial.needle_pivot_y},
    {bitmap::fuel_needle, fuel_dial.needle_w, fuel_dial.needle_h, fuel_dial.needle_pivot_x, fuel_dial.needle_pivot_y},
};

constexpr knob_row knobs[] = {
    {bitmap::epr_knob_cap, epr_knob_size, epr_knob_size, false, true},
};

// The round window the knob turns in.
constexpr disc_row discs[] = {
    {bitmap::epr_knob_cap + 1, epr_knob_size},
};

constexpr drum_row drums[] = {
    {bitmap::epr_drum, epr_drum_w, epr_drum_h},
    {bitmap::tach_drum, tach_drum_w, tach_drum_h},
};

}  // namespace

extern const sheet engines_sheet{.name = "engines",
                                 .faces = faces,
                                 .legends = legends,
                                 .dials = dials,
                                 .ranges = ranges,
                                 .needles = needles,
                                 .knobs = knobs,
                                 .drums = drums,
                                 .boxes = boxes,
                                 .discs = discs};

}  // namespace cv::art
