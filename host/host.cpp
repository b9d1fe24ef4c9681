#include "host/host.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "host/platform.h"
#include "host/scenario_cockpit.h"
#include "host/scenario_links.h"
#include "host/scenario_stations.h"
#include "host/scenario_tcas.h"
#include "host/soundlib/soundlib.h"
#include "module/host_tokens.h"
#include "state/state.h"

namespace cvhost {

using namespace cv::abi;

namespace {

host* current_host = nullptr;

constexpr size_t text_canary = 16;
constexpr char canary_byte = '\x5A';

// Window idents of the bundled panel.cfg that the window toggle events address, and
// the host's own windows (ATC, map) that live outside the panel configuration.
constexpr int ident_overhead = 10;
constexpr int ident_radio = 11;
constexpr int ident_radio2 = 12;
constexpr int ident_throttles = 13;
constexpr int ident_lights = 14;
constexpr int ident_clock = 15;
constexpr int ident_gps = 16;
constexpr int ident_atc = 100;
constexpr int ident_map = 101;

// The panel operations as the host offers them; each forwards to the current host.
void CV_HOSTCALL op_element_list(element_header*) {
  if (current_host != nullptr) current_host->note_element_list_call();
}
void CV_HOSTCALL op_element_list_install(element_header* e, void*) { op_element_list(e); }
void CV_HOSTCALL op_element_list_generate(element_header* e, uint32_t) { op_element_list(e); }
void CV_HOSTCALL op_lookup_var(module_var* var) {
  if (current_host != nullptr) current_host->lookup(var);
}
uint32_t CV_HOSTCALL op_trigger_key_event(uint32_t id, uint32_t value) {
  if (current_host != nullptr) current_host->key_event(id, value, false);
  return 0;
}
void CV_HOSTCALL op_initialize_var_by_name(module_var* var, const char* name) {
  if (current_host != nullptr) current_host->initialize_by_name(var, name);
}
void CV_HOSTCALL op_register_var_by_name(void* var, int32_t type, const char* name) {
  if (current_host != nullptr) current_host->register_by_name(var, type, name);
}
void CV_HOSTCALL op_unregister_var_by_name(const char* name) {
  if (current_host != nullptr) current_host->unregister_by_name(name);
}
void CV_HOSTCALL op_initialize_var(module_var* var) { op_lookup_var(var); }
int32_t CV_HOSTCALL op_window_visible(uint32_t ident) {
  return current_host != nullptr && current_host->window_visible_by_ident(static_cast<int>(ident)) ? 1 : 0;
}

panel_functions make_panel_functions() {
  panel_functions p{};
  p.module_id = 0x13;
  p.module_version = 0x900;
  p.is_panel_window_visible_ident = op_window_visible;
  p.element_list_query = op_element_list;
  p.element_list_install = op_element_list_install;
  p.element_list_initialize = op_element_list;
  p.element_list_update = op_element_list;
  p.element_list_generate = op_element_list_generate;
  p.element_list_plot = op_element_list;
  p.element_list_erase = op_element_list;
  p.element_list_kill = op_element_list;
  p.trigger_key_event = op_trigger_key_event;
  p.register_var_by_name = op_register_var_by_name;
  p.initialize_var = op_initialize_var;
  p.initialize_var_by_name = op_initialize_var_by_name;
  p.lookup_var = op_lookup_var;
  p.unregister_var_by_name = op_unregister_var_by_name;
  return p;
}

panel_functions host_panel_functions = make_panel_functions();

constexpr long seconds_per_day = 86400;

bool is_clock_token(int token) {
  return token == cv::token::clock_hours || token == cv::token::clock_minutes || token == cv::token::clock_seconds;
}

void walk_tree(element_header* e, int depth, const std::function<void(element_header*)>& visit) {
  if (e == nullptr || depth > max_tree_depth) return;
  visit(e);
  if (e->next_element == nullptr) return;
  for (element_header** child = e->next_element; *child != nullptr; ++child) walk_tree(*child, depth + 1, visit);
}

// The simulator names gauge files without regard to case.
bool same_module_name(const std::string& a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The host's radios, as the simulator tunes them: each step moves one part of the word and
// wraps within that part's range; a word that is no frequency is first read digit by digit.
int wrap(int value, int lowest, int highest) {
  const int span = highest - lowest + 1;
  return lowest + ((value - lowest) % span + span) % span;
}
int digit(uint32_t word, int index) { return static_cast<int>((word >> (4 * index)) & 0xFu) % 10; }
uint32_t word_of(int mhz_without_1, int khz) {
  return static_cast<uint32_t>((mhz_without_1 / 10) << 12 | (mhz_without_1 % 10) << 8 | (khz / 10) << 4 | khz % 10);
}

uint32_t radio_step(event_behaviour::kind_t kind, uint32_t word, int step, uint32_t value) {
  const int mhz = digit(word, 3) * 10 + digit(word, 2);
  const int khz = digit(word, 1) * 10 + digit(word, 0);
  switch (kind) {
    case event_behaviour::com_mhz_step: return word_of(wrap(mhz + step, 18, 36), khz);
    case event_behaviour::com_khz_step: {
      const int channel = (khz * 10 + 12) / 25;  // 25 kHz channels: .00 .02 .05 .07 ...
      return word_of(mhz, wrap(channel + step, 0, 39) * 25 / 10);
    }
    case event_behaviour::nav_mhz_step: return word_of(wrap(mhz + step, 8, 17), khz);
    case event_behaviour::nav_khz_step: return word_of(mhz, wrap(khz / 5 + step, 0, 19) * 5);
    case event_behaviour::set_bcd_to_value: return value;
    default: return word;
  }
}

void adf_step(event_behaviour::kind_t kind, int step, uint32_t& main_word, uint32_t& extended_word) {
  int hundreds = digit(main_word, 2) + 10 * digit(extended_word, 2);
  int tens = digit(main_word, 1);
  int units = digit(main_word, 0);
  int tenths = digit(extended_word, 0);
  switch (kind) {
    case event_behaviour::adf_hundreds_step: hundreds = wrap(hundreds + step, 1, 17); break;
    case event_behaviour::adf_tens_step: tens = wrap(tens + step, 0, 9); break;
    case event_behaviour::adf_units_step: units = wrap(units + step, 0, 9); break;
    case event_behaviour::adf_tenths_step: tenths = wrap(tenths + step, 0, 9); break;
    default: return;
  }
  main_word = (main_word & 0xFFFFF000u) | static_cast<uint32_t>((hundreds % 10) << 8 | tens << 4 | units);
  extended_word = (extended_word & 0xFFFFF0F0u) | static_cast<uint32_t>((hundreds / 10) << 8 | tenths);
}

// One octal digit of a squawk word steps; `place` is the nibble's weight, negative down.
uint32_t squawk_step(uint32_t word, int place) {
  const int weight = place < 0 ? -place : place;
  int shift = 0;
  while (shift < 12 && (1 << shift) != weight) shift += 4;
  const int d = wrap(static_cast<int>((word >> shift) & 0xFu) % 8 + (place < 0 ? -1 : 1), 0, 7);
  return (word & ~(0xFu << shift)) | static_cast<uint32_t>(d) << shift;
}

// The host's digit displays show its radios' active words.
int digit_display_source(int token) {
  switch (token) {
    case cv::token::com1_digit_display_bcd: return cv::token::com1_active_freq_bcd;
    case cv::token::com2_digit_display_bcd: return cv::token::com2_active_freq_bcd;
    case cv::token::nav1_digit_display_bcd: return cv::token::nav1_active_freq_bcd;
    case cv::token::nav2_digit_display_bcd: return cv::token::nav2_active_freq_bcd;
    default: return token;
  }
}

bool inside(const pixbox& box, int x, int y) {
  return x >= box.x && y >= box.y && x < box.x + box.size_x && y < box.y + box.size_y;
}

}  // namespace

host::host() {
  current_host = this;
  install_default_behaviours();
  for (int token : cv::token::bcd_tokens) mark_bcd(token);
  offsets_.on_fault([this](const std::string& what) { violations_.push_back(what); });
  if (!globals_.reset()) violations_.push_back(globals_.error());
  register_outside_scenario_commands();
  register_cockpit_scenario_commands();
  register_tcas_scenario_commands();
  register_station_scenario_commands();
}

host::~host() {
  if (running_) stop();
  if (module_.linkage != nullptr) module_.linkage->module_deinit();
  unload_module(module_);
  if (current_host == this) current_host = nullptr;
}

host* host::current() { return current_host; }

void host::install_default_behaviours() {
  auto add = [this](uint32_t id, event_behaviour::kind_t kind, int token, double value, int ident) {
    behaviours_[id] = {kind, token, value, ident};
  };
#define CV_HOST_EVENT(name, number, does, target, value) CV_HOST_DOES_##does(number, target, value)
#define CV_HOST_DOES_toggle(id, target, value) add(id, event_behaviour::toggle_token, cv::token::target, 0.0, -1);
#define CV_HOST_DOES_set_to_value(id, target, value) \
  add(id, event_behaviour::set_token_to_value, cv::token::target, 0.0, -1);
#define CV_HOST_DOES_set(id, target, value) add(id, event_behaviour::set_token, cv::token::target, value, -1);
#define CV_HOST_DOES_flap_travel(id, target, value) add(id, event_behaviour::flap_travel, cv::token::target, 0.0, -1);
#define CV_HOST_DOES_window(id, target, value) add(id, event_behaviour::toggle_window, 0, 0.0, ident_##target);
#define CV_HOST_DOES_none(id, target, value)
#define CV_HOST_DOES_radio(id, kind, target, value) add(id, event_behaviour::kind, cv::token::target, value, -1);
#define CV_HOST_DOES_com_mhz_step(id, target, value) CV_HOST_DOES_radio(id, com_mhz_step, target, value)
#define CV_HOST_DOES_com_khz_step(id, target, value) CV_HOST_DOES_radio(id, com_khz_step, target, value)
#define CV_HOST_DOES_nav_mhz_step(id, target, value) CV_HOST_DOES_radio(id, nav_mhz_step, target, value)
#define CV_HOST_DOES_nav_khz_step(id, target, value) CV_HOST_DOES_radio(id, nav_khz_step, target, value)
#define CV_HOST_DOES_set_bcd_to_value(id, target, value) CV_HOST_DOES_radio(id, set_bcd_to_value, target, value)
#define CV_HOST_DOES_adf_hundreds_step(id, target, value) CV_HOST_DOES_radio(id, adf_hundreds_step, target, value)
#define CV_HOST_DOES_adf_tens_step(id, target, value) CV_HOST_DOES_radio(id, adf_tens_step, target, value)
#define CV_HOST_DOES_adf_units_step(id, target, value) CV_HOST_DOES_radio(id, adf_units_step, target, value)
#define CV_HOST_DOES_adf_tenths_step(id, target, value) CV_HOST_DOES_radio(id, adf_tenths_step, target, value)
#define CV_HOST_DOES_squawk_digit_step(id, target, value) CV_HOST_DOES_radio(id, squawk_digit_step, target, value)
#define CV_HOST_DOES_baro_set(id, target, value) add(id, event_behaviour::baro_set, cv::token::target, 0.0, -1);
#include "module/host_events.def"
#undef CV_HOST_DOES_baro_set
#undef CV_HOST_DOES_squawk_digit_step
#undef CV_HOST_DOES_adf_tenths_step
#undef CV_HOST_DOES_adf_units_step
#undef CV_HOST_DOES_adf_tens_step
#undef CV_HOST_DOES_adf_hundreds_step
#undef CV_HOST_DOES_set_bcd_to_value
#undef CV_HOST_DOES_nav_khz_step
#undef CV_HOST_DOES_nav_mhz_step
#undef CV_HOST_DOES_com_khz_step
#undef CV_HOST_DOES_com_mhz_step
#undef CV_HOST_DOES_radio
#undef CV_HOST_DOES_none
#undef CV_HOST_DOES_window
#undef CV_HOST_DOES_flap_travel
#undef CV_HOST_DOES_set
#undef CV_HOST_DOES_set_to_value
#undef CV_HOST_DOES_toggle
#undef CV_HOST_EVENT
}

bool host::load(const std::string& module_path, std::string& error) {
  if (!load_module(module_path, module_, error)) return false;
  module_path_ = module_path;
  offsets_.on_caller([this](uint32_t slot) { return platform::slot_in_module(module_.handle, slot); });
  module_.import_table->panels_entry.fn_ptr = &host_panel_functions;
  outside_ = module_.outside;
  provide_sound_files();
  module_.linkage->module_init();
  return true;
}

namespace {
const corvane_outside_access_record& no_outside_access() {
  static const corvane_outside_access_record none{};
  return none;
}
}  // namespace

const corvane_outside_access_record& host::outside() const {
  return outside_ != nullptr ? *outside_ : no_outside_access();
}

// The build's sound pack holds every file of the catalogue; one that is missing would
// silence its sound without a word, so it is reported.
void host::provide_sound_files() {
  default_sound_root_ = CORVANE_SOUND_ROOT;
  cvsound::set_root(default_sound_root_);
  if (outside_ == nullptr) return;
  for (uint32_t i = 0; i < outside_->sound_count; ++i) {
    std::string relative = outside_->sound_path(i);
    for (char& c : relative)
      if (c == '\\') c = '/';
    const std::string file = default_sound_root_ + "/" + relative;
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) violations_.push_back("the sound pack lacks " + file);
  }
}

void host::set_sound_root(const std::string& folder) { cvsound::set_root(folder); }

cv::abi::gauge_header* host::gauge(const std::string& name) const {
  if (module_.linkage == nullptr) return nullptr;
  for (gauge_header* const* g = module_.linkage->gauge_header_ptr; *g != nullptr; ++g) {
    if (name == (*g)->gauge_name) return *g;
  }
  return nullptr;
}

bool host::load_panel(const std::string& cfg_path, std::string& error) {
  if (!load_panel_cfg(cfg_path, panel_, error)) return false;
  place_panel();
  return true;
}

bool host::load_panel_text(const std::string& cfg_text, std::string& error) {
  if (!parse_panel_cfg(cfg_text, panel_, error)) return false;
  place_panel();
  return true;
}

void host::clear_panel() {
  if (running_) stop();
  panel_ = {};
  instances_.clear();
  shown_.clear();
}

void host::place_panel() {
  instances_.clear();
  for (size_t w = 0; w < panel_.windows.size(); ++w) {
    for (const gauge_placement& p : panel_.windows[w].gauges) {
      if (!same_module_name(p.module, "Corvane")) continue;  // another module's gauge
      gauge_header* h = gauge(p.gauge);
      if (h == nullptr) continue;  // the simulator skips gauges a module does not have
      instances_.push_back({h, static_cast<int>(w), p});
    }
  }
}

bool host::place(const std::string& gauge_name, const std::string& window_title) {
  gauge_header* h = gauge(gauge_name);
  if (h == nullptr) return false;
  int w = window_index(window_title);
  if (w < 0) {
    panel_window win;
    win.title = window_title;
    win.section = "Window" + std::to_string(panel_.windows.size());
    win.visible = true;
    panel_.windows.push_back(win);
    w = static_cast<int>(panel_.windows.size()) - 1;
  }
  gauge_placement p;
  p.module = "Corvane";
  p.gauge = gauge_name;
  panel_.windows[w].gauges.push_back(p);
  instances_.push_back({h, w, p});
  if (running_ && h->gauge_callback != nullptr) {
    h->gauge_callback(h, service_pre_install, 0);
    h->gauge_callback(h, service_pre_initialize, 0);
    h->gauge_callback(h, service_connect_to_window, 0);
  }
  return true;
}

void host::start() {
  if (running_) return;
  running_ = true;
  install_images(true);
  for (const gauge_instance& g : instances_) {
    if (g.header->gauge_callback != nullptr) g.header->gauge_callback(g.header, service_pre_install, 0);
  }
  for (const gauge_instance& g : instances_) {
    if (g.header->gauge_callback != nullptr) g.header->gauge_callback(g.header, service_pre_initialize, 0);
  }
  for (const gauge_instance& g : instances_) {
    if (g.header->gauge_callback != nullptr) g.header->gauge_callback(g.header, service_connect_to_window, 0);
  }
}

void host::stop() {
  if (!running_) return;
  for (const gauge_instance& g : instances_) {
    if (g.header->gauge_callback != nullptr) g.header->gauge_callback(g.header, service_pre_kill, 0);
  }
  install_images(false);
  pressed_ = {};
  running_ = false;
}

void host::on_frame_end(std::function<void(long)> hook) { frame_hooks_.push_back(std::move(hook)); }

void host::run_frames(long n) {
  if (!running_) start();
  for (long i = 0; i < n; ++i) {
    ++frame_;
    cvsound::set_frame(frame_);
    for (auto& [token, r] : ramps_) {
      if (r.done >= r.frames) continue;
      ++r.done;
      store(token, r.start + (r.target - r.start) * static_cast<double>(r.done) / static_cast<double>(r.frames));
    }
    if (clock_running_) show_clock();
    for (const gauge_instance& g : instances_) {
      if (g.header->gauge_callback != nullptr) g.header->gauge_callback(g.header, service_pre_update, 0);
    }
    for (const gauge_instance& g : instances_) {
      if (g.window >= 0 && panel_.windows[static_cast<size_t>(g.window)].visible) draw_gauge(g);
    }
    for (auto& hook : frame_hooks_) hook(frame_);
  }
}

void host::run_seconds(double seconds) { run_frames(std::lround(seconds * frames_per_second)); }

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

void host::start_clock(long seconds_of_day) {
  clock_running_ = true;
  clock_start_second_ = ((seconds_of_day % seconds_per_day) + seconds_per_day) % seconds_per_day;
  clock_start_frame_ = frame_;
  for (int token : {cv::token::clock_hours, cv::token::clock_minutes, cv::token::clock_seconds}) ramps_.erase(token);
  show_clock();
}

void host::show_clock() {
  const long now = (clock_start_second_ + (frame_ - clock_start_frame_) / frames_per_second) % seconds_per_day;
  store(cv::token::clock_hours, static_cast<double>(now / 3600));
  store(cv::token::clock_minutes, static_cast<double>(now / 60 % 60));
  store(cv::token::clock_seconds, static_cast<double>(now % 60));
}

void host::store(int token, double value) {
  vars_[token] = value;
  if (token >= 0 && token < flat_tokens) flat_values_[static_cast<size_t>(token)] = value;
}

void host::set(int token, double value) {
  if (is_clock_token(token)) clock_running_ = false;
  ramps_.erase(token);
  store(token, value);
}

double host::get(int token) const {
  if (token >= 0 && token < flat_tokens) return flat_values_[static_cast<size_t>(token)];
  auto it = vars_.find(token);
  return it == vars_.end() ? 0.0 : it->second;
}

void host::mark_bcd(int token) {
  bcd_tokens_.insert(token);
  if (token >= 0 && token < flat_tokens) flat_bcd_[static_cast<size_t>(token)] = 1;
}

void host::set_bcd(int token, uint32_t bcd) {
  mark_bcd(token);
  set(token, static_cast<double>(bcd));
}

uint32_t host::get_bcd(int token) const {
  const double v = get(token);
  return v > 0 && v < 4294967296.0 ? static_cast<uint32_t>(v) : 0u;
}

void host::ramp(int token, double target, double seconds) {
  if (is_clock_token(token)) clock_running_ = false;
  const long frames = std::max(1L, std::lround(seconds * frames_per_second));
  ramps_[token] = {get(token), target, frames, 0};
}

void host::lookup(module_var* var) {
  if (var == nullptr) return;
  var->var_old = var->var_value;
  if (is_bcd(var->id)) {
    var->var_type = var_type_uint32;
    var->var_value.n = 0;
    var->var_value.d = get_bcd(digit_display_source(var->id));
  } else {
    var->var_type = var_type_float64;
    var->var_value.n = get(var->id);
  }
}

size_t host::count_events(uint32_t id) const {
  size_t n = 0;
  for (const host_event& e : events_) n += e.id == id ? 1 : 0;
  return n;
}

const host_event* host::last_event(uint32_t id) const {
  for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
    if (it->id == id) return &*it;
  }
  return nullptr;
}

void host::key_event(uint32_t id, uint32_t value, bool from_mouse) {
  events_.push_back({frame_, id, value, from_mouse});
  auto it = behaviours_.find(id);
  if (it != behaviours_.end()) apply_behaviour(it->second, value);
}

void host::apply_behaviour(const event_behaviour& b, uint32_t value) {
  switch (b.kind) {
    case event_behaviour::toggle_token:
      set(b.token, get(b.token) != 0.0 ? 0.0 : 1.0);
      break;
    case event_behaviour::set_token_to_value:
      set(b.token, static_cast<double>(static_cast<int32_t>(value)));
      break;
    case event_behaviour::set_token:
      set(b.token, b.value);
      break;
    case event_behaviour::toggle_window: {
      for (size_t w = 0; w < panel_.windows.size(); ++w) {
        if (panel_.windows[w].ident == b.window_ident) {
          panel_.windows[w].visible = !panel_.windows[w].visible;
          send_window_service(static_cast<int>(w), panel_.windows[w].visible ? service_panel_open
                                                                               : service_panel_close);
          return;
        }
      }
      if (!host_windows_.erase(b.window_ident)) host_windows_.insert(b.window_ident);
      break;
    }
    case event_behaviour::flap_travel: {
      constexpr double positions[9] = {0, 410, 819, 2048, 4096, 6144, 10240, 12288, 16383};
      constexpr double units_per_second = 16383.0 / 24.0;  // flaps up to 40 in about 24 s
      const long detent = std::min(8L, std::lround(static_cast<double>(value) / 2048.0));
      const double target = positions[detent];
      const double distance = std::fabs(target - get(b.token));
      if (distance > 0.0) ramp(b.token, target, distance / units_per_second);
      break;
    }
    case event_behaviour::com_mhz_step:
    case event_behaviour::com_khz_step:
    case event_behaviour::nav_mhz_step:
    case event_behaviour::nav_khz_step:
    case event_behaviour::set_bcd_to_value:
      set_bcd(b.token, radio_step(b.kind, get_bcd(b.token), static_cast<int>(b.value), value));
      break;
    case event_behaviour::adf_hundreds_step:
    case event_behaviour::adf_tens_step:
    case event_behaviour::adf_units_step:
    case event_behaviour::adf_tenths_step: {
      uint32_t main_word = get_bcd(b.token);
      uint32_t extended_word = get_bcd(cv::token::adf1_freq_extended_bcd);
      adf_step(b.kind, static_cast<int>(b.value), main_word, extended_word);
      set_bcd(b.token, main_word);
      set_bcd(cv::token::adf1_freq_extended_bcd, extended_word);
      break;
    }
    case event_behaviour::squawk_digit_step:
      set_bcd(b.token, squawk_step(get_bcd(b.token), static_cast<int>(b.value)));
      break;
    case event_behaviour::baro_set: {
      constexpr double hpa_per_inhg = 1013.25 / 29.92;
      const double hpa = static_cast<double>(value) / 16.0;
      set(b.token, hpa);
      set(cv::token::altimeter_setting_inhg, hpa / hpa_per_inhg);
      break;
    }
    case event_behaviour::none:
      break;
  }
}

void host::send_window_service(int window, int service) {
  if (!running_) return;
  for (const gauge_instance& g : instances_) {
    if (g.window == window && g.header->gauge_callback != nullptr) g.header->gauge_callback(g.header, service, 0);
  }
}

int host::window_index(const std::string& name) const {
  for (size_t w = 0; w < panel_.windows.size(); ++w) {
    if (panel_.windows[w].title == name || panel_.windows[w].section == name) return static_cast<int>(w);
  }
  return -1;
}

bool host::window_visible(const std::string& title) const {
  const int w = window_index(title);
  return w >= 0 && panel_.windows[static_cast<size_t>(w)].visible;
}

void host::set_window_visible(const std::string& title, bool visible) {
  const int w = window_index(title);
  if (w < 0 || panel_.windows[static_cast<size_t>(w)].visible == visible) return;
  panel_.windows[static_cast<size_t>(w)].visible = visible;
  send_window_service(w, visible ? service_panel_open : service_panel_close);
}

bool host::window_visible_by_ident(int ident) const {
  for (const panel_window& w : panel_.windows) {
    if (w.ident == ident) return w.visible;
  }
  return host_window_open(ident);
}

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

bool host::has_var(const std::string& name) const {
  if (module_.access == nullptr) return false;
  for (uint32_t i = 0; i < module_.access->state_table_size; ++i) {
    if (name == module_.access->state_table[i].name) return true;
  }
  return false;
}

namespace {
const cv::state_var* find_var(const loaded_module& m, const std::string& name) {
  if (m.access == nullptr) return nullptr;
  for (uint32_t i = 0; i < m.access->state_table_size; ++i) {
    if (name == m.access->state_table[i].name) return &m.access->state_table[i];
  }
  return nullptr;
}
}  // namespace

double host::var_value(const std::string& name) const {
  const cv::state_var* v = find_var(module_, name);
  if (v == nullptr) {
    const_cast<host*>(this)->violations_.push_back("no module variable named " + name);
    return std::nan("");
  }
  switch (v->kind) {
    case cv::state_kind::k_u8: return *static_cast<const uint8_t*>(v->address);
    case cv::state_kind::k_u16: return *static_cast<const uint16_t*>(v->address);
    case cv::state_kind::k_u32: return *static_cast<const uint32_t*>(v->address);
    case cv::state_kind::k_i16: return *static_cast<const int16_t*>(v->address);
    case cv::state_kind::k_i32: return *static_cast<const int32_t*>(v->address);
    case cv::state_kind::k_f64: return *static_cast<const double*>(v->address);
    case cv::state_kind::k_ptr: return *static_cast<void* const*>(v->address) != nullptr ? 1.0 : 0.0;
  }
  return std::nan("");
}

void host::set_var(const std::string& name, double value) {
  const cv::state_var* v = find_var(module_, name);
  if (v == nullptr) {
    violations_.push_back("no module variable named " + name);
    return;
  }
  switch (v->kind) {
    case cv::state_kind::k_u8: *static_cast<uint8_t*>(v->address) = cv::saturate<uint8_t>(value); break;
    case cv::state_kind::k_u16: *static_cast<uint16_t*>(v->address) = cv::saturate<uint16_t>(value); break;
    case cv::state_kind::k_u32: *static_cast<uint32_t*>(v->address) = cv::saturate<uint32_t>(value); break;
    case cv::state_kind::k_i16: *static_cast<int16_t*>(v->address) = cv::saturate<int16_t>(value); break;
    case cv::state_kind::k_i32: *static_cast<int32_t*>(v->address) = cv::saturate<int32_t>(value); break;
    case cv::state_kind::k_f64: *static_cast<double*>(v->address) = value; break;
    case cv::state_kind::k_ptr: violations_.push_back("cannot set pointer variable " + name); break;
  }
}

void host::publish_named(const std::string& name, void* address, int32_t type) { named_[name] = {address, type}; }

void host::withdraw_named(const std::string& name) { named_.erase(name); }

void host::initialize_by_name(module_var* var, const char* name) {
  if (var == nullptr || name == nullptr) return;
  bound_names_.insert(name);
  auto it = named_.find(name);
  if (it == named_.end()) {
    var->var_ptr = nullptr;
    return;
  }
  var->var_ptr = it->second.address;
  var->var_type = it->second.type;
}

void host::register_by_name(void* var, int32_t type, const char* name) {
  if (name == nullptr) return;
  named_[name] = {var, type};
  module_registered_.insert(name);
}

void host::unregister_by_name(const char* name) {
  if (name == nullptr) return;
  unregister_calls_.emplace_back(name);
  bound_names_.erase(name);
  // Releasing a binding leaves the other gauge's variable in place; only what the
  // module published itself goes away.
  if (module_registered_.erase(name) != 0) named_.erase(name);
}

void host::reset() {
  if (running_) stop();
  if (module_.access != nullptr) module_.access->reset();
  vars_.clear();
  std::fill(flat_values_.begin(), flat_values_.end(), 0.0);
  ramps_.clear();
  clock_running_ = false;
  events_.clear();
  host_windows_.clear();
  named_.clear();
  unregister_calls_.clear();
  bound_names_.clear();
  module_registered_.clear();
  shown_.clear();
  violations_.clear();
  frame_ = 0;
  element_list_calls_ = 0;
  behaviours_.clear();
  install_default_behaviours();
  offsets_.reset();
  if (!globals_.reset()) violations_.push_back(globals_.error());
  ins_.reset();
  tcas_.reset();
  cvsound::reset();
  cvsound::set_root(default_sound_root_);
}

void host::seed(uint32_t value) {
  if (module_.access != nullptr) module_.access->seed_random(value);
}

}  // namespace cvhost
