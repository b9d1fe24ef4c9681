#include "engines/lever.h"

namespace cv::engine {

i32 image_height(const abi::element_header* element) {
  if (element == nullptr || element->element_type != abi::kind_static_image) return 0;
  const auto* e = reinterpret_cast<const abi::element_static_image*>(element);
  const auto* img = static_cast<const abi::image*>(e->image_data.final);
  return img != nullptr ? img->dim.y : 0;
}

bool lever_raw(const abi::element_header* root, i32 y, f64& raw) {
  const i32 h = image_height(root);
  if (h <= 0) return false;
  const f64 held = y < 0 ? 0.0 : (y > h ? static_cast<f64>(h) : static_cast<f64>(y));
  raw = lever_full * (h - held) / (h + held);
  return true;
}

}  // namespace cv::engine
