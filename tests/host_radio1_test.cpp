// The pedestal radio block as the pilot works it: knobs clicked at their pixels, the host's
// radios answering the events, drums and lights read back.
#include <cmath>
#include <limits>
#include <string>

#include "host/soundlib/soundlib.h"
#include "host_fixture.h"
#include "module/host_events.h"
#include "module/host_tokens.h"

namespace {

using namespace cv;
namespace ev = cv::event;

constexpr uint32_t left = cv::abi::mouse_left_single;
constexpr uint32_t right = cv::abi::mouse_right_single;
constexpr uint32_t repeat = cv::abi::mouse_down_repeat;

// Element chain positions.
constexpr int panel_overlay = 1;
constexpr int flood_overlay = 2;
constexpr int adf1_drums = 3;
constexpr int adf2_drums = 14;
constexpr int com1_left_active = 25, com1_left_standby = 29, com1_right_active = 33, com1_right_standby = 37;
constexpr int com1_left_light = 42, com1_right_light = 44;
constexpr int nav1_drums = 49;
constexpr int dme1_hold_light = 61;
constexpr int com2_left_active = 63, com2_right_standby = 75;
constexpr int nav2_drums = 87;
constexpr int transmitter_1_lights = 116;  // lit images every second element from here
constexpr int door_dim = 146, door_bright = 147;

// Click points: the middle of each area.
struct point {
  int x, y;
};
constexpr point com1_left_down{58, 177}, com1_left_up{90, 177}, com1_right_down{153, 177}, com1_right_up{192, 177};
constexpr point com2_left_down{289, 177}, com2_left_up{321, 177}, com2_right_down{384, 177};
constexpr point com1_tfr{123, 193}, com2_tfr{354, 193}, com1_test{172, 174};
constexpr point nav1_mhz_down{64, 248}, nav1_mhz_up{83, 248}, nav1_khz_down{162, 248}, nav1_khz_up{181, 248};
constexpr point nav2_mhz_down{295, 248};
constexpr point nav1_vor_test{102, 274}, nav1_dme_test{140, 274}, nav1_up_test{39, 227}, nav2_down_test{436, 228};
constexpr point dme1_hold{42, 274}, dme1_down{202, 278}, dme1_up{202, 261};
constexpr point adf1_strip[6] = {{95, 77}, {105, 77}, {115, 77}, {125, 77}, {135, 77}, {145, 77}};
constexpr point adf2_strip[6] = {{328, 77}, {338, 77}, {348, 77}, {359, 77}, {369, 77}, {379, 77}};
constexpr point adf1_test{181, 32}, adf1_function_down{48, 77};
constexpr point acp1_nav1{38, 432}, acp1_adf1{78, 432}, acp1_mkr{119, 432};
constexpr point acp1_selector_down{108, 370}, acp1_selector_up{136, 370}, acp1_filter_down{184, 377};
constexpr point acp2_selector_up{367, 370}, acp1_ptt{72, 384};
constexpr point panel_knob{72, 603}, door_switch{85, 536}, release_button{411, 668};
constexpr point rudder_left{157, 620}, close_box{459, 16};

class radio1_test : public cvtest::host_test {
 protected:
  void SetUp() override {
    host_test::SetUp();
    ASSERT_TRUE(host.place("radio1", "Radios"));
    host.set_bcd(token::com1_active_freq_bcd, 0x2150);
    host.set_bcd(token::com2_active_freq_bcd, 0x1970);
    host.set_bcd(token::com_standby_freq_bcd, 0x1870);
    host.set_bcd(token::nav1_active_freq_bcd, 0x1030);
    host.set_bcd(token::nav2_active_freq_bcd, 0x1390);
    host.set_bcd(token::adf1_freq_main_bcd, 0x0350);
    host.set_bcd(token::adf1_freq_extended_bcd, 0x0000);
    host.start();
    powered(true);
    host.set_var("sounds_enabled", 1);
    host.run_frames(1);
    host.clear_events();
    cvsound::clear_calls();
  }

  void powered(bool on) {
    host.set_var("ac_bus_1", on ? 28 : 0);
    host.set_var("ac_bus_2", on ? 28 : 0);
  }
  bool press(point p, uint32_t flags = left) { return host.click("radio1", p.x, p.y, flags); }
  // Turns or presses, then lets one frame draw the result.
  void turn(point p, uint32_t flags = left) {
    ASSERT_TRUE(press(p, flags));
    host.run_frames(1);
  }
  // The digits a row of drums shows, left to right.
  std::string drums(int first, int count = 4) {
    std::string s;
    for (int i = first; i < first + count; ++i) {
      const cvhost::element_view e = host.element("radio1", i);
      EXPECT_GE(e.y, 0.0);
      EXPECT_LE(e.y, 9.0);
      s += e.hidden ? '-' : static_cast<char>('0' + static_cast<int>(e.y));
    }
    return s;
  }
  // Play calls, whether or not the sound was still sounding from the last one.
  static int plays(const char* file) {
    int n = 0;
    for (const cvsound::call& c : cvsound::calls())
      n += c.what == cvsound::op::play && cvsound::file_name(c.path) == file;
    return n;
  }
  static int clicks() { return plays("Vel732_rotary_click.wav"); }
  uint32_t word(int token) { return host.get_bcd(token); }
};

// ---- COMM ------------------------------------------------------------------------------------

TEST_F(radio1_test, comm_knobs_tune_the_active_window_through_the_host_and_the_standby_in_the_module) {
  const struct {
    uint32_t active;
    uint32_t standby;
    point knob;
    uint32_t button;
    uint32_t event;  // 0: none
    uint32_t active_after;
    uint32_t standby_after;
    bool click;
  } cases[] = {
      // Left knob on the active window: right button MHz, left button kHz.
      {0x1700, 1870, com1_left_down, right, 0, 0x1700, 1870, false},
      {0x1900, 1870, com1_left_down, right, ev::com1_mhz_down, 0x1800, 1870, true},
      {0x1897, 1870, com1_left_up, right, ev::com1_mhz_up, 0x1997, 1870, true},
      {0x3697, 1870, com1_left_up, right, 0, 0x3697, 1870, false},
      {0x1800, 1870, com1_left_down, left, ev::com1_khz_down, 0x1897, 1870, true},
      {0x1897, 1870, com1_left_up, left, ev::com1_khz_up, 0x1800, 1870, true},
      {0x1802, 1870, com1_left_up, left, ev::com1_khz_up, 0x1805, 1870, true},
      {0x1807, 1870, com1_left_down, left, ev::com1_khz_down, 0x1805, 1870, true},
      // Right knob on the standby window.
      {0x2150, 1800, com1_right_down, right, 0, 0x2150, 1800, false},
      {0x2150, 1900, com1_right_down, right, 0, 0x2150, 1800, true},
      {0x2150, 3697, com1_right_up, right, 0, 0x2150, 3697, false},
      {0x2150, 1897, com1_right_up, right, 0, 0x2150, 1997, true},
      {0x2150, 1800, com1_right_down, left, 0, 0x2150, 1897, false},
      {0x2150, 1897, com1_right_up, left, 0, 0x2150, 1800, false},
      {0x2150, 1800, com1_right_up, left, 0, 0x2150, 1802, false},
      {0x2150, 1802, com1_right_up, left, 0, 0x2150, 1805, false},
      {0x2150, 1805, com1_right_up, left, 0, 0x2150, 1807, false},
      {0x2150, 1807, com1_right_up, left, 0, 0x2150, 1810, false},
      {0x2150, 1810, com1_right_down, left, 0, 0x2150, 1807, false},
      {0x2150, 1807, com1_right_down, left, 0, 0x2150, 1805, false},
      {0x2150, 1805, com1_right_down, left, 0, 0x2150, 1802, false},
      {0x2150, 1802, com1_right_down, left, 0, 0x2150, 1800, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.active << std::dec << " / " << c.standby << " at x " << c.knob.x
                                    << (c.button == right ? " MHz" : " kHz"));
    host.set_bcd(token::com1_active_freq_bcd, c.active);
    host.set_var("com1_standby", c.standby);
    host.clear_events();
    const int clicks_before = clicks();
    turn(c.knob, c.button);
    EXPECT_EQ(host.events().size(), c.event == 0 ? 0u : 1u);
    if (c.event != 0) {
      EXPECT_EQ(host.count_events(c.event), 1u);
    }
    EXPECT_EQ(word(token::com1_active_freq_bcd), c.active_after);
    EXPECT_EQ(host.var<uint32_t>("com1_standby"), c.standby_after);
    EXPECT_EQ(clicks() - clicks_before, c.click ? 1 : 0);
    char active[5];
    std::snprintf(active, sizeof active, "%04x", c.active_after);
    EXPECT_EQ(drums(com1_left_active), active);
    EXPECT_EQ(drums(com1_right_standby), std::to_string(c.standby_after));
  }
}

// MHz down on the active window: COM1 stops at 118 on its right knob and at 117 on its left
// one, COM2 at 118 on its left knob and never on its right one (the host wraps 118 to 136).
TEST_F(radio1_test, mhz_down_on_the_active_window_stops_by_radio_and_knob) {
  const point com2_right_up{423, 177};
  const struct {
    int unit, transfer;
    uint32_t active;
    point knob;
    uint32_t event;  // 0: none
    uint32_t active_after;
  } cases[] = {
      {0, 0, 0x1800, com1_left_down, ev::com1_mhz_down, 0x3600},
      {0, 0, 0x1750, com1_left_down, 0, 0x1750},
      {0, 1, 0x1800, com1_right_down, 0, 0x1800},
      {0, 1, 0x1900, com1_right_down, ev::com1_mhz_down, 0x1800},
      {1, 0, 0x1800, com2_left_down, 0, 0x1800},
      {1, 0, 0x1900, com2_left_down, ev::com2_mhz_down, 0x1800},
      {1, 1, 0x1800, com2_right_down, ev::com2_mhz_down, 0x3600},
      {1, 1, 0x1900, com2_right_down, ev::com2_mhz_down, 0x1800},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "COM" << c.unit + 1 << " at " << std::hex << c.active << " x " << std::dec
                                    << c.knob.x);
    const int active_token = c.unit == 0 ? token::com1_active_freq_bcd : token::com2_active_freq_bcd;
    host.set_var(c.unit == 0 ? "com1_transfer" : "com2_transfer", c.transfer);
    host.set_bcd(active_token, c.active);
    host.clear_events();
    const int clicks_before = clicks();
    turn(c.knob, right);
    EXPECT_EQ(host.events().size(), c.event == 0 ? 0u : 1u);
    if (c.event != 0) {
      EXPECT_EQ(host.count_events(c.event), 1u);
    }
    EXPECT_EQ(word(active_token), c.active_after);
    EXPECT_EQ(clicks() - clicks_before, c.event == 0 ? 0 : 1);
  }
  // COM2's kHz steps on either knob, each with its own event.
  host.set_var("com2_transfer", 1);
  host.set_bcd(token::com2_active_freq_bcd, 0x1805);
  host.clear_events();
  turn(com2_right_down, left);
  turn(com2_right_up, left);
  ASSERT_EQ(host.events().size(), 2u);
  EXPECT_EQ(host.events()[0].id, ev::com2_khz_down);
  EXPECT_EQ(host.events()[1].id, ev::com2_khz_up);
  EXPECT_EQ(word(token::com2_active_freq_bcd), 0x1805u);
}

TEST_F(radio1_test, transfer_swaps_host_and_standby_and_the_digits_stay_on_their_windows) {
  EXPECT_EQ(drums(com1_left_active), "2150");
  EXPECT_EQ(drums(com1_right_standby), "1870");
  EXPECT_TRUE(host.element("radio1", com1_left_standby).hidden);
  EXPECT_TRUE(host.element("radio1", com1_right_active).hidden);
  EXPECT_FALSE(host.element("radio1", com1_left_light).hidden);
  EXPECT_TRUE(host.element("radio1", com1_right_light).hidden);

  turn(com1_tfr);
  ASSERT_NE(host.last_event(ev::com1_set), nullptr);
  EXPECT_EQ(host.last_event(ev::com1_set)->value, 0x1870u);
  EXPECT_EQ(word(token::com1_active_freq_bcd), 0x1870u);
  EXPECT_EQ(host.var<uint32_t>("com1_standby"), 2150u);
  EXPECT_EQ(drums(com1_left_standby), "2150");
  EXPECT_EQ(drums(com1_right_active), "1870");
  EXPECT_TRUE(host.element("radio1", com1_left_light).hidden);
  EXPECT_FALSE(host.element("radio1", com1_right_light).hidden);
  EXPECT_EQ(clicks(), 1);

  // The knobs follow: the left one now tunes the standby, the right one the host.
  host.clear_events();
  turn(com1_left_up, right);
  EXPECT_TRUE(host.events().empty());
  EXPECT_EQ(host.var<uint32_t>("com1_standby"), 2250u);
  turn(com1_right_up, right);
  EXPECT_EQ(host.count_events(ev::com1_mhz_up), 1u);
  EXPECT_EQ(word(token::com1_active_freq_bcd), 0x1970u);

  turn(com1_tfr);
  turn(com1_tfr);
  EXPECT_EQ(word(token::com1_active_freq_bcd), 0x1970u) << "twice returns";
  EXPECT_EQ(host.var<uint32_t>("com1_standby"), 2250u);

  turn(com2_tfr);
  ASSERT_NE(host.last_event(ev::com2_set), nullptr);
  EXPECT_EQ(host.last_event(ev::com2_set)->value, 0x1870u);
  EXPECT_EQ(host.var<uint32_t>("com2_standby"), 1970u);
}

TEST_F(radio1_test, a_host_word_that_is_no_frequency_moves_nothing_and_keeps_the_standby) {
  for (uint32_t bad : {0x18A0u, 0xFFFFu, 0x0000u, 0xC0DEu}) {
    SCOPED_TRACE(testing::Message() << std::hex << bad);
    for (int token : {token::com1_active_freq_bcd, token::com2_active_freq_bcd, token::nav1_active_freq_bcd,
                      token::nav2_active_freq_bcd, token::adf1_freq_main_bcd}) {
      host.set_bcd(token, bad);
    }
    host.set_bcd(token::adf1_freq_extended_bcd, bad == 0 ? 0 : 0x000F);
    host.clear_events();
    for (point p : {com1_left_down, com1_left_up, com2_left_down, com2_left_up}) {
      for (uint32_t b : {left, right}) turn(p, b);
    }
    for (point p : {nav1_mhz_up, nav1_khz_down, nav1_khz_up, nav2_mhz_down}) turn(p);
    for (point p : adf1_strip) turn(p);
    EXPECT_TRUE(host.events().empty());
    host.set_var("com1_standby", 1870);
    turn(com1_tfr);
    EXPECT_EQ(host.var<uint32_t>("com1_standby"), 1870u) << "a bad word keeps the standby";
    turn(com1_tfr);
    drums(com1_left_active);
    drums(com1_right_active);
    drums(nav1_drums);
    drums(adf1_drums, 5);
  }
}

TEST_F(radio1_test, install_takes_the_host_standby_and_audio_states_it_finds) {
  const struct {
    uint32_t host_standby;
    uint32_t standby;
  } cases[] = {{0x1870, 1870}, {0x1873, 1872}, {0x1879, 1877}, {0x4000, 3697},
               {0x1000, 1800}, {0x18F0, 2345}, {0x0000, 2345}, {0xFFFF, 2345}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.host_standby);
    host.reset();
    host.set_bcd(token::com_standby_freq_bcd, c.host_standby);
    host.set(token::nav1_ident_audio, 1.0);
    host.set(token::nav2_ident_audio, 0.5);
    host.start();
    EXPECT_EQ(host.var<uint32_t>("com1_standby"), c.standby);
    EXPECT_EQ(host.var<uint32_t>("com2_standby"), c.standby);
    EXPECT_EQ(host.var<int>("acp1_nav1"), 1);
    EXPECT_EQ(host.var<int>("acp1_nav2"), 0);
    EXPECT_EQ(host.var<int>("acp2_mkr"), 1);
    EXPECT_EQ(host.var<int>("dme1_power"), 1);
    EXPECT_EQ(host.var<int>("dme2_power"), 1);
  }
}

// ---- NAV -------------------------------------------------------------------------------------

TEST_F(radio1_test, nav_knobs_stop_at_108_117_and_the_ends_of_the_mhz) {
  const struct {
    uint32_t frequency;
    point knob;
    uint32_t event;  // 0: none
    uint32_t after;
  } cases[] = {
      {0x0800, nav1_mhz_down, ev::null_event, 0x0800},
      {0x0900, nav1_mhz_down, ev::nav1_mhz_down, 0x0800},
      {0x1695, nav1_mhz_up, ev::nav1_mhz_up, 0x1795},
      {0x1795, nav1_mhz_up, 0, 0x1795},
      {0x1795, nav1_khz_up, 0, 0x1795},
      {0x0895, nav1_khz_up, 0, 0x0895},
      {0x0850, nav1_khz_up, ev::nav1_khz_up, 0x0855},
      {0x0800, nav1_khz_down, 0, 0x0800},
      {0x0805, nav1_khz_down, ev::nav1_khz_down, 0x0800},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.frequency << " at x " << std::dec << c.knob.x);
    host.set_bcd(token::nav1_active_freq_bcd, c.frequency);
    host.set_var("glideslope_inhibit", 1);
    host.clear_events();
    const int clicks_before = clicks();
    turn(c.knob);
    EXPECT_EQ(host.events().size(), c.event == 0 ? 0u : 1u);
    if (c.event != 0) {
      EXPECT_EQ(host.count_events(c.event), 1u);
      EXPECT_EQ(host.events()[0].value, 0u);
    }
    EXPECT_EQ(clicks() - clicks_before, c.event == 0 || c.event == ev::null_event ? 0 : 1);
    EXPECT_EQ(word(token::nav1_active_freq_bcd), c.after);
    EXPECT_EQ(host.var<int>("glideslope_inhibit"), 0) << "any NAV knob clears the inhibit";
    char shown[5];
    std::snprintf(shown, sizeof shown, "%04x", c.after);
    EXPECT_EQ(drums(nav1_drums), shown);
  }
  host.set_bcd(token::nav2_active_freq_bcd, 0x1000);
  turn(nav2_mhz_down);
  EXPECT_EQ(host.count_events(ev::nav2_mhz_down), 1u);
  EXPECT_EQ(drums(nav2_drums), "0900");
}

// ---- ADF -------------------------------------------------------------------------------------

TEST_F(radio1_test, adf1_half_khz_steps_land_on_the_next_half_khz_for_every_tenths_digit) {
  for (uint32_t t = 0; t <= 9; ++t) {
    for (bool up : {false, true}) {
      SCOPED_TRACE(testing::Message() << "353." << t << (up ? " up" : " down"));
      host.set_bcd(token::adf1_freq_main_bcd, 0x0353);
      host.set_bcd(token::adf1_freq_extended_bcd, t);
      host.clear_events();
      turn(adf1_strip[up ? 3 : 2]);
      const uint32_t tenths_event = up ? ev::adf1_tenths_up : ev::adf1_tenths_down;
      const uint32_t steps =
          up ? (t == 0 || t == 5 ? 5 : (t < 5 ? 5 - t : 10 - t)) : (t == 0 || t == 5 ? 5 : (t < 5 ? t : t - 5));
      EXPECT_EQ(host.count_events(tenths_event), steps);
      // The frequency the host ends on: the half kHz above or below.
      const uint32_t tenths_x10 = 3530 + t;
      const uint32_t target = up ? (tenths_x10 / 5 + 1) * 5 : ((tenths_x10 + 4) / 5 - 1) * 5;
      const uint32_t units_events = host.count_events(up ? ev::adf1_units_up : ev::adf1_units_down);
      EXPECT_EQ(units_events, target / 10 != 353 ? 1u : 0u);
      EXPECT_EQ(host.events().size(), steps + units_events);
      const uint32_t main_word = word(token::adf1_freq_main_bcd);
      const uint32_t shown = ((main_word >> 8) & 0xF) * 1000 + ((main_word >> 4) & 0xF) * 100 + (main_word & 0xF) * 10 +
                             (word(token::adf1_freq_extended_bcd) & 0xF);
      EXPECT_EQ(shown, target);
      EXPECT_EQ(drums(adf1_drums, 5), "0" + std::to_string(target));
    }
  }
}

TEST_F(radio1_test, adf1_hundreds_stop_at_2_and_16_and_a_stray_tenths_nibble_sends_nothing) {
  host.set_bcd(token::adf1_freq_main_bcd, 0x0250);
  turn(adf1_strip[0]);
  turn(adf1_strip[1]);
  EXPECT_EQ(host.count_events(ev::adf1_hundreds_down), 0u);
  EXPECT_EQ(host.count_events(ev::adf1_tens_down), 1u);
  host.set_bcd(token::adf1_freq_main_bcd, 0x0650);
  host.set_bcd(token::adf1_freq_extended_bcd, 0x0100);  // 1650.0
  turn(adf1_strip[5]);
  EXPECT_EQ(host.count_events(ev::adf1_hundreds_up), 0u);
  EXPECT_EQ(drums(adf1_drums, 5), "16500");
  host.set_bcd(token::adf1_freq_main_bcd, 0x0550);
  host.set_bcd(token::adf1_freq_extended_bcd, 0x0100);
  turn(adf1_strip[5]);
  EXPECT_EQ(host.count_events(ev::adf1_hundreds_up), 1u);
  EXPECT_EQ(drums(adf1_drums, 5), "16500");
  host.clear_events();
  host.set_bcd(token::adf1_freq_extended_bcd, 0x010B);
  turn(adf1_strip[2]);
  turn(adf1_strip[3]);
  EXPECT_TRUE(host.events().empty());
}

TEST_F(radio1_test, adf2_parts_stop_or_wrap_and_the_frequency_is_their_sum) {
  const struct {
    uint32_t thousands, hundreds, tenths;
    int strip;
    uint32_t after_thousands, after_hundreds, after_tenths;
  } cases[] = {
      {2000, 600, 40, 0, 2000, 600, 40},   {3000, 600, 40, 0, 2000, 600, 40}, {16000, 600, 40, 5, 16000, 600, 40},
      {15000, 600, 40, 5, 16000, 600, 40}, {3000, 0, 40, 1, 3000, 900, 40},   {3000, 900, 40, 4, 3000, 0, 40},
      {3000, 600, 0, 2, 3000, 600, 95},    {3000, 600, 95, 3, 3000, 600, 0},  {3000, 600, 40, 3, 3000, 600, 45},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.thousands << "+" << c.hundreds << "+" << c.tenths << " strip " << c.strip);
    host.set_var("adf2_thousands", c.thousands);
    host.set_var("adf2_hundreds", c.hundreds);
    host.set_var("adf2_tenths", c.tenths);
    const int clicks_before = clicks();
    turn(adf2_strip[c.strip]);
    EXPECT_EQ(host.var<uint32_t>("adf2_thousands"), c.after_thousands);
    EXPECT_EQ(host.var<uint32_t>("adf2_hundreds"), c.after_hundreds);
    EXPECT_EQ(host.var<uint32_t>("adf2_tenths"), c.after_tenths);
    const bool moved = c.after_thousands != c.thousands || c.after_hundreds != c.hundreds || c.after_tenths != c.tenths;
    EXPECT_EQ(clicks() - clicks_before, moved ? 1 : 0) << "a step against a stop plays nothing";
    if (moved) {
      const uint32_t sum = c.after_thousands + c.after_hundreds + c.after_tenths;
      EXPECT_EQ(host.var<uint32_t>("adf2_frequency"), sum);
      char shown[6];
      std::snprintf(shown, sizeof shown, "%05u", sum);
      EXPECT_EQ(drums(adf2_drums, 5), shown);
    }
  }
  EXPECT_TRUE(host.events().empty());
}

// ---- Tests, switches and lights --------------------------------------------------------------

TEST_F(radio1_test, test_buttons_start_their_timers_only_with_ac_power_and_the_timers_run_out) {
  const struct {
    point button;
    const char* timer;
    int end;
  } cases[] = {{nav1_vor_test, "nav1_test_flag_timer", 16},
               {nav1_up_test, "nav1_test_up_timer", 16},
               {nav2_down_test, "nav2_test_down_timer", 16},
               {nav1_dme_test, "dme1_test_timer", 270},
               {adf1_test, "adf1_test_timer", 18}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timer);
    powered(false);
    ASSERT_TRUE(press(c.button));
    EXPECT_EQ(host.var<int>(c.timer), c.end);
    powered(true);
    ASSERT_TRUE(press(c.button, repeat));
    EXPECT_EQ(host.var<int>(c.timer), 0);
    host.run_frames(c.end - 1);
    EXPECT_EQ(host.var<int>(c.timer), c.end - 1);
    host.run_frames(5);
    EXPECT_EQ(host.var<int>(c.timer), c.end);
  }
}

TEST_F(radio1_test, switches_step_within_their_positions) {
  turn(adf1_function_down);
  turn(adf1_function_down);
  turn(adf1_function_down);
  EXPECT_EQ(host.var<int>("adf1_function"), 0);
  EXPECT_EQ(host.element("radio1", 8).value, 0.0);
  turn(dme1_up);
  turn(dme1_up);
  EXPECT_EQ(host.var<int>("dme1_power"), 2);
  EXPECT_EQ(host.element("radio1", 62).value, 0.0) << "O'RIDE is the switch's upper image";
  turn(dme1_down);
  turn(dme1_down);
  turn(dme1_down);
  EXPECT_EQ(host.var<int>("dme1_power"), 0);
  EXPECT_TRUE(host.element("radio1", dme1_hold_light).hidden);
  turn(dme1_hold);
  EXPECT_FALSE(host.element("radio1", dme1_hold_light).hidden);
  powered(false);
  host.run_frames(1);
  EXPECT_TRUE(host.element("radio1", dme1_hold_light).hidden);
}

TEST_F(radio1_test, audio_selector_lights_its_transmitter_and_steps_click_only_when_they_move) {
  for (int i = 0; i < 4; ++i) turn(acp1_selector_down);
  EXPECT_EQ(host.var<int>("acp1_selector"), 0);
  EXPECT_EQ(plays("Vel732_acp_selector.wav"), 2);
  for (int position = 1; position <= 6; ++position) {
    turn(acp1_selector_up);
    for (int light = 0; light < 4; ++light) {
      EXPECT_EQ(host.element("radio1", transmitter_1_lights + 2 * light).hidden, position != light + 2)
          << "position " << position << " light " << light;
    }
  }
  turn(acp1_selector_up);
  EXPECT_EQ(plays("Vel732_acp_selector.wav"), 8);
  turn(acp1_filter_down);
  turn(acp1_filter_down);
  EXPECT_EQ(host.var<int>("acp1_filter"), 0);
  EXPECT_EQ(plays("Vel732_acp_toggle_off.wav"), 1);
}

TEST_F(radio1_test, lighting_overlays_follow_their_knobs_with_ac_power_and_a_lit_host_panel) {
  EXPECT_TRUE(host.element("radio1", panel_overlay).hidden);
  turn(panel_knob);
  EXPECT_EQ(host.var<int>("panel_lighting_switch_a"), 1);
  EXPECT_FALSE(host.element("radio1", panel_overlay).hidden);
  EXPECT_TRUE(host.element("radio1", flood_overlay).hidden);
  host.set_var("host_panel_dark", 1);
  host.run_frames(1);
  EXPECT_TRUE(host.element("radio1", panel_overlay).hidden);
  EXPECT_TRUE(host.element("radio1", com1_left_light).hidden);
  host.set_var("host_panel_dark", 0);
  powered(false);
  host.run_frames(1);
  EXPECT_TRUE(host.element("radio1", panel_overlay).hidden);
}

TEST_F(radio1_test, cabin_door_lock_releases_without_power_and_lights_after_its_press) {
  host.set_var("sounds_enabled", 0);
  turn(door_switch);
  EXPECT_EQ(plays("Vel732_cabin_door_switch.wav"), 1) << "the door click does not wait for sounds";
  EXPECT_EQ(host.var<int>("cabin_door_locked"), 1);
  host.run_frames(6);
  EXPECT_TRUE(host.element("radio1", door_bright).hidden) << "dark while the press timer runs";
  host.run_frames(2);
  EXPECT_FALSE(host.element("radio1", door_bright).hidden);
  EXPECT_TRUE(host.element("radio1", door_dim).hidden);
  host.set_var("master_lights_switch", 0);
  host.run_frames(1);
  EXPECT_FALSE(host.element("radio1", door_dim).hidden);
  EXPECT_TRUE(host.element("radio1", door_bright).hidden);
  powered(false);
  turn(door_switch);
  EXPECT_EQ(host.var<int>("cabin_door_locked"), 0);
  powered(true);
  host.set_var("master_lights_switch", 2);
  host.run_frames(10);
  EXPECT_FALSE(host.element("radio1", door_bright).hidden) << "TEST lights it unlocked";

  turn(release_button);
  EXPECT_EQ(host.var<int>("release_button_press_timer"), 1);
  host.run_frames(10);
  EXPECT_EQ(host.var<int>("release_button_press_timer"), 8) << "counts back to 8";
}

// ---- Keeping the host in step ----------------------------------------------------------------

TEST_F(radio1_test, host_audio_states_follow_the_captains_panel_one_event_per_update_until_the_host_agrees) {
  turn(acp1_nav1);
  EXPECT_EQ(host.count_events(ev::nav1_ident_on), 1u);
  EXPECT_EQ(host.get(token::nav1_ident_audio), 1.0);
  host.run_frames(5);
  EXPECT_EQ(host.count_events(ev::nav1_ident_on), 1u) << "the host agrees: no more events";
  EXPECT_EQ(plays("Vel732_acp_toggle_on.wav"), 1);

  host.set_event_behaviour(ev::marker_audio_set, {});  // a host that does not answer
  turn(acp1_mkr);
  host.run_frames(3);
  EXPECT_EQ(host.count_events(ev::marker_audio_set), 4u);
  EXPECT_EQ(host.last_event(ev::marker_audio_set)->value, 1u);

  turn(acp1_adf1);
  EXPECT_EQ(host.get(token::adf_ident_audio), 1.0);
  host.clear_events();
  turn(acp1_filter_down);  // VOICE
  EXPECT_EQ(host.count_events(ev::nav1_ident_off), 1u);
  EXPECT_EQ(host.count_events(ev::adf_ident_off), 1u);
  EXPECT_EQ(host.count_events(ev::marker_audio_set), 0u) << "the host never took the marker on";

  // Without AC the idents go off; the ADF's only from exactly 1.0.
  host.set_var("acp1_filter", 1);
  host.run_frames(1);
  host.set(token::adf_ident_audio, 0.5);
  host.clear_events();
  powered(false);
  host.run_frames(2);
  EXPECT_EQ(host.count_events(ev::nav1_ident_off), 1u);
  EXPECT_EQ(host.count_events(ev::adf_ident_off), 0u);
  EXPECT_EQ(host.get(token::adf_ident_audio), 0.5);
}

TEST_F(radio1_test, transmitter_states_follow_the_selectors) {
  turn(acp1_selector_up);  // 3
  EXPECT_EQ(host.count_events(ev::com1_transmit_select), 1u);
  host.run_frames(3);
  EXPECT_EQ(host.count_events(ev::com1_transmit_select), 1u);
  turn(acp2_selector_up);
  turn(acp2_selector_up);  // 4
  EXPECT_EQ(host.count_events(ev::com_receive_both_set), 1u);
  EXPECT_EQ(host.last_event(ev::com_receive_both_set)->value, 1u);
  turn(acp1_selector_up);  // 4 and 4
  EXPECT_EQ(host.count_events(ev::com2_transmit_select), 1u);
  EXPECT_EQ(host.count_events(ev::com_receive_both_set), 2u);
  EXPECT_EQ(host.last_event(ev::com_receive_both_set)->value, 0u);
  host.run_frames(3);
  EXPECT_EQ(host.count_events(ev::com_receive_both_set), 2u);
}

TEST_F(radio1_test, absurd_host_states_read_as_off_or_on_and_never_upset_the_panel) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double bad : {nan, inf, -inf, 1e300}) {
    SCOPED_TRACE(bad);
    for (int token :
         {token::nav1_ident_audio, token::nav2_ident_audio, token::adf_ident_audio, token::marker_audio,
          token::transmit_receive_state_1, token::transmit_receive_state_2, token::transmit_receive_state_3}) {
      host.set(token, bad);
    }
    host.clear_events();
    host.run_frames(3);
    const bool off = bad != bad;  // NaN reads as off, anything else as on
    EXPECT_EQ(host.count_events(ev::nav1_ident_off), off ? 0u : 1u);
    EXPECT_EQ(host.count_events(ev::adf_ident_off), 0u) << "the ADF ident goes off only from 1.0";
    EXPECT_EQ(host.count_events(ev::com_receive_both_set), off ? 0u : 1u);
  }
}

// ---- Clicks and the panel's life ---------------------------------------------------------------

TEST_F(radio1_test, held_knobs_repeat_the_button_that_started_the_hold) {
  host.set_bcd(token::com1_active_freq_bcd, 0x1800);
  turn(com1_left_up, right);
  turn(com1_left_up, repeat);
  turn(com1_left_up, repeat);
  EXPECT_EQ(host.count_events(ev::com1_mhz_up), 3u);
  EXPECT_EQ(word(token::com1_active_freq_bcd), 0x2100u);
  turn(com1_left_up, left);
  turn(com1_left_up, repeat);
  EXPECT_EQ(host.count_events(ev::com1_khz_up), 2u);
  host.set_bcd(token::adf1_freq_main_bcd, 0x0350);
  turn(adf1_strip[4], repeat);
  EXPECT_EQ(host.count_events(ev::adf1_tens_up), 1u);
}

TEST_F(radio1_test, host_event_areas_fire_by_themselves_and_close_shuts_the_window) {
  ASSERT_TRUE(press(rudder_left, repeat));
  ASSERT_NE(host.last_event(ev::rudder_trim_left), nullptr);
  EXPECT_TRUE(host.last_event(ev::rudder_trim_left)->from_mouse);
  host.clear_panel();
  std::string error;
  ASSERT_TRUE(host.load_panel(cvtest::bundled_panel, error)) << error;
  host.start();
  EXPECT_FALSE(press(close_box)) << "the Radios window starts closed";
  ASSERT_TRUE(host.click("toggle_radio", 5, 5));
  EXPECT_TRUE(host.window_visible("Radios"));
  EXPECT_FALSE(host.click("radio1", 238, 4)) << "no area there";
  ASSERT_TRUE(press(close_box));
  EXPECT_FALSE(host.window_visible("Radios"));
}

TEST_F(radio1_test, clicks_before_the_first_draw_work_and_sounds_live_from_install_to_kill) {
  host.reset();
  host.set_bcd(token::com1_active_freq_bcd, 0x1800);
  host.start();
  int loads = 0;
  for (const cvsound::call& c : cvsound::calls()) loads += c.what == cvsound::op::load && c.result != 0 ? 1 : 0;
  EXPECT_EQ(loads, 8);
  powered(true);
  ASSERT_TRUE(press(com1_test));
  ASSERT_TRUE(press(acp1_ptt));
  EXPECT_EQ(plays("Vel732_comm_test.wav"), 0) << "sounds off";
  host.set_var("sounds_enabled", 1);
  ASSERT_TRUE(press(com1_test));
  ASSERT_TRUE(press(acp1_ptt));
  powered(false);
  ASSERT_TRUE(press(com1_test));
  ASSERT_TRUE(press(acp1_ptt));
  EXPECT_EQ(plays("Vel732_comm_test.wav"), 1);
  EXPECT_EQ(plays("Vel732_ptt.wav"), 1);
  ASSERT_TRUE(press(com1_left_up, right));
  EXPECT_EQ(host.count_events(ev::com1_mhz_up), 1u);
  host.stop();
  EXPECT_EQ(cvsound::live_sounds(), 0);
}

}  // namespace
