#pragma once
// Cruise and holding EPR x 100: altitude (ft) rows by the gross-weight columns of weight_lb.
#include "pdcs/table_types.h"

namespace cv::pdcs_tables {

// Cruise, one row per 1000 ft from 37000 to 10000 (EPR x 100 before the cruise's +1). The
// 10000 ft row is lighter at 115000 lb than at 110000 lb, as written.
inline constexpr weight_row cruise_given[] = {
    {37000, {220, 217, 210, 204, 199, 194, 190, 186, 183, 180, 177}},
    {33000, {200, 196, 192, 189, 186, 183, 180, 178, 176, 174, 172}},
    {24000, {177, 175, 174, 173, 172, 171, 170, 169, 168, 167, 167}},
    {20000, {169, 168, 167, 167, 166, 165, 164, 163, 163, 162, 161}},
    {15000, {162, 161, 161, 160, 159, 158, 158, 157, 156, 156, 155}},
    {10000, {155, 156, 155, 153, 153, 152, 151, 150, 149, 149, 148}},
};
inline constexpr auto cruise = thousand_ft_table<28, 6>::fill(cruise_given);

// Holding, one row per 1000 ft from 37000 to 1000.
inline constexpr weight_row hold_given[] = {
    {37000, {244, 244, 226, 212, 203, 197, 191, 186, 182, 178, 175}},
    {30000, {195, 189, 185, 181, 177, 174, 171, 168, 165, 163, 161}},
    {20000, {166, 163, 160, 158, 156, 153, 151, 149, 147, 145, 143}},
    {10000, {148, 147, 145, 143, 141, 139, 137, 135, 133, 131, 130}},
    {5000, {140, 140, 138, 136, 134, 133, 131, 129, 128, 126, 124}},
    {1000, {135, 135, 133, 131, 130, 128, 126, 125, 123, 122, 121}},
};
inline constexpr auto hold = thousand_ft_table<37, 6>::fill(hold_given);

}  // namespace cv::pdcs_tables
