// The performance computer's display unit through the host, as the pilot works it: keys
// clicked at their areas, the six lines read byte for byte, the ENGAGE light, the panel
// lighting, the button sound and the TCAS gauge's transponder variables.
#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/scenario.h"
#include "host/soundlib/soundlib.h"
#include "tests/host_fixture.h"

namespace {

// Works the pdcs_cdu gauge by its keys and compares what it draws and stores. A string given to
// press() becomes clicks at the key areas, and the variables those clicks change can be read
// straight after it. Drawn text and hidden elements need a frame first, which line(), lines() and
// the light() lambda run themselves. show_page() skips the keys and writes page and cursor by
// name. Tests that start without the computer supply its values themselves, while those that start
// with it build on its first run and its ratings.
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

// A failed ASSERT in one of these helpers leaves just the helper; the test that called it runs on,
// with the failure recorded.
class cdu_test : public cvtest::host_test {
 protected:
  // The unit, with the computer when its first run and arithmetic matter.
  void start_cdu(bool with_computer = true) {
    // Without the computer nothing recalculates values such as pdcs_tas, so a test can set them
    // and find them unchanged on the page.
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
    // Nothing else is touched: the selector, the engaged flags and an entry still open keep their
    // state, so a test that needs a clean field must end the entry itself.
    host.set_var("pdcs_page", page);
    host.set_var("pdcs_cursor_field", cursor);
  }

  // A line as drawn in a frame where the blink shows the "<" (or, blinked, the blank).
  std::string line(int n, bool blinked = false) {
    // Set before the frame because the drawing in that frame depends on it. The running computer
    // counts this variable on by itself, so it has to be written again for each reading.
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

// Types into a field without ENT and compares the drawn line. For C15 the 1 stands in the last
// digit place until the 5 moves it left; in RES+ALT, C53 gives 5 and then 5.3, and a third digit
// changes nothing.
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
      {3, 2, "15", 2,
       "OAT" + deg +
           "C    ???"
           "<"},                            // digits without CLR type nothing
      {11, 2, "C-18", 2, "IAS       18<"},  // no minus in the manual speeds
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
    // An entry is open just in the rows that begin with CLR. The row typing 15 alone has none, so
    // its marker has to stay in the blank phase too.
    if (r.typed[0] == 'C') blinked.back() = ' ';
    EXPECT_EQ(line(r.line, true), blinked) << "the marker blinks only while typing";
    press("S");  // leaving the field restores its text for the next row
  }
}

// Sends CLR, the row's text and ENT, then checks page, cursor, stored value and drawn lines.
// Limits are met from both sides where they matter: OAT in deg C refuses -51 and 55 and takes -50
// and 54. The manual speeds and the wind open no error page: 180 kt is stored as 200 and -221 as
// -220.
TEST_F(cdu_test, enter_validates_each_field_at_its_bounds) {
  start_cdu();
  struct row {
    unsigned page, cursor;
    const char* typed;
    unsigned page_after;  // an error page, or the page itself
    // Null marks a refused entry; no stored value is then compared, and value serves just as the
    // sign that picks TOO LOW or TOO HIGH.
    const char* var;
    double value;            // stored (when accepted); rejected: -1 too low, 1 too high
    std::string field_line;  // line 2 (accepted) or 3 (rejected) after ENT, marker cut off
    // A refusal moves the cursor to 3, the line on which the error page repeats the text. An
    // accepted entry leads to another field, stays, or gives 0 for no field, as the row says.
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
      {24, 5, "5", 24, "reserves_alternate", 5, "RES+ALT  5.0", 5},
      // A refused short entry shows as typed; only a value taken is completed.
      {24, 6, "49", 29, nullptr, -1, "ZFW   49<", 3},
      {24, 6, "45", 29, nullptr, -1, "ZFW   45<", 3},
      {24, 6, "7", 29, nullptr, -1, "ZFW    7<", 3},
      {24, 6, "50", 24, "zero_fuel_weight", 50, "ZFW     50.0", 6},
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
    // The point the unit adds counts in the value: 99 in RES+ALT is read as 9.9 and stored as 9,
    // while 99 in ZFW has no point yet and is stored as 99.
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
  // A valid retype on the ZFW error page is completed as it goes back.
  show_page(24, 6);
  press("C45E");
  EXPECT_EQ(u("pdcs_page"), 29u);
  press("C72E");
  EXPECT_EQ(u("pdcs_page"), 24u);
  EXPECT_EQ(i("zero_fuel_weight"), 72);
  EXPECT_EQ(line(6), "ZFW     72.0<");
}

TEST_F(cdu_test, temperatures_convert_and_an_error_page_returns_on_a_valid_entry) {
  start_cdu();
  // Position 1 matters at the end of the test, where one step down and one up must arrive at page
  // 3 again.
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
    // (59 - 32) x 5 / 9 = 15. For 33 and 31 the results are 0.56 and -0.56, and both must give 0,
    // so the cut goes toward zero and not down to -1.
    EXPECT_EQ(i("to_oat_c"), c) << f;
    EXPECT_EQ(u("pdcs_cursor_field"), 2u);
  }
  for (auto [c, f] : {std::pair{"-5", 23}, {"-1", 30}, {"-50", -58}, {"54", 129}}) {
    show_page(3, 2);
    press(std::string("C") + c + "E");
    // For -1 the sum is -1.8 + 32 = 30.2, expected as 30; cutting -1.8 to -1 before the addition
    // would give 31.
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


const std::string B = "             ";
// deg is joined on as a string of its own because a hex escape takes in every hex digit after it:
// in one literal, \xB0C and \xB0F would each be read as a single character code.
const std::string C3 = "OAT" + deg + "C    ???*", F3 = "OAT" + deg + "F    ???*";
const std::string C_bad = "OAT" + deg +
                          "C ??"
                          "?<   ",
                  F_bad = "OAT" + deg +
                          "F ??"
                          "?<   ";
const std::string I = "INVALID      ", H = "TOO HIGH     ", E = "EPR          ";
const std::string NOT = "     NOT     ", IMPL = " IMPLEMENTED ";

TEST_F(cdu_test, every_page_shows_its_six_lines_byte_for_byte) {
  start_cdu(false);                                       // the texts as loaded; the computer's values set here
  cvtest::invariant_exempt = {"pdcs_tat", "pdcs_sat_f"};  // beyond what the computer writes
  host.set_var("pdcs_isa_dev", -5);
  host.set_var("pdcs_tat", 1000);
  host.set_var("pdcs_sat_c", -56);
  host.set_var("pdcs_sat_f", -150);
  host.set_var("pdcs_tas", 450);
  host.set_var("pdcs_vref_40", 120);
  host.set_var("pdcs_vref_30", 125);
  host.set_var("pdcs_vref_15", 130);
  struct row {
    unsigned page;
    std::vector<std::string> lines;
  } rows[] = {
      {0, {"STANDBY   1-3", "541954-01-01 ", B, "   PART NO   ", "  10-61962   ", "   -047-04   "}},
      {1, {"CONFIG    2-3", "  737-200    ", "WEIGHTS   LBS", "ENGINES JT8D ", B, "-17       -17"}},
      {2, {"SELF TEST 3-3", B, "  VALID      ", B, B, B}},
      {3, {"FULL      1-2", C3, F3, B, E, B}},  // the EPR texts blank before the first computation
      {4, {"FULL      1-2", I, C_bad, H, B, B}},
      {5, {"FULL      1-2", I, F_bad, H, B, B}},
      {6, {"REDUCED   2-2", C3, F3, B, E, B}},
      {7, {"REDUCED   2-2", I, C_bad, H, B, B}},
      {8, {"REDUCED   2-2", I, F_bad, H, B, B}},
      {9, {"ECON      1-4", "IAS      320 ", "MACH    .700 ", "WIND       0*", E, B}},
      {10, {"RATE      2-4", "IAS      320 ", "MACH    .720 ", "WIND       0*", E, B}},
      {11, {"MANUAL    3-4", "IAS      320*", "MACH    .700*", "WIND       0*", E, B}},
      {12, {"EPR LIM   4-4", B, "     EPR     ", "    LIMIT    ", B, B}},
      {13, {"ECON      1-3", "IAS      320 ", "MACH    .740 ", "WIND       0*", E, B}},
      {14, {"LRC       2-3", "IAS      300 ", "MACH    .720 ", "WIND       0*", E, B}},
      {15, {"MANUAL    3-3", "IAS      320*", "MACH    .740*", "WIND       0*", E, B}},
      {16, {"ECON DES  1-2", B, NOT, IMPL, B, B}},
      {17, {"MAN DES   2-2", B, NOT, IMPL, B, B}},
      {18, {"HOLD         ", "M.320 IAS 210", B, B, E, B}},
      {19, {"E/OUT MAX 1-3", B, NOT, IMPL, B, B}},
      {20, {"E/OUT LRC 2-3", B, NOT, IMPL, B, B}},
      {21, {"CONT THR  3-3", B, "     EPR     ", "    LIMIT    ", E, B}},
      {22, {"LIMIT        ", "V REF 40  120", "      30  125", "      15  130", E, B}},
      {24, {"LOAD      1-2", C3, F3, "D ELEV  ????*", "RES+ALT  ???*", "ZFW     ????*"}},
      {25, {"LOAD      1-2", I, C_bad, H, B, B}},
      {26, {"LOAD      1-2", I, F_bad, H, B, B}},
      {27,
       {"LOAD      1-2", I,
        "D ELEV ???"
        "?< ",
        H, B, B}},
      {28,
       {"LOAD      1-2", I,
        "RES+ALT ??"
        "?< ",
        H, B, B}},
      {29,
       {"LOAD      1-2", I,
        "ZFW ???"
        "?<    ",
        H, B, B}},
      {30, {"LOAD      2-2", "INDEX     30*", "BELOW FL 100*", B, "MAX IAS 250* ", B}},
      {31, {"LOAD      2-2", I, "INDEX   30*  ", H, B, B}},  // "*" with the cursor elsewhere
      {32, {"LOAD      2-2", I, "BELOW FL 100*", H, B, B}},
      {33, {"LOAD      2-2", I, "MAX IAS 250* ", H, B, B}},
      {52,
       {"TEMP      1-2", "ISA ^" + deg + "C   -5 ", "TAT " + deg + "C    999", "SAT " + deg + "C   -56 ",
        "SAT " + deg + "F   -99 ", "TAS KT   450 "}},
      // No such page, even set from outside: blank, never out of bounds.
      {23, {B, B, B, B, B, B}},
      {34, {B, B, B, B, B, B}},
      {99, {B, B, B, B, B, B}},
      {4000000000u, {B, B, B, B, B, B}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << "page " << r.page);
    // Cursor 0 is on no line, so the fields of the entry pages end in *. The refused lines of
    // pages 4, 5, 7, 8 and 25 to 29 are expected with < all the same.
    show_page(r.page, 0);
    EXPECT_EQ(lines(), r.lines);
  }

  // The CONFIG page's units and engines.
  show_page(1, 0);
  host.set_var("pdcs_weight_kgs", 1);
  host.set_var("engine_variant", 9);
  EXPECT_EQ(line(3), "WEIGHTS   KGS");
  EXPECT_EQ(line(6), "-9         -9");
  host.set_var("engine_variant", 15);
  EXPECT_EQ(line(6), "-15       -15");
}

TEST_F(cdu_test, field_markers_follow_the_cursor_and_blink_while_typing) {
  start_cdu(false);
  show_page(3, 2);
  EXPECT_EQ(line(2), "OAT" + deg +
                         "C    ??"
                         "?<");
  EXPECT_EQ(line(2, true), "OAT" + deg +
                               "C    ??"
                               "?<")
      << "no blink without an entry";
  EXPECT_EQ(line(3), F3);
  press("C");
  EXPECT_EQ(line(2), "OAT" + deg + "C       <");
  EXPECT_EQ(line(2, true), "OAT" + deg + "C        ");
  show_page(31, 3);
  EXPECT_EQ(line(3), "INDEX   30<  ");
  press("C");
  EXPECT_EQ(line(3, true), "INDEX        ");
}

// The hold Mach: 210 kt at the present Mach-to-airspeed ratio; 320 when the ratio means nothing.
TEST_F(cdu_test, hold_mach_and_temp_values_stay_inside_their_line) {
  start_cdu(false);
  show_page(18, 0);
  cvtest::invariant_exempt = {"ias_fsuipc", "mach_fsuipc", "pdcs_tas", "pdcs_isa_dev"};
  struct row {
    double ias, mach;
    std::string shows;
  } rows[] = {
      {250, 0.6, "M.504 IAS 210"},
      {29.9, 0.6, "M.320 IAS 210"},
      {250, 0.049, "M.320 IAS 210"},
      {30, 0.9, "M.999 IAS 210"},
      {1e300, 1e300, "M.999 IAS 210"},
      {std::nan(""), 0.5, "M.320 IAS 210"},
      {250, std::numeric_limits<double>::infinity(), "M.999 IAS 210"},
  };
  for (const row& r : rows) {
    host.set_var("ias_fsuipc", r.ias);
    host.set_var("mach_fsuipc", r.mach);
    // 0.6 x 210 / 250 = 0.504. At 30 kt and M.9 the result is 6.3, cut to .999. An airspeed under
    // 30 or a Mach under 0.05 gives the fixed .320, and NaN has to land there too although it
    // fails every ordered comparison.
    EXPECT_EQ(line(2), r.shows) << r.ias << " " << r.mach;
  }
  show_page(52, 0);
  host.set_var("pdcs_tas", 4e9);
  host.set_var("pdcs_isa_dev", -4e9);
  EXPECT_EQ(line(6), "TAS KT   999 ");
  EXPECT_EQ(line(2), "ISA ^" + deg + "C  -99 ");
}

// Turns the selector from STBY to GA by keys and asks for the light on the way: it is expected on
// while a page waits to be engaged and off once it is, except that continuous thrust keeps it on.
// The steps build on one another, since flags, OAT and selector carry over.
TEST_F(cdu_test, engage_light_and_flags_through_a_flight) {
  start_cdu();
  // The light is drawn state, so a frame has to pass before it follows a key; each call therefore
  // also lets the computer run once.
  auto light = [&] {
    host.run_frames(1);
    return !hidden(engage_light);
  };
  EXPECT_FALSE(light()) << "STANDBY";
  press(">>");
  EXPECT_EQ(u("pdcs_page"), 2u);
  EXPECT_TRUE(light()) << "SELF TEST until engaged";
  press("1");
  EXPECT_EQ(u("pdcs_page"), 2u) << "LOAD only after the self test";
  press("G");
  EXPECT_EQ(u("pdcs_test_engaged"), 1u);
  EXPECT_FALSE(light());
  press("7");
  EXPECT_EQ(u("pdcs_page"), 52u);
  press("1");
  EXPECT_EQ(u("pdcs_page"), 24u);
  EXPECT_EQ(u("pdcs_cursor_field"), 2u);
  press("R");
  EXPECT_EQ(u("pdcs_page"), 0u);
  EXPECT_EQ(u("pdcs_test_engaged"), 0u) << "RCL at STBY stops the self test";

  // Take-off: nothing to engage before an OAT.
  press("r");
  EXPECT_EQ(u("pdcs_page"), 3u);
  EXPECT_EQ(u("pdcs_cursor_field"), 2u);
  // The computer's first run sets this flag to 1, so it must have been cleared on the way here;
  // otherwise the bugs would follow a rating that was not engaged.
  EXPECT_EQ(u("pdcs_to_full_engaged"), 0u);
  EXPECT_FALSE(light());
  press("G");
  EXPECT_EQ(u("pdcs_to_full_engaged"), 0u);
  press("C15E");
  EXPECT_TRUE(light());
  press("G");
  EXPECT_EQ(u("pdcs_to_full_engaged"), 1u);
  EXPECT_EQ(u("pdcs_engaged_page"), 3u);
  EXPECT_FALSE(light());
  host.run_frames(30);
  EXPECT_EQ(u("epr_bug_1_target"), 215u);
  EXPECT_EQ(line(6), "2.15     2.15");
  press(">");
  EXPECT_EQ(u("pdcs_page"), 6u);
  EXPECT_EQ(u("pdcs_to_full_engaged"), 0u);
  EXPECT_EQ(u("pdcs_to_reduced_engaged"), 0u);
  // The light needs a temperature on the REDUCED page too. Going back lights it again, as the OAT
  // typed before still holds for the FULL page, but the engagement is gone.
  EXPECT_FALSE(light()) << "no assumed temperature yet";
  press("<");
  EXPECT_TRUE(light());
  press("GR");
  EXPECT_EQ(u("pdcs_to_full_engaged"), 0u) << "RCL at TO disengages";
  EXPECT_EQ(u("pdcs_page"), 3u);

  // Climb: each page engages, paging disengages.
  press("r");
  EXPECT_EQ(u("pdcs_page"), 9u);
  EXPECT_EQ(u("pdcs_cursor_field"), 4u);
  EXPECT_TRUE(light());
  press("G");
  EXPECT_EQ(u("pdcs_climb_engaged"), 1u);
  EXPECT_FALSE(light());
  press(">");
  EXPECT_EQ(u("pdcs_page"), 10u);
  EXPECT_EQ(u("pdcs_climb_engaged"), 0u);
  press("G>>");
  // Paging clears the flag but leaves pdcs_engaged_page alone, so the page on display and the page
  // last engaged can differ: 12 and 10 here.
  EXPECT_EQ(u("pdcs_engaged_page"), 10u);
  EXPECT_EQ(u("pdcs_page"), 12u);
  EXPECT_TRUE(light());
  press(">");
  EXPECT_EQ(u("pdcs_page"), 12u) << "the last climb page";
  press("<");
  EXPECT_EQ(u("pdcs_page"), 11u);
  EXPECT_EQ(u("pdcs_cursor_field"), 2u);

  // Cruise.
  press("r");
  EXPECT_EQ(u("pdcs_page"), 13u);
  EXPECT_EQ(u("pdcs_cursor_field"), 4u);
  press("G");
  EXPECT_EQ(u("pdcs_cruise_engaged"), 1u);
  EXPECT_EQ(u("pdcs_engaged_page"), 13u);
  press(">>");
  EXPECT_EQ(u("pdcs_page"), 15u);
  EXPECT_EQ(u("pdcs_cursor_field"), 2u);
  EXPECT_EQ(u("pdcs_cruise_engaged"), 0u);
  press("<");
  EXPECT_EQ(u("pdcs_cursor_field"), 4u);

  press("r");
  EXPECT_EQ(u("pdcs_page"), 16u);
  EXPECT_FALSE(light());
  press("r");
  EXPECT_EQ(u("pdcs_page"), 18u);
  EXPECT_TRUE(light());
  press("G");
  EXPECT_EQ(u("pdcs_hold_engaged"), 1u);
  EXPECT_FALSE(light());
  press("r");
  EXPECT_EQ(u("pdcs_page"), 21u);
  press("G");
  EXPECT_TRUE(light()) << "continuous thrust is never engaged";
  press("<<<");
  EXPECT_EQ(u("pdcs_page"), 19u);
  press(">>");
  EXPECT_EQ(u("pdcs_page"), 21u);
  press("r");
  EXPECT_EQ(u("pdcs_page"), 22u);
  EXPECT_TRUE(light());
  press("G");
  EXPECT_EQ(u("pdcs_limit_engaged"), 1u);
  EXPECT_FALSE(light());
  press("r");
  EXPECT_EQ(u("pdcs_mode_selector"), 7u) << "the selector stops at GA";
  EXPECT_EQ(u("pdcs_limit_engaged"), 1u);

  // Turning back disengages the phase reached.
  press("ll");
  // Two steps down from 7 pass CON and reach 5. HOLD was engaged on the way up, and its flag has
  // to be clear on the return.
  EXPECT_EQ(u("pdcs_page"), 18u);
  EXPECT_EQ(u("pdcs_hold_engaged"), 0u);
  set_power(false);
  host.run_frames(1);
  for (int n = 1; n <= 6; ++n) EXPECT_TRUE(hidden(line_element(n)));
  EXPECT_TRUE(hidden(engage_light));
}

// Either bus alone is enough for the lighting. A dark panel or switch A off puts out the overlay
// and the lit knob but leaves the lines readable; those go when both buses are dead.
TEST_F(cdu_test, the_overlay_and_lit_knob_need_ac_power_a_lit_panel_and_switch_a) {
  start_cdu(false);
  struct row {
    int ac_1, ac_2, dark, switch_a;
    bool lit, lines;
  } rows[] = {
      {28, 0, 0, 1, true, true},   {0, 28, 0, 1, true, true},  {28, 28, 1, 1, false, true},
      {28, 28, 0, 0, false, true}, {0, 0, 0, 1, false, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.ac_1 << " " << r.ac_2 << " " << r.dark << " " << r.switch_a);
    host.set_var("ac_bus_1", r.ac_1);
    host.set_var("ac_bus_2", r.ac_2);
    host.set_var("host_panel_dark", r.dark);
    host.set_var("panel_lighting_switch_a", r.switch_a);
    host.run_frames(1);
    EXPECT_EQ(hidden(overlay), !r.lit);
    EXPECT_EQ(hidden(knob_lit), !r.lit);
    EXPECT_EQ(hidden(knob), r.lit);
    EXPECT_EQ(hidden(line_element(1)), !r.lines);
  }
  host.set_var("pdcs_mode_selector", 5);
  host.run_frames(1);
  EXPECT_EQ(host.element("pdcs_cdu", knob).value, 5.0);
}

TEST_F(cdu_test, every_key_plays_the_button_the_knob_is_silent_and_the_corner_opens_radios_2) {
  start_cdu(false);
  host.set_var("sounds_enabled", 1);
  auto plays = [] {
    int n = 0;
    for (const cvsound::call& c : cvsound::calls())
      n += c.what == cvsound::op::play && cvsound::file_name(c.path) == "Vel732_pdcs_button.wav" ? 1 : 0;
    return n;
  };
  const std::string every_key = "SCE1234567890-R<>TG";
  press(every_key);
  EXPECT_EQ(plays(), static_cast<int>(every_key.size()));
  const int before = plays();
  press("rl");
  EXPECT_EQ(plays(), before) << "the selector is silent";

  // TURB does nothing else.
  show_page(3, 2);
  press("C1");
  host.run_frames(1);
  // Both readings are taken with the blink at 0, so a difference would come from TURB and not from
  // the marker's phase.
  const std::vector<std::string> shown = lines();
  press("T");
  EXPECT_EQ(lines(), shown);
  press("2");
  EXPECT_EQ(line(2), "OAT" + deg + "C     12<") << "the entry goes on";

  host.clear_events();
  EXPECT_TRUE(host.click("pdcs_cdu", 230, 18));
  EXPECT_EQ(host.count_events(cv::event::radio2_window_toggle), 1u);
}

TEST_F(cdu_test, enter_without_an_entry_or_with_nothing_typed_only_ends_the_entry) {
  start_cdu();
  show_page(3, 2);
  press("E");
  EXPECT_EQ(u("pdcs_page"), 3u);
  EXPECT_EQ(i("to_oat_c"), -999);
  for (const char* typed : {"CE", "C-E"}) {
    SCOPED_TRACE(typed);
    // CE has no character at all and C-E has a minus without a digit; neither may be read as 0,
    // which is a valid OAT.
    press(typed);
    EXPECT_EQ(u("pdcs_page"), 3u);
    EXPECT_EQ(i("to_oat_c"), -999);
    EXPECT_EQ(line(2), "OAT" + deg +
                           "C    ??"
                           "?<");
    press("5");
    EXPECT_EQ(line(2), "OAT" + deg +
                           "C    ??"
                           "?<")
        << "the entry ended";
  }
  press("C12S");
  EXPECT_EQ(line(2), C3) << "SEL while typing restores the text";
  EXPECT_EQ(u("pdcs_cursor_field"), 3u);
  press("SS");
  EXPECT_EQ(u("pdcs_cursor_field"), 3u) << "2, 3, 2, 3";
}

// Sets pages, cursors and a selector position from outside, among them values no key produces,
// then presses keys on top of them. The loop compares no texts; it has to get through with each
// click landing, and the selector is checked at the end.
TEST_F(cdu_test, keys_on_any_page_and_cursor_set_from_outside_stay_in_bounds) {
  start_cdu();
  host.set_var("sounds_enabled", 1);
  for (double page : {23.0, 34.0, 99.0, 4000000000.0, 4.0, 31.0}) {
    // 4000000000 fits a 32-bit unsigned but turns negative when taken as a signed int, so it
    // catches an index checked only against its upper end.
    for (double cursor : {0.0, 1.0, 3.0, 7.0, 23.0, 4000000000.0}) {
      show_page(static_cast<unsigned>(page), static_cast<unsigned>(cursor));
      press("C-12345E");
      press("SC9ES1G7R><T");
      host.run_frames(1);
    }
  }
  host.set_var("pdcs_mode_selector", 4000000000.0);
  press("rllr");
  EXPECT_LE(u("pdcs_mode_selector"), 7u);
  host.run_frames(2);
  EXPECT_LE(host.element("pdcs_cdu", knob).value, 7.0);
}

TEST_F(cdu_test, the_transponder_variables_follow_power_and_lighting_while_the_tcas_gauge_is_there) {
  start_cdu(false);
  host.run_frames(5);  // absent: asked for on every update, nothing written

  // 7 is neither of the values expected later, so a variable left unwritten would show. The frames
  // write through these addresses, so both locals have to live until host.stop() below.
  int32_t power = 7, lit = 7;
  host.publish_named("ILH_TCAS!Transponder.power", &power, 20);
  host.publish_named("ILH_TCAS!Transponder.lit", &lit, 20);
  host.run_frames(1);
  EXPECT_EQ(power, 1);
  EXPECT_EQ(lit, 0);
  host.set_var("panel_lighting_switch_a", 1);
  host.set_var("ac_bus_1", 0);
  host.run_frames(1);
  EXPECT_EQ(power, 1) << "one AC bus is enough";
  EXPECT_EQ(lit, 1);
  set_power(false);
  host.run_frames(1);
  EXPECT_EQ(power, 0);
  EXPECT_EQ(lit, 1) << "the lighting switch alone";

  host.stop();
  EXPECT_EQ(host.bound_names().count("ILH_TCAS!Transponder.power"), 0u);
  EXPECT_EQ(host.bound_names().count("ILH_TCAS!Transponder.lit"), 0u);
  int released = 0;
  for (const std::string& name : host.unregister_calls())
    released += name == "ILH_TCAS!Transponder.power" || name == "ILH_TCAS!Transponder.lit" ? 1 : 0;
  EXPECT_EQ(released, 2);
}

TEST_F(cdu_test, scenario_text_expects_the_degree_byte_by_its_code) {
  start_cdu(false);
  host.set_var("pdcs_page", 3);
  std::ostringstream log, errors;
  cvhost::scenario_options options;
  options.log = &log;
  options.errors = &errors;
  const cvhost::scenario_result r = cvhost::run_scenario_text(
      host, "run 1f\nexpect text pdcs_cdu 5 \"OAT\\xB0C    ???*\"\nexpect text pdcs_cdu 5 \"OAT\\xb0F\"\n", "s.scn",
      options);
  // The second expectation names deg F where the line has deg C and is meant to fail, hence status
  // 1; its message must print the byte as a code again.
  EXPECT_EQ(r.status, 1) << errors.str();
  EXPECT_NE(log.str().find("PASS  expect text pdcs_cdu 5 \"OAT\\xB0C    ???*\""), std::string::npos) << log.str();
  EXPECT_NE(errors.str().find("got \"OAT\\xB0C    ???*\""), std::string::npos) << errors.str();
}

}  // namespace
