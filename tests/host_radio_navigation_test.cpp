// The RMI, its DME windows, the marker lights, the comparator and the marker switch
// through the host: card and needles per selector, power and test; distances from the
// offset server's positions; keying; warnings and their acknowledgement.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "links/offsets.h"
#include "module/host_tokens.h"
#include "tests/host_fixture.h"
#include "tests/sound_calls.h"

namespace {

namespace link = cv::link;
constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// rmi steps: overlay 1, card 2, needle 2 at 3, needle 1 at 4, selectors 8 and 9, DME 1
// drums 10-13, DME 2 drums 14-17, shutters 18 and 19, needle flags 20 (1) and 21 (2),
// HDG flag 22.
class radio_navigation_test : public cvtest::host_test {
 protected:
  void place_rmi() {
    host.place("rmi");
    host.set_var("ac_standby_bus", 28);
    host.set_var("xfr_bus_2", 28);
    host.set_var("ac_bus_1", 28);
    host.set_var("dme1_power", 1);
    host.set_var("dme2_power", 1);
  }
  void position(double lat, double lon) {
    host.offsets().poke<int64_t>(link::latitude.address, std::llround(lat * 10001750.0 * std::ldexp(1.0, 32) / 90.0));
    host.offsets().poke<int64_t>(link::longitude.address, std::llround(lon * std::ldexp(1.0, 64) / 360.0));
  }
  void station_1(double lat, double lon, int16_t elevation, uint8_t status = 1) {
    host.offsets().poke<int32_t>(link::nav1_dme_latitude.address,
                                 static_cast<int32_t>(std::lround(lat * 10001750.0 / 90.0)));
    host.offsets().poke<int32_t>(link::nav1_dme_longitude.address,
                                 static_cast<int32_t>(std::llround(lon * std::ldexp(1.0, 32) / 360.0)));
    host.offsets().poke<int16_t>(link::nav1_dme_elevation.address, elevation);
    host.offsets().poke<uint8_t>(link::nav1_status.address, status);
  }
  void station_2(double lat, double lon, int32_t elevation, uint8_t status = 1) {
    host.offsets().poke<int32_t>(link::nav2_dme_latitude.address,
                                 static_cast<int32_t>(std::lround(lat * 10001750.0 / 90.0)));
    host.offsets().poke<int32_t>(link::nav2_dme_longitude.address,
                                 static_cast<int32_t>(std::llround(lon * std::ldexp(1.0, 32) / 360.0)));
    host.offsets().poke<int32_t>(link::nav2_dme_elevation.address, elevation);
    host.offsets().poke<uint8_t>(link::nav2_status.address, status);
  }
  // What a DME window shows: its four drums, '-' for a blank one.
  std::string window(int unit) const {
    std::string s;
    for (int i = 0; i < 4; ++i) {
      const double v = host.element("rmi", 9 + 4 * unit + i).y;
      s += v == 10.0 ? '-' : static_cast<char>('0' + static_cast<int>(v));
    }
    return s;
  }
  double value(const char* gauge, int step) const { return host.element(gauge, step).value; }
  double y(const char* gauge, int step) const { return host.element(gauge, step).y; }
  bool hidden(const char* gauge, int step) const { return host.element(gauge, step).hidden; }
};

TEST_F(radio_navigation_test, dme_distances_from_the_positions_one_station_a_pass) {
  ASSERT_TRUE(host.outside().link_open());
  place_rmi();
  host.set(token::nav1_signal, 1);
  host.set(token::nav2_signal, 1);
  host.set(token::ground_elevation_m, 300);
  position(47.0, 8.0);
  station_1(48.0, 8.0, 300);         // one degree north, at the ground's elevation
  station_2(47.0, 8.0, 300 + 1609);  // overhead, a statute mile up
  host.run_frames(1);
  EXPECT_NEAR(host.var<double>("dme1_distance"), 60.0, 1e-3);
  EXPECT_EQ(window(0), "----") << "drums take the distances at the NAV2 pass";
  host.run_frames(1);
  EXPECT_NEAR(host.var<double>("dme2_distance"), 1609 * 0.000621371192, 1e-6);
  EXPECT_EQ(window(0), "0600");
  EXPECT_EQ(window(1), "0009");
  station_2(47.0, 8.0, 300);
  host.run_frames(2);
  EXPECT_NEAR(host.var<double>("dme2_distance"), 0.0, 1e-3) << "overhead: 0, not NaN";
  EXPECT_EQ(window(1), "0000");
  host.run_frames(4);
  EXPECT_EQ(y("rmi", 17), 0) << "open with power and a signal";
  // A station that fails its status test reads 0, 000.0 under a signal; garbage positions
  // never show a number that is not one.
  station_1(48.0, 8.0, 300, 9);
  host.offsets().poke<int64_t>(link::latitude.address, INT64_MIN);
  host.offsets().poke<int64_t>(link::longitude.address, INT64_MAX);
  host.offsets().poke<int32_t>(link::nav2_dme_latitude.address, INT32_MAX);
  host.offsets().poke<int32_t>(link::nav2_dme_elevation.address, INT32_MIN);
  host.run_frames(2);
  EXPECT_EQ(host.var<double>("dme1_distance"), 0.0);
  EXPECT_EQ(window(0), "0000") << "under a signal without a usable station";
  EXPECT_EQ(host.var<double>("dme2_distance"), 999.9);
  EXPECT_EQ(window(1), "9999");
  host.set(token::nav1_signal, 0);
  host.run_frames(2);
  EXPECT_EQ(window(0), "----") << "no signal";
  host.outside().link_close();
  host.run_frames(2);
  EXPECT_EQ(host.var<double>("dme2_distance"), 0.0) << "no link: no usable station";
  EXPECT_EQ(window(1), "0000");
}

TEST_F(radio_navigation_test, dme_windows_blank_off_show_zeros_under_test_and_shutters_follow_bus_and_signal) {
  place_rmi();
  host.set(token::nav1_signal, 0);
  host.run_frames(2);
  EXPECT_EQ(window(0), "----");
  EXPECT_EQ(y("rmi", 17), 10) << "closed without a signal";
  host.set_var("dme1_test_timer", 0);
  for (int pass = 0; pass < 270; ++pass) {
    host.run_frames(1);
    host.set_var("dme1_test_timer", pass + 1);  // as the radio panel counts it
    ASSERT_EQ(window(0), "0000") << pass;
  }
  EXPECT_EQ(y("rmi", 17), 0) << "the shutter opens during the test even without a signal";
  host.run_frames(1);
  EXPECT_EQ(window(0), "----");
  host.run_frames(4);
  EXPECT_EQ(y("rmi", 17), 10);
  host.set_var("dme2_power", 0);
  host.set_var("dme2_test_timer", 0);
  host.set(token::nav2_signal, 1);
  host.run_frames(1);
  EXPECT_EQ(window(1), "----") << "switched to STBY: blank even under test";
  host.set_var("dme2_power", 1);
  host.set_var("xfr_bus_2", 0);
  host.run_frames(1);
  EXPECT_EQ(window(1), "----") << "no bus";
  EXPECT_EQ(y("rmi", 18), 10);
}

TEST_F(radio_navigation_test, card_follows_heading_and_true_correction_and_holds_without_standby_power) {
  place_rmi();
  host.set_var("magvar_deg", -7.6);
  const struct {
    double heading;
    bool true_selected;
    double card;
  } rows[] = {{30, false, 30},   {30, true, 22.4},  {3, true, 355.4},        {720.5, false, 0.5},
              {-90, false, 270}, {inf, false, 270}, {nan_value, false, 270}, {1e300, false, -1}};
  for (const auto& r : rows) {
    host.set(token::heading_deg, r.heading);
    host.set_var("compass_true_selected", r.true_selected ? 1 : 0);
    host.run_frames(1);
    const double card = host.var<double>("rmi_card_heading");
    if (r.card >= 0) {
      EXPECT_NEAR(card, r.card, 1e-9) << r.heading;
    } else {
      EXPECT_TRUE(card >= 0.0 && card < 360.0) << r.heading << " gives " << card;
    }
    EXPECT_EQ(host.element("rmi", 2).rotation, std::trunc(card));
  }
  EXPECT_TRUE(hidden("rmi", 21));
  host.set(token::heading_deg, 100);
  host.set_var("ac_standby_bus", 0);
  host.run_frames(1);
  EXPECT_FALSE(hidden("rmi", 21)) << "HDG flag";
  EXPECT_NE(host.var<double>("rmi_card_heading"), 100.0);
}

TEST_F(radio_navigation_test, needles_per_selector_power_signal_and_tests) {
  place_rmi();
  host.set(token::vor1_bearing_deg, 45);
  host.set(token::vor2_bearing_deg, 300);
  host.set(token::adf1_bearing_deg, 200);
  host.set(token::nav1_signal, 1);
  host.set(token::nav2_signal, 1);
  host.set(token::adf1_signal, 1);
  host.run_frames(1);
  EXPECT_EQ(value("rmi", 4), -45);
  EXPECT_EQ(value("rmi", 3), 210);
  EXPECT_TRUE(hidden("rmi", 19));
  EXPECT_TRUE(hidden("rmi", 20));
  // The NAV tests swing both to 90; on an ILS at the test's end they point up.
  host.set_var("nav1_test_flag_timer", 3);
  host.set_var("nav2_test_flag_timer", 3);
  host.run_frames(1);
  EXPECT_EQ(value("rmi", 4), 90);
  EXPECT_EQ(value("rmi", 3), 90);
  host.set_var("nav1_test_flag_timer", 16);
  host.set_var("nav2_test_flag_timer", 16);
  host.set_var("nav1_ils_tuned", 1);
  host.set_var("nav2_ils_tuned", 1);
  host.run_frames(1);
  EXPECT_EQ(value("rmi", 4), 0);
  EXPECT_EQ(value("rmi", 3), 0);
  host.set_var("nav1_ils_tuned", 0);
  host.set_var("nav2_ils_tuned", 0);
  // A bearing that is not a number, or no signal, leaves the needle where it was.
  host.set(token::vor1_bearing_deg, nan_value);
  host.set(token::vor2_bearing_deg, 120);
  host.set(token::nav2_signal, 0);
  host.run_frames(1);
  EXPECT_EQ(value("rmi", 4), 0);
  EXPECT_EQ(value("rmi", 3), 0);
  host.set(token::vor1_bearing_deg, 405);
  host.set_var("ac_bus_1", 0);
  host.run_frames(1);
  EXPECT_EQ(value("rmi", 4), 0) << "no AC generator bus";
  host.set_var("ac_bus_1", 28);
  host.run_frames(1);
  EXPECT_EQ(value("rmi", 4), -45) << "405 is 45";
  // ADF on both: needle 2 moves with no power at all; needle 1 wants power, ADF mode and
  // a signal, and shows 225 during the ADF test.
  host.click("rmi", 106, 135);
  host.click("rmi", 20, 135);
  host.set_var("ac_bus_1", 0);
  host.set_var("xfr_bus_2", 0);
  host.set_var("ac_standby_bus", 0);
  host.set(token::adf1_bearing_deg, 10);
  host.run_frames(1);
  EXPECT_EQ(value("rmi", 3), -80);
  EXPECT_EQ(value("rmi", 4), -45);
  EXPECT_FALSE(hidden("rmi", 19));
  EXPECT_FALSE(hidden("rmi", 20));
  host.set_var("ac_bus_1", 28);
  host.set_var("ac_standby_bus", 28);
  host.set_var("adf1_test_timer", 5);
  host.run_frames(1);
  EXPECT_EQ(value("rmi", 4), 225);
  EXPECT_TRUE(hidden("rmi", 19)) << "ADF with a signal on the standby bus";
  host.set_var("adf1_test_timer", 18);
  host.set_var("adf1_function", 1);
  host.run_frames(1);
  EXPECT_EQ(value("rmi", 4), 225) << "not in ADF mode: kept";
  host.set_var("adf1_function", 2);
  host.run_frames(1);
  EXPECT_EQ(value("rmi", 4), -80);
  EXPECT_EQ(value("rmi", 7), 0);
  EXPECT_EQ(value("rmi", 8), 0);
}

TEST_F(radio_navigation_test, selectors_and_marker_switch_click_with_cockpit_sounds_off) {
  host.place("rmi");
  host.place("marker_switch");
  host.set_var("sounds_enabled", 0);
  host.run_frames(1);
  host.click("rmi", 106, 135);
  host.click("marker_switch", 130, 19);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("rmi_needle_2_vor"), 0);
  EXPECT_EQ(host.var<int>("rmi_needle_1_vor"), 1);
  EXPECT_EQ(host.var<int>("marker_sensitivity_low"), 1);
  EXPECT_EQ(value("marker_switch", 2), 1);
  EXPECT_EQ(cvtest::play_frames("Vel732_double_click.wav").size(), 1u);
  EXPECT_EQ(cvtest::play_frames("Vel732_toggle_light.wav").size(), 1u);
}

// omi steps: outer dim 1, outer bright 2, middle 3, inner 4.
TEST_F(radio_navigation_test, marker_lights_key_in_their_rhythms) {
  host.place("omi");
  auto lights = [&] {
    std::string s;
    for (int step = 1; step <= 4; ++step) s += hidden("omi", step) ? '.' : "abmi"[step - 1];
    return s;
  };
  const struct {
    double beacon;
    const char* passes;  // what each pass shows, a pass a group
  } rows[] = {
      {1, ".b.. .b.. .b.. a... .... .... .... .... a... .b.."},
      {2, "..m. ..m. .... .... .... ..m. .... .... .... .... ..m."},
      {3, "...i ...i .... .... ...i"},
      {7, "...."},
      {nan_value, "...."},
  };
  for (const auto& r : rows) {
    host.set(token::marker_beacon_state, 0);
    host.run_frames(1);
    EXPECT_EQ(lights(), "....");
    host.set(token::marker_beacon_state, r.beacon);
    const std::string want = r.passes;
    std::string seen;
    for (size_t p = 0; p < (want.size() + 1) / 5; ++p) {
      host.run_frames(1);
      seen += (p != 0 ? " " : "") + lights();
    }
    EXPECT_EQ(seen, want) << r.beacon;
  }
}

// comparator steps: VG 5 and 6, GS 7 and 8, LOC 9 and 10 (first image, second image).
TEST_F(radio_navigation_test, ils_comparator_warns_below_762_m_on_differing_localizers_and_a_click_acknowledges) {
  host.place("comparator");
  host.set_var("nav1_ils_tuned", 1);
  host.set_var("nav2_ils_tuned", 1);
  host.set_bcd(token::nav1_active_freq_bcd, 0x0990);
  host.set_bcd(token::nav2_active_freq_bcd, 0x1030);
  host.set(token::radio_height_m, 800);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("ils_comparator_state"), 0) << "at 800 m";
  host.set(token::radio_height_m, 700);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("ils_comparator_state"), 2);
  EXPECT_FALSE(hidden("comparator", 8));
  EXPECT_FALSE(hidden("comparator", 10));
  EXPECT_TRUE(hidden("comparator", 7));
  host.click("comparator", 90, 13);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("ils_comparator_state"), 1);
  EXPECT_FALSE(hidden("comparator", 7));
  EXPECT_TRUE(hidden("comparator", 8));
  host.set_var("nav1_ils_tuned", 0);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("ils_comparator_state"), 1) << "NAV1 off ILS, NAV2 on ILS below 762 m: unchanged";
  host.set_var("nav1_ils_tuned", 1);
  host.set_bcd(token::nav2_active_freq_bcd, 0x0990);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("ils_comparator_state"), 0) << "the same frequency on both";
  EXPECT_TRUE(hidden("comparator", 7));
  host.set_bcd(token::nav2_active_freq_bcd, 0x1030);
  host.set(token::radio_height_m, nan_value);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("ils_comparator_state"), 0) << "no radio height, no comparison";
}

TEST_F(radio_navigation_test, vg_comparator_warns_during_the_adi_test) {
  host.place("comparator");
  host.set_var("adi_test_timer", 4);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("vg_comparator_state"), 2);
  EXPECT_FALSE(hidden("comparator", 6));
  host.click("comparator", 10, 10);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("vg_comparator_state"), 1);
  EXPECT_FALSE(hidden("comparator", 5));
  host.set_var("adi_test_timer", 18);
  host.run_frames(1);
  EXPECT_EQ(host.var<int>("vg_comparator_state"), 0);
  EXPECT_TRUE(hidden("comparator", 5));
  for (int step : {1, 2, 3, 4}) EXPECT_TRUE(hidden("comparator", step)) << "MON PWR and HDG stay dark";
}

}  // namespace

namespace {

// Every input these instruments read, fed what no host should send: nothing they publish
// or show stops being a number or leaves its range (the fixture checks the shared state
// after every frame).
TEST_F(radio_navigation_test, hostile_inputs_in_every_token_the_instruments_read) {
  for (const char* gauge : {"systems", "asi", "altimeter", "vsi", "ra", "rmi", "omi", "comparator", "marker_switch"}) {
    host.place(gauge);
  }
  const int tokens[] = {token::altitude_ft,           token::altimeter_setting_inhg,
                        token::altimeter_setting_hpa, token::vertical_speed_raw,
                        token::radio_height_m,        token::heading_deg,
                        token::vor1_bearing_deg,      token::vor2_bearing_deg,
                        token::adf1_bearing_deg,      token::nav1_signal,
                        token::nav2_signal,           token::adf1_signal,
                        token::second_airspeed_raw,   token::marker_beacon_state,
                        token::ground_elevation_m,    token::on_ground};
  host.start();
  for (double bad : {nan_value, inf, -inf, 1e300, -1e300}) {
    for (int t : tokens) host.set(t, bad);
    host.run_frames(3);
    for (const char* gauge : {"asi", "altimeter", "vsi", "ra", "rmi"}) {
      for (int step = 0; step < host.element_count(gauge); ++step) {
        const auto e = host.element(gauge, step);
        if (!e.drawn) continue;
        EXPECT_TRUE(std::isfinite(e.value) && std::isfinite(e.y) && std::isfinite(e.rotation))
            << gauge << " " << step << " with " << bad;
      }
    }
    host.click("altimeter", 6, 140);
    host.click("asi", 75, 75);
    host.click("ra", 56, 67);
  }
}

}  // namespace
