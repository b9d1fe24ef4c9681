// Time of one systems update in a running aircraft, and of one whole frame of every
// gauge of the bundled panel (updates, then draws with their element callbacks): through
// the host as the tests use it, and through a lean host (no logs kept, lookups by
// index) that leaves mostly the module's own time. Then the time of a picture of the
// whole panel (every open window drawn and encoded as PNG).
// Run: cmake --build build/default --target corvane_bench && build/default/bench/corvane_bench
// (--figures: the test bed's own figures, bench/figures.cpp)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/figures.h"
#include "host/host.h"
#include "host/render.h"
#include "host/soundlib/soundlib.h"
#include "module/host_tokens.h"
#include "tools/art/raster.h"

namespace {

cvhost::host& cruising_aircraft() {
  static cvhost::host* h = [] {
    auto* host = new cvhost::host();
    std::string error;
    if (!host->load(CORVANE_GAU_PATH, error) ||
        !host->load_panel(std::string(CORVANE_SOURCE_DIR) + "/panel/panel.cfg", error)) {
      std::fprintf(stderr, "cannot fly: %s\n", error.c_str());
      std::exit(1);
    }
    host->offsets().poke_title("Boeing 737-200 Advanced JT8D-17");
    host->offsets().poke<uint16_t>(0x04D6, 0xFADE);
    host->offsets().poke<int16_t>(0x0894, 1);
    host->offsets().poke<int16_t>(0x092C, 1);
    host->offsets().poke<int32_t>(0x02BC, 280 * 128);
    host->set(cv::token::on_ground, 0);
    host->set(cv::token::altitude_ft, 31000);
    host->set(cv::token::outside_air_temp_c, -40);
    for (int token : {cv::token::engine_1_n1_pct, cv::token::engine_2_n1_pct}) host->set(token, 85);
    for (int token : {cv::token::engine_1_n2_pct, cv::token::engine_2_n2_pct}) host->set(token, 90);
    for (int token : {cv::token::engine_1_epr_source_pct, cv::token::engine_2_epr_source_pct}) host->set(token, 95);
    for (int token : {cv::token::tank_1_capacity_gal, cv::token::tank_2_capacity_gal}) host->set(token, 1499);
    host->set(cv::token::center_tank_capacity_gal, 2300);
    host->start();
    host->set_var("sounds_enabled", 1);
    host->run_frames(400);  // past the start block, buses and meters settled
    return host;
  }();
  return *h;
}

// The stand-ins log every request; keep the logs from growing without bound.
void trim_logs(cvhost::host& host) {
  host.offsets().clear_log();
  host.clear_events();
  cvsound::clear_calls();
}

void one_systems_update(benchmark::State& state) {
  cvhost::host& host = cruising_aircraft();
  cv::abi::gauge_header* systems = host.gauge("systems");
  long n = 0;
  for (auto _ : state) {
    systems->gauge_callback(systems, cv::abi::service_pre_update, 0);
    if ((++n & 1023) == 0) trim_logs(host);
  }
  trim_logs(host);
}
BENCHMARK(one_systems_update);

void one_whole_frame(benchmark::State& state) {
  cvhost::host& host = cruising_aircraft();
  long n = 0;
  for (auto _ : state) {
    host.run_frames(1);
    if ((++n & 1023) == 0) trim_logs(host);
  }
  trim_logs(host);
  state.counters["gauges"] = static_cast<double>(host.instances().size());
}
BENCHMARK(one_whole_frame);

// The module's own share: the offset server keeps no log, and host events, sound calls
// and the element readout are the only host work left.
void one_whole_frame_lean_host(benchmark::State& state) {
  cvhost::host& host = cruising_aircraft();
  host.offsets().set_logging(false);
  long n = 0;
  for (auto _ : state) {
    host.run_frames(1);
    if ((++n & 1023) == 0) trim_logs(host);
  }
  host.offsets().set_logging(true);
  trim_logs(host);
}
BENCHMARK(one_whole_frame_lean_host);

void one_systems_update_lean_host(benchmark::State& state) {
  cvhost::host& host = cruising_aircraft();
  cv::abi::gauge_header* systems = host.gauge("systems");
  host.offsets().set_logging(false);
  long n = 0;
  for (auto _ : state) {
    systems->gauge_callback(systems, cv::abi::service_pre_update, 0);
    if ((++n & 1023) == 0) trim_logs(host);
  }
  host.offsets().set_logging(true);
  trim_logs(host);
}
BENCHMARK(one_systems_update_lean_host);

void picture_of_the_panel(benchmark::State& state) {
  cvhost::host& host = cruising_aircraft();
  static cvhost::bitmap_store bitmaps;
  std::string error;
  if (bitmaps.size() == 0 && !bitmaps.load_folder(cvhost::bitmap_store::default_folder(), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) {
    for (size_t w = 0; w < host.panel().windows.size(); ++w) {
      if (!host.panel().windows[w].visible) continue;
      bytes += cvraster::encode_png(cvhost::render_window(host, static_cast<int>(w), bitmaps)).size();
    }
  }
  state.counters["png_bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(picture_of_the_panel)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--figures") return cvbench::print_figures(cruising_aircraft());
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
