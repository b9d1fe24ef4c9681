// The performance computer's display unit through the host, as the pilot works it: keys
// clicked at their areas, the six lines read byte for byte, the ENGAGE light, the panel
// lighting, the button sound and the TCAS gauge's transponder variables.
#include <map>
#include <string>
#include <vector>

#include "host/scenario.h"
#include "host/soundlib/soundlib.h"
#include "tests/host_fixture.h"

namespace {

const std::string deg = "\xB0";

// Element numbers: 0 face, 1 lighting overlay, 2 knob, 3 lit knob, 4..9 lines 1..6, 10 ENGAGE light.
constexpr int overlay = 1, knob = 2, knob_lit = 3, engage_light = 10;
constexpr int line_element(int line) { return 3 + line; }

struct point {
  int x, y;
};

// Each key by the character the tests type for it.
const std::map<char, point> keys = {
    {'S', {175, 90}},  {'C', {204, 90}},  {'E', {233, 90}},                      // SEL CLR ENT
    {'1', {175, 119}}, {'2', {204, 119}}, {'3', {233, 119}},                     //
    {'4', {175, 148}}, {'5', {204, 148}}, {'6', {233, 148}},                     //
    {'R', {146, 177}}, {'7', {175, 177}}, {'8', {204, 177}}, {'9', {233, 177}},  // RCL
    {'<', {146, 205}}, {'>', {175, 205}}, {'0', {204, 205}}, {'-', {233, 205}},  // PAGE left, right
    {'T', {17, 157}},  {'G', {17, 193}},                                         // TURB, ENGAGE
    {'l', {65, 183}},  {'r', {98, 183}},                                         // selector down, up
};

class cdu_test : public cvtest::host_test {
 protected:
  // The unit, with the computer when its first run and arithmetic matter.
  void start_cdu(bool with_computer = true) {
    if (with_computer) {
      ASSERT_TRUE(host.place("pdcs"));
    }
    ASSERT_TRUE(host.place("pdcs_cdu"));
    host.start();
    set_power(true);
    host.run_frames(1);
  }

  void set_power(bool on) {
    host.set_var("ac_bus_1", on ? 28 : 0);
    host.set_var("ac_bus_2", on ? 28 : 0);
  }

  void press(const std::string& typed) {
    for (char c : typed) {
      ASSERT_TRUE(keys.count(c) != 0) << c;
      const point p = keys.at(c);
      ASSERT_TRUE(host.click("pdcs_cdu", p.x, p.y)) << c;
    }
  }

  void show_page(unsigned page, unsigned cursor) {
    host.set_var("pdcs_page", page);
    host.set_var("pdcs_cursor_field", cursor);
  }

  // A line as drawn in a frame where the blink shows the "<" (or, blinked, the blank).
  std::string line(int n, bool blinked = false) {
    host.set_var("pdcs_blink", blinked ? 6 : 0);
    host.run_frames(1);
    return host.text("pdcs_cdu", line_element(n));
  }

  std::vector<std::string> lines() {
    host.set_var("pdcs_blink", 0);
    host.run_frames(1);
    std::vector<std::string> out;
    for (int n = 1; n <= 6; ++n) out.push_back(host.text("pdcs_cdu", line_element(n)));
    return out;
  }

  unsigned u(const char* name) { return host.var<unsigned>(name); }
  int i(const char* name) { return host.var<int>(name); }
  bool hidden(int element) { return host.element("pdcs_cdu", element).hidden; }
};

TEST_F(cdu_test, typing_shifts_digits_in_from_the_right) {
  start_cdu(false);
  struct row {
    unsigned page, cursor;
    const char* typed;
    int line;
    std::string shows;
  } rows[] = {
      {3, 2, "C15", 2, "OAT" + deg + "C     15<"},
      {3, 2, "C-55", 2, "OAT" + deg + "C    -55<"},
      {3, 2, "C1234", 2, "OAT" + deg + "C    123<"},  // a fourth digit is ignored
      {3, 2, "C1-5", 2, "OAT" + deg + "C     15<"},   // a minus only first
      {3, 2, "15", 2, "OAT" + deg + "C    ???" "<"},     // digits without CLR type nothing
      {11, 2, "C-18", 2, "IAS       18<"},             // no minus in the manual speeds
      {9, 4, "C-12", 4, "WIND     -12<"},
      {24, 5, "C5", 5, "RES+ALT    5<"},
      {24, 5, "C53", 5, "RES+ALT  5.3<"},  // the point comes before the second digit
      {24, 5, "C534", 5, "RES+ALT  5.3<"},
      {24, 6, "C7", 6, "ZFW        7<"},
      {24, 6, "C72", 6, "ZFW       72<"},
      {24, 6, "C725", 6, "ZFW     72.5<"},  // and before the third
      {24, 6, "C7259", 6, "ZFW     72.5<"},
      {30, 2, "C123", 2, "INDEX     12<"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.typed);
    show_page(r.page, r.cursor);
    press(r.typed);
    EXPECT_EQ(line(r.line), r.shows);
    std::string blinked = r.shows;
    if (r.typed[0] == 'C') blinked.back() = ' ';
    EXPECT_EQ(line(r.line, true), blinked) << "the marker blinks only while typing";
    press("S");  // leaving the field restores its text for the next row
  }
}

TEST_F(cdu_test, enter_validates_each_field_at_its_bounds) {
  start_cdu();
  struct row {
    unsigned page, cursor;
    const char* typed;
    unsigned page_after;  // an error page, or the page itself
    const char* var;
    double value;  // stored (when accepted); rejected: -1 too low, 1 too high
    std::string field_line;  // line 2 (accepted) or 3 (rejected) after ENT, marker cut off
    unsigned cursor_after;
  } rows[] = {
      {3, 2, "-51", 4, nullptr, -1, "OAT" + deg + "C -51", 3},
      {3, 2, "-50", 3, "to_oat_c", -50, "OAT" + deg + "C    -50", 0},
      {3, 2, "54", 3, "to_oat_c", 54, "OAT" + deg + "C     54", 0},
      {3, 2, "55", 4, nullptr, 1, "OAT" + deg + "C  55", 3},
      {3, 3, "-59", 5, nullptr, -1, "OAT" + deg + "F -59", 3},
      {3, 3, "-58", 3, "to_oat_f", -58, "", 2},
      {3, 3, "122", 3, "to_oat_f", 122, "", 2},
      {3, 3, "123", 5, nullptr, 1, "OAT" + deg + "F 123", 3},
      {6, 2, "-51", 7, nullptr, -1, "OAT" + deg + "C -51", 3},
      {6, 3, "123", 8, nullptr, 1, "OAT" + deg + "F 123", 3},
      {6, 2, "30", 6, "assumed_temp_c", 30, "OAT" + deg + "C     30", 0},
      {24, 2, "55", 25, nullptr, 1, "OAT" + deg + "C  55", 3},
      {24, 2, "20", 24, "to_oat_c", 20, "OAT" + deg + "C     20", 3},
      {24, 3, "123", 26, nullptr, 1, "OAT" + deg + "F 123", 3},
      {24, 4, "-101", 27, nullptr, -1, "D ELEV -101", 3},
      {24, 4, "-100", 24, "field_elevation_ft", -100, "", 4},
      {24, 4, "9999", 24, "field_elevation_ft", 9999, "", 4},
      {24, 5, "-1", 28, nullptr, -1, "RES+ALT  -1", 3},
      {24, 5, "99", 24, "reserves_alternate", 9, "", 5},
      {24, 5, "5", 24, "reserves_alternate", 5, "", 5},
      {24, 6, "49", 29, nullptr, -1, "ZFW 49.0", 3},
      {24, 6, "50", 24, "zero_fuel_weight", 50, "", 6},
      {24, 6, "99", 24, "zero_fuel_weight", 99, "", 6},
      {24, 6, "100", 29, nullptr, -1, "ZFW 10.0", 3},  // the point makes it 10.0
      {30, 2, "-1", 31, nullptr, -1, "INDEX   -1", 3},
      {30, 2, "0", 30, "load_index", 0, "INDEX      0", 3},
      {30, 2, "99", 30, "load_index", 99, "INDEX     99", 3},
      {30, 3, "-1", 32, nullptr, -1, "BELOW FL  -1", 3},
      {30, 3, "500", 30, "below_fl", 500, "BELOW FL 500", 5},
      {30, 3, "501", 32, nullptr, 1, "BELOW FL 501", 3},
      {30, 5, "99", 33, nullptr, -1, "MAX IAS  99", 3},
      {30, 5, "100", 30, "max_ias_below", 100, "", 0},
      {30, 5, "440", 30, "max_ias_below", 440, "", 0},
      {30, 5, "441", 33, nullptr, 1, "MAX IAS 441", 3},
      // Clamped rather than rejected, and rewritten.
      {11, 2, "180", 11, "clb_manual_ias", 200, "IAS      200", 3},
      {11, 2, "351", 11, "clb_manual_ias", 350, "IAS      350", 3},
      {15, 2, "300", 15, "crz_manual_ias", 300, "IAS      300", 3},
      {11, 3, "679", 11, "clb_manual_mach", 680, "", 4},
      {15, 3, "781", 15, "crz_manual_mach", 780, "", 4},
      {9, 4, "-221", 9, "wind_entry", -220, "", 2},
      {13, 4, "221", 13, "wind_entry", 220, "", 2},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << "page " << r.page << " field " << r.cursor << " typed " << r.typed);
    show_page(r.page, r.cursor);
    press(std::string("C") + r.typed + "E");
    EXPECT_EQ(u("pdcs_page"), r.page_after);
    EXPECT_EQ(u("pdcs_cursor_field"), r.cursor_after);
    const bool rejected = r.var == nullptr;
    if (!rejected) {
      EXPECT_EQ(host.var_value(r.var), r.value);
    }
    const std::vector<std::string> shown = lines();
    if (rejected) {
      EXPECT_EQ(shown[1], "INVALID      ");
      EXPECT_EQ(shown[3], r.value < 0 ? "TOO LOW      " : "TOO HIGH     ");
    }
    if (!r.field_line.empty()) {
      EXPECT_EQ(shown[rejected ? 2 : r.cursor - 1].substr(0, r.field_line.size()), r.field_line);
    }
    host.set_var("pdcs_page", 0);  // leave any error page
  }
}

TEST_F(cdu_test, temperatures_convert_and_an_error_page_returns_on_a_valid_entry) {
  start_cdu();
  host.set_var("pdcs_mode_selector", 1);
  show_page(3, 2);
  press("C15E");
  EXPECT_EQ(i("to_oat_c"), 15);
  EXPECT_EQ(i("to_oat_f"), 59);
  EXPECT_EQ(line(3), "OAT" + deg + "F     59*");
  // deg F to deg C truncates exactly: 59 is 15 and 50 is 10.
  for (auto [f, c] : {std::pair{"59", 15}, {"50", 10}, {"-40", -40}, {"33", 0}, {"31", 0}, {"122", 50}}) {
    show_page(3, 3);
    press(std::string("C") + f + "E");
    EXPECT_EQ(i("to_oat_c"), c) << f;
    EXPECT_EQ(u("pdcs_cursor_field"), 2u);
  }
  for (auto [c, f] : {std::pair{"-5", 23}, {"-1", 30}, {"-50", -58}, {"54", 129}}) {
    show_page(3, 2);
    press(std::string("C") + c + "E");
    EXPECT_EQ(i("to_oat_f"), f) << c;
  }

  // Rejected: the old value stays, the error page shows the rejected one; a valid retype
  // goes back with it.
  show_page(3, 2);
  press("C60E");
  EXPECT_EQ(u("pdcs_page"), 4u);
  EXPECT_EQ(i("to_oat_c"), 54);
  EXPECT_EQ(line(3), "OAT" + deg + "C  60<   ");
  press("C6");
  EXPECT_EQ(line(3, true), "OAT" + deg + "C   6    ");
  press("E");
  EXPECT_EQ(u("pdcs_page"), 3u);
  EXPECT_EQ(u("pdcs_cursor_field"), 0u);
  EXPECT_EQ(i("to_oat_c"), 6);
  EXPECT_EQ(line(2), "OAT" + deg + "C      6*");

  // Left by the selector instead, the error page takes its rejected text with it.
  show_page(3, 2);
  press("C70E");
  EXPECT_EQ(u("pdcs_page"), 4u);
  press("lr");
  EXPECT_EQ(u("pdcs_page"), 3u);
  EXPECT_EQ(line(2), "OAT" + deg + "C      6<");
  EXPECT_EQ(i("to_oat_c"), 6);
}

}  // namespace
