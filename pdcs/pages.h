#pragma once
// The mode selector's positions and the display unit's page numbers, which the computer and
// its display unit both speak: the page shown picks what the computer works out.
#include "module/types.h"

namespace cv::pdcs {

enum selector : u32 {
  sel_stby = 0,
  sel_to = 1,
  sel_clb = 2,
  sel_crz = 3,
  sel_des = 4,
  sel_hold = 5,
  sel_con = 6,
  sel_ga = 7
};

// The pages; the numbers between are the error pages of the one before.
enum page : u32 {
  page_standby = 0,
  page_config = 1,
  page_self_test = 2,
  page_full = 3,
  page_reduced = 6,
  page_econ_climb = 9,
  page_rate_climb = 10,
  page_manual_climb = 11,
  page_epr_limit = 12,
  page_econ_cruise = 13,
  page_lrc_cruise = 14,
  page_manual_cruise = 15,
  page_econ_descent = 16,
  page_hold = 18,
  page_engine_out_max = 19,
  page_engine_out_lrc = 20,
  page_continuous = 21,
  page_limit = 22,
  page_load = 24,
  page_load_2 = 30,
  page_temp = 52,
};

}  // namespace cv::pdcs
