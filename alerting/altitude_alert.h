#pragma once
// The altitude alert's selected altitude and barometric reference, shared by the
// selector panel and the ALTITUDE ALERT light: one setup, run by whichever of the two
// the host draws or clicks first, and the knob rules.
#include "module/types.h"

namespace cv::altitude_alert {

// First use of either gauge: the baro reference from the host and a selected altitude
// near the aircraft's own. Later calls redo only the baro setup, when the altimeter
// units have changed since it was made.
void ensure_setup();

void step_altitude(bool up, bool large);
void step_baro(bool up, bool large);

// The selected altitude plus the correction for the panel's baro setting.
i32 alert_altitude();

// Drum digits: 0..9, most significant first.
u8 altitude_digit(u32 place);  // 0 ten-thousands, 1 thousands, 2 hundreds
u8 baro_digit(u32 place);      // 0 thousands .. 3 units

}  // namespace cv::altitude_alert
