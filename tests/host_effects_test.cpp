// The effects gauge, the cockpit's sound centre, and the flap motor, through the host:
// the host's global data, the cockpit effects and their loops, bad host values.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "host/soundlib/soundlib.h"
#include "links/host_globals.h"
#include "module/host_events.h"
#include "module/host_tokens.h"
#include "tests/host_fixture.h"

namespace {

using cvsound::op;
using cvtest::host_test;
namespace layout = cv::host_globals::layout;

constexpr uint32_t right = cv::abi::mouse_right_single, repeat = cv::abi::mouse_down_repeat;
constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

constexpr int gear_handle = token::gear_handle, indicated_airspeed = token::indicated_airspeed_kt,
              on_ground = token::on_ground, elevator_trim = token::elevator_trim_rad,
              thrust_1 = token::engine_1_thrust_lbf, thrust_2 = token::engine_2_thrust_lbf,
              lever_2 = token::throttle_2_position, flaps = token::trailing_edge_flaps,
              parking_brake = token::parking_brake, takeoff_state = token::takeoff_thrust_state,
              altitude = token::altitude_ft, stall_flag = token::stall_warning,
              battery_master = token::battery_master_state;
constexpr int effects_tokens[] = {
    token::radio_height_m,        token::vertical_speed_raw,  token::gear_handle,         token::glideslope_deviation,
    token::indicated_airspeed_kt, token::on_ground,           token::elevator_trim_rad,   token::engine_1_thrust_lbf,
    token::engine_2_thrust_lbf,   token::throttle_1_position, token::throttle_2_position, token::trailing_edge_flaps,
    token::spoiler_position,      token::spoiler_horn_value,  token::parking_brake,       token::autopilot_master,
    token::takeoff_thrust_state,  token::altitude_ft,         token::stall_warning,       token::battery_master_state,
};
constexpr uint32_t takeoff_thrust_on = cv::event::takeoff_thrust_on;
constexpr uint32_t takeoff_thrust_off = cv::event::takeoff_thrust_off;

class effects_test : public host_test {
 protected:
  void SetUp() override {
    host_test::SetUp();
    host.place("effects");
  }

  // Frames in which the module asked the library to play the file.
  std::vector<long> plays(const std::string& file) const {
    std::vector<long> frames;
    for (const cvsound::call& c : cvsound::calls()) {
      if (c.what == op::play && cvsound::file_name(c.path) == file) frames.push_back(c.frame);
    }
    return frames;
  }
  size_t play_count(const std::string& file) const { return plays(file).size(); }
  int calls_of(op what, const std::string& file) const {
    return static_cast<int>(
        std::count_if(cvsound::calls().begin(), cvsound::calls().end(),
                      [&](const cvsound::call& c) { return c.what == what && cvsound::file_name(c.path) == file; }));
  }
  void set_globals(int mode, int gate_1, int gate_2, int dark) {
    host.globals().set_byte(layout::sound_mode, static_cast<uint8_t>(mode));
    host.globals().set_byte(layout::sound_gate_1, static_cast<uint8_t>(gate_1));
    host.globals().set_byte(layout::sound_gate_2, static_cast<uint8_t>(gate_2));
    host.globals().set_byte(layout::panel_dark_code, static_cast<uint8_t>(dark));
  }
};

TEST_F(effects_test, the_host_global_bytes_decide_sounds_and_panel_darkness) {
  EXPECT_EQ(host.var<int>("sounds_enabled"), 0) << "nothing gated plays before the first draw";
  const struct {
    int mode, gate_1, gate_2, dark;
    int sounds, panel_dark;
  } rows[] = {
      {0, 1, 1, 0, 1, 0}, {1, 1, 1, 0, 1, 0}, {2, 1, 1, 0, 0, 0}, {0, 0, 1, 0, 0, 0}, {0, 2, 1, 0, 0, 0},
      {0, 1, 0, 0, 0, 0}, {0, 1, 2, 0, 0, 0}, {0, 1, 1, 1, 1, 1}, {2, 0, 0, 1, 0, 1}, {0, 1, 1, 2, 1, 0},
  };
  for (const auto& r : rows) {
    set_globals(r.mode, r.gate_1, r.gate_2, r.dark);
    host.run_frames(1);
    EXPECT_EQ(host.var<int>("sounds_enabled"), r.sounds) << r.mode << r.gate_1 << r.gate_2 << r.dark;
    EXPECT_EQ(host.var<int>("host_panel_dark"), r.panel_dark) << r.mode << r.gate_1 << r.gate_2 << r.dark;
  }
  // Not drawn, the flags keep their last values.
  host.set_window_visible("Main Panel", false);
  set_globals(2, 0, 0, 0);
  host.run_frames(3);
  EXPECT_EQ(host.var<int>("sounds_enabled"), 1);
  EXPECT_EQ(host.var<int>("host_panel_dark"), 0);
}

TEST_F(effects_test, without_the_global_module_sounds_play_and_the_panel_is_lit) {
  ASSERT_TRUE(host.globals().set_present(false));
  host.set(battery_master, 1);
  host.run_frames(2);
  EXPECT_EQ(host.var<int>("sounds_enabled"), 1);
  EXPECT_EQ(host.var<int>("host_panel_dark"), 0);
  EXPECT_TRUE(cvsound::playing("Vel732_400hz.wav"));
  host.stop();
  ASSERT_TRUE(host.globals().set_present(true));
}

TEST_F(effects_test, install_loads_its_37_records_and_kill_frees_each_once) {
  host.start();
  std::vector<std::string> loaded;
  for (const cvsound::call& c : cvsound::calls())
    if (c.what == op::load && c.result == 1) loaded.push_back(cvsound::file_name(c.path));
  EXPECT_EQ(loaded.size(), 37u);
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "Vel732_400hz.wav"), 1);
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "Vel732_wipers_4.wav"), 1);
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "Vel732_toggle_light.wav"), 0);
  EXPECT_EQ(host.var<int>("effects_warmup"), 0);
  host.stop();
  for (const std::string& file : loaded) EXPECT_EQ(calls_of(op::free, file), 1) << file;
  EXPECT_EQ(cvsound::live_sounds(), 0);
}

TEST_F(effects_test, sounds_off_or_a_closed_panel_silence_every_loop) {
  host.set(battery_master, 1);
  host.set_var("wiper_selector", 5);
  host.set_var("fire_test_switch", 2);
  host.run_frames(2);
  ASSERT_TRUE(cvsound::playing("Vel732_400hz.wav"));
  ASSERT_TRUE(cvsound::playing("Vel732_wipers_4.wav"));
  set_globals(2, 1, 1, 0);
  host.run_frames(1);
  EXPECT_FALSE(cvsound::playing("Vel732_400hz.wav"));
  EXPECT_FALSE(cvsound::playing("Vel732_wipers_4.wav"));
  host.set(parking_brake, 32767);
  host.set(gear_handle, 16383);
  host.run_frames(4);
  EXPECT_EQ(play_count("Vel732_park_brake_set.wav") + play_count("Vel732_gear_down.wav"), 0u);

  set_globals(0, 1, 1, 0);
  host.run_frames(2);
  ASSERT_TRUE(cvsound::playing("Vel732_400hz.wav"));
  host.set_window_visible("Main Panel", false);
  EXPECT_FALSE(cvsound::playing("Vel732_400hz.wav"));
  EXPECT_FALSE(cvsound::playing("Vel732_wipers_4.wav"));
  host.run_frames(5);
  EXPECT_FALSE(cvsound::playing("Vel732_wipers_4.wav"));
}

TEST_F(effects_test, inverter_hum_follows_the_battery_master) {
  for (double master : {1.0, 0.0, nan_value, 1e300, -inf}) {
    host.set(battery_master, master);
    host.run_frames(1);
    EXPECT_EQ(cvsound::playing("Vel732_400hz.wav"), master == 1e300 || master == -inf || master == 1.0) << master;
  }
}

TEST_F(effects_test, wipers_run_at_the_chosen_speed_and_park_once_after_running) {
  const struct {
    int selector;
    int running;  // wiper loop 1..4 playing, 0 none
    size_t park_plays;
  } steps[] = {{1, 0, 0}, {0, 0, 0}, {2, 1, 0}, {5, 4, 0}, {1, 0, 0}, {0, 0, 1},
               {0, 0, 1}, {3, 2, 1}, {4, 3, 1}, {0, 0, 2}, {9, 0, 2}, {200, 0, 2}};
  for (const auto& s : steps) {
    host.set_var("wiper_selector", s.selector);
    host.run_frames(1);
    for (int loop = 1; loop <= 4; ++loop) {
      const std::string file = "Vel732_wipers_" + std::to_string(loop) + ".wav";
      EXPECT_EQ(cvsound::playing(file), loop == s.running) << s.selector << " " << file;
    }
    EXPECT_EQ(play_count("Vel732_wipers_park.wav"), s.park_plays) << s.selector;
  }
}

TEST_F(effects_test, sign_chimes_sound_once_for_every_change_of_the_lit_sign) {
  const struct {
    const char* sign_switch;
    int gear_or_flaps_token;
    int position;
    double value;
    size_t chimes;
  } steps[] = {
      {"fasten_belts_switch", flaps, 2, 0, 1},         {"fasten_belts_switch", flaps, 2, 0, 1},
      {"fasten_belts_switch", flaps, 0, 0, 2},         {"fasten_belts_switch", flaps, 1, 0, 2},
      {"fasten_belts_switch", flaps, 1, 100, 3},       {"fasten_belts_switch", flaps, 2, 100, 3},
      {"fasten_belts_switch", flaps, 1, 0, 4},         {"fasten_belts_switch", flaps, 2, 0, 5},
      {"fasten_belts_switch", flaps, 0, 0, 6},         {"no_smoking_switch", gear_handle, 1, 8000, 6},
      {"no_smoking_switch", gear_handle, 1, 16383, 7}, {"no_smoking_switch", gear_handle, 1, 8000, 7},
      {"no_smoking_switch", gear_handle, 1, 0, 8},     {"no_smoking_switch", gear_handle, 2, 0, 9},
  };
  for (const auto& s : steps) {
    host.set_var(s.sign_switch, s.position);
    host.set(s.gear_or_flaps_token, s.value);
    host.run_frames(1);
    EXPECT_EQ(play_count("Vel732_chime.wav"), s.chimes) << s.sign_switch << " " << s.position << " " << s.value;
  }
}

TEST_F(effects_test, parking_brake_set_and_release_sounds) {
  const struct {
    double brake;
    size_t set_plays, release_plays;
  } steps[] = {{32767, 1, 0}, {32767, 1, 0}, {0, 1, 1}, {16000, 2, 2}, {16000, 2, 2}, {1e300, 3, 2}, {nan_value, 3, 3}};
  for (const auto& s : steps) {
    host.set(parking_brake, s.brake);
    host.run_frames(3);
    EXPECT_EQ(play_count("Vel732_park_brake_set.wav"), s.set_plays) << s.brake;
    EXPECT_EQ(play_count("Vel732_park_brake_release.wav"), s.release_plays) << s.brake;
  }
}

TEST_F(effects_test, thrust_reversers_on_the_ground_both_ways) {
  host.set(on_ground, 1);
  host.set(thrust_1, 2000);
  host.set(thrust_2, 2000);
  host.run_frames(10);
  host.set(lever_2, -8000);
  host.run_frames(10);
  EXPECT_EQ(cvsound::starts("Vel732_reverse_off.wav"), 1) << "entering reverse";
  EXPECT_EQ(cvsound::starts("Vel732_reverse_on.wav"), 0);
  host.set(lever_2, 0);
  host.run_frames(10);
  EXPECT_EQ(cvsound::starts("Vel732_reverse_on.wav"), 1) << "back at idle";
  // In the air, or with an engine giving no thrust, the levers are silent.
  host.set(on_ground, 0);
  host.set(lever_2, -8000);
  host.run_frames(10);
  host.set(on_ground, 1);
  host.set(thrust_1, 0);
  host.set(lever_2, 0);
  host.run_frames(10);
  host.set(lever_2, -8000);
  host.run_frames(10);
  EXPECT_EQ(cvsound::starts("Vel732_reverse_off.wav"), 1);
  EXPECT_EQ(cvsound::starts("Vel732_reverse_on.wav"), 1);
}

TEST_F(effects_test, gear_handle_sounds_both_ways) {
  host.run_frames(2);
  host.set(gear_handle, 16383);
  host.run_frames(3);
  EXPECT_EQ(play_count("Vel732_gear_down.wav"), 1u);
  EXPECT_EQ(play_count("Vel732_gear_up.wav"), 0u);
  host.set(gear_handle, 0);
  host.run_frames(3);
  EXPECT_EQ(play_count("Vel732_gear_up.wav"), 1u);
  host.set(gear_handle, 1e300);  // held to 16 bits
  host.run_frames(3);
  EXPECT_EQ(play_count("Vel732_gear_down.wav"), 2u);
}

TEST_F(effects_test, a_held_compressor_stall_bangs_seven_times_every_181_frames) {
  host.run_frames(1);
  const long start = host.frame();
  host.set(stall_flag, 1);
  host.set(thrust_2, 8001);
  host.run_frames(200);
  std::vector<long> stall_1, stall_2;
  for (long f : plays("Vel732_stall1.wav")) stall_1.push_back(f - start);
  for (long f : plays("Vel732_stall2.wav")) stall_2.push_back(f - start);
  EXPECT_EQ(stall_1, (std::vector<long>{10, 30, 50, 80, 191}));
  EXPECT_EQ(stall_2, (std::vector<long>{20, 40, 55}));
  // On the ground: reverse thrust below 20 kt.
  host.set(stall_flag, 0);
  host.set(on_ground, 1);
  host.set(thrust_1, -4600);
  host.set(indicated_airspeed, 25);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("compressor_stall_count"), 0);
  host.set(indicated_airspeed, 19);
  cvsound::clear_calls();
  host.run_frames(10);
  EXPECT_EQ(play_count("Vel732_stall1.wav"), 1u);
  host.set(indicated_airspeed, 20);
  host.run_frames(30);
  EXPECT_EQ(host.var<int>("compressor_stall_count"), 0);
}

// The 64th draw after install is the first that may sound.
TEST_F(effects_test, trim_wheel_sounds_wait_64_frames_after_install) {
  host.ramp(elevator_trim, 1.0, 20.0);  // fast and steady
  host.run_frames(63);
  EXPECT_EQ(play_count("Vel732_trim_up.wav") + play_count("Vel732_trim_down.wav") + play_count("Vel732_trim_short.wav"),
            0u);
  EXPECT_EQ(host.var<int>("trim_wheel_motion"), 6);
  host.run_frames(3);
  EXPECT_GT(play_count("Vel732_trim_up.wav") + play_count("Vel732_trim_down.wav"), 0u);
  cvsound::clear_calls();
  host.set_var("ap_engage_b", 1);
  host.run_frames(6);
  EXPECT_TRUE(plays("Vel732_trim_up.wav").empty() && plays("Vel732_trim_down.wav").empty()) << "autopilot trims";
  host.set_var("ap_engage_b", 0);
  host.set_var("stab_trim_cutout", 1);
  host.run_frames(6);
  EXPECT_TRUE(plays("Vel732_trim_up.wav").empty() && plays("Vel732_trim_down.wav").empty()) << "cut out";
  host.set_var("stab_trim_cutout", 0);
  host.set(elevator_trim, 0.0);  // slow: below 0.002 a frame
  host.ramp(elevator_trim, 0.01, 2.0);
  host.run_frames(10);
  EXPECT_FALSE(plays("Vel732_trim_short.wav").empty());
}

TEST_F(effects_test, autopilot_trimming_fast_restarts_the_out_of_trim_timer) {
  host.set_var("ap_engage_a", 1);
  host.ramp(elevator_trim, 0.0005 * 18, 1.0);  // 0.0005 a frame: slow
  host.run_frames(20);
  EXPECT_EQ(host.var<int>("out_of_trim_timer"), 18);
  host.ramp(elevator_trim, 1.0, 1.0);
  host.run_frames(4);
  EXPECT_EQ(host.var<int>("out_of_trim_timer"), 0);
}

TEST_F(effects_test, takeoff_thrust_events_repeat_until_the_host_state_agrees) {
  host.set(thrust_2, 7001);
  host.set(altitude, 500);
  host.run_frames(3);
  EXPECT_EQ(host.count_events(takeoff_thrust_on), 1u) << "the host follows at once";
  EXPECT_EQ(host.get(takeoff_state), 1.0);
  host.set_event_behaviour(takeoff_thrust_off, {});
  host.set(altitude, 10000);
  host.run_frames(3);
  EXPECT_EQ(host.count_events(takeoff_thrust_off), 3u) << "sent every frame while the host disagrees";
  EXPECT_EQ(host.count_events(takeoff_thrust_on), 1u);
  host.set(takeoff_state, 0);
  host.set(altitude, nan_value);
  host.run_frames(3);
  EXPECT_EQ(host.count_events(takeoff_thrust_off), 3u);
  EXPECT_EQ(host.count_events(takeoff_thrust_on), 1u);
}

// NaN, infinities and absurd values in every input the gauge reads: nothing undefined
// reaches the shared state (checked after every frame), the trim wheel does not sound
// every frame and the host sees nothing faulty.
TEST_F(effects_test, bad_host_values_in_every_input) {
  host.place("flap");
  host.run_frames(70);
  for (double bad : {nan_value, inf, -inf, 1e300, -1e300}) {
    for (int token : effects_tokens) host.set(token, bad);
    cvsound::clear_calls();
    host.run_frames(40);
    EXPECT_LE(
        play_count("Vel732_trim_short.wav") + play_count("Vel732_trim_up.wav") + play_count("Vel732_trim_down.wav"), 2u)
        << bad;
    EXPECT_FALSE(cvsound::playing("FlapMotorCont.wav")) << bad;
  }
}

class flap_test : public effects_test {
 protected:
  void SetUp() override {
    effects_test::SetUp();
    host.place("flap");
    host.set_var("dc_bus_1", 28);  // the needle is dead without it
  }
};

TEST_F(flap_test, the_motor_starts_runs_on_a_loop_and_stops_with_the_flaps) {
  host.run_frames(2);
  host.ramp(flaps, 4096, 2.0);
  const long start = host.frame() + 1;
  host.run_frames(20);
  ASSERT_EQ(plays("FlapMotorStart.wav"), (std::vector<long>{start}));
  const std::vector<long> loop = plays("FlapMotorCont.wav");
  ASSERT_FALSE(loop.empty());
  EXPECT_EQ(loop.front(), start + 12);
  EXPECT_TRUE(cvsound::playing("FlapMotorCont.wav"));
  host.run_frames(20);  // the flaps arrive
  EXPECT_FALSE(cvsound::playing("FlapMotorCont.wav"));
  EXPECT_EQ(play_count("FlapMotorStop.wav"), 1u);
  EXPECT_NEAR(host.element("flap", 1).value, 4096, 1e-9);
  host.run_frames(5);
  EXPECT_EQ(play_count("FlapMotorStop.wav"), 1u);
  EXPECT_EQ(play_count("FlapMotorStart.wav"), 1u);
}

TEST_F(flap_test, hydraulic_failure_sounds_off_or_a_closed_panel_stop_the_motor) {
  const struct {
    const char* what;
    void (*stop)(cvhost::host&);
    void (*undo)(cvhost::host&);
  } rows[] = {
      {"hydraulic failure bit 0", [](cvhost::host& h) { h.set_var("hyd_failure_flags", 1); },
       [](cvhost::host& h) { h.set_var("hyd_failure_flags", 0); }},
      {"sounds off", [](cvhost::host& h) { h.globals().set_byte(layout::sound_mode, 2); },
       [](cvhost::host& h) { h.globals().set_byte(layout::sound_mode, 0); }},
      {"panel closed", [](cvhost::host& h) { h.set_window_visible("Main Panel", false); },
       [](cvhost::host& h) { h.set_window_visible("Main Panel", true); }},
  };
  double target = 0;
  for (const auto& r : rows) {
    target += 4096;
    host.ramp(flaps, target, 4.0);
    host.run_frames(20);
    ASSERT_TRUE(cvsound::playing("FlapMotorCont.wav")) << r.what;
    r.stop(host);
    host.run_frames(2);
    EXPECT_FALSE(cvsound::playing("FlapMotorCont.wav")) << r.what;
    host.run_frames(30);
    EXPECT_FALSE(cvsound::playing("FlapMotorCont.wav")) << r.what;
    r.undo(host);
    host.run_frames(60);
  }
  // A flap position the host leaves undefined counts as stopped where it was.
  host.ramp(flaps, 16383, 4.0);
  host.run_frames(20);
  host.set(flaps, nan_value);
  host.run_frames(3);
  EXPECT_FALSE(cvsound::playing("FlapMotorCont.wav"));
  EXPECT_TRUE(std::isfinite(host.element("flap", 1).value));
}

TEST_F(flap_test, a_plain_click_steps_the_flap_lever_and_holding_does_not_repeat_it) {
  host.run_frames(1);
  EXPECT_TRUE(host.click("flap", 60, 30));
  EXPECT_EQ(host.var<int>("flap_up_key"), 1);
  EXPECT_EQ(host.var<int>("flap_down_key"), 0);
  host.set_var("flap_up_key", 0);
  EXPECT_TRUE(host.click("flap", 60, 90));
  EXPECT_EQ(host.var<int>("flap_down_key"), 1);
  host.set_var("flap_down_key", 0);
  EXPECT_TRUE(host.click("flap", 60, 90, repeat));  // the host's repeat while held
  EXPECT_EQ(host.var<int>("flap_down_key"), 0);
  EXPECT_FALSE(host.click("flap", 10, 10));
  EXPECT_FALSE(host.click("flap", 60, 90, right)) << "right button";
}

}  // namespace
