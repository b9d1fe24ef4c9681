#pragma once
// The calibrations of the flight instruments: each needle's table and its dial's marks
// are built from the same points.
#include "module/scale.h"

namespace cv::instruments {

// Airspeed: 60 to 450 kt about (160, 165) of a 320 by 330 face.
inline constexpr i32 asi_w = 320, asi_h = 330, asi_pivot_x = 160, asi_pivot_y = 165, asi_radius = 122;
inline constexpr scale_point asi_scale[] = {
    {185, 46, 60},   {229, 65, 80},   {265, 103, 100}, {281, 153, 120}, {276, 203, 140},
    {254, 243, 160}, {220, 271, 180}, {183, 285, 200}, {146, 286, 220}, {112, 277, 240},
    {86, 262, 260},  {65, 242, 280},  {50, 218, 300},  {41, 193, 320},  {38, 169, 340},
    {40, 145, 360},  {46, 122, 380},  {57, 100, 400},  {71, 81, 420},   {99, 59, 450},
};

// Altimeter: the 1000-ft pointer and the bug, about (152, 150) of a 305 by 305 face.
inline constexpr i32 altimeter_w = 305, altimeter_h = 305, altimeter_pivot_x = 152, altimeter_pivot_y = 150,
                     altimeter_radius = 120;
inline constexpr scale_point altimeter_scale[] = {
    {152, 30, 0},   {223, 53, 100}, {266, 113, 200}, {266, 187, 300}, {223, 247, 400}, {152, 270, 500},
    {81, 247, 600}, {38, 187, 700}, {38, 113, 800},  {81, 53, 900},   {152, 30, 1000},
};

// Vertical speed, ft/min: 0 at nine o'clock, climbs clockwise; about (125, 125) of a 250 by 250 face.
inline constexpr i32 vsi_w = 250, vsi_h = 250, vsi_pivot_x = 125, vsi_pivot_y = 125, vsi_radius = 105;
inline constexpr scale_point vsi_scale[] = {
    {228, 143, -6000}, {192, 205, -4000}, {116, 230, -2000}, {89, 224, -1500}, {60, 208, -1000},
    {31, 173, -500},   {20, 125, 0},      {31, 77, 500},     {60, 42, 1000},   {89, 26, 1500},
    {116, 20, 2000},   {192, 45, 4000},   {228, 107, 6000},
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
