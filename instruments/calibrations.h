#pragma once
// The calibrations of the flight instruments: each needle's table and its dial's marks
// are built from the same points.
#include "module/scale.h"

namespace cv::instruments {

// Airspeed: 60 to 450 kt about (75, 77) of a 150 by 155 face.
inline constexpr i32 asi_w = 150, asi_h = 155, asi_pivot_x = 75, asi_pivot_y = 77, asi_radius = 59;
inline constexpr scale_point asi_scale[] = {
    {88, 15, 60},   {115, 19, 80},  {136, 41, 100}, {146, 70, 120}, {133, 96, 140}, {122, 116, 160}, {105, 130, 180},
    {89, 150, 200}, {67, 146, 220}, {51, 133, 240}, {30, 136, 260}, {17, 124, 280}, {19, 104, 300},  {7, 93, 320},
    {14, 79, 340},  {15, 67, 360},  {14, 54, 380},  {18, 41, 400},  {22, 27, 420},  {41, 18, 450},
};

// Altimeter: the 1000-ft pointer and the bug, about (76, 75) of a 152 by 152 face.
inline constexpr i32 altimeter_w = 152, altimeter_h = 152, altimeter_pivot_x = 76, altimeter_pivot_y = 75,
                     altimeter_radius = 60;
inline constexpr scale_point altimeter_scale[] = {
    {76, 12, 0},    {117, 19, 100}, {147, 52, 200}, {147, 98, 300}, {117, 131, 400}, {76, 137, 500},
    {35, 131, 600}, {5, 98, 700},   {5, 52, 800},   {35, 19, 900},  {76, 12, 1000},
};

// Vertical speed, ft/min: 0 at nine o'clock, climbs clockwise; about (72, 72) of a 144 by 144 face.
inline constexpr i32 vsi_w = 144, vsi_h = 144, vsi_pivot_x = 72, vsi_pivot_y = 72, vsi_radius = 60;
inline constexpr scale_point vsi_scale[] = {
    {135, 83, -6000}, {108, 115, -4000}, {66, 142, -2000}, {52, 127, -1500}, {36, 118, -1000},
    {25, 96, -500},   {14, 72, 0},       {25, 48, 500},    {36, 26, 1000},   {52, 17, 1500},
    {66, 2, 2000},    {108, 29, 4000},   {135, 61, 6000},
};

// Radio height, ft, on the decision-height bug's own angles: 2.777778 ft a degree to 500 ft
// (180 degrees), then the bug's table; about (33, 33) of a 66 by 89 face.
inline constexpr i32 ra_w = 66, ra_h = 89, ra_pivot_x = 33, ra_pivot_y = 33, ra_radius = 26;
inline constexpr scale_point ra_scale[] = {
    {33, 7, 0},     {52, 7, 100},   {61, 24, 200}, {61, 42, 300}, {52, 59, 400},  {33, 58, 500}, {30, 60, 540},
    {29, 52, 580},  {24, 61, 620},  {22, 58, 670}, {18, 59, 720}, {14, 59, 780},  {12, 56, 840}, {10, 54, 900},
    {7, 52, 950},   {7, 48, 1000},  {8, 44, 1100}, {5, 42, 1200}, {14, 37, 1300}, {6, 36, 1400}, {7, 33, 1500},
    {6, 30, 1625},  {14, 29, 1750}, {5, 24, 1875}, {8, 22, 2000}, {7, 18, 2167},  {7, 14, 2334}, {10, 12, 2500},
    {12, 10, 2667}, {14, 7, 2834},  {18, 7, 3000},
};

// Needles and bugs that turn all the way round: the value at twelve, three, six and nine
// o'clock and at twelve again.
// RMI: needles take bearing - 90 about (63, 62) of a 126 by 150 face; the card is a
// 100 by 100 sprite turned about its centre.
inline constexpr i32 rmi_w = 126, rmi_h = 150, rmi_pivot_x = 63, rmi_pivot_y = 62;
inline constexpr scale_point rmi_needle_scale[] = {
    {63, 12, -90}, {113, 62, 0}, {63, 112, 90}, {13, 62, 180}, {63, 12, 270},
};
inline constexpr i32 rmi_card_size = 100, rmi_card_radius = 48;
inline constexpr scale_point rmi_card_scale[] = {
    {50, 2, 0}, {98, 50, 90}, {50, 98, 180}, {2, 50, 270}, {50, 2, 360},
};
// The decision-height bug takes its angle, 0 at twelve o'clock.
inline constexpr scale_point ra_bug_scale[] = {
    {33, 7, 0}, {58, 33, 90}, {33, 58, 180}, {7, 33, 270}, {33, 7, 360},
};

}  // namespace cv::instruments
