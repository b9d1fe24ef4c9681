// The mode annunciator panel through the host: each light's condition, the two test
// halves going out by threshold, DIM and BRT, and a panel without power.
#include <string>
#include <vector>

#include "tests/host_fixture.h"

namespace {

constexpr uint32_t left = cv::abi::mouse_left_single, repeat = cv::abi::mouse_down_repeat;

enum light {
  fd_vor_loc_amber,
  fd_vor_loc_green,
  fd_gs_amber,
  fd_gs_green,
  fd_go_around_green,
  ap_vor_loc_amber,
  ap_vor_loc_green,
  ap_gs_amber,
  ap_gs_green,
  blank_amber,
  blank_green,
  go_around_amber,
  go_around_green,
  light_count
};

class mode_annunciator_test : public cvtest::host_test {
 protected:
  void SetUp() override {
    host_test::SetUp();
    ASSERT_TRUE(host.place("apd"));
    host.start();
    host.set(cv::token::panel_power, 1);
    host.set_var("ap_mode_selector", 0);
    host.set_var("fd_mode", 1);
  }
  // 0 dark, 1 dim, 2 bright.
  int shows(int k) const {
    const bool dim = !host.element("apd", 1 + 2 * k).hidden, bright = !host.element("apd", 2 + 2 * k).hidden;
    EXPECT_FALSE(dim && bright) << k;
    return dim ? 1 : bright ? 2 : 0;
  }
  // The lights lit now, as a string of 0 and 1 in light order.
  std::string lit() const {
    std::string s;
    for (int k = 0; k < light_count; ++k) s += shows(k) != 0 ? '1' : '0';
    return s;
  }
};

TEST_F(mode_annunciator_test, each_light_by_its_condition) {
  struct row {
    const char* what;
    int fd_mode, course, gs, request, ap_mode, ap_course, ap_gs;
    const char* lit;  // light order: FD VOR/LOC a g, GS a g, GA g; AP VOR/LOC a g, GS a g; blank a g; GA a g
  };
  const row rows[] = {
      {"nothing armed", 1, 0, 0, 0, 0, 0, 0, "0000000000000"},
      {"FD VOR LOC armed", 3, 0, 0, 0, 0, 0, 0, "1000000000000"},
      {"FD VOR LOC captured", 3, 1, 0, 0, 0, 0, 0, "0100000000000"},
      {"FD AUTO APP: GS armed", 4, 1, 0, 0, 0, 0, 0, "0110000000000"},
      {"FD AUTO APP: GS captured", 4, 1, 1, 0, 0, 0, 0, "0101000000000"},
      {"FD BB armed, no GS", 6, 0, 0, 0, 0, 0, 0, "1000000000000"},
      {"FD go-around", 0, 1, 1, 1, 0, 0, 0, "0000100000000"},
      {"AP VOR LOC armed", 1, 0, 0, 0, 1, 0, 0, "0000010000000"},
      {"AP VOR LOC captured", 1, 0, 0, 0, 1, 1, 0, "0000001000000"},
      {"AP AUTO APP armed", 1, 0, 0, 0, 2, 1, 0, "0000001100000"},
      {"AP AUTO APP captured", 1, 0, 0, 0, 2, 1, 1, "0000001010000"},
      {"AP glideslope during go-around", 0, 0, 0, 1, 3, 1, 1, "0000101000000"},
  };
  for (const row& r : rows) {
    host.set_var("fd_mode", r.fd_mode);
    host.set_var("fd_course_captured", r.course);
    host.set_var("fd_gs_captured", r.gs);
    host.set_var("go_around_request", r.request);
    host.set_var("ap_mode_selector", r.ap_mode);
    host.set_var("ap_course_captured", r.ap_course);
    host.set_var("ap_dc_isolation", r.ap_gs);
    host.run_frames(1);
    EXPECT_EQ(lit(), r.lit) << r.what;
  }
}

TEST_F(mode_annunciator_test, test_halves_go_out_by_threshold_4_then_3_then_2) {
  struct half {
    int x;
    std::vector<int> lights;     // in the order they go out, ties together
    std::vector<int> out_after;  // the last pass lit, the counter at 18 - pass
  };
  const half halves[] = {
      {20,
       {fd_gs_amber, fd_vor_loc_amber, ap_vor_loc_amber, blank_amber, ap_gs_amber, go_around_amber},
       {14, 15, 15, 15, 16, 16}},
      {70,
       {fd_gs_green, fd_go_around_green, ap_gs_green, go_around_green, fd_vor_loc_green, ap_vor_loc_green, blank_green},
       {14, 15, 15, 15, 16, 16, 16}},
  };
  for (const half& h : halves) {
    SCOPED_TRACE(h.x);
    ASSERT_TRUE(host.click("apd", h.x, 50, left | repeat));
    std::vector<int> last_lit(light_count, -1);
    for (int pass = 1; pass <= 20; ++pass) {
      host.run_frames(1);
      for (int k = 0; k < light_count; ++k)
        if (shows(k) != 0) last_lit[static_cast<size_t>(k)] = pass;
    }
    for (size_t n = 0; n < h.lights.size(); ++n)
      EXPECT_EQ(last_lit[static_cast<size_t>(h.lights[n])], h.out_after[n]) << "light " << h.lights[n];
    EXPECT_EQ(lit(), "0000000000000");
  }
}

TEST_F(mode_annunciator_test, dim_or_bright_and_what_each_light_does_without_panel_power) {
  host.set_var("master_lights_switch", 0);
  ASSERT_TRUE(host.click("apd", 20, 50));
  ASSERT_TRUE(host.click("apd", 70, 50));
  host.run_frames(1);
  for (int k = 0; k < light_count; ++k) EXPECT_EQ(shows(k), 1) << k;
  host.set_var("master_lights_switch", 1);
  host.run_frames(1);
  for (int k = 0; k < light_count; ++k) EXPECT_EQ(shows(k), 2) << k;
  // Without power: the FD VOR/LOC amber light still answers its test, the four test-only
  // lights freeze as they were, the others go dark.
  host.set(cv::token::panel_power, 0);
  host.set_var("fd_mode", 3);
  host.set_var("master_lights_switch", 0);
  host.run_frames(1);
  EXPECT_EQ(lit(), "1000000001111");
  EXPECT_EQ(shows(fd_vor_loc_amber), 1) << "dims with the switch";
  for (int k : {blank_amber, blank_green, go_around_amber, go_around_green}) EXPECT_EQ(shows(k), 2) << k;
  host.run_frames(20);
  EXPECT_EQ(lit(), "0000000001111") << "the test ran out; the frozen ones stay";
  host.set(cv::token::panel_power, std::nan(""));
  host.run_frames(1);
  EXPECT_EQ(lit(), "0000000001111");
  ASSERT_TRUE(host.click("apd", 20, 50));
  host.run_frames(1);
  EXPECT_EQ(lit(), "1000000001111") << "not armed without power, but tested";
  // With power back the test-only lights follow the counters again.
  host.set(cv::token::panel_power, 1);
  host.run_frames(20);
  EXPECT_EQ(lit(), "1000000000000") << "VOR LOC armed";
}

}  // namespace
