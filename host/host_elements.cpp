// What the elements show: each frame's draw records every element's view, by index in
// the tree read once at placement, and the readout walks that list in the same order.
#include <algorithm>
#include <cstring>

#include "host/host.h"

namespace cvhost {

using namespace cv::abi;

namespace {

constexpr size_t text_canary = 16;
constexpr char canary_byte = '\x5A';

// A cycle in a tree would otherwise be read until memory runs out.
constexpr size_t most_elements = 1 << 20;

void read_tree(element_header* e, int depth, gauge_elements& g) {
  if (e == nullptr || depth > max_tree_depth || g.elements.size() >= most_elements) return;
  const size_t at = g.elements.size();
  g.elements.push_back(e);
  g.subtree_end.push_back(0);
  if (e->next_element != nullptr) {
    for (element_header** child = e->next_element; *child != nullptr; ++child) read_tree(*child, depth + 1, g);
  }
  g.subtree_end[at] = static_cast<uint32_t>(g.elements.size());
}

}  // namespace

int host::place_record(gauge_header* h, int window) {
  int index = -1;
  for (size_t i = 0; i < placed_.size(); ++i) {
    if (placed_[i].header == h) index = static_cast<int>(i);
  }
  if (index < 0) {
    gauge_elements g;
    g.header = h;
    g.name = h->gauge_name != nullptr ? h->gauge_name : "";
    placed_.push_back(std::move(g));
    index = static_cast<int>(placed_.size()) - 1;
    resolve_elements(placed_.back());
  }
  std::vector<int>& windows = placed_[static_cast<size_t>(index)].windows;
  if (std::find(windows.begin(), windows.end(), window) == windows.end()) windows.push_back(window);
  ++placement_generation_;
  return index;
}

void host::resolve_elements(gauge_elements& g, bool keep_views) {
  const int index = static_cast<int>(&g - placed_.data());
  for (const element_header* e : g.elements) element_places_.erase(e);
  if (keep_views && g.roots == g.header->elements_list && g.views.size() == g.elements.size()) {
    for (size_t i = 0; i < g.elements.size(); ++i)
      element_places_.try_emplace(g.elements[i], index, static_cast<int>(i));
    ++placement_generation_;
    return;
  }
  g.roots = g.header->elements_list;
  g.elements.clear();
  g.subtree_end.clear();
  if (g.roots != nullptr) {
    for (element_header** root = g.roots; *root != nullptr; ++root) read_tree(*root, 0, g);
  }
  g.views.assign(g.elements.size(), element_view{});
  ++g.version;
  g.texts.assign(g.elements.size(), nullptr);
  for (size_t i = 0; i < g.elements.size(); ++i) {
    element_places_.try_emplace(g.elements[i], index, static_cast<int>(i));
    if (g.elements[i]->element_type == kind_string) g.texts[i] = &text_buffers_[g.elements[i]];
  }
  ++placement_generation_;
}

void host::clear_views() {
  for (gauge_elements& g : placed_) {
    std::fill(g.views.begin(), g.views.end(), element_view{});
    ++g.version;
  }
}

int host::placed_index(const std::string& name) const {
  for (size_t i = 0; i < placed_.size(); ++i) {
    if (placed_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool host::on_open_window(const gauge_elements& g) const {
  for (int w : g.windows) {
    if (w >= 0 && panel_.windows[static_cast<size_t>(w)].visible) return true;
  }
  return false;
}

// Faults, kept out of the draw's own code.
void host::text_overrun(std::vector<char>& buffer, size_t capacity) {
  violations_.push_back("text written past the end of a " + std::to_string(capacity) + "-byte buffer");
  buffer.assign(capacity + text_canary, canary_byte);
}

void host::icon_out_of_range(const element_icon& icon, double shown) {
  violations_.push_back("icon " + std::to_string(icon.header.resource_id) + " shows image " + std::to_string(shown) +
                        " of " + std::to_string(icon.num_icons));
}

bool host::draw_text(gauge_elements& g, size_t index, element_string& s, element_view& view) {
  std::vector<char>& buffer = *g.texts[index];
  const size_t capacity = s.max_string_length;
  if (buffer.size() != capacity + text_canary) {
    buffer.assign(capacity + text_canary, canary_byte);
    if (capacity > 0) buffer[0] = '\0';
  }
  s.string = buffer.data();
  for (auto& v : s.source_var)
    if (v.id != 0) lookup(&v);
  if (s.update_cb != nullptr) s.update_cb(&s);
  static constexpr char canary[text_canary] = {canary_byte, canary_byte, canary_byte, canary_byte,
                                               canary_byte, canary_byte, canary_byte, canary_byte,
                                               canary_byte, canary_byte, canary_byte, canary_byte,
                                               canary_byte, canary_byte, canary_byte, canary_byte};
  if (std::memcmp(buffer.data() + capacity, canary, text_canary) != 0) text_overrun(buffer, capacity);
  const size_t length = strnlen(buffer.data(), capacity);
  if (view.text.size() == length && view.text.compare(0, length, buffer.data(), length) == 0) return false;
  view.text.assign(buffer.data(), length);
  return true;
}

// Whether the view changed. NaN never equals itself: such an element counts as changed
// at every draw.
[[gnu::always_inline]] inline bool host::draw_element(gauge_elements& g, size_t index, element_header& e, element_view& view) {
  const int kind = e.element_type;
  const int resource = e.resource_id;
  bool changed = !view.exists || !view.drawn || view.kind != kind || view.resource_id != resource;
  view.exists = true;
  view.drawn = true;
  view.kind = kind;
  view.resource_id = resource;
  const auto shows = [&changed](double& field, double now) {
    changed |= !(field == now);
    field = now;
  };
  switch (kind) {
    case kind_needle: {
      auto& n = reinterpret_cast<element_needle&>(e);
      if (n.source_var.id != 0) lookup(&n.source_var);
      if (n.update_cb != nullptr) shows(view.value, n.update_cb(&n));
      break;
    }
    case kind_string:
      changed |= draw_text(g, index, reinterpret_cast<element_string&>(e), view);
      break;
    case kind_slider: {
      auto& s = reinterpret_cast<element_slider&>(e);
      if (s.source_var_x.id != 0) lookup(&s.source_var_x);
      if (s.source_var_y.id != 0) lookup(&s.source_var_y);
      // An axis without a callback shows its own source variable.
      if (s.update_x_cb != nullptr) {
        shows(view.value, s.update_x_cb(&s));
      } else if (s.source_var_x.id != 0) {
        shows(view.value, s.source_var_x.var_value.n);
      }
      if (s.update_y_cb != nullptr) {
        shows(view.y, s.update_y_cb(&s));
      } else if (s.source_var_y.id != 0) {
        shows(view.y, s.source_var_y.var_value.n);
      }
      break;
    }
    case kind_icon: {
      auto& c = reinterpret_cast<element_icon&>(e);
      if (c.source_var.id != 0) lookup(&c.source_var);
      if (c.update_cb != nullptr) shows(view.value, c.update_cb(&c));
      if (!(view.value >= 0.0 && view.value < c.num_icons)) icon_out_of_range(c, view.value);
      break;
    }
    case kind_moving_image: {
      auto& m = reinterpret_cast<element_moving_image&>(e);
      if (m.source_var_x.id != 0) lookup(&m.source_var_x);
      if (m.source_var_y.id != 0) lookup(&m.source_var_y);
      if (m.update_x_cb != nullptr) shows(view.value, m.update_x_cb(&m));
      if (m.update_y_cb != nullptr) shows(view.y, m.update_y_cb(&m));
      break;
    }
    case kind_sprite: {
      auto& s = reinterpret_cast<element_sprite&>(e);
      if (s.source_var_x.id != 0) lookup(&s.source_var_x);
      if (s.source_var_y.id != 0) lookup(&s.source_var_y);
      if (s.source_var_0.id != 0) lookup(&s.source_var_0);
      if (s.update_x_cb != nullptr) shows(view.value, s.update_x_cb(&s));
      if (s.update_y_cb != nullptr) shows(view.y, s.update_y_cb(&s));
      if (s.update_0_cb != nullptr) shows(view.rotation, s.update_0_cb(&s));
      break;
    }
    default: break;
  }
  // A value left NaN by an earlier draw still counts.
  return changed || view.value != view.value || view.y != view.y || view.rotation != view.rotation;
}

void host::draw_gauge(const gauge_instance& instance) {
  gauge_header* h = instance.header;
  if (h->gauge_callback != nullptr) h->gauge_callback(h, service_pre_draw, 0);
  if (h->elements_list == nullptr || instance.placed < 0) return;
  gauge_elements& g = placed_[static_cast<size_t>(instance.placed)];
  if (g.roots != h->elements_list) resolve_elements(g);
  // Nothing an element's callback can reach reads the tree again, so it is read once.
  element_header* const* elements = g.elements.data();
  element_view* views = g.views.data();
  const uint32_t* subtree_end = g.subtree_end.data();
  const size_t n = g.elements.size();
  uint64_t changes = 0;
  for (size_t i = 0; i < n;) {
    element_header& e = *elements[i];
    const uint32_t flags = e.image_flags;
    if ((flags & image_hidden_tree) != 0) {
      i = subtree_end[i];
      continue;
    }
    element_view& view = views[i];
    if ((flags & image_hidden) == 0) {
      changes += draw_element(g, i, e, view) ? 1 : 0;
    } else if (view.drawn) {
      view.drawn = false;
      ++changes;
    }
    ++i;
  }
  g.version += changes;
}

namespace {
// A gauge that is not placed has drawn nothing: its tree, each view empty.
void collect(element_header* e, int depth, bool ancestor_hidden, std::vector<element_view>& out) {
  if (e == nullptr || depth > max_tree_depth) return;
  element_view view;
  view.exists = true;
  view.kind = e->element_type;
  view.resource_id = e->resource_id;
  view.hidden = ancestor_hidden || (e->image_flags & (image_hidden | image_hidden_tree)) != 0;
  out.push_back(view);
  if (e->next_element == nullptr) return;
  const bool tree_hidden = ancestor_hidden || (e->image_flags & image_hidden_tree) != 0;
  for (element_header** child = e->next_element; *child != nullptr; ++child) {
    collect(*child, depth + 1, tree_hidden, out);
  }
}

element_view read_view(const element_header& e, const element_view& recorded, bool hidden, bool drawn) {
  element_view view = recorded;
  view.exists = true;
  view.kind = e.element_type;
  view.resource_id = e.resource_id;
  view.hidden = hidden;
  view.drawn = drawn;
  return view;
}
}  // namespace

const gauge_elements* host::current_record(const std::string& gauge_name) const {
  const int i = placed_index(gauge_name);
  if (i < 0) return nullptr;
  const gauge_elements& g = placed_[static_cast<size_t>(i)];
  return g.roots == g.header->elements_list ? &g : nullptr;
}

std::vector<element_view> host::elements(const std::string& gauge_name) const {
  std::vector<element_view> out;
  if (const gauge_elements* g = current_record(gauge_name)) {
    out.reserve(g->elements.size());
    each_view(*g, [&](size_t, const element_header& e, const element_view& v, bool hidden, bool drawn) {
      out.push_back(read_view(e, v, hidden, drawn));
    });
    return out;
  }
  gauge_header* h = gauge(gauge_name);
  if (h == nullptr || h->elements_list == nullptr) return out;
  for (element_header** root = h->elements_list; *root != nullptr; ++root) collect(*root, 0, false, out);
  return out;
}

element_view host::shown(const element_header* e) const {
  auto it = element_places_.find(e);
  if (it == element_places_.end()) return {};
  return placed_[static_cast<size_t>(it->second.first)].views[static_cast<size_t>(it->second.second)];
}

element_view host::element(const std::string& gauge_name, int index) const {
  if (const gauge_elements* g = current_record(gauge_name)) {
    element_view out;
    if (index < 0 || static_cast<size_t>(index) >= g->elements.size()) return out;
    each_view(*g, [&](size_t i, const element_header& e, const element_view& v, bool hidden, bool drawn) {
      if (i == static_cast<size_t>(index)) out = read_view(e, v, hidden, drawn);
    });
    return out;
  }
  const std::vector<element_view> all = elements(gauge_name);
  if (index < 0 || static_cast<size_t>(index) >= all.size()) return {};
  return all[static_cast<size_t>(index)];
}

int host::element_count(const std::string& gauge_name) const {
  if (const gauge_elements* g = current_record(gauge_name)) return static_cast<int>(g->elements.size());
  return static_cast<int>(elements(gauge_name).size());
}

}  // namespace cvhost
