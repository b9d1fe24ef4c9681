// The host's bitmap records, one per resource, whose sizes gauges read from their
// elements once installed: the module's own resources, else the artwork manifest.
#include <fstream>
#include <map>
#include <sstream>

#include "host/host.h"
#include "host/platform.h"

namespace cvhost {

using namespace cv::abi;

namespace {

// "ID MASK_OF SHEET WxH BYTES" per bitmap, as the artwork generator writes it.
std::map<int, pixpoint> manifest_sizes() {
  std::map<int, pixpoint> sizes;
#ifdef CORVANE_ARTWORK_MANIFEST
  std::ifstream in(CORVANE_ARTWORK_MANIFEST);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    int id = 0, mask_of = 0;
    std::string sheet, size;
    if (!(fields >> id >> mask_of >> sheet >> size)) continue;
    int w = 0, h = 0;
    char by = 0;
    std::istringstream dims(size);
    if (dims >> w >> by >> h && by == 'x') sizes[id] = {w, h};
  }
#endif
  return sizes;
}

image_set* image_of(element_header* e) {
  switch (e->element_type) {
    case kind_static_image: return &reinterpret_cast<element_static_image*>(e)->image_data;
    case kind_needle: return &reinterpret_cast<element_needle*>(e)->needle_data;
    case kind_slider: return &reinterpret_cast<element_slider*>(e)->slider_data;
    case kind_moving_image: return &reinterpret_cast<element_moving_image*>(e)->image_data;
    case kind_sprite: return &reinterpret_cast<element_sprite*>(e)->sprite_data;
    default: return nullptr;
  }
}

template <class Fn>
void each_element(element_header* e, int depth, Fn fn) {
  if (e == nullptr || depth > 64) return;
  fn(e);
  if (e->next_element == nullptr) return;
  for (element_header** child = e->next_element; *child != nullptr; ++child) each_element(*child, depth + 1, fn);
}

}  // namespace

void host::install_images(bool installed) {
  static const std::map<int, pixpoint> artwork = manifest_sizes();
  // The module's own resources first (the Windows module has them), else the artwork's.
  auto record = [&](int id) -> image* {
    auto it = images_.find(id);
    if (it != images_.end()) return &it->second;
    int w = 0, h = 0;
    if (!platform::module_bitmap_size(module_.handle, id, w, h)) {
      auto a = artwork.find(id);
      if (a == artwork.end()) return nullptr;
      w = a->second.x;
      h = a->second.y;
    }
    image img{};
    img.dim = {w, h};
    return &(images_[id] = img);
  };
  for (const gauge_instance& g : instances_) {
    if (g.header->elements_list == nullptr) continue;
    for (element_header** root = g.header->elements_list; *root != nullptr; ++root) {
      each_element(*root, 0, [&](element_header* e) {
        image_set* set = image_of(e);
        if (set == nullptr) return;
        set->final = installed ? record(e->resource_id) : nullptr;
      });
    }
  }
}

}  // namespace cvhost
