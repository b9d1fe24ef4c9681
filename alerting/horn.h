#pragma once
// The continuous horn, one record shared by the landing gear horn and the cabin
// altitude horn: it sounds while either wants it, decided once wherever either is
// evaluated, so neither silences the other.
#include "module/types.h"

namespace cv::horn {

inline constexpr f64 cabin_horn_altitude_ft = 13750.0;

// The effects gauge's verdict on the landing gear horn for this frame.
void gear_horn(bool wanted);
// The pressurisation panel's draw: arm below the horn altitude; want the horn while
// armed above it with cockpit sounds on.
void cabin_horn_draw();
// The panel's horn cutout button.
void cabin_horn_cutout();
// Whether the cabin horn currently wants the record.
bool cabin_horn_wanted();

}  // namespace cv::horn
