// Gestures with the button held (drags and holds) and the host's bitmap records, whose
// sizes gauges read from their elements once installed.
#include <cmath>
#include <fstream>
#include <sstream>

#include "host/host.h"
#include "host/platform.h"

namespace cvhost {

using namespace cv::abi;

bool host::press(const std::string& gauge_name, int x, int y, uint32_t flags) {
  gauge_header* h = nullptr;
  mouse_rect* r = area_at(gauge_name, x, y, flags, h);
  if (r == nullptr) return false;
  pressed_ = {r, h, flags, x, y};
  call_area(r, h, x, y, flags & r->mouse_flags);
  return true;
}

void host::move_pressed(int x, int y) {
  if (pressed_.area == nullptr) return;
  pressed_.x = x;
  pressed_.y = y;
  const uint32_t drag = pressed_.button == mouse_right_single ? 0x02000000u : mouse_left_drag;
  if ((pressed_.area->mouse_flags & drag) != 0 && pressed_.area->event_id == 0)
    call_area(pressed_.area, pressed_.gauge, x, y, drag);
}

void host::release() {
  if (pressed_.area == nullptr) return;
  const uint32_t up = pressed_.button == mouse_right_single ? mouse_right_release : mouse_left_release;
  if ((pressed_.area->mouse_flags & up) != 0 && pressed_.area->event_id == 0)
    call_area(pressed_.area, pressed_.gauge, pressed_.x, pressed_.y, up);
  pressed_ = {};
}

bool host::drag(const std::string& gauge_name, int x0, int y0, int x1, int y1, long frames) {
  if (!press(gauge_name, x0, y0, mouse_left_single | mouse_left_drag)) return false;
  for (long i = 1; i <= frames; ++i) {
    run_frames(1);
    const double t = static_cast<double>(i) / static_cast<double>(frames);
    move_pressed(static_cast<int>(std::lround(x0 + (x1 - x0) * t)), static_cast<int>(std::lround(y0 + (y1 - y0) * t)));
  }
  release();
  return true;
}

void host::hold_step(long held_frames) {
  if (pressed_.area == nullptr || held_frames <= 0 || held_frames % hold_repeat_frames != 0) return;
  if ((pressed_.area->mouse_flags & mouse_down_repeat) != 0 && pressed_.area->event_id == 0)
    call_area(pressed_.area, pressed_.gauge, pressed_.x, pressed_.y, mouse_down_repeat);
}

bool host::hold(const std::string& gauge_name, int x, int y, long frames, bool right) {
  if (!press(gauge_name, x, y, right ? mouse_right_single : mouse_left_single)) return false;
  for (long i = 1; i <= frames; ++i) {
    run_frames(1);
    hold_step(i);
  }
  release();
  return true;
}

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
