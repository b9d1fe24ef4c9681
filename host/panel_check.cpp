/*
 * Looks through a loaded panel for things that parse but would show wrong, and returns one message
 * for each. Unlike the parser it goes on after a fault, so one run reports them together. It first
 * lists unused sections, then takes each window with its background, ident, place on the screen
 * and gauges, and last follows each toggle gauge through its event to the window it opens. Sizes
 * come from the shared layout functions, so the check measures with the same rules that place the
 * windows and gauges.
 */
#include "host/panel_check.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "host/host.h"
#include "host/render.h"
#include "module/abi.h"

namespace cvhost {

using namespace cv::abi;

const std::vector<toggle_promise>& toggle_promises() {
  // The wanted names are read by matches: without a '!' they mean a gauge of the Corvane module,
  // so only another module's need the prefix.
  static const std::vector<toggle_promise> promises = {
      {"toggle_overhead1", {"ovhd_*"}},    {"toggle_overhead1_close", {"ovhd_*"}},
      {"toggle_radio", {"radio1"}},        {"toggle_radio2", {"pdcs_cdu", "transp", "radar"}},
      {"toggle_throttles", {"throttles"}}, {"toggle_lights", {"lights"}},
      {"toggle_clock", {"timer"}},         {"toggle_gps", {"fs9gps!*"}},
  };
  return promises;
}

namespace {

// "ovhd_*" asks for a Corvane gauge starting with "ovhd_"; "fs9gps!*" leaves an empty prefix,
// which fits whatever gauge that module has. The module is compared without regard to case, the
// gauge name exactly.
bool matches(const gauge_placement& g, std::string want) {
  std::string module = "Corvane";
  if (const auto bang = want.find('!'); bang != std::string::npos) {
    module = want.substr(0, bang);
    want = want.substr(bang + 1);
  }
  if (!module_is(g, module.c_str())) return false;
  if (!want.empty() && want.back() == '*') return g.gauge.rfind(want.substr(0, want.size() - 1), 0) == 0;
  return g.gauge == want;
}

// The simulator's own windows and what a window given their ident must hold.
const std::map<int, const char*>& reserved_idents() {
  // nullptr marks the main panel, which is judged by its place as the first window and not by its
  // gauges.
  static const std::map<int, const char*> idents = {
      {0, nullptr}, {10, "throttles"}, {50, "radio1"}, {225, "fs9gps!*"}, {250, "ovhd_*"}};
  return idents;
}

std::string where(const panel_config& cfg, int line) { return cfg.file + ":" + std::to_string(line) + ": "; }

std::string named(const panel_window& w) { return "[" + w.section + "] (" + w.title + ")"; }

// The host event a toggle gauge's area names.
uint32_t toggle_event(const gauge_header* g) {
  // 0 stands for no event: the gauge is unknown, has no mouse areas, or has no child area with an
  // event. Child areas whose id is 0 are passed over, so the first with a real id decides.
  if (g == nullptr || g->mouse_rect == nullptr) return 0;
  for (const mouse_rect* r = g->mouse_rect; r->rect_type != rect_eol && r - g->mouse_rect < 64; ++r)
    if (r->rect_type == rect_child && r->event_id != 0) return r->event_id;
  return 0;
}

}  // namespace

std::vector<std::string> check_panel(const host& h, const bitmap_store& bitmaps, const std::string& panel_dir) {
  namespace fs = std::filesystem;
  std::vector<std::string> faults;
  const panel_config& cfg = h.panel();
  const screen_size screen = h.screen();
  for (const auto& [section, line] : cfg.unused_sections)
    faults.push_back(where(cfg, line) + "[" + section + "] has no entry in an unbroken [Window Titles]: never shown");

  // Maps an ident to the first window that uses it. emplace does not replace an entry, so a third
  // window with the same ident is also reported against the first.
  std::map<int, size_t> ident_seen;
  for (size_t i = 0; i < cfg.windows.size(); ++i) {
    const panel_window& w = cfg.windows[i];
    const std::string at = where(cfg, w.line);
    if (w.background.empty()) {
      // Only the main panel must have a background; other windows may go without.
      if (i == 0) faults.push_back(at + named(w) + " has no background (file=)");
    } else {
      // With an error code is_regular_file does not throw; a path that cannot be examined counts
      // as missing.
      std::error_code ec;
      if (bitmaps.window(w.background) == nullptr && !fs::is_regular_file(fs::path(panel_dir) / w.background, ec))
        faults.push_back(at + named(w) + ": background " + w.background + " is missing from the panel folder");
    }
    if (w.ident < 0) {
      faults.push_back(at + named(w) + " has no ident");
    } else {
      if (const auto seen = ident_seen.find(w.ident); seen != ident_seen.end())
        faults.push_back(at + named(w) + ": ident " + std::to_string(w.ident) + " is also " +
                         named(cfg.windows[seen->second]) + "'s");
      ident_seen.emplace(w.ident, i);
      const auto reserved = reserved_idents().find(w.ident);
      if (reserved != reserved_idents().end()) {
        // A reserved window needs just one fitting gauge: ident 10 passes if "throttles" is among
        // them. A window without gauges fails, except for ident 0, which asks only that it be the
        // first.
        const bool fits = reserved->second == nullptr
                              ? i == 0
                              : std::any_of(w.gauges.begin(), w.gauges.end(),
                                            [&](const gauge_placement& g) { return matches(g, reserved->second); });
        if (!fits)
          faults.push_back(at + named(w) + ": ident " + std::to_string(w.ident) +
                           " is the simulator's own window, not this one");
      }
    }
    // A first window without an ident gets this message as well as the one above, since -1 is not
    // 0 either.
    if (i == 0 && w.ident != 0) faults.push_back(at + named(w) + ": the main panel's ident is not 0");

    const window_layout layout = window_layout_of(h, static_cast<int>(i), bitmaps);
    const box on_screen{0, 0, screen.w, screen.h};
    // Size is tested before place, because a window larger than the screen lies partly off it
    // wherever it stands; it is then reported once, for its size.
    if (layout.screen.w > screen.w || layout.screen.h > screen.h) {
      faults.push_back(at + named(w) + " is " + std::to_string(layout.screen.w) + " x " +
                       std::to_string(layout.screen.h) + " on a " + std::to_string(screen.w) + " x " +
                       std::to_string(screen.h) + " screen: larger than it");
    } else if (!on_screen.contains(layout.screen)) {
      faults.push_back(at + named(w) + " at " + std::to_string(layout.screen.x) + "," +
                       std::to_string(layout.screen.y) + " lies partly off the screen");
    }

    const box design{0, 0, layout.design_w, layout.design_h};
    for (const gauge_placement& g : w.gauges) {
      const std::string gat = where(cfg, g.line) + g.module + "!" + g.gauge;
      if (!module_is(g, "Corvane")) continue;  // another module's: its size is its own
      const gauge_header* header = h.gauge(g.gauge);
      if (header == nullptr) {
        // The host has already worded the fault for a gauge it does not know; it is picked out by
        // its line so that it appears among the faults of its window.
        for (const std::string& f : h.unknown_gauges())
          if (f.rfind(where(cfg, g.line), 0) == 0) faults.push_back(f);
        continue;
      }
      const element_header* root = header->elements_list != nullptr ? header->elements_list[0] : nullptr;
      const cvraster::image* face = root != nullptr ? bitmaps.find(root->resource_id) : nullptr;
      // The bitmap of the first element stands for the gauge's own size. If it is not found, a
      // placement without sizes becomes an empty box, and only its position is tested.
      const box d = design_box(g, face != nullptr ? std::pair{face->w, face->h} : std::pair{0, 0});
      if (!design.contains(d))
        faults.push_back(gat + " at " + std::to_string(d.x) + "," + std::to_string(d.y) + " " + std::to_string(d.w) +
                         " x " + std::to_string(d.h) + " lies outside " + named(w) + "'s design space " +
                         std::to_string(layout.design_w) + " x " + std::to_string(layout.design_h));
    }
  }

  // Every toggle opens, by its event, a window that holds what its name says.
  for (const panel_window& w : cfg.windows) {
    for (const gauge_placement& g : w.gauges) {
      if (!module_is(g, "Corvane")) continue;
      const auto promise = std::find_if(toggle_promises().begin(), toggle_promises().end(),
                                        [&](const toggle_promise& p) { return g.gauge == p.toggle; });
      if (promise == toggle_promises().end()) continue;
      // A gauge the host does not know gives event 0 here and ends in the same message as an event
      // that opens no window.
      const uint32_t event = toggle_event(h.gauge(g.gauge));
      const event_behaviour* b = event != 0 ? h.behaviour_of(event) : nullptr;
      const std::string gat = where(cfg, g.line) + g.module + "!" + g.gauge;
      if (b == nullptr || b->kind != event_behaviour::toggle_panel_n) {
        faults.push_back(gat + ": its event opens no panel window");
        continue;
      }
      // panel_n counts from 1: 3 opens windows[2], which is Window02. A negative number turns into
      // a huge one in the cast and is caught by the upper bound.
      const size_t n = static_cast<size_t>(b->panel_n);
      if (n < 1 || n > cfg.windows.size()) {
        faults.push_back(gat + ": its event opens window " + std::to_string(n) +
                         " of [Window Titles], which has only " + std::to_string(cfg.windows.size()));
        continue;
      }
      const panel_window& opened = cfg.windows[n - 1];
      const bool holds = std::any_of(opened.gauges.begin(), opened.gauges.end(), [&](const gauge_placement& p) {
        return std::any_of(promise->holds.begin(), promise->holds.end(),
                           [&](const char* want) { return matches(p, want); });
      });
      if (!holds) {
        std::string wanted;
        // Gives, for toggle_radio2, "pdcs_cdu or transp or radar".
        for (const char* want : promise->holds) wanted += (wanted.empty() ? "" : " or ") + std::string(want);
        faults.push_back(gat + ": its event opens " + named(opened) + ", which holds no " + wanted);
      }
    }
  }
  return faults;
}

}  // namespace cvhost
