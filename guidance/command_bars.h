#pragma once
// The flight director's command bar on the attitude indicator: the two callbacks of the
// ADI's command-bar sprite. The pitch-bar callback computes and returns the bar's height,
// the roll-bar callback its rotation; a draw calls the pitch callback first. The bank is
// the sprite's own rotation variable.
#include "module/abi.h"

namespace cv::command_bars {

f64 CV_HOSTCALL pitch_bar(abi::element_sprite* sprite);
f64 CV_HOSTCALL roll_bar(abi::element_sprite* sprite);

// The roll command of the selected mode at this bank, degrees, as the roll-bar callback
// computes it (it also updates the course captures).
f64 roll_command(f64 bank_deg);

}  // namespace cv::command_bars
