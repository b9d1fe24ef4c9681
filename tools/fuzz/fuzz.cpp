#include "tools/fuzz/fuzz.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <ostream>
#include <sstream>

#include "host/invariants.h"
#include "host/scenario.h"
#include "host/soundlib/soundlib.h"
#include "links/host_globals.h"
#include "links/offsets.h"
#include "tools/fuzz/module_lists.h"

namespace cvfuzz {

namespace {

using clock_type = std::chrono::steady_clock;
constexpr uint16_t fuel_ready = 0xFADE;  // the fuel logic's readiness word
constexpr int32_t cruise_tank_level = 8388608 / 4 * 3;
constexpr double cruise_fuel_flow = 2600.0;  // lb/h per engine

// splitmix64: the same numbers on every machine and library, so a seed replays anywhere.
class rng {
 public:
  explicit rng(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(next() % n); }
  bool chance(double p) { return unit() < p; }
  double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
  double uniform(double lo, double hi) { return lo + (hi - lo) * unit(); }
  template <class T>
  const T& pick(const std::vector<T>& v) {
    return v[below(static_cast<uint32_t>(v.size()))];
  }

 private:
  uint64_t state_;
};

uint64_t episode_seed(uint32_t seed, long episode) {
  rng mix((static_cast<uint64_t>(seed) << 32) ^ static_cast<uint64_t>(episode));
  mix.next();
  return mix.next();
}

double bits_as_double(uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

double hostile(rng& r) {
  switch (r.below(16)) {
    case 0: return std::numeric_limits<double>::quiet_NaN();
    case 1: return std::numeric_limits<double>::infinity();
    case 2: return -std::numeric_limits<double>::infinity();
    case 3: return 1.0e300;
    case 4: return -1.0e300;
    case 5: return std::numeric_limits<double>::max();
    case 6: return std::numeric_limits<double>::denorm_min();
    case 7: return -std::numeric_limits<double>::denorm_min();
    case 8: return 2147483647.0;
    case 9: return -2147483648.0;
    case 10: return 4294967296.0;
    case 11: return 9223372036854775808.0;
    case 12: return bits_as_double(r.next());
    case 13: return -0.0;
    case 14: return r.uniform(-1.0e9, 1.0e9);
    default: return static_cast<double>(static_cast<int>(r.below(24)) - 3);
  }
}

double plausible(rng& r) {
  switch (r.below(7)) {
    case 0: return 0.0;
    case 1: return 1.0;
    case 2: return r.unit();
    case 3: return r.uniform(0.0, 100.0);
    case 4: return r.uniform(-100.0, 100.0);
    case 5: return r.uniform(0.0, 16383.0);
    default: return r.uniform(0.0, 40000.0);
  }
}

double any_value(rng& r) { return r.chance(0.5) ? hostile(r) : plausible(r); }

template <class T>
T integer_value(rng& r) {
  using limits = std::numeric_limits<T>;
  switch (r.below(6)) {
    case 0: return 0;
    case 1: return 1;
    case 2: return limits::max();
    case 3: return limits::min();
    case 4: return static_cast<T>(limits::is_signed ? -1 : 0);
    default: return static_cast<T>(r.next());
  }
}

const std::vector<std::string> titles = {
    "Boeing 737-200 Advanced JT8D-9",
    "Boeing 737-200 Advanced JT8D-15",
    "Boeing 737-200 Advanced JT8D-17",
    "",
    "JT8D",
    "Boeing 737-200 Adv JT8D-17 metric",
};

const std::vector<uint32_t> mouse_flags = {0x20000000u, 0x80000000u, 0x40000000u, 0x10000000u, 0x00020000u,
                                           0x00080000u, 0x00040000u, 0x00010000u, 0x08000000u, 0x04000000u,
                                           0x02000000u, 0x01000000u, 0xFFFFFFFFu, 0u};

// An action is described only when someone is listening.
class narrator {
 public:
  narrator(std::ostream* out, const cvhost::host& h) : out_(out), host_(h) {}
  template <class... Parts>
  void operator()(const Parts&... parts) const {
    if (out_ == nullptr) return;
    std::ostringstream line;
    line.precision(17);
    line << "frame " << host_.frame() + 1 << ": ";
    (line << ... << parts);
    *out_ << line.str() << '\n';
  }

 private:
  std::ostream* out_;
  const cvhost::host& host_;
};

// The variables the stand-in TCAS gauge publishes: room for any type the host has.
struct alignas(16) named_slot {
  unsigned char bytes[16];
};

class episode_run {
 public:
  episode_run(cvhost::host& h, uint64_t seed, std::ostream* actions)
      : h_(h), r_(seed), say_(actions, h), link_(h.outside()) {}

  void set_up() {
    cvhost::ins_unit::set_mapping_fails(false);
    h_.reset();
    h_.clear_panel();
    std::string error;
    if (!h_.load_panel(std::string(CORVANE_SOURCE_DIR) + "/panel/panel.cfg", error)) {
      h_.report_violation("cannot load the panel: " + error);
      return;
    }
    h_.seed(static_cast<uint32_t>(r_.next()));
    h_.offsets().set_present(r_.chance(0.85));
    if (r_.chance(0.2)) (void)h_.globals().set_present(false);
    if (r_.chance(0.6)) h_.ins().set_present(0, true);
    if (r_.chance(0.05)) cvhost::ins_unit::set_mapping_fails(true);
    if (r_.chance(0.1)) h_.set_sound_root("/nonexistent/sounds");  // every load fails
    read_ins_ = r_.chance(0.7);
    for (int token : module_tokens()) {
      if (r_.chance(0.6)) set_token(token, r_.chance(0.8) ? plausible(r_) : hostile(r_));
    }
    if (r_.chance(0.7)) h_.offsets().poke<uint16_t>(cv::link::fuel_readiness.address, fuel_ready);
    for (const module_offset& o : module_offsets()) {
      if (r_.chance(0.4)) poke(o);
    }
    for (const std::string& name : named_variables()) {
      if (r_.chance(0.5)) publish(name);
    }
    if (r_.chance(0.6)) {
      for (const std::string& name : switches()) set_switch(name);
      h_.set_var("battery_switch", 1);
    }
    say_("set-up done: offsets ", h_.offsets().present() ? "present" : "absent", ", global module ",
         h_.globals().present() ? "present" : "absent");
    start();
  }

  // One frame with its actions; the time the frame itself took, ms.
  double frame() {
    const double p = r_.unit();
    const int actions = p < 0.65 ? 0 : p < 0.95 ? 1 : static_cast<int>(2 + r_.below(12));
    for (int i = 0; i < actions; ++i) act();
    if (read_ins_ && h_.running()) {
      cv::ins::navigation nav;
      if (link_.ins_read_navigation != nullptr) link_.ins_read_navigation(0, &nav);
    }
    const auto start = clock_type::now();
    h_.run_frames(1);
    const double ms = std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
    // A held button: the host's repeat in every frame, as the simulator's.
    if (held_frames_ > 0) h_.hold_step(held_frames_++);
    return ms;
  }

  void finish() {
    if (held_frames_ > 0) h_.release();
    held_frames_ = 0;
    if (h_.running()) h_.stop();
    if (link_.globals_release != nullptr) link_.globals_release();
    cvhost::ins_unit::set_mapping_fails(false);
  }

 private:
  void set_token(int token, double value) {
    if (h_.is_bcd(token)) {
      const uint32_t bcd = r_.chance(0.5) ? static_cast<uint32_t>(r_.next()) : 0x1000u + r_.below(0x1000u);
      say_("set bcd ", token, " 0x", std::hex, bcd, std::dec);
      h_.set_bcd(token, bcd);
      return;
    }
    say_("set ", token, " ", value);
    h_.set(token, value);
  }

  void poke(const module_offset& o) {
    switch (o.size) {
      case 1: {
        const uint8_t v = r_.chance(0.3) ? static_cast<uint8_t>(189 + r_.below(3)) : integer_value<uint8_t>(r_);
        say_("poke ", o.name, " ", int(v));
        h_.offsets().poke<uint8_t>(o.address, v);
        break;
      }
      case 2: {
        const int16_t v = integer_value<int16_t>(r_);
        say_("poke ", o.name, " ", v);
        h_.offsets().poke<int16_t>(o.address, v);
        break;
      }
      case 4: {
        const int32_t v = r_.chance(0.2) ? static_cast<int32_t>(r_.below(8388609)) : integer_value<int32_t>(r_);
        say_("poke ", o.name, " ", v);
        h_.offsets().poke<int32_t>(o.address, v);
        break;
      }
      case 8: {
        if (r_.chance(0.3)) {
          const uint64_t bits = r_.next();
          say_("poke ", o.name, " bits 0x", std::hex, bits, std::dec);
          h_.offsets().poke<uint64_t>(o.address, bits);
        } else {
          const double v = any_value(r_);
          say_("poke ", o.name, " ", v);
          h_.offsets().poke<double>(o.address, v);
        }
        break;
      }
      default: {
        if (r_.chance(0.5)) {
          const std::string& title = r_.pick(titles);
          say_("title \"", title, "\"");
          h_.offsets().poke_title(title);
        } else {
          std::vector<uint8_t> bytes(o.size);
          for (uint8_t& b : bytes) b = static_cast<uint8_t>(r_.next());
          say_("poke ", o.name, " ", o.size, " random bytes");
          h_.offsets().poke_bytes(o.address, bytes.data(), o.size);
        }
      }
    }
  }

  // The overhead panels are not built yet: their switches are set by name, in the small
  // positions their mouse areas write (as the default scenario does).
  const std::vector<std::string>& switches() {
    static const std::vector<std::string> names = [this] {
      std::vector<std::string> all;
      const corvane_host_access_record* access = h_.module().access;
      for (uint32_t i = 0; access != nullptr && i < access->state_table_size; ++i) {
        const cv::state_var& v = access->state_table[i];
        const std::string name = v.name;
        const bool integer = v.kind == cv::state_kind::k_u8 || v.kind == cv::state_kind::k_i32;
        if (integer && name.size() > 7 && name.compare(name.size() - 7, 7, "_switch") == 0) all.push_back(name);
      }
      all.emplace_back("press_mode_selector");
      return all;
    }();
    return names;
  }

  void set_switch(const std::string& name) {
    const uint32_t top = name == "press_mode_selector" ? 4 : 2;
    const double position = static_cast<double>(r_.chance(0.9) ? r_.below(2) : 2 + r_.below(top - 1));
    say_("switch ", name, " ", position);
    h_.set_var(name, position);
  }

  void publish(const std::string& name) {
    named_slot& slot = named_[name];
    for (unsigned char& b : slot.bytes) b = static_cast<unsigned char>(r_.next());
    const int32_t type = static_cast<int32_t>(r_.below(40)) - 2;
    say_("publish ", name, " type ", type);
    h_.publish_named(name, slot.bytes, type);
  }

  void click() {
    const auto& placed = h_.instances();
    if (placed.empty()) return;
    const cvhost::gauge_instance& g = placed[r_.below(static_cast<uint32_t>(placed.size()))];
    const std::string& name = g.placement.gauge;
    const uint32_t flags = r_.chance(0.8) ? r_.pick(mouse_flags) : static_cast<uint32_t>(r_.next());
    int x = static_cast<int>(r_.below(400)) - 20;
    int y = static_cast<int>(r_.below(400)) - 20;
    const std::vector<cv::abi::mouse_rect*> areas = h_.mouse_areas(name);
    if (!areas.empty() && r_.chance(0.85)) {
      const cv::abi::pixbox& box = areas[r_.below(static_cast<uint32_t>(areas.size()))]->relative_box;
      x = box.x + static_cast<int>(r_.below(static_cast<uint32_t>(std::max(box.size_x, 1))));
      y = box.y + static_cast<int>(r_.below(static_cast<uint32_t>(std::max(box.size_y, 1))));
    }
    say_("click ", name, " ", x, " ", y, " flags 0x", std::hex, flags, std::dec);
    h_.click(name, x, y, flags);
  }

  // The harness's gestures: a button pressed on an area and held (repeating), moved with
  // it held, in the area and out of it, and let go.
  void gesture() {
    if (held_frames_ > 0) {
      const uint32_t what = r_.below(10);
      if (what < 3) {
        say_("release");
        h_.release();
        held_frames_ = 0;
        return;
      }
      int x = 0, y = 0;
      if (what < 7 && !held_areas_.empty()) {
        const cv::abi::pixbox& box = held_areas_[r_.below(static_cast<uint32_t>(held_areas_.size()))]->relative_box;
        x = box.x + static_cast<int>(r_.below(static_cast<uint32_t>(std::max(box.size_x, 1))));
        y = box.y + static_cast<int>(r_.below(static_cast<uint32_t>(std::max(box.size_y, 1))));
      } else {
        x = static_cast<int>(r_.below(3000)) - 1000;
        y = static_cast<int>(r_.below(3000)) - 1000;
      }
      say_("move held ", x, " ", y);
      h_.move_pressed(x, y);
      return;
    }
    const auto& placed = h_.instances();
    if (placed.empty()) return;
    const std::string& name = placed[r_.below(static_cast<uint32_t>(placed.size()))].placement.gauge;
    const std::vector<cv::abi::mouse_rect*> areas = h_.mouse_areas(name);
    if (areas.empty()) return;
    const cv::abi::pixbox& box = areas[r_.below(static_cast<uint32_t>(areas.size()))]->relative_box;
    const int x = box.x + static_cast<int>(r_.below(static_cast<uint32_t>(std::max(box.size_x, 1))));
    const int y = box.y + static_cast<int>(r_.below(static_cast<uint32_t>(std::max(box.size_y, 1))));
    static constexpr uint32_t buttons[] = {cv::abi::mouse_left_single, cv::abi::mouse_right_single,
                                           cv::abi::mouse_left_single | cv::abi::mouse_left_drag};
    const uint32_t flags = buttons[r_.below(3)];
    say_("press ", name, " ", x, " ", y, " flags 0x", std::hex, flags, std::dec);
    if (h_.press(name, x, y, flags)) {
      held_frames_ = 1;
      held_areas_ = areas;
    }
  }

  void outside_part() {
    switch (r_.below(9)) {
      case 0: {
        const bool present = r_.chance(0.7);
        say_("offset server ", present ? "present" : "absent");
        h_.offsets().set_present(present);
        break;
      }
      case 1: {
        const uint32_t unit = r_.below(3);
        const bool present = r_.chance(0.6);
        say_("ins unit ", unit, present ? " present" : " absent");
        h_.ins().set_present(unit, present);
        break;
      }
      case 2:
        ins_locked_ = r_.chance(0.4);
        say_("ins lock ", ins_locked_ ? "held" : "free");
        h_.ins().hold_lock(0, ins_locked_);
        break;
      case 3: {
        const uint32_t unit = r_.below(3);
        const uint32_t seed = static_cast<uint32_t>(r_.next());
        say_("ins unit ", unit, " garbage ", seed);
        h_.ins().fill_random(unit, seed);
        ins_locked_ = unit == 0 || ins_locked_;
        break;
      }
      case 4: {
        if (ins_locked_) {
          h_.ins().hold_lock(0, false);
          ins_locked_ = false;
        }
        const cvhost::ins_record rec{static_cast<int32_t>(r_.below(3)),
                                     any_value(r_),
                                     any_value(r_),
                                     any_value(r_),
                                     any_value(r_),
                                     any_value(r_),
                                     any_value(r_)};
        say_("ins record flag ", rec.flag, " track ", rec.desired_track, " distance ", rec.distance, " cross ",
             rec.cross_track);
        h_.ins().write_record(0, rec);
        break;
      }
      case 5: {
        namespace block = cv::host_globals::layout;
        static constexpr uint32_t global_bytes[] = {block::sound_gate_1,    block::sound_gate_2, block::sound_mode,
                                                    block::panel_dark_code, block::trim_word,    block::trim_word + 1};
        const uint32_t at = global_bytes[r_.below(6)];
        const uint8_t v = r_.chance(0.5) ? static_cast<uint8_t>(r_.below(3)) : static_cast<uint8_t>(r_.next());
        say_("global byte 0x", std::hex, at, std::dec, " ", int(v));
        h_.globals().set_byte(at, v);
        break;
      }
      case 6: {
        const std::string& name = r_.pick(named_variables());
        if (r_.chance(0.5)) {
          publish(name);
        } else {
          say_("withdraw ", name);
          h_.withdraw_named(name);
        }
        break;
      }
      case 7: {
        // What the TCAS-bound gauges do each frame.
        const uint32_t v = r_.below(static_cast<uint32_t>(named_variables().size()) + 1);
        say_("named variable ", v, " refreshed and written");
        if (link_.named_refresh != nullptr && link_.named_refresh(v)) {
          link_.named_write(v, static_cast<int32_t>(r_.below(2)));
        }
        break;
      }
      default: {
        const uint32_t v = r_.below(static_cast<uint32_t>(named_variables().size()) + 1);
        say_("named variable ", v, r_.chance(0.5) ? " bound" : " released");
        if (r_.chance(0.5)) {
          if (link_.named_bind != nullptr) link_.named_bind(v);
        } else if (link_.named_release != nullptr) {
          link_.named_release(v);
        }
      }
    }
  }

  void start() {
    h_.start();
    // The effects gauge's window connect binds the host's global data.
    if (h_.globals().present() && r_.chance(0.9) && link_.globals_bind != nullptr) link_.globals_bind();
  }

  // Kill and install again, the module perhaps reloaded and the global module come or gone
  // in between.
  void cycle() {
    const bool reload = r_.chance(0.3);
    say_("kill, ", reload ? "reload, " : "", "install");
    held_frames_ = 0;  // the kill lets every button go
    h_.stop();
    if (link_.globals_release != nullptr) link_.globals_release();
    if (r_.chance(0.3)) (void)h_.globals().set_present(!h_.globals().present());
    if (reload) {
      h_.module().linkage->module_deinit();
      if (h_.module().access != nullptr) h_.module().access->reset();
      h_.module().linkage->module_init();
    }
    start();
  }

  void act() {
    const uint32_t what = r_.below(1000);
    if (what < 380) {
      set_token(r_.pick(module_tokens()), any_value(r_));
    } else if (what < 640) {
      poke(r_.pick(module_offsets()));
    } else if (what < 780) {
      click();
    } else if (what < 820) {
      gesture();
    } else if (what < 870) {
      const auto& windows = h_.panel().windows;
      if (windows.empty()) return;
      const cvhost::panel_window& w = windows[r_.below(static_cast<uint32_t>(windows.size()))];
      const bool visible = r_.chance(0.5);
      say_("window ", w.title, visible ? " open" : " closed");
      h_.set_window_visible(w.title, visible);
    } else if (what < 890) {
      const int token = r_.pick(module_tokens());
      if (h_.is_bcd(token)) return;
      const double target = any_value(r_);
      const double seconds = r_.uniform(0.1, 30.0);
      say_("ramp ", token, " ", target, " over ", seconds, "s");
      h_.ramp(token, target, seconds);
    } else if (what < 960) {
      outside_part();
    } else if (what < 992) {
      set_switch(r_.pick(switches()));
    } else {
      cycle();
    }
  }

  cvhost::host& h_;
  rng r_;
  narrator say_;
  const corvane_outside_access_record& link_;
  std::map<std::string, named_slot> named_;
  bool read_ins_ = false;
  bool ins_locked_ = false;
  long held_frames_ = 0;  // of the button held down, 0 when none
  std::vector<cv::abi::mouse_rect*> held_areas_;
};

}  // namespace

fuzzer::fuzzer(cvhost::host& h) : host_(h) {}

std::vector<std::string> fuzzer::check() {
  std::vector<std::string> broken;
  if (host_.module().access != nullptr) {
    static const cvhost::invariants checks(*host_.module().access);
    checks.check(broken);
  }
  // Every request the module sent lies within an offset of its own list.
  for (const cvhost::offset_access& a : host_.offsets().log()) {
    const auto& list = module_offsets();
    const bool listed = std::any_of(list.begin(), list.end(), [&a](const module_offset& o) {
      return a.offset >= o.address && uint64_t{a.offset} + a.size <= uint64_t{o.address} + o.size;
    });
    if (!listed) {
      std::ostringstream what;
      what << (a.write ? "write to" : "read of") << " offset 0x" << std::hex << a.offset << std::dec << " (" << a.size
           << " bytes), not in the module's list";
      broken.push_back(what.str());
    }
  }
  host_.offsets().clear_log();
  const std::vector<std::string>& faults = host_.violations();
  for (size_t i = violations_seen_; i < faults.size(); ++i) broken.push_back("host: " + faults[i]);
  violations_seen_ = faults.size();
  return broken;
}

std::vector<finding> fuzzer::episode(uint32_t seed, long number, long frames, std::ostream* actions, figures* timing) {
  episode_run run(host_, episode_seed(seed, number), actions);
  run.set_up();
  violations_seen_ = 0;
  std::vector<finding> found;
  auto look = [&](long frame) {
    for (std::string& what : check()) found.push_back({seed, number, frame, std::move(what)});
  };
  look(0);
  for (long f = 1; f <= frames && found.empty(); ++f) {
    const double ms = run.frame();
    if (timing != nullptr) {
      timing->frame_ms_total += ms;
      if (ms > timing->worst.ms) timing->worst = {ms, seed, number, f};
    }
    if (after_frame) after_frame(host_, f);
    look(f);
  }
  run.finish();
  if (found.empty()) look(host_.frame());  // what the kill did
  return found;
}

figures fuzzer::run(const fuzz_options& o) {
  figures out;
  const auto began = clock_type::now();
  auto elapsed = [&began] { return std::chrono::duration<double>(clock_type::now() - began).count(); };
  for (long e = o.first_episode;; ++e) {
    if (o.episodes >= 0 && out.episodes >= o.episodes) break;
    if (o.frames >= 0 && out.frames >= o.frames) break;
    if (o.seconds >= 0 && elapsed() >= o.seconds) break;
    long frames = o.episode_frames;
    if (o.frames >= 0) frames = std::min(frames, o.frames - out.frames);
    std::vector<finding> found = episode(o.seed, e, frames, o.actions, &out);
    out.frames += host_.frame();  // counted from the episode's host reset
    ++out.episodes;
    for (finding& f : found) out.findings.push_back(std::move(f));
    if (o.progress != nullptr && out.episodes % 100 == 0) {
      *o.progress << "episodes " << out.episodes << ", frames " << out.frames << ", findings " << out.findings.size()
                  << ", " << static_cast<long>(elapsed()) << " s\n"
                  << std::flush;
    }
  }
  return out;
}

// The soak: a flight, then hours of cruise.

namespace {

struct snapshot {
  std::vector<double> values;
};

snapshot take(const corvane_host_access_record& access) {
  snapshot s;
  s.values.reserve(access.state_table_size);
  for (uint32_t i = 0; i < access.state_table_size; ++i) s.values.push_back(cvhost::state_value(access.state_table[i]));
  return s;
}

void report_drift(std::ostream& out, const corvane_host_access_record& access, const snapshot& from, const snapshot& to,
                  int hour) {
  struct moved {
    const char* name;
    double from, to, relative;
  };
  std::vector<moved> all;
  for (uint32_t i = 0; i < access.state_table_size; ++i) {
    const double a = from.values[i];
    const double b = to.values[i];
    if (a == b || access.state_table[i].kind == cv::state_kind::k_ptr) continue;
    all.push_back({access.state_table[i].name, a, b, std::fabs(b - a) / std::max(std::fabs(a), 1.0)});
  }
  std::sort(all.begin(), all.end(), [](const moved& x, const moved& y) { return x.relative > y.relative; });
  out << "hour " << hour << ": " << all.size() << " variables moved";
  out << (all.empty() ? "\n" : "; the most:\n");
  for (size_t i = 0; i < all.size() && i < 12; ++i) {
    out << "  " << all[i].name << " " << all[i].from << " -> " << all[i].to << "\n";
  }
}

// The cruise runs as the scenario's last command, so that the flight goes on without the
// kill that ends a scenario.
struct cruise_context {
  fuzzer* checks = nullptr;
  soak_figures* out = nullptr;
  std::ostream* report = nullptr;
};
cruise_context cruise_now;

void cruise(cvhost::host& h, double hours) {
  const corvane_host_access_record* access = h.module().access;
  if (cruise_now.out == nullptr || access == nullptr) return;
  soak_figures& out = *cruise_now.out;
  const clock_tokens clock = host_clock_tokens();
  const long frames_per_hour = 3600L * cvhost::frames_per_second;
  const long cruise_frames = std::lround(hours * static_cast<double>(frames_per_hour));
  // The offset server of a running host: the fuel logic ready, both engines burning.
  h.offsets().poke<uint16_t>(cv::link::fuel_readiness.address, fuel_ready);
  for (const auto& level : {cv::link::tank_1_level, cv::link::tank_2_level}) {
    if (h.offsets().peek<int32_t>(level.address) == 0) h.offsets().poke<int32_t>(level.address, cruise_tank_level);
  }
  h.offsets().poke<int16_t>(cv::link::engine_1_combustion.address, 1);
  h.offsets().poke<int16_t>(cv::link::engine_2_combustion.address, 1);
  h.offsets().poke<double>(cv::link::engine_1_fuel_flow.address, cruise_fuel_flow);
  h.offsets().poke<double>(cv::link::engine_2_fuel_flow.address, cruise_fuel_flow);
  if (!h.clock_running()) {
    h.start_clock(std::lround(h.get(clock.hours)) * 3600 + std::lround(h.get(clock.minutes)) * 60 +
                  std::lround(h.get(clock.seconds)));
  }
  double last_seconds = h.get(clock.seconds);
  snapshot hour_start = take(*access);
  for (long f = 1; f <= cruise_frames; ++f) {
    const auto start = clock_type::now();
    h.run_frames(1);
    const double ms = std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
    if (ms > out.worst.ms) out.worst = {ms, 0, 0, h.frame()};
    for (std::string& what : cruise_now.checks->check()) out.findings.push_back({0, 0, h.frame(), std::move(what)});
    // Hours of cruise: the logs nobody reads here are let go as they come.
    cvsound::clear_calls();
    h.clear_events();
    if (h.get(clock.seconds) != last_seconds) ++out.clock_ticks;
    last_seconds = h.get(clock.seconds);
    if (f % frames_per_hour == 0 || f == cruise_frames) {
      const snapshot now = take(*access);
      const int hour = static_cast<int>((f - 1) / frames_per_hour) + 1;
      if (cruise_now.report != nullptr) report_drift(*cruise_now.report, *access, hour_start, now, hour);
      hour_start = now;
    }
  }
}

}  // namespace

soak_figures soak(cvhost::host& h, const soak_options& o) {
  soak_figures out;
  static const bool registered = cvhost::register_scenario_command(
      "soak-cruise", cvhost::scenario_step_kind::action, [](const cvhost::scenario_args& a) -> cvhost::scenario_step {
        const double hours = a.number(0, "hours");
        a.end(1);
        return [hours](cvhost::scenario_run& r) { cruise(r.target(), hours); };
      });
  std::ifstream in(o.scenario, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!registered || !in.is_open()) {
    if (o.report != nullptr) *o.report << "cannot read " << o.scenario << "\n";
    out.scenario_status = 2;
    return out;
  }
  h.reset();
  h.clear_panel();
  std::string error;
  if (!h.load_panel(o.panel, error)) {
    if (o.report != nullptr) *o.report << error << "\n";
    out.scenario_status = 2;
    return out;
  }
  fuzzer checks(h);
  cruise_now = {&checks, &out, o.report};
  std::ostringstream scenario_errors;
  cvhost::scenario_options so;
  so.quiet = true;
  so.errors = &scenario_errors;
  so.output_folder = o.output_folder;
  if (so.output_folder.empty()) {
    so.output_folder = (std::filesystem::temp_directory_path() / "corvane-soak").string();
    std::error_code ignored;
    std::filesystem::create_directories(so.output_folder, ignored);
  }
  text << "\nsoak-cruise " << o.hours << "\n";
  const cvhost::scenario_result flown = cvhost::run_scenario_text(h, text.str(), o.scenario, so);
  cruise_now = {};
  out.scenario_status = flown.status;
  out.frames = h.frame();
  for (std::string& what : checks.check()) out.findings.push_back({0, 0, h.frame(), std::move(what)});
  if (o.report != nullptr) {
    *o.report << "scenario " << o.scenario << " and " << o.hours << " h of cruise: " << flown.passed << " passed, "
              << flown.failed << " failed, " << out.frames << " frames\n"
              << scenario_errors.str();
  }
  return out;
}

}  // namespace cvfuzz
