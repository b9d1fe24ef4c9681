#include "host/host.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "host/platform.h"
#include "host/soundlib/core/wav.h"
#include "host/soundlib/soundlib.h"
#include "module/host_tokens.h"
#include "state/state.h"

namespace cvhost {

using namespace cv::abi;

namespace {

host* current_host = nullptr;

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

// The simulator names gauge files without regard to case.
bool same_module_name(const std::string& a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

host::host() {
  current_host = this;
  install_default_behaviours();
  for (int token : cv::token::bcd_tokens) mark_bcd(token);
  offsets_.on_fault([this](const std::string& what) { violations_.push_back(what); });
  if (!globals_.reset()) violations_.push_back(globals_.error());
}

host::~host() {
  if (running_) stop();
  if (module_.linkage != nullptr) module_.linkage->module_deinit();
  unload_module(module_);
  if (current_host == this) current_host = nullptr;
}

host* host::current() { return current_host; }

bool host::load(const std::string& module_path, std::string& error) {
  if (!load_module(module_path, module_, error)) return false;
  module_path_ = module_path;
  // A slot found in the module stays in it while it is loaded: asked once, not every exchange.
  offsets_.on_caller([this, known = uint32_t{0}](uint32_t slot) mutable {
    if (slot != 0 && slot == known) return true;
    const bool in_module = platform::slot_in_module(module_.handle, slot);
    if (in_module) known = slot;
    return in_module;
  });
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

// The build's sound pack holds every file of the catalogue; one that is missing, or that
// the library cannot read, would silence its sound without a word, so it is reported.
void host::provide_sound_files() {
  default_sound_root_ = CORVANE_SOUND_ROOT;
  cvsound::set_root(default_sound_root_);
  check_sound_files(default_sound_root_, true);
}

// Another root may hold only some of the files; those it holds must read.
void host::set_sound_root(const std::string& folder) {
  cvsound::set_root(folder);
  check_sound_files(folder, false);
}

void host::check_sound_files(const std::string& root, bool every_file) {
  if (outside_ == nullptr) return;
  for (uint32_t i = 0; i < outside_->sound_count; ++i) {
    std::string relative = outside_->sound_path(i);
    for (char& c : relative)
      if (c == '\\') c = '/';
    const std::string file = root + "/" + relative;
    std::error_code ignored;
    cvsound::pcm sound;
    if (!std::filesystem::exists(file, ignored)) {
      if (every_file) violations_.push_back("the sound pack lacks " + file);
    } else if (std::string why; !cvsound::read_wav_file(file, sound, &why)) {
      violations_.push_back("the sound pack's " + file + " is not a WAV the library reads" +
                            (why.empty() ? "" : " (" + why + ")"));
    }
  }
}

cv::abi::gauge_header* host::gauge(const std::string& name) const {
  if (module_.linkage == nullptr) return nullptr;
  for (gauge_header* const* g = module_.linkage->gauge_header_ptr; *g != nullptr; ++g) {
    if (name == (*g)->gauge_name) return *g;
  }
  return nullptr;
}

std::vector<std::string> host::unknown_gauges() const {
  std::vector<std::string> faults;
  for (const panel_window& w : panel_.windows) {
    for (const gauge_placement& p : w.gauges) {
      if (module_is(p, "Corvane") && gauge(p.gauge) == nullptr)
        faults.push_back(panel_.file + ":" + std::to_string(p.line) + ": " + p.module + "!" + p.gauge +
                         ": the module has no gauge of that name");
    }
  }
  return faults;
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
  placed_.clear();
  element_places_.clear();
  ++placement_generation_;
}

void host::place_panel() {
  instances_.clear();
  // A gauge placed before keeps what it showed.
  std::vector<gauge_elements> before = std::move(placed_);
  placed_.clear();
  element_places_.clear();
  for (size_t w = 0; w < panel_.windows.size(); ++w) {
    for (const gauge_placement& p : panel_.windows[w].gauges) {
      if (!same_module_name(p.module, "Corvane")) continue;  // another module's gauge
      gauge_header* h = gauge(p.gauge);
      if (h == nullptr) continue;  // the simulator skips gauges a module does not have
      for (gauge_elements& old : before) {
        if (old.header != h) continue;
        old.windows.clear();
        placed_.push_back(std::move(old));
        old.header = nullptr;
        resolve_elements(placed_.back(), true);
      }
      instances_.push_back({h, static_cast<int>(w), p, place_record(h, static_cast<int>(w))});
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
    win.size_mm = 1024;  // a window as large as a main panel on the usual screen
    win.size_mm_h = 768;
    win.visible = true;
    panel_.windows.push_back(win);
    w = static_cast<int>(panel_.windows.size()) - 1;
  }
  gauge_placement p;
  p.module = "Corvane";
  p.gauge = gauge_name;
  panel_.windows[w].gauges.push_back(p);
  instances_.push_back({h, w, p, place_record(h, w)});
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
    advance_tokens();
    aircraft_.frame(*this, 1.0 / frames_per_second);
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

void host::reset() {
  if (running_) stop();
  if (module_.access != nullptr) module_.access->reset();
  vars_.clear();
  std::fill(flat_values_.begin(), flat_values_.end(), 0.0);
  ramps_.clear();
  clock_running_ = false;
  clock_given_ = false;
  events_.clear();
  host_windows_.clear();
  named_.clear();
  unregister_calls_.clear();
  bound_names_.clear();
  module_registered_.clear();
  clear_views();
  violations_.clear();
  frame_ = 0;
  element_list_calls_ = 0;
  behaviours_.clear();
  install_default_behaviours();
  offsets_.reset();
  if (!globals_.reset()) violations_.push_back(globals_.error());
  ins_.reset();
  tcas_.reset();
  aircraft_.end();
  cvsound::reset();
  cvsound::set_root(default_sound_root_);
}

void host::seed(uint32_t value) {
  if (module_.access != nullptr) module_.access->seed_random(value);
}

}  // namespace cvhost
