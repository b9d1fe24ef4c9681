#pragma once
// Building blocks of a gauge's static records: its header, its element tree and its
// mouse list, written as data straight from the gauge's sizes and areas.
#include "module/abi.h"
#include "module/chain.h"

namespace cv {

using abi::element_header;
using abi::gauge_header;
using abi::mouse_rect;

// The seven routines every gauge header points to.
void CV_HOSTCALL gauge_query();
void CV_HOSTCALL gauge_install(void* resource_handle);
void CV_HOSTCALL gauge_initialize();
void CV_HOSTCALL gauge_update();
void CV_HOSTCALL gauge_generate(u32 phase);
void CV_HOSTCALL gauge_draw();
void CV_HOSTCALL gauge_kill();

inline constexpr u32 gauge_header_version = 800;
inline constexpr u32 gauge_size_mm = 100;

constexpr gauge_header make_gauge_header(const char* name, element_header** elements, mouse_rect* mouse,
                                         abi::gauge_callback_fn callback) {
  gauge_header h{};
  h.gauge_header_version = gauge_header_version;
  h.gauge_name = name;
  h.elements_list = elements;
  h.query_routine = gauge_query;
  h.install_routine = gauge_install;
  h.initialize_routine = gauge_initialize;
  h.update_routine = gauge_update;
  h.generate_routine = gauge_generate;
  h.draw_routine = gauge_draw;
  h.kill_routine = gauge_kill;
  h.size_x_mm = gauge_size_mm;
  h.mouse_rect = mouse;
  h.gauge_callback = callback;
  return h;
}

inline constexpr i32 text_resource = -1;
inline constexpr char gauge_font[] = "Glass Gauge";
inline constexpr i32 gauge_font_weight = 400;

constexpr element_header element_base(abi::element_kind kind, i32 resource_id, i32 x, i32 y, element_header** next,
                                      u32 image_flags) {
  element_header e{};
  e.element_type = kind;
  e.resource_id = resource_id;
  e.position = {x, y};
  e.next_element = next;
  e.image_flags = image_flags;
  return e;
}

constexpr abi::element_static_image static_image(i32 resource_id, i32 x, i32 y, element_header** next = nullptr,
                                                 u32 image_flags = 0) {
  abi::element_static_image e{};
  e.header = element_base(abi::kind_static_image, resource_id, x, y, next, image_flags);
  return e;
}

constexpr abi::element_icon icon(i32 resource_id, i32 x, i32 y, i32 num_icons, abi::icon_cb callback,
                                 element_header** next = nullptr, u32 image_flags = 0) {
  abi::element_icon e{};
  e.header = element_base(abi::kind_icon, resource_id, x, y, next, image_flags);
  e.num_icons = num_icons;
  e.scale = 1.0;
  e.update_cb = callback;
  return e;
}

constexpr abi::element_needle needle(i32 resource_id, i32 x, i32 y, i32 pivot_x, i32 pivot_y, abi::needle_cb callback,
                                     abi::nonlinearity* table, u32 table_size, i32 max_degrees_per_tick,
                                     element_header** next = nullptr, u32 image_flags = 0) {
  abi::element_needle e{};
  e.header = element_base(abi::kind_needle, resource_id, x, y, next, image_flags);
  e.header.ofs = {pivot_x, pivot_y};
  e.update_cb = callback;
  e.nonlinearity_table = table;
  e.nonlinearity_table_size = table_size;
  e.max_degrees_per_tick = max_degrees_per_tick;
  return e;
}

constexpr abi::element_moving_image moving_image(i32 resource_id, i32 x, i32 y, f64 min_x, f64 max_x,
                                                 abi::moving_image_cb x_cb, f64 min_y, f64 max_y,
                                                 abi::moving_image_cb y_cb, element_header** next = nullptr,
                                                 u32 image_flags = 0) {
  abi::element_moving_image e{};
  e.header = element_base(abi::kind_moving_image, resource_id, x, y, next, image_flags);
  e.min_x = min_x;
  e.max_x = max_x;
  e.update_x_cb = x_cb;
  e.min_y = min_y;
  e.max_y = max_y;
  e.update_y_cb = y_cb;
  return e;
}

constexpr abi::element_slider slider(i32 resource_id, i32 x, i32 y, f64 scale_x, abi::slider_cb x_cb, f64 scale_y,
                                     abi::slider_cb y_cb, element_header** next = nullptr, u32 image_flags = 0) {
  abi::element_slider e{};
  e.header = element_base(abi::kind_slider, resource_id, x, y, next, image_flags);
  e.scale_x = scale_x;
  e.update_x_cb = x_cb;
  e.scale_y = scale_y;
  e.update_y_cb = y_cb;
  return e;
}

// A texture turned by its rotation callback (radians times scale_0) about its centre `ofs`.
constexpr abi::element_sprite sprite(i32 resource_id, i32 x, i32 y, i32 centre_x, i32 centre_y, f64 scale_0,
                                     abi::sprite_cb rotation_cb, element_header** next = nullptr, u32 image_flags = 0) {
  abi::element_sprite e{};
  e.header = element_base(abi::kind_sprite, resource_id, x, y, next, image_flags);
  e.header.ofs = {centre_x, centre_y};
  e.scale_x = 1.0;
  e.scale_y = 1.0;
  e.scale_0 = scale_0;
  e.texture_scale_x = 1.0f;
  e.texture_scale_y = 1.0f;
  e.update_0_cb = rotation_cb;
  return e;
}

struct text_style {
  i32 width;
  i32 height;
  u32 fg_color;
  u32 hilite_color;
  u16 max_length;
};

constexpr abi::element_string text(i32 x, i32 y, text_style style, abi::string_cb callback,
                                   element_header** next = nullptr, u32 image_flags = 0) {
  abi::element_string e{};
  e.header = element_base(abi::kind_string, text_resource, x, y, next, image_flags);
  e.img_size = {style.width, style.height};
  e.fg_color = style.fg_color;
  e.hilite_color = style.hilite_color;
  e.max_string_length = style.max_length;
  for (unsigned i = 0; i < sizeof gauge_font; ++i) e.font_name[i] = gauge_font[i];
  e.font_weight = gauge_font_weight;
  e.sel_str = -1;
  e.sel_end = -1;
  e.update_cb = callback;
  return e;
}

// Mouse list records: a parent with a zero box, child areas, the end of the parent's
// list, then the end of the whole list.
constexpr mouse_rect mouse_parent() {
  return {abi::rect_parent, {0, 0, 0, 0}, abi::cursor_none, 0, 0, 0, nullptr, nullptr};
}
constexpr mouse_rect mouse_event_area(i32 x, i32 y, i32 w, i32 h, i32 cursor, u32 flags, u32 event_id) {
  return {abi::rect_child, {x, y, w, h}, cursor, 0, flags, event_id, nullptr, nullptr};
}
constexpr mouse_rect mouse_area(i32 x, i32 y, i32 w, i32 h, i32 cursor, u32 flags, abi::mouse_fn fn) {
  return {abi::rect_child, {x, y, w, h}, cursor, 0, flags, 0, fn, nullptr};
}
inline mouse_rect mouse_tooltip(const char* lines) {
  return {abi::rect_tooltip,
          {0, 0, 0, 0},
          abi::cursor_none,
          0,
          0,
          0,
          reinterpret_cast<abi::mouse_fn>(reinterpret_cast<std::uintptr_t>(lines)),
          nullptr};
}
constexpr mouse_rect mouse_end() { return {abi::rect_end_parent, {0, 0, 0, 0}, 0, 0, 0, 0, nullptr, nullptr}; }
constexpr mouse_rect mouse_eol() { return {abi::rect_eol, {0, 0, 0, 0}, 0, 0, 0, 0, nullptr, nullptr}; }

// The gauge header of the instance a mouse callback runs for.
inline gauge_header* clicked_gauge(abi::pixpoint* point) {
  return static_cast<gauge_header*>(reinterpret_cast<abi::mouse_callback_args*>(point)->user_data);
}

}  // namespace cv
