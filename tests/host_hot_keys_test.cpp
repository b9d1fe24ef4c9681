// Keys through the link's hot-key table, the external command byte and the brake
// pulse: slots claimed only where free and only inside the table, one action per
// counter change, slots given back at kill.
#include "links/offsets.h"
#include "tests/systems_blocks_fixture.h"

namespace {

using cvtest::systems_test;
namespace offset = cv::link;

constexpr uint32_t key_f6 = 117, key_f7 = 118, key_full_stop = 190, key_slash = 191;
constexpr uint32_t taken = 0x00000141;  // another program's key

uint32_t slot(uint32_t k) { return offset::hotkey_slots.address + 4 * k; }

class hot_keys_test : public systems_test {
 protected:
  void started() {
    start_aircraft(true);
    host.run_frames(40);  // the start block claims the slots at update 36
  }
  uint32_t word(uint32_t at) { return host.offsets().peek<uint32_t>(at); }
  void press(std::initializer_list<uint32_t> slots) {
    for (uint32_t k : slots) host.offsets().poke<uint8_t>(slot(k) + 3, 1);
    const auto counter = host.offsets().peek<uint8_t>(offset::hotkey_change_counter.address);
    host.offsets().poke<uint8_t>(offset::hotkey_change_counter.address, static_cast<uint8_t>(counter + 1));
  }
  uint8_t flag(uint32_t k) { return host.offsets().peek<uint8_t>(slot(k) + 3); }
};

TEST_F(hot_keys_test, free_slots_are_claimed_keys_act_once_per_counter_change_and_kill_frees_them) {
  host.offsets().poke<uint8_t>(offset::hotkey_slot_count.address, 7);
  host.offsets().poke<uint32_t>(slot(0), taken);
  host.offsets().poke<uint32_t>(slot(2), taken);
  started();
  EXPECT_EQ(word(slot(0)), taken);
  EXPECT_EQ(word(slot(1)), key_f6);
  EXPECT_EQ(word(slot(2)), taken);
  EXPECT_EQ(word(slot(3)), key_f7);
  EXPECT_EQ(word(slot(4)), key_full_stop);
  EXPECT_EQ(word(slot(5)), key_slash);
  EXPECT_EQ(word(slot(6)), 0u) << "the table's last slot is never examined";
  EXPECT_TRUE(written<uint8_t>(offset::toe_brake_left.address).empty()) << "no brake pulse at load";

  host.set_var("flap_hotkey_detent", 4);
  press({1, 3});  // F6 and F7 in one change: only flaps up acts
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("flap_hotkey_detent"), 3);
  EXPECT_EQ(flag(1), 0);
  EXPECT_EQ(flag(3), 1);
  host.run_frames(5);
  EXPECT_EQ(host.var<int>("flap_hotkey_detent"), 3) << "no new change, no new action";
  press({});
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("flap_hotkey_detent"), 4) << "F7's flag, still set, acts at the next change";
  EXPECT_EQ(flag(3), 0);

  press({4});  // the brake key: toe brakes for two updates, then every brake released
  host.run_frames(4);
  EXPECT_EQ(written<uint8_t>(offset::toe_brake_left.address), (std::vector<uint8_t>{200, 200, 0}));
  EXPECT_EQ(written<uint8_t>(offset::toe_brake_right.address), (std::vector<uint8_t>{200, 200, 0}));
  EXPECT_EQ(written<int16_t>(offset::brake_left.address), (std::vector<int16_t>{0}));
  EXPECT_EQ(written<int16_t>(offset::brake_right.address), (std::vector<int16_t>{0}));

  press({5});  // the speed brake key on the ground with the handle down
  host.run_frames(1);
  EXPECT_EQ(host.var<double>("speedbrake_handle"), 16383.0);

  host.stop();
  for (uint32_t k : {1u, 3u, 4u, 5u}) EXPECT_EQ(word(slot(k)), 0u) << "slot " << k;
  EXPECT_EQ(word(slot(0)), taken);
  EXPECT_EQ(word(slot(2)), taken);
}

// The count is a byte from another program: a count past the table must not let the
// scan claim the values that follow it (hydraulic failures, the change counter...).
TEST_F(hot_keys_test, a_count_beyond_the_table_never_takes_the_claims_past_it) {
  for (uint8_t count : {70, 255}) {
    SCOPED_TRACE(static_cast<int>(count));
    host.reset();
    host.clear_panel();
    host.offsets().poke<uint8_t>(offset::hotkey_slot_count.address, count);
    for (uint32_t k = 0; k < offset::hotkey_slot_capacity; ++k) host.offsets().poke<uint32_t>(slot(k), taken);
    host.offsets().poke<uint32_t>(slot(54), 0);
    host.offsets().poke<uint32_t>(slot(55), 0);
    started();
    EXPECT_EQ(word(slot(54)), key_f6);
    EXPECT_EQ(word(slot(55)), 0u);
    // Claims are 4-byte writes; an unchecked scan would go on to 0x320C + 4 x count.
    const uint32_t table_end = slot(offset::hotkey_slot_capacity);
    for (const cvhost::offset_access& a : host.offsets().writes_to(table_end, slot(254) - table_end)) {
      EXPECT_NE(a.size, 4u) << "a claim at 0x" << std::hex << a.offset;
    }
  }
}

TEST_F(hot_keys_test, external_commands_act_once_and_are_answered_with_0) {
  started();
  struct row {
    uint8_t command;
    const char* name;
    double before, after;
  };
  const row rows[] = {
      {2, "flap_hotkey_detent", 4, 3},
      {3, "flap_hotkey_detent", 4, 5},
      {4, "yaw_damper_toggle_request", 0, 1},
      {1, "speedbrake_handle", 0, 2000},  // armed from the down position
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    host.set_var(r.name, r.before);
    host.offsets().poke<uint8_t>(offset::external_command.address, r.command);
    host.run_frames(1);
    EXPECT_EQ(host.var<double>(r.name), r.after);
    EXPECT_EQ(host.offsets().peek<uint8_t>(offset::external_command.address), 0);
    host.run_frames(3);
    EXPECT_EQ(host.var<double>(r.name), r.after) << "acted once";
  }
  EXPECT_EQ(host.var<int>("speedbrake_armed"), 1);
}

}  // namespace
