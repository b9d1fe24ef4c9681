#pragma once
// The calibrations of the engine and fuel dials: the needle's table and the dial's marks
// are built from the same points. Small dials turn about (50, 50) of a 100 by 100 face.
#include "module/scale.h"

namespace cv::engine {

// The EPR dial turns about (80, 80) of its face.
inline constexpr scale_point epr_scale[] = {
    {132, 130, 90}, {115, 150, 100}, {83, 158, 120}, {50, 152, 140}, {23, 134, 160}, {7, 107, 180},
    {1, 77, 200},   {10, 47, 220},   {28, 22, 240},  {54, 6, 260},   {81, 3, 280},
};
// The bug has no point below its scale.
inline constexpr scale_point epr_bug_scale[] = {
    {115, 150, 100}, {83, 158, 120}, {50, 152, 140}, {23, 134, 160}, {7, 107, 180},
    {1, 77, 200},    {10, 47, 220},  {28, 22, 240},  {54, 6, 260},   {81, 3, 280},
};
inline constexpr i32 epr_pivot_x = 80, epr_pivot_y = 80;
inline constexpr i32 epr_face_w = 182, epr_face_h = 196;
inline constexpr i32 epr_drum_w = 10, epr_drum_h = 14;
inline constexpr i32 epr_upper_x = 108, epr_upper_y = 56, epr_lower_x = 108, epr_lower_y = 96;
// The readouts' decimal point is printed on the face after their first drum.
inline constexpr i32 epr_point_gap = 4;
constexpr i32 epr_drum_x(i32 x, i32 i) { return x + i * epr_drum_w + (i >= 1 ? epr_point_gap : 0); }
constexpr i32 epr_point_x(i32 x) { return x + epr_drum_w + epr_point_gap / 2; }

inline constexpr i32 dial_size = 100, dial_pivot = 50, dial_radius = 40;
inline constexpr i32 needle_pivot_x = 3, needle_pivot_y = 38;  // in the small dials' needle

inline constexpr scale_point tach_scale[] = {
    {22, 78, 0},  {13, 64, 10}, {10, 47, 20}, {15, 31, 30}, {26, 18, 40},  {41, 11, 50},
    {59, 11, 60}, {74, 18, 70}, {85, 31, 80}, {90, 47, 90}, {87, 64, 100}, {78, 78, 110},
};
inline constexpr scale_point fuel_flow_scale[] = {
    {22, 78, 0},    {12, 62, 1000}, {10, 44, 2000}, {18, 26, 3000}, {32, 14, 4000},  {50, 10, 5000},
    {68, 14, 6000}, {82, 26, 7000}, {90, 44, 8000}, {88, 62, 9000}, {78, 78, 10000},
};
inline constexpr scale_point egt_scale[] = {
    {22, 78, 0},   {11, 60, 100}, {11, 40, 200}, {22, 22, 300}, {40, 11, 400},
    {60, 11, 500}, {78, 22, 600}, {89, 40, 700}, {89, 60, 800}, {78, 78, 900},
};
inline constexpr scale_point oil_press_scale[] = {
    {22, 78, 0},  {12, 62, 10}, {10, 44, 20}, {18, 26, 30}, {32, 14, 40},  {50, 10, 50},
    {68, 14, 60}, {82, 26, 70}, {90, 44, 80}, {88, 62, 90}, {78, 78, 100},
};
inline constexpr scale_point oil_temp_scale[] = {
    {22, 78, 0},   {12, 62, 20},  {10, 44, 40},  {18, 26, 60},  {32, 14, 80},  {50, 10, 100},
    {68, 14, 120}, {82, 26, 140}, {90, 44, 160}, {88, 62, 180}, {78, 78, 200},
};
// Hundredths of a US gallon.
inline constexpr scale_point oil_qty_scale[] = {
    {22, 78, 0},   {11, 58, 50},  {13, 35, 100}, {28, 17, 150}, {50, 10, 200},
    {72, 17, 250}, {87, 35, 300}, {89, 58, 350}, {78, 78, 400},
};
inline constexpr scale_point wing_fuel_scale[] = {
    {22, 78, 0},    {13, 65, 1000}, {10, 50, 2000}, {13, 35, 3000},  {22, 22, 4000},  {35, 13, 5000},  {50, 10, 6000},
    {65, 13, 7000}, {78, 22, 8000}, {87, 35, 9000}, {90, 50, 10000}, {87, 65, 11000}, {78, 78, 12000},
};
inline constexpr scale_point centre_fuel_scale[] = {
    {22, 78, 0},     {11, 58, 2000},  {13, 35, 4000},  {28, 17, 6000},  {50, 10, 8000},
    {72, 17, 10000}, {87, 35, 12000}, {89, 58, 14000}, {78, 78, 16000},
};

}  // namespace cv::engine
