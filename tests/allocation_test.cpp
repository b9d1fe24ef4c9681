// The module's frame paths allocate nothing. Every operator new of this binary is
// counted while frames run; an allocation is the module's when the innermost frame of
// its call stack that is not the C or C++ runtime lies in Corvane.gau. The substitute
// host and its stand-ins may allocate when the module calls into them, but not in the
// frames of a scenario that logs nothing: there every allocation counts, whoever makes it.
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sstream>
#include <string>

#include "host/scenario.h"
#include "tests/host_fixture.h"

namespace {

constexpr uint32_t left = cv::abi::mouse_left_single, right = cv::abi::mouse_right_single,
                   repeat = cv::abi::mouse_down_repeat;

std::atomic<bool> counting{false};
std::atomic<long> owner_allocations{0};
std::atomic<bool> count_every_allocation{false};
const char* owner_path = nullptr;  // the object whose allocations are counted
thread_local bool inside_hook = false;

bool runtime_library(const char* path) {
  const char* base = std::strrchr(path, '/');
  base = base != nullptr ? base + 1 : path;
  for (const char* prefix :
       {"libc.so", "libc-", "libstdc++", "libgcc_s", "ld-linux", "libasan", "libubsan", "libm.so"}) {
    if (std::strncmp(base, prefix, std::strlen(prefix)) == 0) return true;
  }
  return false;
}

bool same_file(const char* a, const char* b) {
  const char* base_a = std::strrchr(a, '/');
  const char* base_b = std::strrchr(b, '/');
  return std::strcmp(base_a != nullptr ? base_a : a, base_b != nullptr ? base_b : b) == 0;
}

// `caller` is the return address of operator new: the walk starts there, past the
// counting machinery itself.
void note_allocation(void* caller) {
  if (!counting.load(std::memory_order_relaxed) || inside_hook) return;
  if (count_every_allocation.load(std::memory_order_relaxed)) {
    // CV_ALLOC_TRACE=1 shows where: the stack of every 97th allocation, on stderr.
    if (owner_allocations.fetch_add(1) % 97 == 0 && std::getenv("CV_ALLOC_TRACE") != nullptr) {
      inside_hook = true;
      void* frames[12];
      const int depth = backtrace(frames, 12);
      backtrace_symbols_fd(frames, depth, 2);
      write(2, "----\n", 5);
      inside_hook = false;
    }
    return;
  }
  if (owner_path == nullptr) return;
  inside_hook = true;
  void* frames[64];
  const int depth = backtrace(frames, 64);
  int first = 0;
  while (first < depth && frames[first] != caller) ++first;
  for (int i = first; i < depth; ++i) {
    Dl_info info{};
    if (dladdr(frames[i], &info) == 0 || info.dli_fname == nullptr) continue;
    if (runtime_library(info.dli_fname)) continue;
    if (same_file(info.dli_fname, owner_path)) owner_allocations.fetch_add(1);
    break;
  }
  inside_hook = false;
}

void* counted(std::size_t size, void* caller) {
  note_allocation(caller);
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}

void* counted_aligned(std::size_t size, std::align_val_t align, void* caller) {
  note_allocation(caller);
  const std::size_t a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}

}  // namespace

#define CV_CALLER __builtin_return_address(0)
void* operator new(std::size_t size) { return counted(size, CV_CALLER); }
void* operator new[](std::size_t size) { return counted(size, CV_CALLER); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  note_allocation(CV_CALLER);
  return std::malloc(size != 0 ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  note_allocation(CV_CALLER);
  return std::malloc(size != 0 ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) { return counted_aligned(size, align, CV_CALLER); }
void* operator new[](std::size_t size, std::align_val_t align) { return counted_aligned(size, align, CV_CALLER); }
#undef CV_CALLER
// These replace the global pair, so malloc behind new and free behind delete match;
// gcc at -Os inlines them and cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

class allocation_test : public cvtest::host_test {
 protected:
  static void SetUpTestSuite() {
    void* warm[4];
    backtrace(warm, 4);  // the unwinder loads itself on first use
  }

  template <class Body>
  long owner_allocations_during(const char* owner, Body body) {
    owner_path = owner;
    owner_allocations = 0;
    counting = true;
    body();
    counting = false;
    return owner_allocations.load();
  }

  template <class Body>
  long every_allocation_during(Body body) {
    count_every_allocation = true;
    const long n = owner_allocations_during(nullptr, body);
    count_every_allocation = false;
    return n;
  }

  // In flight with both engines and generators running, an engine start simulation,
  // the thrust hold engaged, the TCAS gauge present and sounds on.
  void busy_aircraft() {
    load_bundled_panel();
    host.offsets().poke_title("Boeing 737-200 Advanced JT8D-15");
    host.offsets().poke<uint16_t>(0x04D6, 0xFADE);
    host.offsets().poke<int16_t>(0x0894, 1);
    host.offsets().poke<int16_t>(0x092C, 1);
    host.offsets().poke<int32_t>(0x02BC, 280 * 128);
    host.offsets().poke<int16_t>(0x3330, 9000);
    host.offsets().poke<uint8_t>(0x6D10, 1);
    host.set(cv::token::on_ground, 0);
    host.set(cv::token::altitude_ft, 31000);
    host.set(cv::token::outside_air_temp_c, -40);
    for (int token : {cv::token::engine_1_n1_pct, cv::token::engine_2_n1_pct}) host.set(token, 85);
    for (int token : {cv::token::engine_1_n2_pct, cv::token::engine_2_n2_pct}) host.set(token, 90);
    for (int token : {cv::token::engine_1_epr_source_pct, cv::token::engine_2_epr_source_pct}) host.set(token, 95);
    for (int token : {cv::token::tank_1_capacity_gal, cv::token::tank_2_capacity_gal}) host.set(token, 1499);
    host.set(cv::token::center_tank_capacity_gal, 2300);
    host.publish_named("ILH_TCAS!IVSI.power", &ivsi_power, 20);
    host.publish_named("ILH_TCAS!IVSI.redraw", &ivsi_redraw, 20);
    host.start();
    host.set_var("sounds_enabled", 1);
    host.set_var("start_switch_2", 0);
    host.set_var("duct_press_right", 30);
    host.set_window_visible("Overhead", true);
    host.set_window_visible("Lights", true);
    host.set_var("overhead_lighting_switch", 1);
  }

  int32_t ivsi_power = 0;
  int32_t ivsi_redraw = 0;
};

TEST_F(allocation_test, the_counter_sees_an_owner_allocating_directly_and_through_the_runtime) {
  Dl_info self{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&runtime_library), &self), 0);
  const long n = owner_allocations_during(self.dli_fname, [] {
    int* volatile direct = new int(1);
    delete direct;
    std::string text(200, 'x');  // allocated inside libstdc++ on our behalf
    ASSERT_EQ(text.size(), 200u);
  });
  EXPECT_EQ(n, 2);
  EXPECT_EQ(owner_allocations_during(CORVANE_GAU_PATH,
                                     [] {
                                       int* volatile not_the_module = new int(1);
                                       delete not_the_module;
                                     }),
            0);
}

TEST_F(allocation_test, frames_of_a_busy_aircraft_allocate_nothing_in_the_module) {
  busy_aircraft();
  host.run_frames(200);  // past the start block and every first-time path
  host.set_var("apu_rpm", 0);
  host.set_var("apu_stopping", 0);
  host.set_var("apu_starting", 1);
  // The performance computer through each of its phases and pages, everything engaged.
  for (const char* flag :
       {"pdcs_test_engaged", "pdcs_climb_engaged", "pdcs_cruise_engaged", "pdcs_hold_engaged", "pdcs_limit_engaged"}) {
    host.set_var(flag, 1);
  }
  host.set_var("to_oat_c", 20);
  host.set_var("assumed_temp_c", 35);
  const int pdcs_pages[] = {2, 3, 6, 9, 11, 13, 14, 15, 18, 22, 52};
  host.set_window_visible("Radios", true);
  host.set_bcd(cv::token::com1_active_freq_bcd, 0x1870);
  host.set_bcd(cv::token::nav1_active_freq_bcd, 0x1030);
  host.set_bcd(cv::token::adf1_freq_main_bcd, 0x0350);
  // The display unit on its window, keyed: selector, CLR, digits, minus, ENT, SEL, ENGAGE, PAGE.
  host.set_window_visible("Radios 2", true);
  host.set_window_visible("Clock", true);
  const int cdu_keys[][2] = {{98, 183}, {204, 90}, {175, 119}, {233, 205}, {204, 148}, {233, 90},
                             {175, 90}, {17, 193}, {175, 205}, {146, 205}, {146, 177}, {65, 183}};
  host.set_window_visible("Throttle Quadrant", true);
  const long n = owner_allocations_during(CORVANE_GAU_PATH, [&] {
    for (int second = 0; second < 30; ++second) {
      host.set(cv::token::clock_seconds, second);
      host.set_var("pdcs_mode_selector", second % 8);
      host.set_var("pdcs_page", pdcs_pages[second % 11]);
      host.set_var("pdcs_engaged_page", pdcs_pages[(second + 3) % 11]);
      host.run_frames(18);
      host.click("test", 50, 50);
      host.click("caution", second % 2 == 0 ? 70 : 150, 20);  // acknowledge, recall
      host.click("dimmer", 20, second % 3 == 0 ? 10 : 50);
      host.click("flap", 60, second % 2 == 0 ? 30 : 90);
      // Airspeed bugs, altimeter knobs, DH, RMI selectors, comparator, DME and markers.
      host.click("asi", 75, 75);
      host.click("asi", second % 2 == 0 ? 134 : 143, 15);
      host.click("asi", 18, 140);
      host.click("altimeter", second % 2 == 0 ? 6 : 20, 140);
      host.click("altimeter", 145, 140, second % 2 == 0 ? right : left);
      host.click("ra", second % 3 == 0 ? 33 : 56, 67);
      host.click("rmi", 20, 135);
      host.click("comparator", 90, 13);
      host.click("marker_switch", 130, 19);
      host.set(cv::token::marker_beacon_state, second % 4);
      host.set_var("dme1_test_timer", second % 5 == 0 ? 0 : 270);
      // Overhead knobs, guards, switches and the lights strip (APU, position, landing lights).
      host.click("ovhd_press", second % 2 == 0 ? 33 : 67, 94, left | right | repeat);
      host.click("ovhd_csd", 27, 85, second % 3 == 0 ? right : left);
      host.click("ovhd_seat_belt", 20, 580);
      host.click("ovhd_fuel", 90, 110);
      host.click("lights", 430, 100);
      host.click("lights", 880, second % 3 == 0 ? 30 : 80);
      host.click("lights", 50, 50);
      host.set(cv::token::strobe_lights_state, second % 4 == 0 ? 1 : 0);
      host.set_var("yaw_damper_toggle_request", 1);
      host.set_var("cabin_altitude", second % 2 == 0 ? 14000 : 8000);
      host.set(cv::token::gear_handle, second % 2 == 0 ? 16383 : 0);  // gear, chime and wiper paths
      host.set_var("wiper_selector", second % 6);
      // Radio knobs turning, switches and the transfer.
      host.click("radio1", 90, 177, second % 2 == 0 ? right : left);
      host.click("radio1", 90, 177, repeat);
      host.click("radio1", 83, 248);
      host.click("radio1", 125, 77);
      host.click("radio1", 359, 77);
      host.click("radio1", 38, 432);
      host.click("radio1", 136, 370);
      if (second % 10 == 0) host.click("radio1", 123, 193);
      for (const auto& k : cdu_keys) host.click("pdcs_cdu", k[0], k[1]);
      // The transponder: mode knob, a code strip, IDENT and TEST.
      host.click("transp", second % 8 < 4 ? 45 : 24, 30);
      host.click("transp", 71, 80, second % 3 == 0 ? right : left);
      if (second % 5 == 0) host.click("transp", 129, 108);
      // The clock's SET, hour up and ZERO springs and a memory digit.
      host.click("timer", 80, 40, second % 2 == 0 ? left : repeat);
      if (second % 4 == 0) host.click("timer", 175, 40);
      if (second % 6 == 0) host.click("timer", 210, 170);
      host.click("memory", 165, 40);
      // The radar's mode buttons and knobs.
      host.click("radar", 98 + 33 * (second % 5), 25);
      host.click("radar", second % 2 == 0 ? 151 : 172, 66, repeat);
      // The autopilot through its paddles and modes, the flight director's knobs, both
      // annunciator test halves and the disconnect light.
      host.click("ap", 186, 49);
      host.set_var("ap_mode_selector", second % 4);
      host.click("ap", 254, 50);
      host.click("fd_cont", 55, 56);
      host.click("fd_cont", 158, 56, right);
      host.click("fd_cont", 94, 34);
      host.click("apd", 20, 50, left | repeat);
      host.click("apd", 70, 50, left | repeat);
      host.click("ap_disc", 19, 17);
      // The control stand open, its levers dragged and its fire panel tested.
      host.drag("throttles2", 110, 300, 110, 20, 3);
      host.drag("throttles3", 30, 10, 30, 200, 3);
      host.drag("throttles4", 20, 10, 20, 40 + second * 9, 3);
      host.hold("throttles", second % 2 == 0 ? 70 : 96, 600, 4);
      host.click("throttles", 151, 600);
      host.click("throttles", 467, 559);
      if (second == 10) host.set_var("start_switch_2", 0);
      if (second == 20) host.offsets().poke<int16_t>(0x3330, 12000);
    }
  });
  EXPECT_EQ(n, 0);
  EXPECT_EQ(ivsi_power, 1);
  EXPECT_FALSE(host.offsets().writes_to(0x088C, 2).empty()) << "the thrust hold ran";
  EXPECT_EQ(host.var<double>("apu_rpm"), 100.0);
  EXPECT_EQ(host.var<unsigned>("pdcs_installed"), 1u) << "the performance computer ran";
  EXPECT_FALSE(host.text("pdcs_cdu", 4).empty()) << "the display unit drew";
  EXPECT_GT(host.var<unsigned>("annunciator_test_green"), 0u) << "the annunciator test was held";
}

TEST_F(allocation_test, frames_of_an_approach_and_landing_allocate_nothing_in_the_module) {
  busy_aircraft();
  host.set_var("decision_height", 200);
  host.click("autobrake", 70, 200);
  host.click("autobrake", 70, 200);  // MED
  host.run_frames(100);
  const long n = owner_allocations_during(CORVANE_GAU_PATH, [&] {
    for (int second = 0; second < 20; ++second) {
      const double metres = 800.0 - second * 40.0;
      host.set(cv::token::radio_height_m, metres);
      host.set_var("radio_height_ft", metres * 3.28);
      host.set_var("below_decision_height", metres * 3.28 < 200 ? 1 : 0);
      host.set(cv::token::vertical_speed_raw, second % 5 == 0 ? -6000 : -300);
      host.set(cv::token::glideslope_deviation, -60);
      host.set(cv::token::trailing_edge_flaps, second < 10 ? 4096 : 12288);
      host.set(cv::token::gear_handle, second < 6 ? 0 : 16383);
      host.set(cv::token::gear_extension, second < 6 ? 0 : 16383);
      host.set(cv::token::windshear_speed_value, second % 3 == 0 ? 0 : 20);
      host.set(cv::token::altitude_ft, 3000 - second * 150);
      host.set(cv::token::parking_brake, second % 4 == 0 ? 32767 : 0);
      if (second == 18) host.set(cv::token::on_ground, 1);
      host.click("effects", 20, 10, second % 2 == 0 ? left : left | repeat);
      host.click("alt_alert_cont", second % 2 == 0 ? 5 : 145, 40, second % 3 == 0 ? right : left);
      host.click("autobrake", 50, 60);
      host.run_frames(18);
    }
  });
  EXPECT_EQ(n, 0);
}

// The host loop as a scenario drives it: frames, the draws' readout, the stand-ins' logs
// and the running log's look at what changed. Once the logs have filled their slots, a
// frame that changes nothing on the panel, or one whose changes go to no log, allocates
// nothing anywhere.
TEST_F(allocation_test, scenario_frames_that_log_nothing_allocate_nothing_in_the_host) {
  struct case_t {
    const char* what;
    bool busy;  // the busy aircraft, its changes unlogged; else a cold one, logging
  };
  for (const case_t c : {case_t{"busy and quiet", true}, case_t{"cold and logging", false}}) {
    SCOPED_TRACE(c.what);
    SetUp();
    cvtest::check_invariants = false;  // the fixture's own check, not the host's
    if (c.busy) {
      busy_aircraft();
    } else {
      load_bundled_panel();
      host.set(cv::token::on_ground, 1);  // parked, gear down: no warning flashes
      host.set(cv::token::gear_handle, 16383);
      host.set(cv::token::gear_extension, 16383);
      host.start();
    }
    std::ostringstream log;
    cvhost::scenario_options options;
    options.log = &log;
    options.quiet = c.busy;
    cvhost::scenario_result result;
    cvhost::scenario_run run(host, options, result);
    // Past the first fill of every log's slots, and the cold aircraft settled.
    run.run_frames(static_cast<long>(cvhost::offset_server::log_capacity / 8));
    const size_t logged = log.str().size();
    const long n = every_allocation_during([&] { run.run_frames(18 * 20); });
    EXPECT_EQ(n, 0);
    EXPECT_EQ(log.str().size(), logged) << "nothing logged in the frames counted: " << log.str().substr(logged);
    if (c.busy) {
      EXPECT_FALSE(host.offsets().log().empty()) << "the offset server logged";
    }
    run.finish();
    TearDown();
  }
}

}  // namespace
