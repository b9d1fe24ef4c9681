#pragma once
// The substitute simulator host: loads Corvane.gau, places its gauges from a panel
// configuration, drives them at 18 frames per second and records what they do.
// host.cpp loads, places and runs the frames; host_events.cpp holds the simulator's event
// behaviours, host_vars.cpp its variables and clock, host_elements.cpp the element
// readout, host_mouse.cpp clicks, holds and drags, host_images.cpp the bitmap records.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/aircraft/aircraft.h"
#include "host/frame_log.h"
#include "host/global_data.h"
#include "host/ins_unit.h"
#include "host/tcas_gauge.h"
#include "host/loader.h"
#include "host/offset_server.h"
#include "host/panel_cfg.h"
#include "host/panel_layout.h"
#include "links/outside_access.h"
#include "module/helpers.h"

namespace cvhost {

inline constexpr int frames_per_second = 18;
// Element trees are chains as long as a gauge's elements; the bound only stops a cycle.
inline constexpr int max_tree_depth = 1024;

struct host_event {
  long frame;
  uint32_t id;
  uint32_t value;
  bool from_mouse;  // fired by the host for a mouse area that names the event
};

// What a known host event does to host state.
struct event_behaviour {
  // flap_travel: the value is a handle position (detent x 2048); the flaps then travel to
  // that detent's position at the host's flap rate.
  // The radio steps move one part of a BCD frequency word by `value` (+1 or -1), wrapping;
  // set_bcd_to_value stores the event's value as a BCD word.
  enum kind_t {
    none,
    toggle_token,
    set_token_to_value,
    set_token,
    toggle_window,
    toggle_panel_n,
    flap_travel,
    com_mhz_step,
    com_khz_step,
    nav_mhz_step,
    nav_khz_step,
    set_bcd_to_value,
    adf_hundreds_step,
    adf_tens_step,
    adf_units_step,
    adf_tenths_step,
    squawk_digit_step,
    baro_set,
    aircraft_event,  // the simulator's aircraft acts on it (host/aircraft)
  } kind = none;
  int token = 0;
  double value = 0.0;     // set_token; the step of the radio steps
  int window_ident = -1;  // toggle_window: the simulator's own window (ATC, map)
  int panel_n = 0;        // toggle_panel_n: the N-th window of [Window Titles], from 1
};

struct element_view {
  bool exists = false;
  bool drawn = false;   // the element's callbacks ran in the last draw of its gauge
  bool hidden = false;  // hidden as it stands now, by its own flags or a hidden-tree ancestor
  int kind = -1;
  int resource_id = 0;
  double value = 0.0;  // needle value, icon index, slider/moving x, sprite x
  double y = 0.0;      // slider/moving/sprite y
  double rotation = 0.0;
  std::string text;
};

struct gauge_instance {
  cv::abi::gauge_header* header = nullptr;
  int window = -1;  // index into the panel's windows
  gauge_placement placement;
  int placed = -1;  // index into placed_gauges()
};

// A placed gauge, resolved once at placement: its element tree in the order element()
// numbers it, where each subtree ends, what each element showed when last drawn, and the
// windows it is on. A gauge placed twice has one record.
struct gauge_elements {
  cv::abi::gauge_header* header = nullptr;
  std::string name;
  cv::abi::element_header** roots = nullptr;  // the list the tree was read from
  std::vector<cv::abi::element_header*> elements;
  std::vector<uint32_t> subtree_end;  // one past the last element of each one's subtree
  std::vector<element_view> views;
  std::vector<std::vector<char>*> texts;  // the text elements' buffers, by index
  std::vector<int> windows;
  // Moves on whenever a draw changes what an element shows (its hidden flags aside,
  // which the module sets when it likes).
  uint64_t version = 0;
};

struct named_variable {
  void* address;
  int32_t type;
};

class host {
 public:
  host();
  ~host();
  host(const host&) = delete;
  host& operator=(const host&) = delete;

  static host* current();

  // Loading and placing.
  bool load(const std::string& module_path, std::string& error);
  bool load_panel(const std::string& cfg_path, std::string& error);
  bool load_panel_text(const std::string& cfg_text, std::string& error);
  // Removes every window and placed gauge (the host must be stopped).
  void clear_panel();
  // Places a gauge on the window with that title (created when missing; visible).
  bool place(const std::string& gauge, const std::string& window_title = "Main Panel");
  const loaded_module& module() const { return module_; }
  const panel_config& panel() const { return panel_; }
  const std::vector<gauge_instance>& instances() const { return instances_; }
  cv::abi::gauge_header* gauge(const std::string& name) const;  // from Linkage
  // This module's placements in the panel that name a gauge it lacks (the simulator skips
  // them without a word), each as "FILE:LINE: Corvane!NAME: the module has no gauge of that name".
  std::vector<std::string> unknown_gauges() const;

  // Lifecycle, in the simulator's order.
  void start();  // install, initialise, window connect for every placed gauge
  void stop();   // kill for every placed gauge
  bool running() const { return running_; }
  void run_frames(long n);
  void run_seconds(double seconds);
  long frame() const { return frame_; }
  // Called at the end of every frame (stand-ins advance their clocks here).
  void on_frame_end(std::function<void(long frame)> hook);

  // Host variables by token. Radio tokens hold binary-coded decimal words.
  void set(int token, double value);
  double get(int token) const;
  void set_bcd(int token, uint32_t bcd);
  uint32_t get_bcd(int token) const;
  bool is_bcd(int token) const {
    return token >= 0 && token < flat_tokens ? flat_bcd_[static_cast<size_t>(token)] != 0
                                             : bcd_tokens_.count(token) != 0;
  }
  // Moves a token linearly to `target` over `seconds` of frames.
  void ramp(int token, double target, double seconds);

  // The host's clock: from `start_clock` on, the hours, minutes and seconds tokens follow
  // the simulated time (18 frames a second), wrapping at midnight. It stands still until
  // started; a set or ramp of one of its tokens stops it, the token then holding what was
  // given.
  void start_clock(long seconds_of_day);
  void stop_clock() { clock_running_ = false; }
  bool clock_running() const { return clock_running_; }
  // The simulator tints its panels at night by the time of day: here night is the clock
  // tokens' hour from 20 to 5, once a time of day has been given (started or set); with
  // none, day.
  bool night() const;

  // Host events sent by the module (and fired for mouse areas): the newest when nobody
  // drains them.
  std::span<const host_event> events() const { return events_.entries(); }
  const frame_log<host_event>& event_log() const { return events_; }
  static constexpr size_t event_capacity = 1 << 16;
  size_t count_events(uint32_t id) const;
  const host_event* last_event(uint32_t id) const;
  void clear_events() { events_.clear(); }
  void set_event_behaviour(uint32_t id, event_behaviour behaviour) { behaviours_[id] = behaviour; }
  bool has_event_behaviour(uint32_t id) const { return behaviours_.count(id) != 0; }
  const event_behaviour* behaviour_of(uint32_t id) const {
    auto it = behaviours_.find(id);
    return it != behaviours_.end() ? &it->second : nullptr;
  }

  // Windows.
  int window_index(const std::string& title_or_section) const;
  bool window_visible(const std::string& title) const;
  void set_window_visible(const std::string& title, bool visible);
  bool window_visible_by_ident(int ident) const;
  bool host_window_open(int ident) const { return host_windows_.count(ident) != 0; }
  // The screen the windows are laid out on (pictures, the browser page).
  screen_size screen() const { return screen_; }
  void set_screen(screen_size s) { screen_ = s; }

  // Mouse: a click at a point in the gauge's own pixels. Returns false when the gauge is
  // not on an open window, or no area of it holds the point and accepts the flags.
  bool click(const std::string& gauge, int x, int y, uint32_t flags = 0x20000000u);
  // A gesture: the button pressed at a point (the area's callback gets `flags`, or its host
  // event fires), moves with the button held (the pressed area hears a drag at each point,
  // relative to its own box, also outside it) and the release. press returns false as
  // click does.
  bool press(const std::string& gauge, int x, int y, uint32_t flags = 0x20000000u);
  void move_pressed(int x, int y);
  void release();
  // Press, one move a frame along the line to the end point over `frames`, release.
  bool drag(const std::string& gauge, int x0, int y0, int x1, int y1, long frames);
  // Press and hold for `frames`: the area hears the press, then the host's repeat in every
  // frame while held (as the scenario's `hold`), then the release.
  static constexpr long hold_repeat_frames = 1;
  bool hold(const std::string& gauge, int x, int y, long frames, bool right = false);
  void hold_step(long held_frames);
  // Every child area of a gauge's mouse list.
  std::vector<cv::abi::mouse_rect*> mouse_areas(const std::string& gauge) const;

  // What the elements show. Index 0 is the root; the tree is numbered depth first.
  element_view element(const std::string& gauge, int index) const;
  // Every element of a gauge in one walk, numbered as element() numbers them.
  std::vector<element_view> elements(const std::string& gauge) const;
  // The placed gauges, each once, in the order of their first placement; an observer
  // keeps indexes into it until the generation moves on (a placement or a cleared panel).
  const std::vector<gauge_elements>& placed_gauges() const { return placed_; }
  int placed_index(const std::string& gauge) const;
  long placement_generation() const { return placement_generation_; }
  bool on_open_window(const gauge_elements& g) const;
  // Each element of a placed gauge in order, with whether it is hidden now (by its own
  // flags or an ancestor's) and whether it was drawn: fn(index, element, recorded view,
  // hidden, drawn). The element gives the kind and resource; nothing is copied.
  template <class Fn>
  void each_view(const gauge_elements& g, Fn&& fn) const {
    size_t hidden_until = 0;  // the end of a hidden tree's subtree
    for (size_t i = 0; i < g.elements.size(); ++i) {
      const uint32_t flags = g.elements[i]->image_flags;
      const bool ancestor_hidden = i < hidden_until;
      if (!ancestor_hidden && (flags & cv::abi::image_hidden_tree) != 0) hidden_until = g.subtree_end[i];
      const bool hidden = ancestor_hidden || (flags & (cv::abi::image_hidden | cv::abi::image_hidden_tree)) != 0;
      fn(i, *g.elements[i], g.views[i], hidden, g.views[i].drawn && !ancestor_hidden);
    }
  }
  int element_count(const std::string& gauge) const;
  // What an element showed in its gauge's last draw (empty when never drawn).
  element_view shown(const cv::abi::element_header* element) const;
  std::string text(const std::string& gauge, int index) const { return element(gauge, index).text; }

  // Module variables by name, through the dictionary.
  bool has_var(const std::string& name) const;
  double var_value(const std::string& name) const;
  template <class T>
  T var(const std::string& name) const {
    if constexpr (std::is_integral_v<T>) {
      return cv::saturate<T>(var_value(name));
    } else {
      return static_cast<T>(var_value(name));
    }
  }
  void set_var(const std::string& name, double value);

  // Named variables of other gauges (TCAS and the like).
  void publish_named(const std::string& name, void* address, int32_t type);
  void withdraw_named(const std::string& name);
  bool named_published(const std::string& name) const { return named_.count(name) != 0; }
  // Where and in what type a name is published; null when nobody publishes it.
  const named_variable* named(const std::string& name) const {
    auto it = named_.find(name);
    return it != named_.end() ? &it->second : nullptr;
  }
  const std::vector<std::string>& unregister_calls() const { return unregister_calls_; }
  // Names the module has bound with initialize_var_by_name and not yet released.
  const std::set<std::string, std::less<>>& bound_names() const { return bound_names_; }

  // The stand-ins of the outside parts. The sound library's control side is
  // host/soundlib/soundlib.h; the host keeps its clock and root folder.
  offset_server& offsets() { return offsets_; }
  global_data& globals() { return globals_; }
  ins_unit& ins() { return ins_; }
  tcas_gauge& tcas() { return tcas_; }
  // The simulator's aircraft; idle unless a start state put it to work.
  cvair::aircraft& aircraft() { return aircraft_; }
  const cvair::aircraft& aircraft() const { return aircraft_; }
  // Sounds load from here: by default a folder of generated files, one per catalogue entry.
  void set_sound_root(const std::string& folder);
  const std::string& default_sound_root() const { return default_sound_root_; }
  // Direct entries into the module's links, for tests of the links themselves.
  const corvane_outside_access_record& outside() const;

  // Back to the state right after load: module records, host variables, logs, frames,
  // and the stand-ins.
  void reset();
  void seed(uint32_t seed);

  // Faults found in what the module did (text overruns and the like).
  const std::vector<std::string>& violations() const { return violations_; }
  void report_violation(std::string what) { violations_.push_back(std::move(what)); }
  void clear_violations() { violations_.clear(); }

  // Host side of the panel operations (called through the module's table).
  // Inline: the module and the draw call it hundreds of times a frame.
  void lookup(cv::abi::module_var* var) {
    if (var == nullptr) return;
    const int id = var->id;
    if (id < 0 || id >= flat_tokens || flat_bcd_[static_cast<size_t>(id)] != 0) return lookup_other(var);
    var->var_old = var->var_value;
    var->var_type = cv::abi::var_type_float64;
    var->var_value.n = flat_values_[static_cast<size_t>(id)];
  }
  void key_event(uint32_t id, uint32_t value, bool from_mouse);
  void initialize_by_name(cv::abi::module_var* var, const char* name);
  void register_by_name(void* var, int32_t type, const char* name);
  void unregister_by_name(const char* name);
  long element_list_calls() const { return element_list_calls_; }
  void note_element_list_call() { ++element_list_calls_; }

 private:
  void draw_gauge(const gauge_instance& instance);
  bool draw_element(gauge_elements& g, size_t index, cv::abi::element_header& e, element_view& view);
  bool draw_text(gauge_elements& g, size_t index, cv::abi::element_string& s, element_view& view);
  [[gnu::cold, gnu::noinline]] void text_overrun(std::vector<char>& buffer, size_t capacity);
  [[gnu::cold, gnu::noinline]] void icon_out_of_range(const cv::abi::element_icon& icon, double shown);
  // The record of a gauge, made on its first placement (an instance's `placed`).
  int place_record(cv::abi::gauge_header* h, int window);
  void resolve_elements(gauge_elements& g, bool keep_views = false);
  void clear_views();
  // A placed gauge's record while its tree is the one it was read from.
  const gauge_elements* current_record(const std::string& gauge) const;
  cv::abi::mouse_rect* area_at(const std::string& gauge, int x, int y, uint32_t flags, cv::abi::gauge_header*& h);
  void call_area(cv::abi::mouse_rect* r, cv::abi::gauge_header* h, int x, int y, uint32_t flags);
  // The host's bitmap records, one per resource, their sizes from the artwork manifest.
  void install_images(bool installed);
  std::map<int, cv::abi::image> images_;
  struct pressed_area {
    cv::abi::mouse_rect* area = nullptr;
    cv::abi::gauge_header* gauge = nullptr;
    uint32_t button = 0;
    int x = 0, y = 0;
  } pressed_;
  void apply_behaviour(const event_behaviour& behaviour, uint32_t value);
  void install_default_behaviours();
  void place_panel();
  void send_window_service(int window, int service);
  void provide_sound_files();
  void check_sound_files(const std::string& root, bool every_file);

  loaded_module module_;
  std::string module_path_;
  panel_config panel_;
  std::vector<gauge_instance> instances_;
  bool running_ = false;
  long frame_ = 0;
  std::map<int, double> vars_;
  std::set<int> bcd_tokens_;
  // The same, by index, for the host's own token range: lookups take constant time.
  void lookup_other(cv::abi::module_var* var);
  static constexpr int flat_tokens = 1024;
  std::vector<double> flat_values_ = std::vector<double>(flat_tokens, 0.0);
  std::vector<uint8_t> flat_bcd_ = std::vector<uint8_t>(flat_tokens, 0);
  void store(int token, double value);
  void mark_bcd(int token);
  struct ramp_state {
    double start, target;
    long frames, done;
  };
  std::map<int, ramp_state> ramps_;
  bool clock_running_ = false;
  bool clock_given_ = false;
  long clock_start_second_ = 0;
  long clock_start_frame_ = 0;
  void show_clock();
  void advance_tokens();  // ramps and the clock, once a frame
  frame_log<host_event> events_{event_capacity};
  std::map<uint32_t, event_behaviour> behaviours_;
  std::set<int> host_windows_;
  screen_size screen_;
  // Looked up by the module's own names, without a string made for each call.
  std::map<std::string, named_variable, std::less<>> named_;
  std::vector<std::string> unregister_calls_;
  std::set<std::string, std::less<>> bound_names_;
  std::set<std::string, std::less<>> module_registered_;  // published by the module itself
  std::vector<std::function<void(long)>> frame_hooks_;
  std::vector<gauge_elements> placed_;
  std::unordered_map<const cv::abi::element_header*, std::pair<int, int>> element_places_;
  long placement_generation_ = 0;
  // By element, kept for the host's life: a text keeps its buffer whatever the panel.
  std::map<const cv::abi::element_header*, std::vector<char>> text_buffers_;
  std::vector<std::string> violations_;
  long element_list_calls_ = 0;
  offset_server offsets_;
  global_data globals_;
  ins_unit ins_;
  tcas_gauge tcas_;
  cvair::aircraft aircraft_;
  const corvane_outside_access_record* outside_ = nullptr;
  std::string default_sound_root_;
};

}  // namespace cvhost
