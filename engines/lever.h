#pragma once
// The thrust, speed brake and flap levers: draggable images whose mouse height becomes a host
// value. Each gauge keeps its root element from its last draw, to read its image's height.
#include "module/abi.h"

namespace cv::engine {

inline constexpr f64 lever_full = 16384.0;

// The raw value for a point `y` pixels below the top of the lever's area:
// 16384 (H - y) / (H + y), 16384 at the top, 0 at the bottom, with y held inside 0..H.
// False, and no value, without a drawn root whose image has a height.
bool lever_raw(const abi::element_header* root, i32 y, f64& raw);

// The height of the image an installed static image element shows; 0 when it has none.
i32 image_height(const abi::element_header* element);

}  // namespace cv::engine
