// The systems gauge's lifecycle and the electrical system, driven as the simulator
// drives them: host values and switch positions set, frames run, buses read.
#include <cmath>
#include <cstdint>
#include <string>

#include "host/soundlib/soundlib.h"
#include "tests/host_fixture.h"

namespace {

constexpr int on_ground = cv::token::on_ground;
constexpr int parking_brake = cv::token::parking_brake;
constexpr int n2_1 = cv::token::engine_1_n2_pct;
constexpr int n2_2 = cv::token::engine_2_n2_pct;
constexpr int battery_master = cv::token::battery_master_state;
constexpr int generator_master = cv::token::generator_master_state;
constexpr int avionics_master = cv::token::avionics_master_state;
constexpr int gps_drives_nav = cv::token::gps_drives_nav;

constexpr uint32_t battery_master_event = cv::event::battery_master_toggle;
constexpr uint32_t generator_master_event = cv::event::generator_master_toggle;
constexpr uint32_t avionics_master_event = cv::event::avionics_master_toggle;
constexpr uint32_t gps_drives_nav_event = cv::event::gps_drives_nav_toggle;

// Shared setup and shorthand for the electrical tests. Most of them start cold, write switch
// positions or bus sources straight into the shared variables, run frames and read the buses. A
// source is 0 for none, 1 or 2 for the engine generators, 3 for the APU and 4 for ground power; a
// live bus reads 28.
class electrical_test : public cvtest::host_test {
 protected:
  // At the gate with the parking brake set, engines and APU stopped.
  void cold_on_ground() {
    // The start comes last, because install acts on the values it finds. Setting them afterwards
    // would let the gauge come up in a different state.
    load_bundled_panel();
    host.set(on_ground, 1);
    host.set(parking_brake, 32767);
    host.set_var("apu_rpm", 0);
    host.start();
  }

  // What the generator panel's mouse callbacks do: a position and a fresh timer.
  void press(const std::string& momentary, int position) {
    // The timer must go back to 0 along with the new position. It rests at 4 once a press has been
    // worked off, and the switch acts as the timer passes 2, so a position alone would not count
    // as a fresh press.
    host.set_var(momentary, position);
    host.set_var(momentary + "_timer", 0);
  }

  int level(const char* bus) { return host.var<int>(bus); }
};

TEST_F(electrical_test, install_brings_the_host_masters_on_and_nav1_onto_the_display) {
  load_bundled_panel();
  // Set before the start so that install has something to undo; the toggle then leaves the value
  // at 0.
  host.set(gps_drives_nav, 1);
  host.start();
  EXPECT_EQ(host.count_events(battery_master_event), 1u);
  EXPECT_EQ(host.count_events(generator_master_event), 1u);
  EXPECT_EQ(host.count_events(avionics_master_event), 1u);
  EXPECT_EQ(host.count_events(gps_drives_nav_event), 1u);
  EXPECT_EQ(host.get(gps_drives_nav), 0.0);
  // Stops the test before the next line follows a null pointer when the event was not sent.
  ASSERT_NE(host.last_event(cv::event::speedbrake_handle_set), nullptr);
  EXPECT_EQ(host.last_event(cv::event::speedbrake_handle_set)->value, 0u);
  ASSERT_NE(host.last_event(cv::event::spoiler_set), nullptr);

  host.run_frames(18);
  EXPECT_EQ(host.count_events(battery_master_event), 1u) << "the host agrees, so nothing repeats";
  EXPECT_EQ(host.count_events(avionics_master_event), 1u);
}

TEST_F(electrical_test, install_leaves_host_masters_alone_when_they_are_on) {
  load_bundled_panel();
  // The masters are driven by toggle events, so one sent while the host is already on would switch
  // it off. Install has to compare before it sends.
  host.set(battery_master, 1);
  host.set(generator_master, 1);
  host.set(avionics_master, 1);
  host.run_frames(2);
  EXPECT_EQ(host.count_events(battery_master_event), 0u);
  EXPECT_EQ(host.count_events(generator_master_event), 0u);
  EXPECT_EQ(host.count_events(avionics_master_event), 0u);
  EXPECT_EQ(host.count_events(gps_drives_nav_event), 0u);
}

TEST_F(electrical_test, battery_master_events_repeat_until_the_host_follows) {
  cold_on_ground();
  host.run_frames(1);
  // With no behaviour attached, the host's master keeps its value whatever is sent. One toggle
  // goes out in each frame while the switch and the host differ, so 5 frames give 5 events. The
  // battery bus follows the switch at once and does not wait for the host.
  host.set_event_behaviour(battery_master_event, {});  // the host ignores the toggle for now
  host.set_var("battery_switch", 0);
  host.clear_events();
  host.run_frames(5);
  EXPECT_EQ(host.count_events(battery_master_event), 5u);
  EXPECT_EQ(level("battery_bus"), 0);

  host.set(battery_master, 0);  // the host finally follows
  host.clear_events();
  host.run_frames(5);
  EXPECT_EQ(host.count_events(battery_master_event), 0u);
  // The avionics master has gone off too, although the test moved only the battery switch.
  EXPECT_EQ(host.get(avionics_master), 0.0);

  // The host still ignores the toggle, so the same repetition is seen in the other direction.
  host.set_var("battery_switch", 1);
  host.clear_events();
  host.run_frames(3);
  EXPECT_EQ(host.count_events(battery_master_event), 3u);
  EXPECT_EQ(level("battery_bus"), 28);
}

TEST_F(electrical_test, sounds_load_at_install_and_are_freed_at_kill) {
  // Only the systems gauge is placed, so the loads counted below are its own.
  host.place("systems");
  host.start();
  int loads = 0;
  for (const cvsound::call& c : cvsound::calls()) loads += c.what == cvsound::op::load && c.result != 0 ? 1 : 0;
  EXPECT_EQ(loads, 4);
  for (const char* file : {"Vel732_toggle_light.wav", "Vel732_starter_pop.wav", "Vel732_speed_brake_deploy.wav",
                           "Vel732_speed_brake_retract.wav"}) {
    bool loaded = false;
    // This search ignores the result of the load; the count of four successful loads above covers
    // that.
    for (const cvsound::call& c : cvsound::calls()) {
      loaded = loaded || (c.what == cvsound::op::load && cvsound::file_name(c.path) == file);
    }
    EXPECT_TRUE(loaded) << file;
  }
  host.stop();
  EXPECT_EQ(cvsound::live_sounds(), 0);
}

TEST_F(electrical_test, the_link_opens_at_install_runs_every_update_and_closes_at_kill) {
  load_bundled_panel();
  host.start();
  EXPECT_TRUE(host.outside().link_is_open());
  // The poked type sets the width and the sign of what the gauge reads. As an int16_t, -700 has to
  // arrive as -700 and not as a large positive number.
  host.offsets().poke<int16_t>(0x0BC4, 1234);
  host.offsets().poke<int16_t>(0x332A, -700);
  host.offsets().poke<uint8_t>(0x0C00, 190);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("link_brake_left"), 1234);
  EXPECT_EQ(host.var<int>("aileron_axis_input"), -700);
  EXPECT_EQ(host.var<int>("toe_brakes_applied"), 1);
  // 190 applies the toe brakes and 189 does not, which pins the threshold from both sides.
  host.offsets().poke<uint8_t>(0x0C00, 189);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("toe_brakes_applied"), 0);
  host.stop();
  EXPECT_FALSE(host.outside().link_is_open());
}

TEST_F(electrical_test, ivsi_power_follows_transfer_bus_1_once_both_names_are_bound) {
  cold_on_ground();
  // 7 is a value the gauge would not write, since it writes 0 or 1, so an untouched variable can
  // be told from one set to 0. The host is given the addresses of both locals and must be stopped
  // before they go out of scope.
  int32_t power = 7;
  int32_t redraw = 0;
  host.publish_named("ILH_TCAS!IVSI.power", &power, 20);
  host.run_frames(2);
  EXPECT_EQ(power, 7) << "written only when both records are bound";

  host.publish_named("ILH_TCAS!IVSI.redraw", &redraw, 20);
  host.run_frames(1);
  EXPECT_EQ(power, 0);
  // The first updates have passed with the engines stopped, so N2 alone no longer brings a
  // generator on. The switch press does that, and four frames give it time to act and the transfer
  // bus time to follow.
  host.set(n2_1, 60);
  host.set(n2_2, 60);
  press("gen_1_switch", 1);
  host.run_frames(4);
  EXPECT_EQ(power, 1);
  EXPECT_EQ(redraw, 0) << "the redraw name is bound only";

  host.stop();
  int unregistered = 0;
  // Both names must be handed back on kill, including the redraw name that was bound but not
  // written.
  for (const std::string& name : host.unregister_calls()) {
    unregistered += name == "ILH_TCAS!IVSI.power" || name == "ILH_TCAS!IVSI.redraw" ? 1 : 0;
  }
  EXPECT_EQ(unregistered, 2);
}

TEST_F(electrical_test, a_cold_start_leaves_only_battery_and_standby_power) {
  // The battery switch is left as install set it, so the battery bus and the two standby buses
  // hanging on it are all that is live.
  cold_on_ground();
  host.run_frames(1);
  EXPECT_EQ(level("gen_bus_1"), 0);
  EXPECT_EQ(level("gen_bus_2"), 0);
  EXPECT_EQ(host.var<int>("gen_bus_1_source"), 0);
  EXPECT_EQ(host.var<int>("gen_bus_2_source"), 0);
  EXPECT_EQ(level("xfr_bus_1"), 0);
  EXPECT_EQ(level("dc_bus_1"), 0);
  EXPECT_EQ(level("ac_bus_1"), 0);
  EXPECT_EQ(level("ac_bus_2"), 0);
  EXPECT_EQ(level("battery_bus"), 28);
  EXPECT_EQ(level("ac_standby_bus"), 28);
  EXPECT_EQ(level("dc_standby_bus"), 28);
}

TEST_F(electrical_test, a_start_with_engines_running_keeps_the_generators_on_their_buses) {
  load_bundled_panel();
  host.set(on_ground, 1);
  // N2 is set before the start, so both generators get their buses without a switch press.
  host.set(n2_1, 60);
  host.set(n2_2, 60);
  host.start();
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("gen_bus_1_source"), 1);
  EXPECT_EQ(host.var<int>("gen_bus_2_source"), 2);
  for (const char* bus : {"gen_bus_1", "gen_bus_2", "ac_bus_1", "ac_bus_2", "xfr_bus_1", "xfr_bus_2", "dc_bus_1",
                          "dc_bus_2", "ac_standby_bus", "dc_standby_bus"}) {
    EXPECT_EQ(level(bus), 28) << bus;
  }
}

TEST_F(electrical_test, generator_and_transfer_buses_by_source_and_failure) {
  // The last six columns are the expected results. A source that can no longer deliver is taken
  // off its bus and recorded as 0: an engine below 45 percent N2, the APU below 95 percent, or
  // ground power without the battery switch. A transfer bus whose own generator bus is dead
  // borrows the other one unless the transfer is OFF. With generator 1 failed and the transfer
  // OFF, transfer and DC bus 1 read 0; in AUTO both read 28.
  struct row {
    const char* what;
    double n2_1, n2_2;
    int source_1, source_2, transfer_off;
    double apu_rpm;
    int ground_power, battery_switch;
    int gen_1, gen_2, xfr_1, xfr_2, dc_1, dc_2, source_1_after, source_2_after;
  };
  const row rows[] = {
      {"both generators", 60, 60, 1, 2, 0, 0, 0, 1, 28, 28, 28, 28, 28, 28, 1, 2},
      {"generator 2 fails, AUTO", 60, 40, 1, 2, 0, 0, 0, 1, 28, 0, 28, 28, 28, 28, 1, 0},
      {"generator 2 fails, transfer OFF", 60, 40, 1, 2, 1, 0, 0, 1, 28, 0, 28, 0, 28, 0, 1, 0},
      {"generator 1 fails, AUTO", 40, 60, 1, 2, 0, 0, 0, 1, 0, 28, 28, 28, 28, 28, 0, 2},
      {"generator 1 fails, transfer OFF", 40, 60, 1, 2, 1, 0, 0, 1, 0, 28, 0, 28, 0, 28, 0, 2},
      {"both generators fail", 40, 40, 1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
      {"N2 of exactly 45 holds", 45, 45, 1, 2, 0, 0, 0, 1, 28, 28, 28, 28, 28, 28, 1, 2},
      {"APU on both buses", 0, 0, 3, 3, 0, 100, 0, 1, 28, 28, 28, 28, 28, 28, 3, 3},
      {"APU below 95 percent", 0, 0, 3, 3, 0, 94.9, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
      {"ground power on both buses", 0, 0, 4, 4, 0, 0, 28, 1, 28, 28, 28, 28, 28, 28, 4, 4},
      {"ground power, battery switch off", 0, 0, 4, 4, 0, 0, 28, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"generator 1 and ground power", 60, 0, 1, 4, 0, 0, 28, 1, 28, 28, 28, 28, 28, 28, 1, 4},
      {"APU bus 1, generator 2 fails, OFF", 0, 40, 3, 2, 1, 100, 0, 1, 28, 0, 28, 0, 28, 0, 3, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // Each row gets a freshly started host, so a source dropped by one row cannot leak into the
    // next.
    host.reset();
    cold_on_ground();
    host.run_frames(1);
    host.set(n2_1, r.n2_1);
    host.set(n2_2, r.n2_2);
    host.set_var("apu_rpm", r.apu_rpm);
    // The sources are written directly, which skips the switches and their timers; one update is
    // then enough to judge them.
    host.set_var("gen_bus_1_source", r.source_1);
    host.set_var("gen_bus_2_source", r.source_2);
    host.set_var("bus_transfer_off", r.transfer_off);
    host.set_var("ground_power", r.ground_power);
    host.set_var("battery_switch", r.battery_switch);
    host.run_frames(1);
    EXPECT_EQ(level("gen_bus_1"), r.gen_1);
    EXPECT_EQ(level("gen_bus_2"), r.gen_2);
    EXPECT_EQ(level("xfr_bus_1"), r.xfr_1);
    EXPECT_EQ(level("xfr_bus_2"), r.xfr_2);
    EXPECT_EQ(level("dc_bus_1"), r.dc_1);
    EXPECT_EQ(level("dc_bus_2"), r.dc_2);
    EXPECT_EQ(host.var<int>("gen_bus_1_source"), r.source_1_after);
    EXPECT_EQ(host.var<int>("gen_bus_2_source"), r.source_2_after);
    // The sources were in place before the update, so each AC bus follows its generator bus within
    // it. After a switch press it comes one update later.
    EXPECT_EQ(level("ac_bus_1"), r.gen_1);
    EXPECT_EQ(level("ac_bus_2"), r.gen_2);
  }
}

TEST_F(electrical_test, dc_isolation_splits_the_dc_buses) {
  cold_on_ground();
  host.set(n2_1, 60);
  host.set(n2_2, 40);
  host.set_var("gen_bus_1_source", 1);
  host.run_frames(1);
  // The autopilot panel, drawn, would clear an isolation it has not asked for.
  host.set_window_visible("Main Panel", false);
  // Isolation separates the DC buses although the transfer stays in AUTO and both are still fed.
  host.set_var("ap_dc_isolation", 1);
  host.run_frames(1);
  // Both transfer buses on bus 1 feed their rectifiers; generator bus 2 is dead.
  EXPECT_EQ(level("xfr_bus_2"), 28);
  EXPECT_EQ(level("dc_bus_1"), 28);
  EXPECT_EQ(level("dc_bus_2"), 28);
  host.set_var("dc_meter_selector", 5);  // TR2
  host.run_frames(40);
  // 28 * 1.1 = 30.8 is what rectifier 2 shows while isolated. With the buses tied it reads 22, as
  // the ammeter test shows, so this value proves the split even though both buses stay at 28.
  EXPECT_NEAR(host.var<double>("dc_amps_indication"), 28 * 1.1, 1e-9);
}

TEST_F(electrical_test, momentary_switch_acts_at_timer_2_and_springs_back_at_4) {
  cold_on_ground();
  host.run_frames(1);
  // Above the 45 percent a generator needs, so the press below can take effect.
  host.set(n2_1, 50);
  press("gen_1_switch", 1);
  const struct {
    int timer, position, gen_bus_1, ac_bus_1;
  } frames[] = {{1, 1, 0, 0}, {2, 1, 28, 0}, {3, 1, 28, 28}, {4, 0, 28, 28}, {4, 0, 28, 28}};
  for (const auto& f : frames) {
    host.run_frames(1);
    SCOPED_TRACE(testing::Message() << "frame " << host.frame());
    EXPECT_EQ(host.var<int>("gen_1_switch_timer"), f.timer);
    EXPECT_EQ(host.var<int>("gen_1_switch"), f.position);
    EXPECT_EQ(level("gen_bus_1"), f.gen_bus_1);
    EXPECT_EQ(level("ac_bus_1"), f.ac_bus_1);
  }
  // OFF acts at timer 2 like ON, so two frames are enough to clear the bus and its source.
  press("gen_1_switch", 2);
  host.run_frames(2);
  EXPECT_EQ(level("gen_bus_1"), 0);
  EXPECT_EQ(host.var<int>("gen_bus_1_source"), 0);
}

// Each switch moves only its own source: ON connects when the source is ready, OFF
// disconnects only where that source feeds.
TEST_F(electrical_test, momentary_switch_actions_by_source) {
  struct row {
    const char* what;
    const char* momentary;
    int position, source_1, source_2;
    double apu_rpm;
    int ground_power, ground;
    int source_1_after, source_2_after;
  };
  // Three rows to trace. Generator 1 OFF with ground power on both buses changes nothing, since
  // the bus is not fed by generator 1. APU 2 ON with sources 3 and 2 gives 3 and 3 on the ground
  // but 0 and 3 in the air, where the APU may feed one bus only. An apu_rpm of exactly 95 is not
  // enough to connect. Ground power ON takes both buses from whatever fed them.
  const row rows[] = {
      {"generator 2 ON replaces the APU", "gen_2_switch", 1, 3, 3, 100, 0, 1, 3, 2},
      {"generator 2 OFF leaves the APU", "gen_2_switch", 2, 3, 3, 100, 0, 1, 3, 3},
      {"generator 2 OFF", "gen_2_switch", 2, 1, 2, 100, 0, 1, 1, 0},
      {"generator 1 OFF leaves ground power", "gen_1_switch", 2, 4, 4, 100, 28, 1, 4, 4},
      {"APU 2 OFF leaves generator 2", "apu_gen_2_switch", 2, 3, 2, 100, 0, 1, 3, 2},
      {"APU 2 OFF", "apu_gen_2_switch", 2, 3, 3, 100, 0, 1, 3, 0},
      {"APU 2 ON below 95 percent", "apu_gen_2_switch", 1, 1, 2, 95, 0, 1, 1, 2},
      {"APU 2 ON on the ground keeps bus 1", "apu_gen_2_switch", 1, 3, 2, 100, 0, 1, 3, 3},
      {"APU 2 ON in the air takes it off bus 1", "apu_gen_2_switch", 1, 3, 2, 100, 0, 0, 0, 3},
      {"APU 1 ON in the air takes it off bus 2", "apu_gen_1_switch", 1, 1, 3, 100, 0, 0, 3, 0},
      {"ground power ON", "ground_power_switch", 1, 1, 3, 100, 28, 1, 4, 4},
      {"ground power ON, none available", "ground_power_switch", 1, 1, 2, 100, 0, 1, 1, 2},
      {"ground power OFF", "ground_power_switch", 2, 4, 2, 100, 28, 1, 0, 2},
      {"ground power OFF, not connected", "ground_power_switch", 2, 1, 3, 100, 28, 1, 1, 3},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    host.reset();
    cold_on_ground();
    host.set(on_ground, r.ground);
    // Both engines run fast enough in each row, so an engine generator named as a source is not
    // dropped for low N2.
    host.set(n2_1, 60);
    host.set(n2_2, 60);
    host.run_frames(1);
    host.set_var("apu_rpm", r.apu_rpm);
    host.set_var("ground_power", r.ground_power);
    host.set_var("gen_bus_1_source", r.source_1);
    host.set_var("gen_bus_2_source", r.source_2);
    press(r.momentary, r.position);
    // The second frame is the one in which the timer reaches 2 and the switch acts.
    host.run_frames(2);
    EXPECT_EQ(host.var<int>("gen_bus_1_source"), r.source_1_after);
    EXPECT_EQ(host.var<int>("gen_bus_2_source"), r.source_2_after);
    // Each source left connected in these rows is able to deliver, so a source other than 0 must
    // mean a live bus.
    EXPECT_EQ(level("gen_bus_1"), r.source_1_after != 0 ? 28 : 0);
    EXPECT_EQ(level("gen_bus_2"), r.source_2_after != 0 ? 28 : 0);
  }
}

TEST_F(electrical_test, ac_bus_2_trails_generator_bus_2_by_one_update) {
  cold_on_ground();
  host.run_frames(1);
  host.set(n2_2, 50);
  press("gen_2_switch", 1);
  // The press takes effect in the second frame, but the AC bus of that update was worked out from
  // the generator bus as it stood before. It catches up in the third.
  host.run_frames(2);
  EXPECT_EQ(level("gen_bus_2"), 28);
  EXPECT_EQ(level("ac_bus_2"), 0);
  host.run_frames(1);
  EXPECT_EQ(level("ac_bus_2"), 28);
}

TEST_F(electrical_test, a_generator_below_45_percent_stays_off_until_the_switch_moves_again) {
  cold_on_ground();
  host.set(n2_1, 44);
  host.run_frames(1);
  press("gen_1_switch", 1);
  // Six frames carry the timer past its resting value of 4, so the press is used up without
  // effect.
  host.run_frames(6);
  EXPECT_EQ(level("gen_bus_1"), 0);
  // The generator is now fast enough, with 45 itself counting as enough, yet the earlier press is
  // not remembered. Only a new press connects it.
  host.set(n2_1, 45);
  host.run_frames(6);
  EXPECT_EQ(level("gen_bus_1"), 0);
  press("gen_1_switch", 1);
  host.run_frames(2);
  EXPECT_EQ(level("gen_bus_1"), 28);
}

TEST_F(electrical_test, apu_generator_feeds_both_buses_on_the_ground_and_one_in_the_air) {
  cold_on_ground();
  host.set_var("apu_rpm", 100);
  host.run_frames(1);
  // The buses are connected one press at a time, with four frames between so that the first press
  // has been worked off.
  press("apu_gen_1_switch", 1);
  host.run_frames(4);
  press("apu_gen_2_switch", 1);
  host.run_frames(4);
  EXPECT_EQ(host.var<int>("gen_bus_1_source"), 3);
  EXPECT_EQ(host.var<int>("gen_bus_2_source"), 3);

  // The limit of one bus in the air is applied when an APU switch is pressed, not when the
  // aircraft leaves the ground, so ten frames change nothing.
  host.set(on_ground, 0);
  host.run_frames(10);
  EXPECT_EQ(host.var<int>("gen_bus_1_source"), 3) << "lift-off alone moves nothing";
  EXPECT_EQ(host.var<int>("gen_bus_2_source"), 3);

  // Bus 1 already has the APU; pressing its switch again in the air takes the APU off bus 2.
  press("apu_gen_1_switch", 1);
  host.run_frames(4);
  EXPECT_EQ(host.var<int>("gen_bus_1_source"), 3);
  EXPECT_EQ(host.var<int>("gen_bus_2_source"), 0);
  EXPECT_EQ(level("gen_bus_2"), 0);
  EXPECT_EQ(level("xfr_bus_2"), 28) << "transfer bus 2 moves to bus 1";
}

TEST_F(electrical_test, ground_power_arrives_after_540_updates_and_a_second_press_restarts_the_wait) {
  cold_on_ground();
  host.run_frames(1);
  auto request = [this] {
    // Mirrors press(): a request needs its timer back at 0 to start a full wait, which is 540
    // updates or 30 seconds at 18 frames a second.
    host.set_var("ground_power_request", 1);
    host.set_var("ground_power_timer", 0);
  };
  request();
  host.run_frames(300);
  // Had the second press not restarted the wait, the power would come 240 updates from here. It
  // must still be missing after 539 and arrive with the 540th.
  request();
  host.run_frames(539);
  EXPECT_EQ(level("ground_power"), 0);
  host.run_frames(1);
  EXPECT_EQ(level("ground_power"), 28);
  EXPECT_EQ(host.var<int>("ground_power_request"), 0);
  // Longer than another full wait. The completed request was cleared, so the power must not flip
  // off again.
  host.run_frames(600);
  EXPECT_EQ(level("ground_power"), 28) << "one flip per completed wait";

  press("ground_power_switch", 1);
  host.run_frames(2);
  EXPECT_EQ(host.var<int>("gen_bus_1_source"), 4);
  EXPECT_EQ(host.var<int>("gen_bus_2_source"), 4);

  // The release acts within one update and takes the ground power, both generator buses and their
  // sources with it.
  host.set(parking_brake, 0);
  host.run_frames(1);
  EXPECT_EQ(level("ground_power"), 0) << "the cart goes with the parking brake released";
  EXPECT_EQ(level("gen_bus_1"), 0);
  EXPECT_EQ(host.var<int>("gen_bus_2_source"), 0);
}

TEST_F(electrical_test, battery_switch_off_drops_ground_power_in_the_next_update) {
  cold_on_ground();
  host.run_frames(1);
  // Written directly to skip the 540 updates of waiting; the parking brake set by the cold start
  // keeps it there.
  host.set_var("ground_power", 28);
  press("ground_power_switch", 1);
  host.run_frames(4);
  ASSERT_EQ(level("gen_bus_1"), 28);
  host.set_var("battery_switch", 0);
  // One update must carry the loss all the way from the battery bus to the sources, without a
  // frame in which the buses live on.
  host.run_frames(1);
  EXPECT_EQ(level("battery_bus"), 0);
  EXPECT_EQ(level("gen_bus_1"), 0);
  EXPECT_EQ(level("gen_bus_2"), 0);
  EXPECT_EQ(host.var<int>("gen_bus_1_source"), 0);
}

TEST_F(electrical_test, standby_buses_follow_the_standby_power_switch) {
  cold_on_ground();
  // The engines are running, so the generators could feed the standby buses if the switch did not
  // tie them to the battery.
  host.set(n2_1, 60);
  host.set(n2_2, 60);
  host.run_frames(1);
  host.set_var("standby_power_on_battery", 1);
  host.set_var("battery_switch", 0);
  host.run_frames(1);
  EXPECT_EQ(level("ac_standby_bus"), 0) << "on BAT the standby buses hang on the battery bus alone";
  EXPECT_EQ(level("dc_standby_bus"), 0);
  host.set_var("battery_switch", 1);
  host.run_frames(1);
  EXPECT_EQ(level("ac_standby_bus"), 28);
  host.set_var("ac_meter_selector", 5);  // INV
  host.run_frames(20);
  EXPECT_NEAR(host.var<double>("ac_volts_indication"), 28.0, 1e-9);
  // The inverter's frequency comes from its volts: 28 * 14.32 = 400.96.
  EXPECT_NEAR(host.var<double>("ac_freq_indication"), 28 * 14.32, 1e-9);
}

TEST_F(electrical_test, csd_disconnect_holds_until_reset_on_the_ground_with_the_engine_stopped) {
  cold_on_ground();
  host.set(n2_1, 60);
  host.set_var("gen_bus_1_source", 1);
  // The drive switches are looked at once in a while and not in each frame; 18 frames, one second,
  // are enough for a pass.
  host.run_frames(18);
  ASSERT_EQ(level("gen_bus_1"), 28);
  host.set_var("csd_1_disconnect_switch", 1);
  host.run_frames(18);
  // The switch goes back before the checks, so the 1 read below is the latched state and not the
  // switch position.
  host.set_var("csd_1_disconnect_switch", 0);
  EXPECT_EQ(host.var<int>("csd_1_disconnected"), 1);
  EXPECT_EQ(level("gen_bus_1"), 0);
  host.run_frames(36);
  EXPECT_EQ(host.var<int>("csd_1_disconnected"), 1) << "engine still turning";
  // With the aircraft on the ground, N2 of 4 counts as a stopped engine and the next pass clears
  // the latch.
  host.set(n2_1, 4);
  host.run_frames(18);
  EXPECT_EQ(host.var<int>("csd_1_disconnected"), 0);
}

TEST_F(electrical_test, csd_temperatures_stay_within_their_range_and_the_rise_position_shows_constants) {
  cold_on_ground();
  host.set(n2_1, 60);
  host.set(n2_2, 60);
  host.run_frames(36);
  EXPECT_NEAR(host.var<double>("csd_1_oil_temp"), 40.3, 1e-9) << "a running drive warms from 40, one step a pass";
  EXPECT_NEAR(host.var<double>("csd_2_oil_temp"), 40.3, 1e-9);
  // 160 passes at 0.3 a step would add 48 degrees, more than the 44.7 that drive 1 still has to
  // go, so both drives end on their ceilings. Held values are exact, hence EXPECT_EQ in place of a
  // tolerance.
  host.run_frames(18 * 160);
  EXPECT_EQ(host.var<double>("csd_1_oil_temp"), 85.0);
  EXPECT_EQ(host.var<double>("csd_2_oil_temp"), 74.0);
  EXPECT_NEAR(host.var<double>("csd_1_temp_indication"), 85.0, 1e-9);
  // The rise position replaces both readings with fixed values, 88 and 76, which do not follow the
  // oil temperatures.
  host.set_var("csd_temp_rise_selected", 1);
  host.run_frames(5);
  EXPECT_NEAR(host.var<double>("csd_1_temp_indication"), 88.0, 1e-9);
  EXPECT_NEAR(host.var<double>("csd_2_temp_indication"), 76.0, 1e-9);
  host.set(n2_1, 0);
  // Starting just above the floor lets 20 passes of cooling show that the temperature stops at 40
  // and does not fall further.
  host.set_var("csd_1_oil_temp", 40.5);
  host.run_frames(18 * 20);
  EXPECT_EQ(host.var<double>("csd_1_oil_temp"), 40.0);
}

TEST_F(electrical_test, load_meters_share_the_load_between_the_sources) {
  cold_on_ground();
  // N2 goes up before the first update, so both generators come onto their buses without a switch
  // press.
  host.set(n2_1, 60);
  host.set(n2_2, 60);
  host.run_frames(18 * 20);  // electric hydraulic pumps off: their pressure has bled away
  ASSERT_LT(host.var<int>("hyd_elec_pump_1_press"), 13);
  // A base load of 45 is shared by two sources, 22.5 each. Generator 1 shows it times 0.8, which
  // is 18, and generator 2 times 1.2, which is 27. The APU shows its half unscaled.
  EXPECT_NEAR(host.var<double>("gen_1_load_indication"), 45.0 / 2 * 0.8, 1e-9);
  EXPECT_NEAR(host.var<double>("gen_2_load_indication"), 45.0 / 2 * 1.2, 1e-9);
  EXPECT_EQ(host.var<double>("apu_gen_load_indication"), 0.0);

  // Stopping engine 2 drops its generator, and the APU then takes bus 2. There are still two
  // sources, so generator 1 goes on carrying half.
  host.set(n2_2, 0);
  host.set_var("apu_rpm", 100);
  press("apu_gen_2_switch", 1);
  host.run_frames(30);
  EXPECT_NEAR(host.var<double>("apu_gen_load_indication"), 45.0 / 2, 1e-9);
  EXPECT_NEAR(host.var<double>("gen_2_load_indication"), 0.0, 1e-9);

  host.set_var("hyd_elec_pump_1_switch", 1);
  host.run_frames(18 * 20);
  // A pump counts as a load once its pressure has reached 13, so the pressure is checked before
  // the meter. Its 10 goes wholly onto generator 1: 18 + 10 = 28.
  ASSERT_GE(host.var<int>("hyd_elec_pump_1_press"), 13);
  EXPECT_NEAR(host.var<double>("gen_1_load_indication"), 45.0 / 2 * 0.8 + 10.0, 1e-9);
}

TEST_F(electrical_test, dc_ammeter_reads_each_rectifier_by_bus_state) {
  const struct {
    const char* what;
    double n2_2;
    int transfer_off;
    double tr_1, tr_2, tr_3;
  } rows[] = {
      {"tied, all three rectifiers", 60, 0, 22.0, 22.0, 11.0},
      {"tied, generator bus 2 dead", 40, 0, 22.0, 22.0, 0.0},
      {"split, all three rectifiers", 60, 1, 28 * 0.8, 23.0, 11.0},
      {"split, generator bus 2 dead", 40, 1, 28 * 0.8, 0.0, 0.0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    host.reset();
    cold_on_ground();
    host.set(n2_1, 60);
    host.set(n2_2, r.n2_2);
    host.run_frames(1);
    host.set_var("gen_bus_1_source", 1);
    host.set_var("gen_bus_2_source", 2);
    host.set_var("bus_transfer_off", r.transfer_off);
    const double amps[] = {r.tr_1, r.tr_2, r.tr_3};
    // Positions 4 to 6 select rectifiers 1 to 3, hence the index selector - 4. The 40 frames let
    // the indication settle after each change.
    for (int selector = 4; selector <= 6; ++selector) {
      host.set_var("dc_meter_selector", selector);
      host.run_frames(40);
      EXPECT_NEAR(host.var<double>("dc_amps_indication"), amps[selector - 4], 1e-9) << "selector " << selector;
    }
  }
}

// Every boost pump at full pressure adds its share to the load that the running
// generators carry.
TEST_F(electrical_test, boost_pumps_at_full_pressure_load_the_generators) {
  // All the fuel values go in before the cold start, because install decides from them whether the
  // centre pumps are on.
  host.offsets().poke<uint16_t>(0x04D6, 0xFADE);  // the link reports the fuel levels ready
  for (uint32_t tank : {0x0B7Cu, 0x0B94u, 0x0B74u}) host.offsets().poke<int32_t>(tank, 8388608);
  host.set(cv::token::tank_1_capacity_gal, 1000.0);
  host.set(cv::token::tank_2_capacity_gal, 1000.0);
  host.set(cv::token::center_tank_capacity_gal, 2000.0);
  host.set(cv::token::center_tank_contents, 10000.0);  // centre pumps on at install
  cold_on_ground();
  host.set(n2_1, 60);
  host.set(n2_2, 60);
  host.run_frames(1);
  host.set_var("gen_bus_1_source", 1);
  host.set_var("gen_bus_2_source", 2);
  for (int second = 1; second <= 20; ++second) {  // the electric hydraulic pumps' pressure bleeds away
    // The clock advances one second for each 18 frames, so the pressure gets 20 seconds to bleed
    // away.
    host.set(cv::token::clock_seconds, second);
    host.run_frames(18);
  }
  ASSERT_LT(host.var<int>("hyd_elec_pump_2_press"), 13);
  // The pumps add their load at full pressure, so a pump that has not reached 38 would make the
  // sums below wrong.
  for (const char* pump : {"fuel_pump_1a_press", "fuel_pump_1b_press", "fuel_pump_2a_press", "fuel_pump_2b_press",
                           "fuel_pump_ca_press", "fuel_pump_cb_press"}) {
    ASSERT_EQ(host.var<int>(pump), 38) << pump;
  }
  // The pumps raise the base load from 45 to 70.7. Half of that, scaled as in the load meter test,
  // gives 28.28 on generator 1 and 42.42 on generator 2.
  const double all_pumps = 49.2 + 4.5 + 4.3 + 4.1 + 4.2 + 4.4;
  EXPECT_NEAR(host.var<double>("gen_1_load_indication"), all_pumps / 2 * 0.8, 1e-9);
  EXPECT_NEAR(host.var<double>("gen_2_load_indication"), all_pumps / 2 * 1.2, 1e-9);

  host.set_var("fuel_pump_1b_switch", 0);
  host.set_var("fuel_pump_cb_switch", 0);
  host.run_frames(60);
  // Pump 1b took 4.2 and pump cb 4.4, so 62.1 remains, and generator 1 shows 62.1 / 2 * 0.8 =
  // 24.84.
  const double without_1b_cb = 45.0 + 4.5 + 4.3 + 4.1 + 4.2;
  EXPECT_NEAR(host.var<double>("gen_1_load_indication"), without_1b_cb / 2 * 0.8, 1e-9);
}

TEST_F(electrical_test, meters_by_selector) {
  cold_on_ground();
  host.run_frames(40);  // past the start block, which shuts the APU down with an engine running
  host.set(n2_1, 60);
  host.set_var("apu_rpm", 100);
  // The rows run on one host without a reset, so each starts from the needles of the row before;
  // 150 frames let them reach the new reading. The volts mode lowers the volts but not the
  // frequency, as 28 against 26 in position 2 shows. Positions 2 and 3 read their source although
  // no press has put a generator on a bus.
  const struct {
    const char* selector;
    int position, gen_volts_mode;
    double volts, second;  // amps or Hz
  } rows[] = {
      {"ac_meter_selector", 6, 0, 31.6, 420.0},  // TEST, regardless of power
      {"ac_meter_selector", 2, 0, 28.0, 28 * 14.3},
      {"ac_meter_selector", 2, 1, 26.0, 28 * 14.3},
      {"ac_meter_selector", 3, 1, 25.8, 28 * 14.15},
      {"ac_meter_selector", 4, 1, 24.3 - 0.8, 380.0 - 4.0},  // generator 2 still: the needles rest on their stops
      {"dc_meter_selector", 1, 0, 28.0, 0.0},
      {"dc_meter_selector", 6, 0, 0.0, 0.0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.selector << " " << r.position << " mode " << r.gen_volts_mode);
    host.set_var(r.selector, r.position);
    host.set_var("ac_meter_gen_volts_mode", r.gen_volts_mode);
    host.run_frames(150);
    // The std::string makes this a comparison of text; two const char pointers would compare
    // addresses.
    const bool ac = std::string(r.selector) == "ac_meter_selector";
    EXPECT_NEAR(host.var<double>(ac ? "ac_volts_indication" : "dc_volts_indication"), r.volts, 1e-9);
    EXPECT_NEAR(host.var<double>(ac ? "ac_freq_indication" : "dc_amps_indication"), r.second, 1e-9);
  }
}

}  // namespace
