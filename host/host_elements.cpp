// What the elements show: each frame's draw records every element's view, and the
// readout walks a gauge's tree in the order its indexes count.
#include <cstring>

#include "host/host.h"

namespace cvhost {

using namespace cv::abi;

namespace {

constexpr size_t text_canary = 16;
constexpr char canary_byte = '\x5A';

void walk_tree(element_header* e, int depth, const std::function<void(element_header*)>& visit) {
  if (e == nullptr || depth > max_tree_depth) return;
  visit(e);
  if (e->next_element == nullptr) return;
  for (element_header** child = e->next_element; *child != nullptr; ++child) walk_tree(*child, depth + 1, visit);
}

}  // namespace

void host::draw_gauge(const gauge_instance& g) {
  if (g.header->gauge_callback != nullptr) g.header->gauge_callback(g.header, service_pre_draw, 0);
  if (g.header->elements_list == nullptr) return;
  for (element_header** root = g.header->elements_list; *root != nullptr; ++root) draw_element(*root, 0);
}

void host::draw_element(element_header* e, int depth) {
  if (e == nullptr || depth > max_tree_depth) return;
  if ((e->image_flags & image_hidden_tree) != 0) return;
  if ((e->image_flags & image_hidden) == 0) {
    element_view& view = shown_[e];
    view.exists = true;
    view.drawn = true;
    view.kind = e->element_type;
    view.resource_id = e->resource_id;
    switch (e->element_type) {
      case kind_needle: {
        auto* n = reinterpret_cast<element_needle*>(e);
        if (n->source_var.id != 0) lookup(&n->source_var);
        if (n->update_cb != nullptr) view.value = n->update_cb(n);
        break;
      }
      case kind_string: {
        auto* s = reinterpret_cast<element_string*>(e);
        std::vector<char>& buffer = text_buffers_[e];
        const size_t capacity = s->max_string_length;
        if (buffer.size() != capacity + text_canary) {
          buffer.assign(capacity + text_canary, canary_byte);
          if (capacity > 0) buffer[0] = '\0';
        }
        s->string = buffer.data();
        for (auto& v : s->source_var)
          if (v.id != 0) lookup(&v);
        if (s->update_cb != nullptr) s->update_cb(s);
        for (size_t i = capacity; i < buffer.size(); ++i) {
          if (buffer[i] != canary_byte) {
            violations_.push_back("text written past the end of a " + std::to_string(capacity) + "-byte buffer");
            buffer.assign(capacity + text_canary, canary_byte);
            break;
          }
        }
        view.text.assign(buffer.data(), strnlen(buffer.data(), capacity));
        break;
      }
      case kind_slider: {
        auto* s = reinterpret_cast<element_slider*>(e);
        if (s->source_var_x.id != 0) lookup(&s->source_var_x);
        if (s->source_var_y.id != 0) lookup(&s->source_var_y);
        // An axis without a callback shows its own source variable.
        if (s->update_x_cb != nullptr) {
          view.value = s->update_x_cb(s);
        } else if (s->source_var_x.id != 0) {
          view.value = s->source_var_x.var_value.n;
        }
        if (s->update_y_cb != nullptr) {
          view.y = s->update_y_cb(s);
        } else if (s->source_var_y.id != 0) {
          view.y = s->source_var_y.var_value.n;
        }
        break;
      }
      case kind_icon: {
        auto* c = reinterpret_cast<element_icon*>(e);
        if (c->source_var.id != 0) lookup(&c->source_var);
        if (c->update_cb != nullptr) view.value = c->update_cb(c);
        if (!(view.value >= 0.0 && view.value < c->num_icons)) {
          violations_.push_back("icon " + std::to_string(e->resource_id) + " shows image " +
                                std::to_string(view.value) + " of " + std::to_string(c->num_icons));
        }
        break;
      }
      case kind_moving_image: {
        auto* m = reinterpret_cast<element_moving_image*>(e);
        if (m->source_var_x.id != 0) lookup(&m->source_var_x);
        if (m->source_var_y.id != 0) lookup(&m->source_var_y);
        if (m->update_x_cb != nullptr) view.value = m->update_x_cb(m);
        if (m->update_y_cb != nullptr) view.y = m->update_y_cb(m);
        break;
      }
      case kind_sprite: {
        auto* s = reinterpret_cast<element_sprite*>(e);
        if (s->source_var_x.id != 0) lookup(&s->source_var_x);
        if (s->source_var_y.id != 0) lookup(&s->source_var_y);
        if (s->source_var_0.id != 0) lookup(&s->source_var_0);
        if (s->update_x_cb != nullptr) view.value = s->update_x_cb(s);
        if (s->update_y_cb != nullptr) view.y = s->update_y_cb(s);
        if (s->update_0_cb != nullptr) view.rotation = s->update_0_cb(s);
        break;
      }
      default:
        break;
    }
  } else {
    auto it = shown_.find(e);
    if (it != shown_.end()) it->second.drawn = false;
  }
  if (e->next_element == nullptr) return;
  for (element_header** child = e->next_element; *child != nullptr; ++child) draw_element(*child, depth + 1);
}

namespace {
void collect(element_header* e, int depth, bool ancestor_hidden,
             const std::map<const element_header*, element_view>& shown, std::vector<element_view>& out) {
  if (e == nullptr || depth > max_tree_depth) return;
  element_view view;
  auto it = shown.find(e);
  if (it != shown.end()) view = it->second;
  view.exists = true;
  view.kind = e->element_type;
  view.resource_id = e->resource_id;
  view.hidden = ancestor_hidden || (e->image_flags & (image_hidden | image_hidden_tree)) != 0;
  if (ancestor_hidden) view.drawn = false;
  out.push_back(view);
  if (e->next_element == nullptr) return;
  const bool tree_hidden = ancestor_hidden || (e->image_flags & image_hidden_tree) != 0;
  for (element_header** child = e->next_element; *child != nullptr; ++child) {
    collect(*child, depth + 1, tree_hidden, shown, out);
  }
}
}  // namespace

std::vector<element_view> host::elements(const std::string& gauge_name) const {
  std::vector<element_view> out;
  gauge_header* h = gauge(gauge_name);
  if (h == nullptr || h->elements_list == nullptr) return out;
  for (element_header** root = h->elements_list; *root != nullptr; ++root) collect(*root, 0, false, shown_, out);
  return out;
}

element_view host::shown(const element_header* e) const {
  auto it = shown_.find(e);
  return it != shown_.end() ? it->second : element_view{};
}

element_view host::element(const std::string& gauge_name, int index) const {
  const std::vector<element_view> all = elements(gauge_name);
  if (index < 0 || static_cast<size_t>(index) >= all.size()) return {};
  return all[static_cast<size_t>(index)];
}

int host::element_count(const std::string& gauge_name) const {
  gauge_header* h = gauge(gauge_name);
  if (h == nullptr || h->elements_list == nullptr) return 0;
  int n = 0;
  for (element_header** root = h->elements_list; *root != nullptr; ++root) {
    walk_tree(*root, 0, [&](element_header*) { ++n; });
  }
  return n;
}

}  // namespace cvhost
