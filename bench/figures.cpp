// The test bed's own figures, each a ratio of two things measured in this run:
//   corvane_bench --figures
// the default scenario's simulated seconds per wall second, one frame of the whole panel
// with every window open split into the module's share and the test host's, and how
// both grow with the number of gauges placed.
#include "bench/figures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/scenario.h"
#include "module/host_tokens.h"

namespace cvbench {
namespace {

using clock_type = std::chrono::steady_clock;
using namespace cv::abi;

// The running log, written as the command line writes it, to nowhere.
class discard_buf : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

double seconds_since(clock_type::time_point t0) {
  return std::chrono::duration<double>(clock_type::now() - t0).count();
}

// The shortest of a few tries: what the machine gives when nothing else runs.
double best_of(int tries, const std::function<double()>& measure) {
  double best = 1e300;
  for (int i = 0; i < tries; ++i) best = std::min(best, measure());
  return best;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The bundled panel with only its first `gauges` placements (windows kept).
std::string panel_with(size_t gauges) {
  std::istringstream in(read_file(std::string(CORVANE_SOURCE_DIR) + "/panel/panel.cfg"));
  std::string out, line;
  size_t kept = 0;
  while (std::getline(in, line)) {
    const bool placement = line.rfind("gauge", 0) == 0 && line.find("=Corvane!") != std::string::npos;
    if (placement && kept++ >= gauges) continue;
    out += line + "\n";
  }
  return out;
}

bool fresh_panel(cvhost::host& h, const std::string& panel_text) {
  h.reset();
  h.clear_panel();
  std::string error;
  if (!h.load_panel_text(panel_text, error)) {
    std::fprintf(stderr, "corvane_bench: %s\n", error.c_str());
    return false;
  }
  return true;
}

void open_every_window(cvhost::host& h) {
  for (const cvhost::panel_window& w : h.panel().windows) h.set_window_visible(w.title, true);
}

// A frame as the simulator's own loop runs it, nothing recorded: every gauge's update,
// then each open window's gauges drawn, their elements' sources looked up and their
// callbacks called. The module's time and the host calls it cannot do without.
void bare_frame(cvhost::host& h) {
  for (const cvhost::gauge_instance& g : h.instances()) {
    if (g.header->gauge_callback != nullptr) g.header->gauge_callback(g.header, service_pre_update, 0);
  }
  for (const cvhost::gauge_instance& g : h.instances()) {
    if (g.window < 0 || !h.panel().windows[static_cast<size_t>(g.window)].visible) continue;
    if (g.header->gauge_callback != nullptr) g.header->gauge_callback(g.header, service_pre_draw, 0);
    if (g.placed < 0) continue;
    const cvhost::gauge_elements& ge = h.placed_gauges()[static_cast<size_t>(g.placed)];
    for (size_t i = 0; i < ge.elements.size();) {
      element_header* e = ge.elements[i];
      if ((e->image_flags & image_hidden_tree) != 0) {
        i = ge.subtree_end[i];
        continue;
      }
      ++i;
      if ((e->image_flags & image_hidden) != 0) continue;
      const auto look = [&h](module_var& v) {
        if (v.id != 0) h.lookup(&v);
      };
      switch (e->element_type) {
        case kind_needle: {
          auto* n = reinterpret_cast<element_needle*>(e);
          look(n->source_var);
          if (n->update_cb != nullptr) n->update_cb(n);
          break;
        }
        case kind_string: {
          auto* s = reinterpret_cast<element_string*>(e);
          for (auto& v : s->source_var) look(v);
          if (s->update_cb != nullptr && s->string != nullptr) s->update_cb(s);
          break;
        }
        case kind_slider: {
          auto* s = reinterpret_cast<element_slider*>(e);
          look(s->source_var_x);
          look(s->source_var_y);
          if (s->update_x_cb != nullptr) s->update_x_cb(s);
          if (s->update_y_cb != nullptr) s->update_y_cb(s);
          break;
        }
        case kind_icon: {
          auto* c = reinterpret_cast<element_icon*>(e);
          look(c->source_var);
          if (c->update_cb != nullptr) c->update_cb(c);
          break;
        }
        case kind_moving_image: {
          auto* m = reinterpret_cast<element_moving_image*>(e);
          look(m->source_var_x);
          look(m->source_var_y);
          if (m->update_x_cb != nullptr) m->update_x_cb(m);
          if (m->update_y_cb != nullptr) m->update_y_cb(m);
          break;
        }
        case kind_sprite: {
          auto* s = reinterpret_cast<element_sprite*>(e);
          look(s->source_var_x);
          look(s->source_var_y);
          look(s->source_var_0);
          if (s->update_x_cb != nullptr) s->update_x_cb(s);
          if (s->update_y_cb != nullptr) s->update_y_cb(s);
          if (s->update_0_cb != nullptr) s->update_0_cb(s);
          break;
        }
        default: break;
      }
    }
  }
}

// Microseconds a frame, over `frames` frames, best of a few tries.
double frame_us(const std::function<void()>& frame, int frames) {
  return best_of(5,
                 [&] {
                   const auto t0 = clock_type::now();
                   for (int i = 0; i < frames; ++i) frame();
                   return seconds_since(t0);
                 }) *
         1e6 / frames;
}

struct frame_split {
  double host_us = 0, bare_us = 0;
  size_t elements = 0;
};

// The whole panel (or its first gauges), every window open (or those of `windows`),
// settled in flight.
frame_split split_frame(cvhost::host& h, const std::string& panel_text,
                        const std::vector<std::string>* windows = nullptr) {
  frame_split out;
  if (!fresh_panel(h, panel_text)) return out;
  if (windows == nullptr) {
    open_every_window(h);
  } else {
    for (const cvhost::panel_window& w : h.panel().windows) h.set_window_visible(w.title, false);
    for (const std::string& title : *windows) h.set_window_visible(title, true);
  }
  h.set(cv::token::on_ground, 0);
  h.start();
  h.run_frames(200);
  for (const cvhost::gauge_elements& g : h.placed_gauges()) out.elements += g.elements.size();
  // The stand-ins' logs as a scenario leaves them: read as they fill, never let grow.
  out.host_us = frame_us([&h] { h.run_frames(1); }, 2000);
  out.bare_us = frame_us([&h] { bare_frame(h); }, 2000);
  h.stop();
  return out;
}

// Simulated seconds per wall second of a scenario file, its log written (to nowhere).
double scenario_speed(cvhost::host& h, const std::string& panel_text, const std::string& scenario, double& sim_s,
                      int& status) {
  discard_buf nowhere;
  std::ostream log(&nowhere);
  cvhost::scenario_options options;
  options.log = &log;
  options.errors = &log;
  options.output_folder = std::filesystem::temp_directory_path().string();
  const double wall = best_of(3, [&] {
    if (!fresh_panel(h, panel_text)) return 1e300;
    const auto t0 = clock_type::now();
    const cvhost::scenario_result r = cvhost::run_scenario_text(h, scenario, "figures.scn", options);
    const double took = seconds_since(t0);
    status = r.status;
    sim_s = static_cast<double>(h.frame()) / cvhost::frames_per_second;
    return took;
  });
  return sim_s / wall;
}

}  // namespace

int print_figures(cvhost::host& h) {
  const std::string whole = panel_with(1000);
  std::printf("Figures of the test bed (corvane_bench --figures)\n\n");

  double sim_s = 0;
  int status = 0;
  const std::string default_scn = read_file(std::string(CORVANE_SOURCE_DIR) + "/scenarios/default.scn");
  const double speed = scenario_speed(h, whole, default_scn, sim_s, status);
  std::printf("default scenario, whole panel placed, log written: %.0f simulated s at %.0fx real time%s\n", sim_s,
              speed, status == 0 ? "" : " (it FAILED)");
  double one_s = 0;
  int one_status = 0;
  // The windows the flight leaves open (it flies most of its time with them).
  std::vector<std::string> flight_windows;
  for (const cvhost::panel_window& w : h.panel().windows)
    if (w.visible) flight_windows.push_back(w.title);
  const double one = scenario_speed(h, whole, "start\nrun 1f\n", one_s, one_status);
  std::printf("  of its wall time, placing the panel and installing the gauges: %.1f ms of %.1f ms\n",
              one_s / one * 1e3, sim_s / speed * 1e3);

  const frame_split in_flight = split_frame(h, whole, &flight_windows);
  std::printf("  a frame of its flight: %.2f us; with the %zu windows it leaves open, a test-host frame %.2f us, "
              "the module with the bare host calls %.2f us (10,000x allows %.2f us)\n",
              sim_s / speed * 1e6 / (sim_s * cvhost::frames_per_second), flight_windows.size(), in_flight.host_us,
              in_flight.bare_us, 1e6 / (10000.0 * cvhost::frames_per_second));

  const frame_split f = split_frame(h, whole);
  std::printf("\none frame of the whole panel (%zu elements), every window open: %.2f us\n", f.elements, f.host_us);
  std::printf("  the module with the bare host calls: %.2f us; the test host's own work: %.2f us\n", f.bare_us,
              f.host_us - f.bare_us);
  std::printf("  host's own work / module's: %.2f\n", (f.host_us - f.bare_us) / f.bare_us);

  std::printf("\ngrowth with the gauges placed (every window open; a logged flight of 300 s):\n");
  std::printf("  %6s %9s %10s %12s %10s %14s\n", "gauges", "elements", "frame us", "us per gauge", "speed",
              "speed x gauges");
  const std::string flight = "start\nrun 300s\n";
  for (size_t n : {13, 45, 91}) {
    const std::string panel = panel_with(n);
    const frame_split g = split_frame(h, panel);
    double s = 0;
    int st = 0;
    const double v = scenario_speed(h, panel + "", flight, s, st);
    std::printf("  %6zu %9zu %10.2f %12.3f %9.0fx %14.0f\n", n, g.elements, g.host_us, g.host_us / n, v, v * n);
  }
  std::printf("  (linear growth: us per gauge and speed x gauges stay level)\n");
  return status == 0 ? 0 : 1;
}

}  // namespace cvbench
