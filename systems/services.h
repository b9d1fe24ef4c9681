#pragma once
// Parts of the link services that the start block, install and kill call in other
// files of the services.
#include "module/types.h"

namespace cv::systems {

// Hot keys (hot_keys.cpp).
void forget_hot_keys();   // at install: no slot claimed
void claim_hot_keys();    // at the start block
void release_hot_keys();  // at kill: zero every slot claimed

// Clock counters (clock.cpp): the clock from the host, the other two at random.
void clock_install();

}  // namespace cv::systems
