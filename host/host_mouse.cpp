// The mouse as the simulator drives it: a click at a point of a gauge on an open
// window, and gestures with the button held (drags and holds).
#include <algorithm>
#include <cmath>

#include "host/host.h"

namespace cvhost {

using namespace cv::abi;

namespace {

bool inside(const pixbox& box, int x, int y) {
  return x >= box.x && y >= box.y && x < box.x + box.size_x && y < box.y + box.size_y;
}

}  // namespace

std::vector<mouse_rect*> host::mouse_areas(const std::string& gauge_name) const {
  std::vector<mouse_rect*> areas;
  gauge_header* h = gauge(gauge_name);
  if (h == nullptr || h->mouse_rect == nullptr) return areas;
  for (mouse_rect* r = h->mouse_rect; r->rect_type != rect_eol; ++r) {
    if (r->rect_type == rect_child) areas.push_back(r);
    if (r - h->mouse_rect > 4096) break;
  }
  return areas;
}

bool host::click(const std::string& gauge_name, int x, int y, uint32_t flags) {
  gauge_header* h = nullptr;
  mouse_rect* r = area_at(gauge_name, x, y, flags, h);
  if (r == nullptr) return false;
  call_area(r, h, x, y, flags & r->mouse_flags);
  return true;
}

mouse_rect* host::area_at(const std::string& gauge_name, int x, int y, uint32_t flags, gauge_header*& h) {
  if (!running_) start();
  h = gauge(gauge_name);
  if (h == nullptr) return nullptr;
  // The pilot can click only what is on screen: a gauge placed on an open window.
  const bool on_screen = std::any_of(instances_.begin(), instances_.end(), [&](const gauge_instance& g) {
    return g.header == h && g.window >= 0 && panel_.windows[static_cast<size_t>(g.window)].visible;
  });
  if (!on_screen) return nullptr;
  for (mouse_rect* r : mouse_areas(gauge_name)) {
    if (inside(r->relative_box, x, y) && (r->mouse_flags & flags) != 0) return r;
  }
  return nullptr;
}

void host::call_area(mouse_rect* r, gauge_header* h, int x, int y, uint32_t flags) {
  if (r->event_id != 0) {
    key_event(r->event_id, 0, true);
  } else if (r->mouse_function != nullptr) {
    mouse_callback_args args{};
    args.relative_point = {x - r->relative_box.x, y - r->relative_box.y};
    args.user_data = h;
    args.mouse = r;
    args.screen_point = {x, y};
    r->mouse_function(&args.relative_point, flags);
  }
}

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

}  // namespace cvhost
