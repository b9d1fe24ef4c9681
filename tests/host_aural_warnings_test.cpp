// The aeroplane's voice and horns through the host: ground proximity warnings and their
// test, callouts, the takeoff configuration warning, the gear and cabin horns, the bell.
#include <limits>
#include <string>
#include <vector>

#include "links/host_globals.h"
#include "module/host_tokens.h"
#include "tests/host_fixture.h"
#include "tests/sound_calls.h"

namespace {

using cvtest::host_test;
using cvtest::play_frames;

constexpr uint32_t left = cv::abi::mouse_left_single, repeat = cv::abi::mouse_down_repeat;
constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Chain steps of the effects gauge's lights.
constexpr int below_gs_bright = 1, below_gs_dim = 2, pull_up_dim = 3, pull_up_bright = 4;

class aural_test : public host_test {
 protected:
  void SetUp() override {
    host_test::SetUp();
    host.place("effects");
    host.set_var("battery_bus", 28);
    host.set(token::on_ground, 1);
    host.set(token::radio_height_m, 1000);
    host.set(token::gear_handle, 16383);
    host.set(token::indicated_airspeed_kt, 0);
  }
  bool shown(int step) const { return !host.element("effects", step).hidden; }
  size_t plays(const std::string& file) const { return play_frames(file).size(); }
  void fly_level(double metres) {
    host.set(token::on_ground, 0);
    host.set(token::radio_height_m, metres);
    host.set(token::vertical_speed_raw, 0);
  }
};

TEST_F(aural_test, pull_up_flashes_and_repeats_every_41_frames_until_the_gear_comes_down) {
  fly_level(200);
  host.set(token::gear_handle, 0);
  std::vector<bool> lit;
  for (int i = 0; i < 82; ++i) {
    host.run_frames(1);
    lit.push_back(shown(pull_up_bright));
    EXPECT_FALSE(shown(pull_up_dim));
  }
  // Blink counts 1..40 then 0: lit at 1..10 and 21..28 of each cycle.
  for (int i = 0; i < 82; ++i) {
    const int count = (i + 1) % 41;
    EXPECT_EQ(lit[i], (count >= 1 && count <= 10) || (count >= 21 && count <= 28)) << i;
  }
  const std::vector<long> voice = play_frames("Vel732_pull_up.wav");
  ASSERT_EQ(voice.size(), 2u);
  EXPECT_EQ(voice[1] - voice[0], 41);
  host.set_var("master_lights_switch", 0);
  host.run_frames(2);
  EXPECT_TRUE(shown(pull_up_dim));
  EXPECT_FALSE(shown(pull_up_bright));
  host.run_frames(39);
  EXPECT_EQ(plays("Vel732_pull_up.wav"), 3u);
  host.set(token::gear_handle, 16383);
  host.run_frames(41);
  EXPECT_FALSE(shown(pull_up_dim) || shown(pull_up_bright));
  EXPECT_FALSE(cvsound::playing("Vel732_pull_up.wav"));
  EXPECT_EQ(plays("Vel732_pull_up.wav"), 3u);
}

TEST_F(aural_test, steep_sink_below_763_m_warns_with_the_gear_down_and_nothing_in_a_dead_cockpit) {
  host.set(token::on_ground, 0);
  host.set(token::radio_height_m, 700);
  host.set(token::vertical_speed_raw, -5001);
  host.run_frames(41);
  EXPECT_EQ(plays("Vel732_pull_up.wav"), 1u);
  host.set_var("battery_bus", 0);
  host.run_frames(41);
  for (int step : {below_gs_bright, below_gs_dim, pull_up_dim, pull_up_bright}) EXPECT_FALSE(shown(step)) << step;
  for (double bad : {nan_value, inf, -inf, 1e300}) {
    host.set(token::vertical_speed_raw, bad);
    host.set(token::radio_height_m, bad);
    host.run_frames(41);
  }
  EXPECT_EQ(plays("Vel732_pull_up.wav"), 3u) << "-inf sink at any height still warns; the rest do not";
}

TEST_F(aural_test, holding_the_test_runs_the_sequence_and_release_ends_it_18_frames_later) {
  host.run_frames(1);
  std::vector<bool> below_gs, pull_up;
  for (int i = 0; i < 260; ++i) {
    ASSERT_TRUE(host.click("effects", 20, 10, i == 0 ? left : left | repeat));
    host.run_frames(1);
    below_gs.push_back(shown(below_gs_bright));
    pull_up.push_back(shown(pull_up_bright));
  }
  EXPECT_EQ(host.var<int>("gpws_test_counter"), 260);
  // Each draw sees the count before that frame's step.
  for (int count = 0; count < 260; ++count) {
    EXPECT_EQ(below_gs[count], count >= 4 && count <= 24) << count;
    const bool window = count >= 51 && count <= 179 && (count - 51) % 20 < 9;
    EXPECT_EQ(pull_up[count], window) << count;
  }
  EXPECT_EQ(plays("Vel732_glideslope.wav"), 1u);
  EXPECT_EQ(plays("Vel732_pull_up.wav"), 4u);
  host.run_frames(17);
  EXPECT_GT(host.var<int>("gpws_test_counter"), 260);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("gpws_test_counter"), 0);
  // Sounds off: the counters still run, the voices do not.
  host.globals().set_byte(cv::host_globals::layout::sound_mode, 2);
  for (int i = 0; i < 30; ++i) {
    host.click("effects", 20, 10, left | repeat);
    host.run_frames(1);
  }
  EXPECT_EQ(host.var<int>("gpws_test_counter"), 30);
  EXPECT_EQ(plays("Vel732_glideslope.wav"), 1u);
}

TEST_F(aural_test, below_glideslope_warns_until_inhibited_and_a_climb_clears_the_inhibit) {
  host.set(token::on_ground, 0);
  host.set(token::radio_height_m, 200);
  host.set(token::vertical_speed_raw, -100);
  host.set(token::glideslope_deviation, -60);
  host.set_var("master_lights_switch", 0);
  host.run_frames(40);
  EXPECT_TRUE(shown(below_gs_dim));
  EXPECT_FALSE(shown(below_gs_bright));
  EXPECT_EQ(plays("Vel732_glideslope.wav"), 1u);
  ASSERT_TRUE(host.click("effects", 20, 36));
  host.run_frames(1);
  EXPECT_FALSE(shown(below_gs_dim));
  host.run_frames(80);
  EXPECT_EQ(plays("Vel732_glideslope.wav"), 1u);
  host.set(token::vertical_speed_raw, 1);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("glideslope_inhibit"), 0);
  host.set(token::vertical_speed_raw, -100);
  host.run_frames(1);
  EXPECT_TRUE(shown(below_gs_dim));
  for (double height : {20.0, 305.0}) {
    host.set(token::radio_height_m, height);
    host.run_frames(1);
    EXPECT_FALSE(shown(below_gs_dim)) << height;
  }
}

TEST_F(aural_test, height_callouts_once_per_descent_rearmed_above_with_flaps_up) {
  host.set(token::on_ground, 0);
  host.set(token::trailing_edge_flaps, 2048);
  auto at = [&](double metres, double vs) {
    host.set(token::radio_height_m, metres);
    host.set(token::vertical_speed_raw, vs);
    host.run_frames(1);
  };
  at(800, -500);
  at(700, -500);
  at(300, -500);
  at(299, -500);
  EXPECT_EQ(plays("Vel732_2500.wav"), 1u);
  EXPECT_EQ(plays("Vel732_1000.wav"), 1u);
  at(320, 500);  // go-around with flaps out: nothing re-arms
  at(300, -500);
  EXPECT_EQ(plays("Vel732_1000.wav"), 1u);
  host.set(token::trailing_edge_flaps, 0);
  at(320, 500);
  at(300, -500);
  EXPECT_EQ(plays("Vel732_1000.wav"), 2u);
  EXPECT_EQ(plays("Vel732_2500.wav"), 1u);
  at(765, 500);
  at(763, -500);
  EXPECT_EQ(plays("Vel732_2500.wav"), 2u);
  const char* calls[] = {"Vel732_500.wav", "Vel732_100.wav", "Vel732_50.wav", "Vel732_40.wav",
                         "Vel732_30.wav",  "Vel732_20.wav",  "Vel732_10.wav"};
  for (double m = 160; m > 0; m -= 0.5) at(m, -200);
  for (const char* file : calls) EXPECT_EQ(plays(file), 1u) << file;
  at(nan_value, -200);
  at(-inf, nan_value);
  EXPECT_EQ(plays("Vel732_10.wav"), 1u);
}

TEST_F(aural_test, minimums_and_approaching_minimums_follow_the_decision_height) {
  host.set(token::on_ground, 0);
  host.set(token::vertical_speed_raw, -300);
  host.set_var("decision_height", 200);
  auto at = [&](double feet, int below) {
    host.set_var("radio_height_ft", feet);
    host.set_var("below_decision_height", below);
    host.run_frames(1);
  };
  at(301, 0);
  at(295, 0);
  at(292, 0);
  EXPECT_EQ(plays("Vel732_app_min.wav"), 2u) << "re-armed every frame above the decision height";
  at(199, 1);
  at(195, 1);
  at(189, 1);
  EXPECT_EQ(plays("Vel732_minimums.wav"), 1u);
  host.set_var("decision_height", 2500);
  at(2495, 1);
  at(2595, 0);
  EXPECT_EQ(plays("Vel732_minimums.wav"), 1u);
  EXPECT_EQ(plays("Vel732_app_min.wav"), 2u);
}

TEST_F(aural_test, takeoff_speed_calls_once_on_the_ground_rearmed_by_a_rejected_takeoff) {
  auto roll_to = [&](double kt) {
    host.set(token::indicated_airspeed_kt, kt);
    host.run_frames(1);
  };
  for (double kt : {81.0, 100.0, 121.0, 130.0, 136.0, 140.0}) roll_to(kt);
  EXPECT_EQ(plays("Vel732_eighty_knots.wav"), 1u);
  EXPECT_EQ(plays("Vel732_vee_one.wav"), 1u);
  EXPECT_EQ(plays("Vel732_rotate.wav"), 1u);
  roll_to(49);
  for (double kt : {81.0, 125.0, nan_value, inf}) roll_to(kt);
  EXPECT_EQ(plays("Vel732_eighty_knots.wav"), 2u);
  EXPECT_EQ(plays("Vel732_vee_one.wav"), 2u);
  EXPECT_EQ(plays("Vel732_rotate.wav"), 2u) << "inf is above every speed";
  // In the air the latches set silently and stay set.
  roll_to(49);
  host.set(token::on_ground, 0);
  roll_to(140);
  roll_to(40);
  host.set(token::on_ground, 1);
  roll_to(140);
  EXPECT_EQ(plays("Vel732_eighty_knots.wav"), 2u);
}

TEST_F(aural_test, takeoff_configuration_warning_at_the_limits) {
  host.set(token::engine_1_thrust_lbf, 6000);
  host.set(token::throttle_1_position, 8000);
  const struct {
    double flaps, speed_brake, trim;
    bool wanted;
  } rows[] = {
      {408, 0, 0, true},         {409, 0, 0, false},      {10240, 0, 0, false},      {10241, 0, 0, true},
      {2048, 250, 0, false},     {2048, 251, 0, true},    {2048, 0, -0.2441, false}, {2048, 0, -0.2442, true},
      {2048, 0, 0.06789, false}, {2048, 0, 0.0679, true}, {nan_value, 0, 0, false},
  };
  for (const auto& r : rows) {
    host.set(token::trailing_edge_flaps, r.flaps);
    host.set(token::spoiler_position, r.speed_brake);
    host.set(token::elevator_trim_rad, r.trim);
    cvsound::clear_calls();
    host.run_frames(2);
    EXPECT_EQ(plays("Vel732_takeoff_config.wav"), r.wanted ? 2u : 0u)
        << r.flaps << " " << r.speed_brake << " " << r.trim;
    EXPECT_EQ(cvtest::sound_calls(cvsound::op::stop, "Vel732_takeoff_config.wav"), r.wanted ? 0 : 2);
  }
  host.set(token::trailing_edge_flaps, 0);
  for (auto [token_number, value] : {std::pair{token::throttle_1_position, 0.0},
                                     std::pair{token::engine_1_thrust_lbf, 5300.0}, std::pair{token::on_ground, 0.0}}) {
    host.set(token::engine_1_thrust_lbf, 6000);
    host.set(token::throttle_1_position, 8000);
    host.set(token::on_ground, 1);
    host.set(token_number, value);
    cvsound::clear_calls();
    host.run_frames(1);
    EXPECT_EQ(plays("Vel732_takeoff_config.wav"), 0u) << token_number;
  }
}

class horn_test : public aural_test {
 protected:
  void SetUp() override {
    aural_test::SetUp();
    host.set(token::on_ground, 0);
    host.set(token::throttle_1_position, 16383);
    host.set(token::throttle_2_position, 16383);
  }
  bool horn() const { return cvsound::playing("Vel732_continuous_horn.wav"); }
};

TEST_F(horn_test, three_cases_sound_the_gear_horn) {
  const struct {
    bool air;
    double lever_2, flaps, gear, speed_brake, spoiler;
    bool horn;
  } rows[] = {
      {true, 1999, 100, 0, 0, 0, true},
      {true, 2000, 100, 0, 0, 0, false},
      {true, 1999, 0, 0, 0, 0, false},
      {true, 1999, 100, 1, 0, 0, false},
      {false, 1999, 100, 0, 0, 0, false},
      {true, 16383, 100, 16383, 6, 6, true},
      {true, 16383, 100, 16383, 6, 5, false},
      {false, 16383, 100, 16383, 6, 6, false},
      {false, 16383, 10241, 0, 0, 0, true},
      {true, 16383, 10240, 0, 0, 0, false},
      {true, nan_value, nan_value, nan_value, nan_value, nan_value, false},
  };
  for (const auto& r : rows) {
    host.set(token::on_ground, r.air ? 0 : 1);
    host.set(token::throttle_2_position, r.lever_2);
    host.set(token::trailing_edge_flaps, r.flaps);
    host.set(token::gear_handle, r.gear);
    host.set(token::spoiler_position, r.speed_brake);
    host.set(token::spoiler_horn_value, r.spoiler);
    host.run_frames(1);
    EXPECT_EQ(horn(), r.horn) << r.air << " " << r.lever_2 << " " << r.flaps << " " << r.gear << " " << r.speed_brake;
  }
}

TEST_F(horn_test, cutout_silences_the_approach_case_only_until_thrust_lever_1_advances) {
  host.set(token::trailing_edge_flaps, 4096);
  host.set(token::gear_handle, 0);
  host.set(token::throttle_1_position, 0);
  host.run_frames(1);
  ASSERT_TRUE(horn());
  host.set_var("gear_horn_armed", 0);
  host.run_frames(1);
  EXPECT_FALSE(horn());
  host.set(token::trailing_edge_flaps, 10241);
  host.run_frames(1);
  EXPECT_TRUE(horn()) << "landing flaps with the gear up are not silenced";
  host.set(token::trailing_edge_flaps, 4096);
  host.run_frames(3);
  EXPECT_FALSE(horn());
  host.set(token::throttle_1_position, 2000);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("gear_horn_armed"), 1);
  host.set(token::throttle_1_position, 0);
  host.run_frames(1);
  EXPECT_TRUE(horn());
}

TEST_F(horn_test, fire_bell_rings_with_the_battery_master_on_and_the_fire_test_held) {
  host.set_var("fire_test_switch", 2);
  host.run_frames(1);
  EXPECT_FALSE(cvsound::playing("Vel732_fire_bell.wav"));
  host.set(token::battery_master_state, 1);
  host.run_frames(1);
  EXPECT_TRUE(cvsound::playing("Vel732_fire_bell.wav"));
  host.set_var("fire_test_switch", 1);
  host.run_frames(1);
  EXPECT_FALSE(cvsound::playing("Vel732_fire_bell.wav"));
}

}  // namespace

namespace {

class windshear_test : public cvtest::host_test {
 protected:
  void SetUp() override {
    host_test::SetUp();
    host.place("windshear");
    host.set_var("battery_bus", 28);
    host.set_var("sounds_enabled", 1);
    host.set(token::radio_height_m, 300);
    // Samples settle on the ground, where nothing warns.
    host.set(token::on_ground, 1);
    host.set(token::windshear_speed_value, 100);
    host.run_frames(24);
    host.set(token::on_ground, 0);
  }
  // Chain steps: amber dim, amber bright, red dim, red bright.
  bool shown(int step) const { return !host.element("windshear", step).hidden; }
  // A speed change of `change` between the sampler's two samples.
  void gust(double change) {
    host.set(token::windshear_speed_value, 100);
    host.run_frames(24);  // both samples steady
    while (host.var<int>("windshear_sample_phase") != 0) host.run_frames(1);
    host.run_frames(1);  // phase 1: sample A
    host.set(token::windshear_speed_value, 100 - change);
    host.run_frames(10);  // phase 10: sample B, phase 11
  }
};

TEST_F(windshear_test, red_warning_sounds_once_per_event_and_amber_is_silent) {
  gust(4);
  EXPECT_TRUE(shown(2));
  EXPECT_FALSE(shown(4));
  EXPECT_EQ(cvtest::play_frames("Vel732_windshear.wav").size(), 0u);
  gust(6);
  host.run_frames(1);
  EXPECT_TRUE(shown(4));
  EXPECT_FALSE(shown(3));
  EXPECT_EQ(cvtest::play_frames("Vel732_windshear.wav").size(), 1u);
  host.set(token::windshear_speed_value, 120);  // a second event within 80 frames of the first
  host.run_frames(12);
  EXPECT_LT(host.var<int>("windshear_warning_timer"), 80);
  EXPECT_EQ(cvtest::play_frames("Vel732_windshear.wav").size(), 1u);
  host.run_frames(80);
  EXPECT_FALSE(shown(4));
  EXPECT_EQ(host.var<int>("windshear_warning_timer"), 80);
  host.set(token::on_ground, 1);
  gust(20);
  host.run_frames(1);
  EXPECT_FALSE(shown(4)) << "on the ground";
}

TEST_F(windshear_test, undefined_speeds_raise_nothing) {
  for (double bad : {nan_value, inf, -inf}) {
    host.set(token::windshear_speed_value, bad);
    host.run_frames(24);
  }
  EXPECT_EQ(host.var<int>("windshear_warning_timer"), 80);
  EXPECT_EQ(host.var<int>("windshear_caution_timer"), 160);
}

TEST_F(windshear_test, gpws_test_voices_at_200_and_lights_201_to_249_at_dim_or_brt_only) {
  host.set_var("master_lights_switch", 0);
  host.set_var("gpws_test_counter", 200);
  host.run_frames(1);
  EXPECT_EQ(cvtest::play_frames("Vel732_windshear.wav").size(), 1u);
  for (int count : {201, 249, 250}) {
    host.set_var("gpws_test_counter", count);
    host.run_frames(1);
    EXPECT_EQ(shown(1), count != 250) << count;
  }
  host.set_var("gpws_test_counter", 220);
  host.set_var("master_lights_switch", 2);
  host.run_frames(1);
  for (int step = 1; step <= 4; ++step) EXPECT_FALSE(shown(step)) << step;
  host.set_var("lights_test_active", 1);
  host.run_frames(1);
  EXPECT_TRUE(shown(2) && shown(4) && !shown(1) && !shown(3));
}

}  // namespace
