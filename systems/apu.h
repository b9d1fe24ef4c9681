#pragma once
// The APU block, which the engine block runs after both engines.
namespace cv::systems {

void apu_install();
void apu();

}  // namespace cv::systems
