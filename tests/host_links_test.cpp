// The module's outside links against the host's stand-ins: the offset-server link,
// the host's global data, the INS area and the TCAS gauge's named variables.
#if !defined(_WIN32)
#include <pthread.h>
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <thread>
#include <vector>

#include "host/scenario.h"
#include "links/fsuipc.h"
#include "links/host_globals.h"
#include "links/named_var.h"
#include "tests/host_fixture.h"

namespace {

using cvtest::host_test;
namespace offset = cv::link;

// Read destinations live as long as the queue may: static, as in the module.
struct link_reads {
  double gross_weight = 0;
  int16_t brake_before = 0;
  int16_t brake_after = 0;
  char title[80] = {};
  uint8_t big[1024] = {};
  uint8_t small = 0;
};
link_reads reads;

class link_test : public host_test {
 protected:
  const corvane_outside_access_record& link = host.outside();

  void SetUp() override {
    host_test::SetUp();
    reads = {};
    ASSERT_NE(link.link_open, nullptr) << "the module offers no direct entry into its links";
  }
};

TEST_F(link_test, reads_fill_only_at_process_and_the_queue_runs_in_order) {
  host.offsets().poke<double>(offset::gross_weight.address, 71500.0);
  host.offsets().poke<int16_t>(offset::brake_left.address, -5);
  host.offsets().poke_title("Boeing 737-200 Adv JT8D-15");
  ASSERT_TRUE(link.link_open());
  host.run_frames(3);
  host.offsets().clear_log();
  const long exchanges = host.offsets().exchanges();

  reads.gross_weight = 65000.0;
  ASSERT_TRUE(link.link_read(offset::gross_weight.address, 8, &reads.gross_weight));
  ASSERT_TRUE(link.link_read(offset::brake_left.address, 2, &reads.brake_before));
  int16_t brake = 300;
  ASSERT_TRUE(link.link_write(offset::brake_left.address, 2, &brake));
  brake = 999;  // the write took its bytes when queued
  ASSERT_TRUE(link.link_read(offset::brake_left.address, 2, &reads.brake_after));
  ASSERT_TRUE(link.link_read(offset::aircraft_title.address, 80, reads.title));
  EXPECT_EQ(reads.gross_weight, 65000.0) << "filled before process";
  EXPECT_TRUE(host.offsets().log().empty());

  link.link_process();
  EXPECT_EQ(reads.gross_weight, 71500.0);
  EXPECT_EQ(reads.brake_before, -5);
  EXPECT_EQ(reads.brake_after, 300);
  EXPECT_STREQ(reads.title, "Boeing 737-200 Adv JT8D-15");
  EXPECT_EQ(host.offsets().peek<int16_t>(offset::brake_left.address), 300);

  const auto& log = host.offsets().log();
  ASSERT_EQ(log.size(), 5u);
  const uint32_t order[] = {offset::gross_weight.address, offset::brake_left.address, offset::brake_left.address,
                            offset::brake_left.address, offset::aircraft_title.address};
  for (size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i].offset, order[i]) << i;
    EXPECT_EQ(log[i].frame, 3) << i;
    EXPECT_EQ(log[i].write, i == 2) << i;
  }
  EXPECT_EQ(host.offsets().exchanges(), exchanges + 1);

  // The queue is empty again: a second process sends nothing.
  link.link_process();
  EXPECT_EQ(host.offsets().exchanges(), exchanges + 1);
  EXPECT_EQ(host.offsets().title(), "Boeing 737-200 Adv JT8D-15");
}

// 1024 bytes hold the 4-byte caller slot, the requests with their 16-byte (read) or
// 12-byte (write) headers, and 8 bytes kept free after the last request; whatever does
// not fit is refused and changes nothing.
TEST_F(link_test, the_request_that_does_not_fit_the_buffer_is_refused) {
  host.offsets().poke<uint8_t>(0x7000, 0xAB);
  host.offsets().poke<uint8_t>(0x7000 + 995, 0xCD);
  const struct {
    const char* what;
    uint32_t first_write;  // bytes of a write queued first, 0 for none
    uint32_t read_size;
    bool fits;
  } rows[] = {
      {"one read filling the buffer", 0, 996, true},
      {"one read a byte too long", 0, 997, false},
      {"a write then a read filling the rest", 1, 1024 - 4 - 13 - 8 - 16, true},
      {"a write then a read a byte too long", 1, 1024 - 4 - 13 - 8 - 16 + 1, false},
      {"a write filling the buffer, then any read", 1000, 1, false},
  };
  ASSERT_TRUE(link.link_open());
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    host.offsets().clear_log();
    std::memset(reads.big, 0x11, sizeof reads.big);
    static uint8_t payload[1024];
    if (r.first_write != 0) {
      ASSERT_TRUE(link.link_write(0x8000, r.first_write, payload));
    }
    EXPECT_EQ(link.link_read(0x7000, r.read_size, reads.big), r.fits);
    link.link_process();
    if (r.fits) {
      EXPECT_EQ(reads.big[0], 0xAB);
      EXPECT_EQ(reads.big[995], r.read_size == 996 ? 0xCD : 0x11);
    } else {
      EXPECT_EQ(reads.big[0], 0x11) << "a refused read left its destination alone";
      EXPECT_EQ(reads.big[995], 0x11);
    }
    EXPECT_EQ(host.offsets().log().size(), (r.first_write != 0 ? 1u : 0u) + (r.fits ? 1u : 0u));
  }
  EXPECT_FALSE(link.link_write(0x8000, 1001, reads.big)) << "a write one byte too long";
  // A refusal never poisons the next pass.
  EXPECT_TRUE(link.link_read(0x7000, 1, &reads.small));
  link.link_process();
  EXPECT_EQ(reads.small, 0xAB);
}

uint32_t word(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t v = 0;
  if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

// Open asks for the server's version (0x3304) and the simulator's word with its check
// pattern (0x3308), and leaves its own version at 0x330A, in one exchange.
TEST_F(link_test, open_checks_the_server_version_and_the_check_pattern) {
  using server = cvhost::offset_server;
  const long before = host.offsets().exchanges();
  ASSERT_TRUE(link.link_open());
  EXPECT_EQ(host.offsets().exchanges(), before + 1);
  const std::vector<uint8_t>& sent = host.offsets().last_buffer();
  ASSERT_EQ(sent.size(), 4u + 20 + 20 + 14 + 4);
  EXPECT_NE(word(sent, 0), 0u) << "the caller slot names our code";
  const uint32_t headers[][3] = {{1, 0x3304, 4}, {1, 0x3308, 4}, {2, 0x330A, 2}};
  const size_t at[] = {4, 24, 44};
  for (size_t i = 0; i < 3; ++i) {
    for (size_t w = 0; w < 3; ++w) EXPECT_EQ(word(sent, at[i] + 4 * w), headers[i][w]) << i << "," << w;
  }
  EXPECT_EQ(word(sent, 4 + 20 + 20 + 14), 0u) << "terminator";
  EXPECT_NE(host.offsets().client_version(), 0) << "our version left for the server's log";
  EXPECT_EQ(host.offsets().peek<uint32_t>(server::simulator_offset), server::simulator) << "the check pattern stays";

  const struct {
    const char* what;
    uint32_t version, simulator;
    bool opens;
  } rows[] = {
      {"the oldest server accepted", 0x19980005, server::simulator, true},
      {"a server too old", 0x19980004, server::simulator, false},
      {"no check pattern", server::version, 0x0000'0009, false},
      {"a wrong check pattern", server::version, 0xFADF'0009, false},
      {"any simulator version", server::version, 0xFADE'0007, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    link.link_close();
    host.offsets().poke<uint32_t>(server::version_offset, r.version);
    host.offsets().poke<uint32_t>(server::simulator_offset, r.simulator);
    EXPECT_EQ(link.link_open(), r.opens);
    EXPECT_EQ(link.link_is_open(), r.opens);
    reads.small = 0x77;
    EXPECT_EQ(link.link_read(0x7000, 1, &reads.small), r.opens) << "a refused link queues nothing";
    link.link_process();
  }
}

// The stand-in takes exactly what the real server takes, and a refused buffer changes
// nothing in the offset space.
TEST_F(link_test, the_server_refuses_a_buffer_out_of_its_format) {
  struct buffer {
    std::vector<uint8_t> bytes;
    buffer& put(uint32_t v) {
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
      return *this;
    }
    buffer& data(size_t n, uint8_t b) {
      bytes.insert(bytes.end(), n, b);
      return *this;
    }
  };
  // The slot names code of the loaded module, as the module's own link puts it.
  ASSERT_TRUE(link.link_open());
  const uint32_t slot = word(host.offsets().last_buffer(), 0);
  auto good = [slot] {
    return buffer{}.put(slot).put(2).put(0x7100).put(2).data(2, 0x42).put(1).put(0x7000).put(1).put(0).data(1, 0).put(
        0);
  };
  const uint32_t good_count = 14 + 17;
  const struct {
    const char* what;
    buffer b;
    uint32_t count;
    bool accepted;
  } rows[] = {
      {"a write then a read", good(), good_count, true},
      {"the count one short", good(), good_count - 1, false},
      {"the count one long", good().put(0), good_count + 1, false},
      {"no terminator after the count", buffer{}.put(slot).put(2).put(0x7100).put(2).data(2, 0x42).put(7), 14, false},
      {"an unknown kind", buffer{}.put(slot).put(3).put(0x7100).put(2).data(2, 0x42).put(0), 14, false},
      {"a request past the offset space", buffer{}.put(slot).put(2).put(0xFFFF).put(2).data(2, 0x42).put(0), 14, false},
      {"an empty request", buffer{}.put(slot).put(2).put(0x7100).put(0).put(0), 12, false},
      {"a caller slot outside any module", buffer{}.put(0).put(2).put(0x7100).put(2).data(2, 0x42).put(0), 14, false},
      {"nothing to do", buffer{}.put(slot).put(0), 0, true},
  };
  host.offsets().poke<uint8_t>(0x7000, 0x5C);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    host.offsets().poke<uint16_t>(0x7100, 0);
    const size_t faults = host.violations().size();
    std::vector<uint8_t> bytes = r.b.bytes;
    EXPECT_EQ(host.offsets().exchange(r.count, bytes.data()), r.accepted);
    EXPECT_EQ(host.violations().size(), faults + (r.accepted ? 0 : 1))
        << (host.violations().empty() ? "" : host.violations().back());
    const bool wrote = r.accepted && r.count == good_count;
    EXPECT_EQ(host.offsets().peek<uint16_t>(0x7100), wrote ? 0x4242 : 0);
    if (wrote) {
      EXPECT_EQ(bytes[4 + 14 + 16], 0x5C) << "the read filled in place";
    }
  }
  host.clear_violations();
}

TEST_F(link_test, without_a_server_reads_keep_their_values_and_writes_are_lost) {
  reads.gross_weight = 65000.0;
  const uint8_t on = 1;

  // Never opened, or the server was not there at open: nothing is queued.
  EXPECT_FALSE(link.link_is_open());
  EXPECT_FALSE(link.link_read(offset::gross_weight.address, 8, &reads.gross_weight));
  host.offsets().set_present(false);
  EXPECT_FALSE(link.link_open());
  EXPECT_FALSE(link.link_read(offset::gross_weight.address, 8, &reads.gross_weight));
  EXPECT_FALSE(link.link_write(offset::pitot_heat.address, 1, &on));
  link.link_process();

  // Gone after open: requests queue, the exchange fails, nothing changes.
  host.offsets().set_present(true);
  host.offsets().poke<double>(offset::gross_weight.address, 80000.0);
  ASSERT_TRUE(link.link_open());
  host.offsets().clear_log();
  host.offsets().set_present(false);
  EXPECT_TRUE(link.link_read(offset::gross_weight.address, 8, &reads.gross_weight));
  EXPECT_TRUE(link.link_write(offset::pitot_heat.address, 1, &on));
  link.link_process();
  EXPECT_EQ(reads.gross_weight, 65000.0);
  EXPECT_EQ(host.offsets().peek<uint8_t>(offset::pitot_heat.address), 0);
  EXPECT_TRUE(host.offsets().log().empty());

  // Back again (a new server, as a restarted one would be): found at the next open, and
  // the failed pass left nothing queued.
  host.offsets().set_present(true);
  link.link_close();
  ASSERT_TRUE(link.link_open());
  host.offsets().clear_log();
  EXPECT_TRUE(link.link_read(offset::gross_weight.address, 8, &reads.gross_weight));
  link.link_process();
  EXPECT_EQ(reads.gross_weight, 80000.0);
  EXPECT_EQ(host.offsets().peek<uint8_t>(offset::pitot_heat.address), 0) << "the lost write arrived late";
  EXPECT_EQ(host.offsets().log().size(), 1u);

  link.link_close();
  EXPECT_FALSE(link.link_is_open());
  EXPECT_FALSE(link.link_write(offset::pitot_heat.address, 1, &on));
}

TEST_F(link_test, scenarios_poke_offsets_and_set_the_title) {
  std::ostringstream errors;
  cvhost::scenario_options options;
  options.errors = &errors;
  const cvhost::scenario_result result = cvhost::run_scenario_text(host,
                                                                   "poke 0x30C0 double 70000\n"
                                                                   "poke 0x0BC4 2 -12\n"
                                                                   "poke 0x0560 8 -4000000000\n"
                                                                   "title \"Boeing 737-200 JT8D-17\"\n",
                                                                   "links.scn", options);
  EXPECT_EQ(result.status, 0) << errors.str();
  EXPECT_EQ(host.offsets().peek<double>(offset::gross_weight.address), 70000.0);
  EXPECT_EQ(host.offsets().peek<int16_t>(offset::brake_left.address), -12);
  EXPECT_EQ(host.offsets().peek<int64_t>(offset::latitude.address), -4000000000);
  EXPECT_EQ(host.offsets().title(), "Boeing 737-200 JT8D-17");

  const char* wrong[] = {"poke 0x30C0 3 1\n", "poke 0xFFFF 2 1\n", "poke 0x0BC4 1 256\n", "poke 0x0BC4 2 1.5\n"};
  for (const char* line : wrong) {
    EXPECT_EQ(cvhost::run_scenario_text(host, line, "wrong.scn", {}).status, 2) << line;
  }
}

// The host's global data, bound at window connect.

namespace globals = cv::host_globals::layout;

TEST_F(link_test, global_data_decides_whether_sounds_play_and_the_panel_is_dark) {
  const struct {
    uint8_t mode, gate_1, gate_2, dark_code;
    int sounds, dark;
  } rows[] = {
      {0, 1, 1, 0, 1, 0}, {2, 1, 1, 0, 0, 0}, {0, 0, 1, 0, 0, 0}, {0, 2, 1, 0, 0, 0},
      {0, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, {0, 1, 1, 2, 1, 0}, {2, 0, 0, 1, 0, 1},
  };
  link.globals_bind();
  ASSERT_EQ(host.var<int>("host_trim_word"), 1) << "bound to the global module's block";
  for (const auto& r : rows) {
    host.globals().set_byte(globals::sound_mode, r.mode);
    host.globals().set_byte(globals::sound_gate_1, r.gate_1);
    host.globals().set_byte(globals::sound_gate_2, r.gate_2);
    host.globals().set_byte(globals::panel_dark_code, r.dark_code);
    SCOPED_TRACE(testing::Message() << "mode " << int(r.mode) << " gates " << int(r.gate_1) << "/" << int(r.gate_2)
                                    << " dark " << int(r.dark_code));
    EXPECT_EQ(link.globals_sounds_enabled(), r.sounds);
    EXPECT_EQ(link.globals_panel_dark(), r.dark);
  }
}

TEST_F(link_test, without_the_global_module_sounds_play_and_the_panel_stays_lit) {
  // Before window connect nothing is read, whatever the block says.
  host.globals().set_byte(globals::sound_mode, 2);
  host.globals().set_byte(globals::panel_dark_code, 1);
  EXPECT_EQ(link.globals_sounds_enabled(), 1);
  EXPECT_EQ(link.globals_panel_dark(), 0);
  EXPECT_EQ(host.var<int>("host_trim_word"), 0);

  link.globals_bind();
  ASSERT_EQ(host.var<int>("host_trim_word"), 1);
  ASSERT_TRUE(host.globals().set_present(false));
  link.globals_bind();  // the next window connect finds nothing
  EXPECT_EQ(host.var<int>("host_trim_word"), 0);
  EXPECT_EQ(link.globals_sounds_enabled(), 1);
  EXPECT_EQ(link.globals_panel_dark(), 0);
}

TEST_F(link_test, the_global_data_binding_goes_with_the_module) {
  host.place("systems");
  host.start();
  link.globals_bind();
  ASSERT_EQ(host.var<int>("host_trim_word"), 1);
  host.stop();
  host.module().linkage->module_deinit();  // unloaded: nothing of the global module may be kept
  EXPECT_EQ(host.var<int>("host_trim_word"), 0);
  EXPECT_EQ(link.globals_sounds_enabled(), 1);
  ASSERT_TRUE(host.globals().set_present(false));
  host.module().linkage->module_init();
  host.set_var("stab_trim_cutout", 1);
  host.run_frames(3);  // the trim capture reads nothing instead of the module that went
  EXPECT_EQ(host.count_events(cv::event::elevator_trim_set), 0u);
}

// The INS area: another program's memory.

class ins_test : public link_test {
 protected:
  cv::ins::navigation nav;
  void read_ok() { ASSERT_TRUE(link.ins_read_navigation(0, &nav)); }
  void TearDown() override {
    host.ins().stop_writer();
    link_test::TearDown();
  }
};

TEST_F(ins_test, reads_under_a_concurrent_writer_are_never_torn) {
  host.ins().set_present(0, true);
  ASSERT_TRUE(link.ins_unit_present(0));
  host.ins().start_writer();
  int valid = 0;
  // A deadline only for a writer that never runs: on a loaded machine it may be slow to start.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while ((host.ins().writer_passes() < 500 || valid < 200) && std::chrono::steady_clock::now() < until) {
    nav = {};
    if (!link.ins_read_navigation(0, &nav) || nav.valid == 0) continue;
    ++valid;
    const double k = nav.desired_track;
    ASSERT_TRUE(nav.second == k && nav.distance == k && nav.fourth == k && nav.fifth == k && nav.cross_track == -k)
        << "a record half written: track " << k << " distance " << nav.distance << " cross-track " << nav.cross_track;
  }
  host.ins().stop_writer();
  EXPECT_GE(valid, 200);
  EXPECT_GE(host.ins().writer_passes(), 500);
}

TEST_F(ins_test, a_lock_never_released_fails_the_read_quickly_and_keeps_the_last_values) {
  host.ins().set_present(0, true);
  host.ins().write_record(0, {1, 90.0, 0, 12.5, 0, 0, -0.4});
  read_ok();
  ASSERT_EQ(nav.valid, 1);
  host.ins().hold_lock(0, true);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(link.ins_read_navigation(0, &nav));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  EXPECT_FALSE(link.ins_read_navigation(0, &nav)) << "a read that gave up must leave the INS's lock alone";
  EXPECT_EQ(nav.valid, 1);
  EXPECT_EQ(nav.desired_track, 90.0);
  EXPECT_EQ(nav.distance, 12.5);
  host.ins().hold_lock(0, false);
  read_ok();
}

#if !defined(_WIN32)  // pins its threads with Linux's affinity calls
// The INS gauge holds its lock from a thread that shares the panel thread's CPU with a
// busy one: a read that gave its time slice away on every try would stall the frame.
TEST_F(ins_test, a_held_lock_on_a_busy_cpu_costs_a_read_microseconds_not_time_slices) {
  host.ins().set_present(0, true);
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  const int cpu = sched_getcpu();
  ASSERT_GE(cpu, 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  std::atomic<bool> done{false};
  std::atomic<bool> holding{false};
  auto pinned = [&one](std::thread& t) { return pthread_setaffinity_np(t.native_handle(), sizeof one, &one) == 0; };
  std::thread busy([&] {
    while (!done.load(std::memory_order_relaxed)) {
    }
  });
  std::thread holder([&] {
    host.ins().hold_lock(0, true);
    holding.store(true);
    while (!done.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  const bool all_pinned = pinned(busy) && pinned(holder) && sched_setaffinity(0, sizeof one, &one) == 0;
  while (!holding.load()) std::this_thread::yield();

  std::vector<double> ms;
  for (int i = 0; i < 30 && all_pinned; ++i) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(link.ins_read_navigation(0, &nav));
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  done.store(true);
  busy.join();
  holder.join();
  sched_setaffinity(0, sizeof allowed, &allowed);
  host.ins().hold_lock(0, false);
  ASSERT_TRUE(all_pinned) << "cannot pin the threads to CPU " << cpu;
  std::sort(ms.begin(), ms.end());
  double total = 0.0;
  for (double m : ms) total += m;
  EXPECT_LT(ms[ms.size() / 2], 0.5) << "median read, ms";
  EXPECT_LT(total, 60.0) << "30 reads, ms (worst " << ms.back() << ")";
}
#endif

TEST_F(ins_test, records_out_of_range_or_not_finite_read_as_not_valid) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    cvhost::ins_record record;
    int valid;
  } rows[] = {
      {"sane", {1, 359.0, 0, 1500.0, 0, 0, 3.5}, 1},
      {"flag clear", {0, 10.0, 0, 10.0, 0, 0, 0}, 0},
      {"any nonzero flag", {-7, 10.0, 0, 10.0, 0, 0, 0}, 1},
      {"track not a number", {1, nan, 0, 10.0, 0, 0, 0}, 0},
      {"track absurd", {1, 1e9, 0, 10.0, 0, 0, 0}, 0},
      {"distance negative", {1, 10.0, 0, -1.0, 0, 0, 0}, 0},
      {"distance infinite", {1, 10.0, 0, inf, 0, 0, 0}, 0},
      {"cross-track absurd", {1, 10.0, 0, 10.0, 0, 0, -1e12}, 0},
      {"unused values not finite", {1, 20.0, nan, 30.0, inf, -inf, 1.0}, 1},
  };
  host.ins().set_present(0, true);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    nav = {1, 45.0, 0, 7.0, 0, 0, 0.5};
    host.ins().write_record(0, r.record);
    read_ok();
    EXPECT_EQ(nav.valid, r.valid);
    if (r.valid) {
      EXPECT_EQ(nav.desired_track, r.record.desired_track);
      EXPECT_EQ(nav.distance, r.record.distance);
      EXPECT_EQ(nav.cross_track, r.record.cross_track);
      EXPECT_TRUE(std::isfinite(nav.second) && std::isfinite(nav.fourth) && std::isfinite(nav.fifth));
    } else {
      EXPECT_EQ(nav.desired_track, 45.0) << "a rejected record leaves the last values";
      EXPECT_EQ(nav.distance, 7.0);
    }
  }
}

TEST_F(ins_test, a_unit_block_of_garbage_or_a_foreign_area_leaves_the_module_running) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    host.ins().fill_random(0, seed);
    host.ins().hold_lock(0, false);  // garbage everywhere but a free lock, so the values are looked at
    nav = {};
    ASSERT_TRUE(link.ins_read_navigation(0, &nav));
    if (nav.valid != 0) {
      EXPECT_TRUE(nav.desired_track >= -360.0 && nav.desired_track <= 360.0) << nav.desired_track;
      EXPECT_TRUE(nav.distance >= 0.0 && nav.distance <= 20000.0) << nav.distance;
      EXPECT_TRUE(std::fabs(nav.cross_track) <= 20000.0) << nav.cross_track;
      EXPECT_TRUE(std::isfinite(nav.second) && std::isfinite(nav.fourth) && std::isfinite(nav.fifth));
    }
    link.ins_unit_present(0);
    link.ins_request_coupling_1(0, 1);
  }
  host.ins().fill(0, 0xFF);  // lock word held, every double a NaN
  EXPECT_FALSE(link.ins_read_navigation(0, &nav));
  EXPECT_TRUE(link.ins_unit_present(0));

  // Units past the area and a null record are refused.
  EXPECT_FALSE(link.ins_unit_present(3));
  EXPECT_FALSE(link.ins_read_navigation(3, &nav));
  EXPECT_FALSE(link.ins_read_navigation(0xFFFFFFFFu, &nav));
  EXPECT_FALSE(link.ins_read_navigation(0, nullptr));
  link.ins_request_coupling_2(1000, 1);
}

// POSIX areas grow; a Windows mapping keeps the size it was made with, so there the
// module finds no area at all rather than one it would read past the end of.
TEST_F(ins_test, an_area_left_too_small_is_grown_before_use_or_left_alone) {
  host.ins().recreate(100);
  EXPECT_FALSE(link.ins_unit_present(2));  // the last unit's block lies past the 100 bytes
#if defined(_WIN32)
  EXPECT_FALSE(link.ins_read_navigation(2, &nav));
#else
  EXPECT_TRUE(link.ins_read_navigation(2, &nav));
#endif
  EXPECT_EQ(nav.valid, 0);
}

TEST_F(ins_test, a_failed_mapping_is_retried_on_every_call) {
  cvhost::ins_unit::set_mapping_fails(true);
  EXPECT_FALSE(link.ins_unit_present(0));
  EXPECT_FALSE(link.ins_read_navigation(0, &nav));
  link.ins_request_coupling_1(0, 1);
  cvhost::ins_unit::set_mapping_fails(false);
  host.ins().set_present(0, true);
  EXPECT_TRUE(link.ins_unit_present(0));
}

TEST_F(ins_test, coupling_is_requested_only_when_the_unit_is_not_already_there) {
  host.ins().set_present(0, true);
  link.ins_request_coupling_1(0, 1);
  link.ins_request_coupling_2(0, 0);
  EXPECT_EQ(host.ins().coupling_request(0, 0), 1);
  EXPECT_EQ(host.ins().coupling_request(0, 1), 0);
  host.ins().serve_requests(0);
  EXPECT_EQ(host.ins().coupling(0, 0), 1);
  link.ins_request_coupling_1(0, 1);
  link.ins_request_coupling_2(0, 1);
  EXPECT_EQ(host.ins().coupling_request(0, 0), 0);
  EXPECT_EQ(host.ins().coupling_request(0, 1), 1);
}

TEST_F(ins_test, with_no_ins_gauge_the_area_is_empty) {
  EXPECT_FALSE(link.ins_unit_present(0));
  nav.valid = 1;
  read_ok();
  EXPECT_EQ(nav.valid, 0);
}

// The TCAS gauge's named variables.

using cv::named_var::tcas;
constexpr uint32_t power = static_cast<uint32_t>(tcas::transponder_power);
constexpr uint32_t lit = static_cast<uint32_t>(tcas::transponder_lit);

TEST_F(link_test, tcas_variables_that_appear_late_move_or_vanish) {
  link.named_bind(power);
  EXPECT_FALSE(link.named_refresh(power));
  EXPECT_FALSE(link.named_write(power, 1));

  uint32_t first = 7, second = 7;
  host.publish_named("ILH_TCAS!Transponder.power", &first, 19);
  ASSERT_TRUE(link.named_refresh(power));
  EXPECT_TRUE(link.named_write(power, 1));
  EXPECT_EQ(first, 1u);

  host.withdraw_named("ILH_TCAS!Transponder.power");
  EXPECT_FALSE(link.named_refresh(power));
  EXPECT_FALSE(link.named_write(power, 0));
  EXPECT_EQ(first, 1u) << "nothing is written to a variable whose owner has gone";

  host.publish_named("ILH_TCAS!Transponder.power", &second, 20);
  ASSERT_TRUE(link.named_refresh(power));
  EXPECT_TRUE(link.named_write(power, 0));
  EXPECT_EQ(second, 0u);
  EXPECT_EQ(first, 1u);

  link.named_release(power);
  ASSERT_FALSE(host.unregister_calls().empty());
  EXPECT_EQ(host.unregister_calls().back(), "ILH_TCAS!Transponder.power");
  EXPECT_FALSE(link.named_write(power, 1));
}

TEST_F(link_test, tcas_variables_are_written_in_the_type_their_owner_gave) {
  const struct {
    int32_t type;
    bool written;
    uint64_t bytes;  // of the 8-byte storage after writing 1 over 0xEE..
  } rows[] = {
      {19, true, 0xEEEEEEEE00000001ull},   // UINT32
      {34, true, 0xEEEEEEEE00000001ull},   // BOOL
      {1, true, 0xEEEEEEEEEEEEEE01ull},    // BOOL8
      {8, true, 0xEEEEEEEEEEEE0001ull},    // UINT16
      {31, true, 0x0000000000000001ull},   // SINT64
      {7, false, 0xEEEEEEEEEEEEEEEEull},   // ANGL16
      {14, false, 0xEEEEEEEEEEEEEEEEull},  // BCD16
      {38, false, 0xEEEEEEEEEEEEEEEEull},  // PVOID
      {0, false, 0xEEEEEEEEEEEEEEEEull},   // no type
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "type " << r.type);
    uint64_t storage = 0xEEEEEEEEEEEEEEEEull;
    host.publish_named("ILH_TCAS!Transponder.lit", &storage, r.type);
    ASSERT_TRUE(link.named_refresh(lit));
    EXPECT_EQ(link.named_write(lit, 1), r.written);
    EXPECT_EQ(storage, r.bytes);
    host.withdraw_named("ILH_TCAS!Transponder.lit");
    link.named_refresh(lit);
  }
  double as_double = 0.5;
  host.publish_named("ILH_TCAS!Transponder.lit", &as_double, 33);  // FLOAT64
  ASSERT_TRUE(link.named_refresh(lit));
  EXPECT_TRUE(link.named_write(lit, 1));
  EXPECT_EQ(as_double, 1.0);
}

}  // namespace
