#pragma once
// The calibrations of the engine and fuel dials: the needle's table and the dial's marks
// are built from the same points. Each scale is given as on a 100 by 100 face turning
// about (50, 50) and moved with its dial's pivot, so every value keeps its angle.
#include "module/scale.h"
#include "resources/bitmaps.h"

namespace cv::engine {

// A round dial drawn at the size the panel shows it, and its needle.
struct round_dial {
  i32 size, pivot_x, pivot_y, radius;
  i32 needle, needle_w, needle_h, needle_pivot_x, needle_pivot_y;
  constexpr i32 dx() const { return pivot_x - 50; }
  constexpr i32 dy() const { return pivot_y - 50; }
};
// N1, N2, EGT and fuel flow; the oil gauges; the fuel quantity gauges.
inline constexpr round_dial engine_dial{78, 39, 39, 31, bitmap::engine_needle, 5, 34, 2, 29};
inline constexpr round_dial oil_dial{54, 27, 26, 24, bitmap::oil_needle, 5, 26, 2, 22};
inline constexpr round_dial fuel_dial{64, 32, 28, 27, bitmap::fuel_needle, 5, 29, 2, 25};

// The EPR dial turns about (52, 52) of its 108 by 116 face, its numerals outside the marks
// where the needle never covers them; its points as on a face turning about (80, 80).
inline constexpr i32 epr_pivot_x = 52, epr_pivot_y = 52;
inline constexpr scale_point epr_points[] = {
    {132, 130, 90}, {115, 150, 100}, {83, 158, 120}, {50, 152, 140}, {23, 134, 160}, {7, 107, 180},
    {1, 77, 200},   {10, 47, 220},   {28, 22, 240},  {54, 6, 260},   {81, 3, 280},
};
// The bug has no point below its scale.
inline constexpr scale_point epr_bug_points[] = {
    {115, 150, 100}, {83, 158, 120}, {50, 152, 140}, {23, 134, 160}, {7, 107, 180},
    {1, 77, 200},    {10, 47, 220},  {28, 22, 240},  {54, 6, 260},   {81, 3, 280},
};
inline constexpr auto epr_scale = moved(epr_points, epr_pivot_x - 80, epr_pivot_y - 80);
inline constexpr auto epr_bug_scale = moved(epr_bug_points, epr_pivot_x - 80, epr_pivot_y - 80);
inline constexpr i32 epr_face_w = 108, epr_face_h = 116, epr_radius = 36, epr_numeral_radius = 44;
inline constexpr i32 epr_drum_w = 9, epr_drum_h = 13;
inline constexpr i32 epr_upper_x = 64, epr_upper_y = 18, epr_lower_x = 64, epr_lower_y = 44;
// The readouts' decimal point is printed on the face after their first drum.
inline constexpr i32 epr_point_gap = 4;
constexpr i32 epr_drum_x(i32 x, i32 i) { return x + i * epr_drum_w + (i >= 1 ? epr_point_gap : 0); }
constexpr i32 epr_point_x(i32 x) { return x + epr_drum_w + epr_point_gap / 2; }
// The reference knob's centre and size; it turns in a round window of its own size.
inline constexpr i32 epr_knob_x = 95, epr_knob_y = 103, epr_knob_size = 21;

inline constexpr scale_point tach_points[] = {
    {22, 78, 0},  {13, 64, 10}, {10, 47, 20}, {15, 31, 30}, {26, 18, 40},  {41, 11, 50},
    {59, 11, 60}, {74, 18, 70}, {85, 31, 80}, {90, 47, 90}, {87, 64, 100}, {78, 78, 110},
};
inline constexpr scale_point fuel_flow_points[] = {
    {22, 78, 0},    {12, 62, 1000}, {10, 44, 2000}, {18, 26, 3000}, {32, 14, 4000},  {50, 10, 5000},
    {68, 14, 6000}, {82, 26, 7000}, {90, 44, 8000}, {88, 62, 9000}, {78, 78, 10000},
};
inline constexpr scale_point egt_points[] = {
    {22, 78, 0},   {11, 60, 100}, {11, 40, 200}, {22, 22, 300}, {40, 11, 400},
    {60, 11, 500}, {78, 22, 600}, {89, 40, 700}, {89, 60, 800}, {78, 78, 900},
};
inline constexpr scale_point oil_press_points[] = {
    {22, 78, 0},  {12, 62, 10}, {10, 44, 20}, {18, 26, 30}, {32, 14, 40},  {50, 10, 50},
    {68, 14, 60}, {82, 26, 70}, {90, 44, 80}, {88, 62, 90}, {78, 78, 100},
};
inline constexpr scale_point oil_temp_points[] = {
    {22, 78, 0},   {12, 62, 20},  {10, 44, 40},  {18, 26, 60},  {32, 14, 80},  {50, 10, 100},
    {68, 14, 120}, {82, 26, 140}, {90, 44, 160}, {88, 62, 180}, {78, 78, 200},
};
// Hundredths of a US gallon.
inline constexpr scale_point oil_qty_points[] = {
    {22, 78, 0},   {11, 58, 50},  {13, 35, 100}, {28, 17, 150}, {50, 10, 200},
    {72, 17, 250}, {87, 35, 300}, {89, 58, 350}, {78, 78, 400},
};
inline constexpr scale_point wing_fuel_points[] = {
    {22, 78, 0},    {13, 65, 1000}, {10, 50, 2000}, {13, 35, 3000},  {22, 22, 4000},  {35, 13, 5000},  {50, 10, 6000},
    {65, 13, 7000}, {78, 22, 8000}, {87, 35, 9000}, {90, 50, 10000}, {87, 65, 11000}, {78, 78, 12000},
};
inline constexpr scale_point centre_fuel_points[] = {
    {22, 78, 0},     {11, 58, 2000},  {13, 35, 4000},  {28, 17, 6000},  {50, 10, 8000},
    {72, 17, 10000}, {87, 35, 12000}, {89, 58, 14000}, {78, 78, 16000},
};

inline constexpr auto tach_scale = moved(tach_points, engine_dial.dx(), engine_dial.dy());
inline constexpr auto fuel_flow_scale = moved(fuel_flow_points, engine_dial.dx(), engine_dial.dy());
inline constexpr auto egt_scale = moved(egt_points, engine_dial.dx(), engine_dial.dy());
inline constexpr auto oil_press_scale = moved(oil_press_points, oil_dial.dx(), oil_dial.dy());
inline constexpr auto oil_temp_scale = moved(oil_temp_points, oil_dial.dx(), oil_dial.dy());
inline constexpr auto oil_qty_scale = moved(oil_qty_points, oil_dial.dx(), oil_dial.dy());
inline constexpr auto wing_fuel_scale = moved(wing_fuel_points, fuel_dial.dx(), fuel_dial.dy());
inline constexpr auto centre_fuel_scale = moved(centre_fuel_points, fuel_dial.dx(), fuel_dial.dy());

// N1 and N2's units drum, in the scale's gap above their legends.
inline constexpr i32 tach_drum_x = 35, tach_drum_y = 52, tach_drum_w = 9, tach_drum_h = 13;
// The fuel quantity counter's box, between the pivot and the units.
inline constexpr i32 fuel_counter_x = 21, fuel_counter_y = 43, fuel_counter_w = 22, fuel_counter_h = 13;

}  // namespace cv::engine
