#pragma once
// The calibrations of the flight instruments: each needle's table and its dial's marks
// are built from the same points.
#include "module/scale.h"

namespace cv::instruments {

// Airspeed: 60 to 450 kt about (75, 77) of a 150 by 155 face.
inline constexpr i32 asi_w = 150, asi_h = 155, asi_pivot_x = 75, asi_pivot_y = 77, asi_radius = 59;
inline constexpr scale_point asi_scale[] = {
    {88, 15, 60},   {115, 19, 80},  {136, 41, 100}, {146, 70, 120}, {133, 96, 140}, {122, 116, 160}, {105, 130, 180},
    {89, 150, 200}, {67, 146, 220}, {51, 133, 240}, {30, 136, 260}, {17, 124, 280}, {19, 104, 300}, {7, 93, 320},
    {14, 79, 340},  {15, 67, 360},  {14, 54, 380},  {18, 41, 400},  {22, 27, 420},  {41, 18, 450},
};

// Altimeter: the 1000-ft pointer and the bug, about (152, 150) of a 305 by 305 face.
inline constexpr i32 altimeter_w = 305, altimeter_h = 305, altimeter_pivot_x = 152, altimeter_pivot_y = 150,
                     altimeter_radius = 120;
inline constexpr scale_point altimeter_scale[] = {
    {152, 30, 0},   {223, 53, 100}, {266, 113, 200}, {266, 187, 300}, {223, 247, 400}, {152, 270, 500},
    {81, 247, 600}, {38, 187, 700}, {38, 113, 800},  {81, 53, 900},   {152, 30, 1000},
};

// Vertical speed, ft/min: 0 at nine o'clock, climbs clockwise; about (72, 72) of a 144 by 144 face.
inline constexpr i32 vsi_w = 144, vsi_h = 144, vsi_pivot_x = 72, vsi_pivot_y = 72, vsi_radius = 60;
inline constexpr scale_point vsi_scale[] = {
    {131, 82, -6000}, {111, 118, -4000}, {67, 132, -2000}, {51, 129, -1500}, {35, 120, -1000},
    {18, 100, -500},  {12, 72, 0},       {18, 44, 500},    {35, 24, 1000},   {51, 15, 1500},
    {67, 12, 2000},   {111, 26, 4000},   {131, 62, 6000},
};

// Radio height, ft, on the decision-height bug's own angles: 2.777778 ft a degree to 500 ft
// (180 degrees), then the bug's table; about (115, 110) of a 230 by 310 face.
inline constexpr i32 ra_w = 230, ra_h = 310, ra_pivot_x = 115, ra_pivot_y = 110, ra_radius = 92;
inline constexpr scale_point ra_scale[] = {
    {115, 18, 0},    {169, 36, 100},  {202, 82, 200},  {202, 138, 300}, {169, 184, 400}, {115, 202, 500},
    {105, 201, 540}, {96, 200, 580},  {87, 197, 620},  {78, 194, 670},  {69, 190, 720},  {61, 184, 780},
    {53, 178, 840},  {47, 172, 900},  {41, 164, 950},  {35, 156, 1000}, {31, 147, 1100}, {28, 138, 1200},
    {25, 129, 1300}, {24, 120, 1400}, {23, 110, 1500}, {24, 100, 1625}, {25, 91, 1750},  {28, 82, 1875},
    {31, 73, 2000},  {35, 64, 2167},  {41, 56, 2334},  {47, 48, 2500},  {53, 42, 2667},  {61, 36, 2834},
    {69, 30, 3000},
};

// Needles and bugs that turn all the way round: the value at twelve, three, six and nine
// o'clock and at twelve again.
// RMI: needles take bearing - 90 about (126, 125) of a 252 by 301 face; the card is a
// 200 by 200 sprite turned about its centre.
inline constexpr i32 rmi_w = 252, rmi_h = 301, rmi_pivot_x = 126, rmi_pivot_y = 125;
inline constexpr scale_point rmi_needle_scale[] = {
    {126, 25, -90}, {226, 125, 0}, {126, 225, 90}, {26, 125, 180}, {126, 25, 270},
};
inline constexpr i32 rmi_card_size = 200, rmi_card_radius = 96;
inline constexpr scale_point rmi_card_scale[] = {
    {100, 4, 0}, {196, 100, 90}, {100, 196, 180}, {4, 100, 270}, {100, 4, 360},
};
// The decision-height bug takes its angle, 0 at twelve o'clock.
inline constexpr scale_point ra_bug_scale[] = {
    {115, 18, 0}, {207, 110, 90}, {115, 202, 180}, {23, 110, 270}, {115, 18, 360},
};

}  // namespace cv::instruments
