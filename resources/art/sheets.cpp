// Every sheet of artwork; a new panel area adds its sheet here.
#include "resources/art/art.h"

namespace cv::art {

extern const sheet main_panel_sheet;
extern const sheet pdcs_sheet;
extern const sheet alerting_sheet;
extern const sheet radio1_sheet;
extern const sheet transp_sheet;
extern const sheet timer_sheet;
extern const sheet radar_sheet;
extern const sheet pdcs_cdu_sheet;
extern const sheet guidance_sheet;
extern const sheet indications_sheet;
extern const sheet engines_sheet;
extern const sheet throttles_sheet;
extern const sheet overhead_sheet;
extern const sheet attitude_heading_sheet;
extern const sheet flight_instruments_sheet;

std::span<const sheet* const> sheets() {
  static const sheet* const all[] = {
      &main_panel_sheet, &pdcs_sheet,        &alerting_sheet, &radio1_sheet,           &pdcs_cdu_sheet,
      &guidance_sheet,   &indications_sheet, &engines_sheet,  &throttles_sheet,        &overhead_sheet,
      &transp_sheet,     &timer_sheet,       &radar_sheet,    &attitude_heading_sheet, &flight_instruments_sheet};
  return all;
}

}  // namespace cv::art
