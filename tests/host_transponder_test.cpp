// The transponder panel as the pilot works it: the code knobs firing the host's events, the
// mode and IDENT reaching the link, the drums and the reply light read back.
#include <string>
#include <vector>

#include "host_fixture.h"
#include "links/offsets.h"
#include "module/host_events.h"
#include "module/host_tokens.h"

namespace {

namespace ev = cv::event;

constexpr uint32_t left = cv::abi::mouse_left_single;
constexpr uint32_t right = cv::abi::mouse_right_single;
constexpr uint32_t repeat = cv::abi::mouse_down_repeat;

constexpr int overlay = 1, unlit_drums = 2, lit_drums = 6, mode_knob = 10, alt_rptg = 14, reply = 15, lens = 16;

struct point {
  int x, y;
};
constexpr point thousands_down{55, 80}, hundreds_down{71, 80}, hundreds_up{87, 80}, thousands_up{103, 80};
constexpr point units_down{156, 80}, tens_down{172, 80}, tens_up{188, 80}, units_up{204, 75};
constexpr point mode_left{24, 30}, mode_right{45, 30}, test_button{129, 108};

class transponder_test : public cvtest::host_test {
 protected:
  // With `with_link`, the systems gauge opens the link and processes its queue every frame.
  void start(bool with_link, bool on_ground = true) {
    if (with_link) {
      ASSERT_TRUE(host.place("systems"));
    }
    ASSERT_TRUE(host.place("transp"));
    host.set(token::on_ground, on_ground ? 1 : 0);
    host.set_bcd(token::transponder_code_bcd, 0x1200);
    host.start();
    if (!with_link) powered(true);
    host.clear_events();
  }
  void powered(bool on) {
    host.set_var("ac_bus_1", on ? 28 : 0);
    host.set_var("ac_bus_2", on ? 28 : 0);
  }
  void press(point p, uint32_t flags = left) { ASSERT_TRUE(host.click("transp", p.x, p.y, flags)); }
  bool shown(int element) { return !host.element("transp", element).hidden; }
  bool reply_lit() {
    const bool lit = shown(reply);
    EXPECT_NE(lit, shown(lens)) << "the dark lens shows exactly when the light does not";
    return lit;
  }
  // One draw pass per frame: how many of the next `passes` lit the light.
  int lit_passes(int passes) {
    int n = 0;
    for (int i = 0; i < passes; ++i) {
      host.run_frames(1);
      n += reply_lit() ? 1 : 0;
    }
    return n;
  }
  std::string code() {
    std::string s;
    for (int i = 0; i < 4; ++i) {
      const int e = shown(lit_drums) ? lit_drums + i : unlit_drums + i;
      s += static_cast<char>('0' + static_cast<int>(host.element("transp", e).y));
    }
    return s;
  }
  std::vector<uint8_t> written(uint32_t offset) {
    std::vector<uint8_t> bytes;
    for (const auto& w : host.offsets().writes_to(offset, 1)) bytes.push_back(w.bytes[0]);
    return bytes;
  }
};

TEST_F(transponder_test, code_knobs_step_one_octal_digit_each_through_the_host) {
  start(false);
  host.run_frames(1);
  EXPECT_EQ(code(), "1200");
  const struct {
    point at;
    uint32_t flags;
    const char* after;
  } steps[] = {
      {thousands_down, left, "0200"}, {thousands_down, left, "7200"},  {thousands_up, left, "0200"},
      {hundreds_down, left, "0100"},  {hundreds_down, repeat, "0000"}, {hundreds_up, left, "0100"},
      {tens_down, left, "0170"},      {tens_up, left, "0100"},         {units_down, left, "0107"},
      {units_up, repeat, "0100"},
  };
  for (const auto& s : steps) {
    press(s.at, s.flags);
    host.run_frames(1);
    EXPECT_EQ(code(), s.after) << s.at.x;
  }
  // The inner strips are the module's own: it sends their events with the value 0.
  EXPECT_EQ(host.count_events(ev::xpdr_hundreds_down), 2u);
  EXPECT_EQ(host.count_events(ev::xpdr_hundreds_up), 1u);

  // A word that is no squawk code holds each drum on its last digit.
  host.set_bcd(token::transponder_code_bcd, 0x7A9F);
  host.run_frames(1);
  EXPECT_EQ(code(), "7777");
}

TEST_F(transponder_test, mode_knob_writes_the_standby_byte_at_every_click_also_at_the_stops) {
  start(true);
  const struct {
    point at;
    int mode;
    uint8_t standby;
  } clicks[] = {{mode_right, 1, 1}, {mode_right, 2, 0}, {mode_right, 3, 0}, {mode_right, 3, 0},
                {mode_left, 2, 0},  {mode_left, 1, 1},  {mode_left, 0, 1},  {mode_left, 0, 1}};
  std::vector<uint8_t> expected;
  for (const auto& c : clicks) {
    press(c.at);
    host.run_frames(1);  // the systems gauge's process sends it
    expected.push_back(c.standby);
    EXPECT_EQ(written(cv::link::transponder_standby.address), expected);
    EXPECT_EQ(host.element("transp", mode_knob).value, c.mode);
  }
  // IDENT from either inner strip.
  press(hundreds_up, right);
  host.run_frames(1);
  EXPECT_EQ(written(cv::link::transponder_ident.address), std::vector<uint8_t>{1});
  EXPECT_EQ(host.count_events(ev::xpdr_hundreds_up), 0u) << "the right button sends no code event";
}

TEST_F(transponder_test, loaded_in_flight_starts_in_stby_with_alt_rptg_1_and_writes_nothing) {
  start(true, false);
  host.run_frames(20);
  EXPECT_EQ(host.element("transp", mode_knob).value, 1.0);
  EXPECT_EQ(host.element("transp", alt_rptg).value, 1.0);
  EXPECT_TRUE(written(cv::link::transponder_standby.address).empty());
}

TEST_F(transponder_test, reply_light_follows_the_pattern_while_replies_are_reported) {
  start(false);
  host.run_frames(90);  // past the light's first burn
  host.set_var("ext_cmd_period", 0);
  std::string first_cycle;
  for (int i = 0; i < 101; ++i) {
    host.run_frames(1);
    first_cycle += reply_lit() ? '#' : '.';
  }
  EXPECT_EQ(first_cycle.substr(0, 17), "####......######.");
  EXPECT_EQ(first_cycle.substr(87, 14), ".######....#..") << "phase 100 dark, then the reset pass";
  EXPECT_EQ(lit_passes(101), 36) << "36 of every 101 passes";

  // Without replies (the link absent reads so too) the light stays dark.
  host.set_var("ext_cmd_period", 6);
  EXPECT_EQ(lit_passes(202), 0);
}

TEST_F(transponder_test, ident_burns_89_passes_and_test_lights_it_while_latched) {
  // At load the count starts as after an IDENT, counted by powered passes only.
  start(false, true);
  powered(false);
  EXPECT_EQ(lit_passes(30), 0);
  powered(true);
  EXPECT_EQ(lit_passes(89), 89) << "the first powered passes after load";
  EXPECT_EQ(lit_passes(10), 0);
  press(hundreds_down, right);
  EXPECT_EQ(lit_passes(89), 89);
  EXPECT_EQ(lit_passes(5), 0);

  // IDENT during TEST: the count runs on, the light ends 90 passes after the IDENT.
  press(test_button);
  EXPECT_EQ(lit_passes(10), 10);
  press(hundreds_down, right);
  EXPECT_EQ(lit_passes(40), 40);
  press(test_button);
  EXPECT_EQ(lit_passes(49), 49);
  EXPECT_EQ(lit_passes(3), 0);
}

TEST_F(transponder_test, without_ac_the_light_is_dark_and_the_knobs_still_queue) {
  start(true);
  host.set_var("ext_cmd_period", 0);
  host.run_frames(2);  // the systems gauge's buses: a cold aircraft
  EXPECT_FALSE(reply_lit());
  press(test_button);
  press(hundreds_down, right);
  press(mode_right);
  EXPECT_EQ(lit_passes(30), 0);
  EXPECT_EQ(written(cv::link::transponder_ident.address), std::vector<uint8_t>{1});
  EXPECT_EQ(written(cv::link::transponder_standby.address), std::vector<uint8_t>{1});
}

TEST_F(transponder_test, panel_lighting_lights_the_legends_and_the_drums_but_off_keeps_them_unlit) {
  start(false);
  const struct {
    int ac;
    int lighting_switch;
    point click;
    bool overlay_shown, lit_drums_shown;
  } cases[] = {
      {28, 1, {0, 0}, true, false},     // OFF: unlit drums under the lit legends
      {28, 1, mode_right, true, true},  // STBY
      {28, 0, {0, 0}, false, false},    // lighting switch off
      {0, 1, {0, 0}, false, false},     // no AC
  };
  for (const auto& c : cases) {
    host.set_var("ac_bus_1", c.ac);
    host.set_var("ac_bus_2", c.ac);
    host.set_var("panel_lighting_switch_a", c.lighting_switch);
    if (c.click.x != 0) press(c.click);
    host.run_frames(1);
    EXPECT_EQ(shown(overlay), c.overlay_shown) << c.ac << c.lighting_switch;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(shown(lit_drums + i), c.lit_drums_shown);
      EXPECT_EQ(shown(unlit_drums + i), !c.lit_drums_shown);
    }
  }
}

}  // namespace
