// Flaps (keys, freezing without pressure, load relief, alternate operation) and the
// speed brake (handle, arming, the host lever, automatic deployment, limits, ground
// spoiler sync).
#include <algorithm>
#include <cmath>
#include <limits>

#include "host/soundlib/soundlib.h"

#include "tests/systems_blocks_fixture.h"

namespace {


// Drives flap and speed brake logic frame by frame through panel variables, host tokens and link
// offsets, then checks the resulting variables and the events sent back. The flap tests replace
// the host's flap travel with a small model in fly_frames, so position answers the last command
// and the module sees the new position in the following frame. The speed brake tests feed the
// handle from the key table, an external command byte, request variables or the host lever. Many
// steps depend on frames already run, because pressures, the arm timer and the lever's steadiness
// build up over time.
constexpr uint32_t flaps_event = cv::event::flaps_set;
constexpr uint32_t handle_event = cv::event::speedbrake_handle_set;
constexpr uint32_t spoiler_event = cv::event::spoiler_set;
// Position for each detent 0 to 8, on a different scale from the event value: detent 3 is
// commanded as 3 * 2048 = 6144 but stands at 2048 here. Confusing the two scales gives a plausible
// but wrong detent.
constexpr double flap_angle[9] = {0, 410, 819, 2048, 4096, 6144, 10240, 12288, 16383};

// The host's flaps travel toward the detent last commanded, 300 units per frame.
class flaps_test : public cvtest::systems_test {
 protected:
  // The empty behaviour replaces the host's answer to the flap event, so that fly_frames alone
  // moves the flaps. It must follow the base SetUp, which prepares the host.
  void SetUp() override {
    systems_test::SetUp();
    host.set_event_behaviour(flaps_event, {});
  }

  // Runs the module first and moves the flaps afterwards, so a command sent in a frame shifts the
  // position that the next frame reads. Until a first flap event exists the position is left as it
  // is.
  void fly_frames(int frames) {
    for (int i = 0; i < frames; ++i) {
      host.run_frames(1);
      const cvhost::host_event* e = host.last_event(flaps_event);
      if (e == nullptr) continue;
      // Adding half a step rounds to the nearest detent: 6144 gives 7168 / 2048 = 3, and 16383
      // gives 17407 / 2048 = 8. The minimum keeps the index inside the nine angles.
      const double target = flap_angle[std::min<uint32_t>(8, (e->value + 1024) / 2048)];
      const double now = host.get(token::trailing_edge_flaps);
      // The clamp limits a frame to 300 units yet lets the last step be shorter, so the flaps land
      // exactly on the angle and tests can compare with equality. Full travel of 16383 takes 55
      // frames.
      host.set(token::trailing_edge_flaps, now + std::clamp(target - now, -300.0, 300.0));
    }
  }

  // Sets the key variable and gives the module one frame to take it and reset it to 0. Repeated
  // presses are therefore separate key strokes, and the flaps already travel during them.
  void press(const char* key, int times = 1) {
    for (int i = 0; i < times; ++i) {
      host.set_var(key, 1);
      fly_frames(1);
      EXPECT_EQ(host.var<int>(key), 0) << key << " is consumed";
    }
  }

  // Switches both engine pumps together. The electric pumps have their own switches and are left
  // alone, so a test that needs those off must do it itself.
  void engine_pumps(int on) {
    host.set_var("hyd_eng_pump_1_switch", on);
    host.set_var("hyd_eng_pump_2_switch", on);
  }
};

TEST_F(flaps_test, flap_keys_step_the_detent_and_the_event_repeats_until_the_flaps_arrive) {
  start_aircraft(true);
  // Pressing up at detent 0 must not go below it.
  press("flap_up_key");
  EXPECT_EQ(host.var<int>("flap_hotkey_detent"), 0);
  press("flap_down_key", 3);
  EXPECT_EQ(host.var<int>("flap_hotkey_detent"), 3);
  EXPECT_EQ(host.var<int>("flap_detent"), 3);
  EXPECT_EQ(host.var<int>("last_lever_detent"), 3);
  // Ten frames are enough: even from 0, position 2048 is reached in seven steps of 300.
  fly_frames(10);
  EXPECT_EQ(host.get(token::trailing_edge_flaps), 2048.0);
  EXPECT_EQ(host.last_event(flaps_event)->value, 3u * 2048u);
  // Taken after arrival, so the equal count ten frames later shows that the repeated command has
  // stopped.
  const size_t sent = host.count_events(flaps_event);
  fly_frames(10);
  EXPECT_EQ(host.count_events(flaps_event), sent);

  // Nine more steps from 3 would ask for 12; the detent has to stop at 8.
  press("flap_down_key", 9);
  EXPECT_EQ(host.var<int>("flap_hotkey_detent"), 8);
  fly_frames(60);
  // Detent 8 breaks the 2048 pattern: 8 * 2048 is 16384, one more than the top of the range, so
  // the command is 16383.
  EXPECT_EQ(host.last_event(flaps_event)->value, 16383u);
  EXPECT_EQ(host.get(token::trailing_edge_flaps), 16383.0);
}

TEST_F(flaps_test, flaps_freeze_without_pressure_and_move_to_the_new_detent_when_it_returns) {
  start_aircraft(true);
  press("flap_down_key", 3);
  fly_frames(20);
  ASSERT_EQ(host.get(token::trailing_edge_flaps), 2048.0);
  // The baseline is read once the flaps have arrived and the repeats have ended, so whatever is
  // added later comes from the freeze.
  const size_t settled = host.count_events(flaps_event);

  engine_pumps(0);
  fly_frames(18 * 6);  // A falls to 1272
  ASSERT_LT(host.var<int>("hyd_a_press"), 1500);
  EXPECT_EQ(host.var<int>("flaps_frozen"), 1);
  const size_t sent = host.count_events(flaps_event);
  // Frozen flaps are held at their own detent once, never sent up by an index taken as a position.
  EXPECT_EQ(sent, settled + 1);
  // The flaps stand at 2048, but the holding command is 6144, the event value of detent 3. Sending
  // 2048 itself would be read by fly_frames as detent 1 and would move the flaps.
  EXPECT_EQ(host.last_event(flaps_event)->value, 3u * 2048u);

  // The lever side still accepts keys while frozen: the selected detent goes from 3 to 5, but the
  // position and the event count stay put.
  press("flap_down_key", 2);
  fly_frames(30);
  EXPECT_EQ(host.var<int>("flap_hotkey_detent"), 5);
  EXPECT_EQ(host.get(token::trailing_edge_flaps), 2048.0);
  EXPECT_EQ(host.count_events(flaps_event), sent);

  engine_pumps(1);
  fly_frames(18 * 2);
  EXPECT_GE(host.var<int>("hyd_a_press"), 1500);
  // From 2048 to 6144 is 4096 units, 14 frames at 300, so twenty frames cover the travel to the
  // detent chosen while frozen.
  fly_frames(20);
  EXPECT_EQ(host.var<int>("flaps_frozen"), 0);
  EXPECT_EQ(host.var<int>("flap_detent"), 5);
  EXPECT_EQ(host.get(token::trailing_edge_flaps), 6144.0);
}

TEST_F(flaps_test, load_relief_holds_flaps_40_at_30_above_158_kt) {
  start_aircraft(false);
  // Relief depends on the speed history. At 150 kt flaps 40 are reachable here, yet the same 150
  // kt further down keeps them at 30, because relief is by then active.
  host.set(token::indicated_airspeed_kt, 150.0);
  press("flap_down_key", 8);
  fly_frames(80);
  ASSERT_EQ(host.get(token::trailing_edge_flaps), 16383.0);

  // One knot above the limit. The way back from 16383 to 12288 is 4095 units, or 14 frames, so
  // twenty are enough.
  host.set(token::indicated_airspeed_kt, 159.0);
  fly_frames(20);
  EXPECT_EQ(host.var<int>("flap_detent"), 7);
  EXPECT_EQ(host.get(token::trailing_edge_flaps), 12288.0);
  host.set(token::indicated_airspeed_kt, 150.0);  // inside the band: stays at 30
  fly_frames(20);
  EXPECT_EQ(host.get(token::trailing_edge_flaps), 12288.0);
  // Relief ends only below the band, and the flaps then return to detent 8 with no new key press,
  // since the lever never left it.
  host.set(token::indicated_airspeed_kt, 147.0);
  fly_frames(20);
  EXPECT_EQ(host.var<int>("flap_detent"), 8);
  EXPECT_EQ(host.get(token::trailing_edge_flaps), 16383.0);
}

TEST_F(flaps_test, alternate_flaps_run_on_standby_pressure_and_freeze_with_the_switch_off) {
  start_aircraft(false);
  host.set_var("alt_flaps_master", 1);  // the standby pump starts with the master switch
  // The switch positions used in these tests are 1 to run the flaps down, 2 to run them up and 0
  // for off.
  host.set_var("alt_flaps_switch", 1);
  fly_frames(1);
  EXPECT_EQ(host.var<int>("flaps_frozen"), 1);  // no standby pressure yet
  EXPECT_EQ(host.get(token::trailing_edge_flaps), 0.0);
  // Pressure of exactly 1500 already counts as enough: the flaps run from here on.
  fly_frames(18);
  EXPECT_EQ(host.var<int>("hyd_stby_press"), 1500);
  fly_frames(60);
  EXPECT_EQ(host.var<int>("flaps_frozen"), 0);
  // No flap key was pressed, so detent 8 comes from the alternate switch and not from the lever.
  EXPECT_EQ(host.var<int>("flap_detent"), 8);
  EXPECT_EQ(host.get(token::trailing_edge_flaps), 16383.0);

  // Switching off freezes the flaps where they stand. They are at detent 8, so the last command
  // has to remain 16383.
  host.set_var("alt_flaps_switch", 0);
  fly_frames(5);
  EXPECT_EQ(host.var<int>("flaps_frozen"), 1);
  EXPECT_EQ(host.last_event(flaps_event)->value, 16383u);
  EXPECT_EQ(host.get(token::trailing_edge_flaps), 16383.0);
}

TEST_F(flaps_test, alternate_flaps_on_standby_alone_retract_through_2_degrees_first) {
  start_aircraft(false);
  engine_pumps(0);
  // The electric pumps go off as well, so that pressure A falls below 1500 and standby is left as
  // the source for the flaps.
  for (const char* pump : {"hyd_elec_pump_1_switch", "hyd_elec_pump_2_switch"}) host.set_var(pump, 0);
  host.set_var("alt_flaps_master", 1);
  host.set_var("alt_flaps_switch", 1);
  // The long run lets pressure A decay while the standby pump builds up; the two assertions below
  // make sure both have happened before the retraction is judged.
  fly_frames(18 * 8);
  ASSERT_LT(host.var<int>("hyd_a_press"), 1500);
  ASSERT_GE(host.var<int>("hyd_stby_press"), 1500);
  fly_frames(60);
  ASSERT_EQ(host.get(token::trailing_edge_flaps), 16383.0);

  host.set_var("alt_flaps_switch", 2);
  std::vector<uint32_t> commanded;
  // Collects the command in force after each frame. From 16383 to 819 is 15564 units, 52 frames at
  // 300, and the limit of 200 ends the loop if the flaps never get there.
  while (host.get(token::trailing_edge_flaps) > 819.0 && commanded.size() < 200) {
    fly_frames(1);
    commanded.push_back(host.last_event(flaps_event)->value);
  }
  EXPECT_EQ(host.get(token::trailing_edge_flaps), 819.0);
  // Each command on the way must be detent 2, whose angle is 819. A single command for detent 0
  // would spoil the count.
  EXPECT_EQ(std::count(commanded.begin(), commanded.end(), 2u * 2048u), static_cast<long>(commanded.size()));
}

TEST_F(flaps_test, with_the_alternate_master_off_again_the_flaps_follow_the_lever) {
  start_aircraft(false);
  // Getting standby pressure up before the master switch goes on avoids the freeze seen in the
  // previous alternate tests, so this run covers the path on which the flaps never stop.
  host.set_var("flt_control_a_off", 1);  // STBY RUD: the standby pump is already running
  host.set_var("alt_flaps_switch", 1);
  fly_frames(18 * 2);
  ASSERT_GE(host.var<int>("hyd_stby_press"), 1500);
  host.set_var("alt_flaps_master", 1);  // the flaps run out without ever stopping
  fly_frames(18 * 6);
  ASSERT_EQ(host.var<int>("flaps_frozen"), 0);
  ASSERT_EQ(host.get(token::trailing_edge_flaps), 16383.0);
  // The detent has to come from the lever again at once; a value of 8 left over from alternate
  // operation would keep the flaps out.
  host.set_var("alt_flaps_master", 0);  // switch left at DOWN, lever still up
  fly_frames(18 * 6);
  EXPECT_EQ(host.var<int>("flap_detent"), 0);
  EXPECT_EQ(host.get(token::trailing_edge_flaps), 0.0);
}

// The speed brake key reaches the panel through the link's hot-key table.
class speedbrake_test : public cvtest::systems_test {
 protected:
  // Layout of the key table as the test uses it: a count, then slots of four bytes with the key
  // code in the first and the pressed flag in the last, and a separate counter that changes with a
  // press.
  static constexpr uint32_t slot_count = 0x320C;
  static constexpr uint32_t slots = 0x3210;
  static constexpr uint32_t change_counter = 0x32FE;
  static constexpr uint8_t slash_key = 191;

  // The table size must be in place before the start, because the keys are claimed there. The 40
  // frames also use up the arm timer, which would otherwise delay the first command.
  void start_with_keys(bool on_ground) {
    host.offsets().poke<uint8_t>(slot_count, 8);
    start_aircraft(on_ground);
    host.run_frames(40);  // keys claimed at the start block; arm timer run out
  }

  // Imitates a key stroke by finding the slot the module claimed, raising its pressed flag and
  // changing the counter. Zero can mean "not found" because the slots begin at 0x3210.
  void press_speed_brake_key() {
    uint32_t slot = 0;
    for (uint32_t at = slots; at < slots + 8 * 4; at += 4)
      if (host.offsets().peek<uint8_t>(at) == slash_key) slot = at;
    ASSERT_NE(slot, 0u) << "speed brake key not claimed";
    host.offsets().poke<uint8_t>(slot + 3, 1);
    const uint8_t counter = host.offsets().peek<uint8_t>(change_counter);
    // The flag is written before the counter, so both are ready when the next frame runs. The cast
    // lets the counter wrap from 255 to 0, which is still a change.
    host.offsets().poke<uint8_t>(change_counter, static_cast<uint8_t>(counter + 1));
    host.run_frames(1);
  }
};

TEST_F(speedbrake_test, speed_brake_key_on_the_ground_raises_and_lowers_handle_and_spoilers) {
  start_with_keys(true);
  press_speed_brake_key();
  EXPECT_EQ(host.var<double>("speedbrake_handle"), 16383.0);
  EXPECT_EQ(host.last_event(handle_event)->value, 16383u);
  EXPECT_EQ(host.last_event(spoiler_event)->value, 16383u);
  // Ten further frames show that the key press is used once and does not toggle the handle back.
  host.run_frames(10);
  EXPECT_EQ(host.var<double>("speedbrake_handle"), 16383.0);

  press_speed_brake_key();
  EXPECT_EQ(host.var<double>("speedbrake_handle"), 0.0);
  EXPECT_EQ(host.last_event(handle_event)->value, 0u);
  EXPECT_EQ(host.last_event(spoiler_event)->value, 0u);
}

TEST_F(speedbrake_test, speed_brake_key_in_cruise_stops_at_the_flight_detent) {
  start_with_keys(false);
  press_speed_brake_key();
  EXPECT_EQ(host.var<double>("speedbrake_handle"), 11800.0);
  EXPECT_EQ(host.last_event(handle_event)->value, 11800u);
  // The spoilers are checked two frames after the handle, which already stands at 11800 in the
  // frame of the key press.
  host.run_frames(2);
  EXPECT_EQ(host.last_event(spoiler_event)->value, 11800u);
}

TEST_F(speedbrake_test, external_command_arms_a_stowed_handle_and_stows_an_armed_one) {
  start_with_keys(true);
  // The same byte value has opposite effects depending on the handle: stowed at 0 it goes to 2000,
  // the armed detent, and armed it goes back to 0.
  host.offsets().poke<uint8_t>(0x6D11, 1);
  host.run_frames(1);
  EXPECT_EQ(host.var<double>("speedbrake_handle"), 2000.0);
  EXPECT_EQ(host.var<int>("speedbrake_armed"), 1);
  host.offsets().poke<uint8_t>(0x6D11, 1);  // within the arm timer: waits for it
  // Twenty frames are too few for the arm timer and forty are enough, so the second command is
  // held over and not lost.
  host.run_frames(20);
  EXPECT_EQ(host.var<double>("speedbrake_handle"), 2000.0);
  host.run_frames(20);
  EXPECT_EQ(host.var<double>("speedbrake_handle"), 0.0);
  EXPECT_EQ(host.var<int>("speedbrake_armed"), 0);
}


TEST_F(speedbrake_test, arming_puts_the_handle_in_the_armed_detent_with_the_spoilers_down) {
  start_aircraft(true);
  host.run_frames(40);  // the arm timer has run out
  host.set_var("speedbrake_arm_request", 1);
  host.run_frames(1);
  EXPECT_EQ(host.var<double>("speedbrake_handle"), 2000.0);
  EXPECT_EQ(host.var<int>("speedbrake_armed"), 1);
  EXPECT_EQ(host.var<int>("speedbrake_arm_request"), 0);
  // Arming restarts the timer at 0, which is why a further command soon after it has to wait.
  EXPECT_EQ(host.var<int>("speedbrake_arm_timer"), 0);
  EXPECT_EQ(host.last_event(handle_event)->value, 2000u);
  host.run_frames(20);
  EXPECT_EQ(host.var<int>("speedbrake_armed"), 1);  // held by the dwell with ground permission
  EXPECT_EQ(host.last_event(spoiler_event)->value, 0u);
}

TEST_F(speedbrake_test, automatic_deployment_raises_the_spoilers_with_its_sound_once) {
  start_aircraft(true);
  host.set_var("sounds_enabled", 1);
  // With no reaction to the spoiler event the reported position stays down, so the deployment
  // remains in progress over several frames. That is what could start the sound more than once.
  host.set_event_behaviour(spoiler_event, {});  // the host's spoilers take their time
  host.run_frames(40);
  host.set_var("speedbrake_arm_request", 1);
  host.run_frames(20);
  ASSERT_EQ(host.var<int>("speedbrake_ground_ok"), 1);
  host.set_var("speedbrake_rto", 1);
  host.run_frames(3);
  EXPECT_EQ(host.last_event(spoiler_event)->value, 16383u);
  EXPECT_EQ(host.last_event(handle_event)->value, 16383u);
  EXPECT_EQ(cvsound::starts("Vel732_speed_brake_deploy.wav"), 1);

  // The reported position, not the command, ends the deployment: once it reads 16383 both the
  // trigger and the ground permission are cleared.
  host.set(token::spoiler_position, 16383.0);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("speedbrake_rto"), 0);
  EXPECT_EQ(host.var<int>("speedbrake_ground_ok"), 0);
  EXPECT_EQ(cvsound::starts("Vel732_speed_brake_deploy.wav"), 1);
}

TEST_F(speedbrake_test, a_stow_request_retracts_handle_and_spoilers_with_the_retract_sound) {
  start_aircraft(true);
  host.set_var("sounds_enabled", 1);
  host.run_frames(40);
  // The host lever runs inverted: 0.0 is handle 16383, 0.5 is 8191.5 and 1.0 is 0. Moving it
  // slightly off 0.0 first gives the module a change to notice, and going back to 0.0 then yields
  // exactly 16383.
  host.set(token::speedbrake_lever_value, 0.0001);  // the host lever starts being followed
  host.run_frames(2);
  host.set(token::speedbrake_lever_value, 0.0);
  host.run_frames(40);  // the lever has stood still: it no longer drives the handle
  ASSERT_EQ(host.var<double>("speedbrake_handle"), 16383.0);
  ASSERT_EQ(host.get(token::spoiler_position), 16383.0);

  // The lever still stands at 0.0, its full-up end, so the stow request has to win over it.
  host.set_var("speedbrake_stow_request", 1);
  host.run_frames(1);
  EXPECT_EQ(host.var<double>("speedbrake_handle"), 0.0);
  EXPECT_EQ(host.last_event(spoiler_event)->value, 0u);
  EXPECT_EQ(host.last_event(handle_event)->value, 0u);
  EXPECT_EQ(cvsound::starts("Vel732_speed_brake_retract.wav"), 1);
  // The request is checked one frame after its effects, by when it must have been cleared.
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("speedbrake_stow_request"), 0);
}

TEST_F(speedbrake_test, host_lever_is_followed_until_steady_then_only_to_its_end_stops) {
  start_aircraft(true);
  host.set(token::speedbrake_lever_value, 0.5);
  host.run_frames(1);
  EXPECT_NEAR(host.var<double>("speedbrake_handle"), 8191.5, 1e-9);
  host.run_frames(40);  // six steady comparisons
  // Dropping the events so far makes the count of 0 below stand for the drift alone.
  host.clear_events();

  // If it were followed, 0.52 would put the handle at 0.48 * 16383, about 7864.
  host.set(token::speedbrake_lever_value, 0.52);  // drift of a steady lever is ignored
  host.run_frames(12);
  EXPECT_NEAR(host.var<double>("speedbrake_handle"), 8191.5, 1e-9);
  EXPECT_EQ(host.count_events(handle_event), 0u);

  // An end stop is obeyed even from a steady lever, and within a single frame.
  host.set(token::speedbrake_lever_value, 1.0);
  host.run_frames(1);
  EXPECT_EQ(host.var<double>("speedbrake_handle"), 0.0);
  EXPECT_EQ(host.last_event(handle_event)->value, 0u);
}

TEST_F(speedbrake_test, a_nan_from_a_lever_never_moved_leaves_the_handle_down) {
  start_aircraft(true);
  // NaN compares unequal to every value, itself included, so a simple test for a changed lever
  // would see it move in each frame.
  host.set(token::speedbrake_lever_value, std::numeric_limits<double>::quiet_NaN());
  host.run_frames(40);
  EXPECT_EQ(host.var<double>("speedbrake_handle"), 0.0);
  EXPECT_EQ(host.count_events(handle_event), 1u) << "only the install's 0";
}

TEST_F(speedbrake_test, spoilers_stop_at_the_flight_detent_in_the_air_and_drop_without_hydraulics) {
  start_aircraft(false);
  host.run_frames(40);  // air timer at its top
  host.set(token::speedbrake_lever_value, 0.0001);
  host.run_frames(2);
  host.set(token::speedbrake_lever_value, 0.0);
  host.run_frames(2);
  // The handle follows the lever all the way to 16383 while the spoiler command stops at 11800.
  // Unlike with the key, it is the spoilers that are limited here and not the handle.
  EXPECT_EQ(host.var<double>("speedbrake_handle"), 16383.0);
  EXPECT_EQ(host.last_event(spoiler_event)->value, 11800u);

  // Any pump left running could keep up pressure A, so the four of them go off together.
  for (const char* pump :
       {"hyd_eng_pump_1_switch", "hyd_eng_pump_2_switch", "hyd_elec_pump_1_switch", "hyd_elec_pump_2_switch"})
    host.set_var(pump, 0);
  host.run_frames(18 * 6);
  ASSERT_LT(host.var<int>("hyd_a_press"), 1501);
  EXPECT_EQ(host.last_event(spoiler_event)->value, 0u);
}

TEST_F(speedbrake_test, ground_spoiler_state_is_kept_in_step_every_24_updates) {
  start_aircraft(true);
  host.offsets().poke<int32_t>(0x0BA8, 1);
  host.set_var("link_word_0ba8", 1);
  host.set(token::speedbrake_lever_value, 0.0001);
  host.run_frames(2);
  host.set(token::speedbrake_lever_value, 0.0);
  // Thirty frames are sure to contain one of the checks made every 24 updates, so exactly one
  // toggle is due.
  host.run_frames(30);
  EXPECT_EQ(host.count_events(cv::event::ground_spoiler_toggle), 1u);
  EXPECT_EQ(host.get(token::ground_spoiler_state), 1.0);
  // The next check finds the state as wanted and must stay silent, because a second toggle would
  // flip the spoilers back.
  host.run_frames(30);
  EXPECT_EQ(host.count_events(cv::event::ground_spoiler_toggle), 1u);

  host.set_var("flight_spoiler_a_off", 1);  // ground spoilers need system A through its switch
  host.run_frames(30);
  EXPECT_EQ(host.count_events(cv::event::ground_spoiler_toggle), 2u);
  EXPECT_EQ(host.get(token::ground_spoiler_state), 0.0);
}

TEST_F(speedbrake_test, flaps_and_speed_brake_survive_nan_and_absurd_host_values) {
  start_aircraft(false);
  // The module is not reset between values, so whatever one bad value leaves behind meets the next
  // one.
  for (double bad :
       {std::numeric_limits<double>::quiet_NaN(), 1.0e300, -1.0e300, -std::numeric_limits<double>::infinity()}) {
    for (int t :
         {token::trailing_edge_flaps, token::indicated_airspeed_kt, token::spoiler_value, token::spoiler_position,
          token::speedbrake_lever_value, token::ground_spoiler_state, token::on_ground})
      host.set(t, bad);
    // Fresh requests in each round make the flap and arming paths run on the bad values instead of
    // standing idle.
    host.set_var("flap_down_key", 1);
    host.set_var("speedbrake_arm_request", 1);
    host.run_frames(40);
    const double handle = host.var<double>("speedbrake_handle");
    // A NaN handle fails both comparisons, so this also proves that the handle is a real number.
    EXPECT_TRUE(handle >= 0.0 && handle <= 16383.0) << handle << " with " << bad;
    EXPECT_LE(host.var<int>("flap_detent"), 8);
    // The list covers the earlier rounds too. Values are unsigned, so a negative number sent by
    // mistake would show up as a huge one and break the limit.
    for (const cvhost::host_event& e : host.events()) {
      if (e.id == handle_event || e.id == spoiler_event || e.id == flaps_event) {
        EXPECT_LE(e.value, 16383u);
      }
    }
  }
}

}  // namespace

namespace {

// An aircraft loaded on the runway with flaps 15 keeps them, with the host's own flap
// travel (not the test model above) answering the flap event.
TEST_F(flaps_test, flaps_loaded_out_stay_out_and_travel_with_the_lever) {
  // Overrides the empty behaviour from SetUp, so here the host moves the flaps and plain frames
  // replace fly_frames.
  host.set_event_behaviour(flaps_event, {cvhost::event_behaviour::flap_travel, token::trailing_edge_flaps, 0.0, -1});
  // Must be set before the start: the module takes its first detent from this position, 6144
  // giving detent 5. Starting from 0 would command the flaps up.
  host.set(token::trailing_edge_flaps, flap_angle[5]);
  start_aircraft(true);
  host.run_seconds(2);
  EXPECT_EQ(host.var<int>("flap_detent"), 5);
  EXPECT_EQ(host.var<int>("flap_hotkey_detent"), 5);
  EXPECT_EQ(host.get(token::trailing_edge_flaps), flap_angle[5]);
  EXPECT_EQ(host.count_events(flaps_event), 0u) << "flaps already where the lever is";

  host.set_var("flap_down_key", 1);
  host.run_seconds(10);
  EXPECT_EQ(host.var<int>("flap_detent"), 6);
  EXPECT_EQ(host.get(token::trailing_edge_flaps), flap_angle[6]);
  const size_t sent = host.count_events(flaps_event);
  // The command repeats until arrival, so the number of events depends on the travel time and only
  // a lower limit is fixed.
  EXPECT_GE(sent, 1u);
  host.run_seconds(2);
  EXPECT_EQ(host.count_events(flaps_event), sent) << "no more events once the flaps arrived";
}

}  // namespace
