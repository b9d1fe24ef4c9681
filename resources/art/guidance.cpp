// The autopilot and flight director panels on the main panel: the autopilot's paddles
// and selectors.
#include "guidance/apd_layout.h"
#include "resources/art/art.h"
#include "resources/bitmaps.h"

namespace cv::art {
namespace {

constexpr face_row faces[] = {
    {bitmap::ap_panel, 286, 98, ink::panel, true},
    {bitmap::fd_cont_panel, 190, 115, ink::panel, true},
    {bitmap::apd_panel, 98, 112, ink::bezel, false},
};

constexpr legend_row legends[] = {
    {bitmap::apd_panel, "F/D", apd_layout::left_x + apd_layout::lens_w / 2, apd_layout::heading_baseline, 7},
    {bitmap::apd_panel, "A/P", apd_layout::right_x + apd_layout::lens_w / 2, apd_layout::heading_baseline, 7},
    {bitmap::ap_panel, "AIL", 161, 12, 7},
    {bitmap::ap_panel, "ELEV", 211, 12, 7},
    {bitmap::ap_panel, "A/P ENGAGE", 186, 96, 7},
    {bitmap::ap_panel, "MAN", 23, 55, 7, ink::white, anchor::right},
    // MODE SELECTOR's detents where its pointer stops; the paddles' two positions.
    {bitmap::ap_panel, "VOR LOC", 44, 20, 7, ink::white, anchor::right},
    {bitmap::ap_panel, "AUTO APP", 50, 20, 7, ink::white, anchor::left},
    {bitmap::ap_panel, "ENGAGE", 186, 26, 7},
    {bitmap::ap_panel, "OFF", 186, 81, 7},
    {bitmap::ap_panel, "MAN G/S", 46, 92, 7},
    // The A/B system selector and, under it, the heading switch's three positions.
    {bitmap::ap_panel, "A", 98, 11, 7},
    {bitmap::ap_panel, "B", 110, 11, 7},
    {bitmap::ap_panel, "AB", 123, 11, 7},
    {bitmap::ap_panel, "OFF", 127, 60, 7, ink::white, anchor::left},
    {bitmap::ap_panel, "HDG", 127, 74, 7, ink::white, anchor::left},
    {bitmap::ap_panel, "SEL", 127, 88, 7, ink::white, anchor::left},
    // The pitch selector: TURB, OFF, ALT HOLD.
    {bitmap::ap_panel, "TURB", 233, 80, 7},
    {bitmap::ap_panel, "OFF", 244, 22, 7},
    {bitmap::ap_panel, "ALT", 259, 47, 7, ink::white, anchor::left},
    {bitmap::ap_panel, "HOLD", 259, 57, 7, ink::white, anchor::left},
    // Flight director: MODE SEL's detents on an arc below the knob, the PITCH CMD scale.
    {bitmap::fd_cont_panel, "MODE SEL", 38, 14, 7},
    // Each detent's legend out along the knob's pointer (its centre at 40, 56).
    {bitmap::fd_cont_panel, "GA", 20, 73, 7, ink::white, anchor::right},
    {bitmap::fd_cont_panel, "OFF", 20, 55, 7, ink::white, anchor::right},
    {bitmap::fd_cont_panel, "HDG", 25, 40, 7, ink::white, anchor::right},
    {bitmap::fd_cont_panel, "VOR LOC", 38, 29, 7},
    {bitmap::fd_cont_panel, "AUTO", 60, 37, 7, ink::white, anchor::left},
    {bitmap::fd_cont_panel, "APP", 60, 47, 7, ink::white, anchor::left},
    {bitmap::fd_cont_panel, "MAN G/S", 60, 60, 7, ink::white, anchor::left},
    {bitmap::fd_cont_panel, "BB", 59, 74, 7, ink::white, anchor::left},
    {bitmap::fd_cont_panel, "ALT HOLD", 95, 12, 7},
    {bitmap::fd_cont_panel, "PITCH CMD", 143, 100, 8},
    // Numerals out along their marks, clear of the marks' ends.
    {bitmap::fd_cont_panel, "-10", 112, 82, 7},
    {bitmap::fd_cont_panel, "-5", 108, 70, 7},
    {bitmap::fd_cont_panel, "0", 167, 32, 7},
    {bitmap::fd_cont_panel, "5", 177, 47, 7},
    {bitmap::fd_cont_panel, "10", 179, 64, 7},
    {bitmap::fd_cont_panel, "15", 172, 80, 7},
};

// AUTO PILOT DISENGAGED: the unlit lens is the gauge's background.
constexpr lens_row lenses[] = {
    {bitmap::ap_disc_light, 38, 35, ink::red, "AUTO\nPILOT\nDISENG"},
    // The mode annunciator's lights in the order of its elements, each a dim and a bright
    // image over the unlit lens the face shows: the flight director's column, then the
    // autopilot's.
    {bitmap::apd_first_light + 0, 48, 22, ink::amber, "VOR/LOC", true},
    {bitmap::apd_first_light + 2, 48, 22, ink::green, "VOR/LOC", true},
    {bitmap::apd_first_light + 4, 48, 22, ink::amber, "GLIDE\nSLOPE", true},
    {bitmap::apd_first_light + 6, 48, 22, ink::green, "GLIDE\nSLOPE", true},
    {bitmap::apd_first_light + 8, 48, 22, ink::green, "GO\nAROUND", true},
    {bitmap::apd_first_light + 10, 48, 22, ink::amber, "VOR/LOC", true},
    {bitmap::apd_first_light + 12, 48, 22, ink::green, "VOR/LOC", true},
    {bitmap::apd_first_light + 14, 48, 22, ink::amber, "GLIDE\nSLOPE", true},
    {bitmap::apd_first_light + 16, 48, 22, ink::green, "GLIDE\nSLOPE", true},
    {bitmap::apd_first_light + 18, 48, 22, ink::amber, "", true},
    {bitmap::apd_first_light + 20, 48, 22, ink::green, "", true},
    {bitmap::apd_first_light + 22, 48, 22, ink::amber, "GO\nAROUND", true},
    {bitmap::apd_first_light + 24, 48, 22, ink::green, "GO\nAROUND", true},
};

// The mode annunciator's unlit lenses, one per place (amber and green of a row share it).
// The flight director's third row is a blank lens, as the autopilot's is.
namespace at = apd_layout;
constexpr lens_place_row lens_places[] = {
    {bitmap::apd_panel, bitmap::apd_first_light + 0, at::left_x, at::row_y[0]},
    {bitmap::apd_panel, bitmap::apd_first_light + 4, at::left_x, at::row_y[1]},
    {bitmap::apd_panel, bitmap::apd_first_light + 18, at::left_x, at::row_y[2]},
    {bitmap::apd_panel, bitmap::apd_first_light + 8, at::left_x, at::row_y[3]},
    {bitmap::apd_panel, bitmap::apd_first_light + 10, at::right_x, at::row_y[0]},
    {bitmap::apd_panel, bitmap::apd_first_light + 14, at::right_x, at::row_y[1]},
    {bitmap::apd_panel, bitmap::apd_first_light + 18, at::right_x, at::row_y[2]},
    {bitmap::apd_panel, bitmap::apd_first_light + 22, at::right_x, at::row_y[3]},
};

constexpr line_row lines[] = {
    {bitmap::ap_panel, 150, 86, 222, 86},
    // PITCH CMD marks at the ten values its pointer's table names.
    {bitmap::fd_cont_panel, 124, 70, 120, 73},
    {bitmap::fd_cont_panel, 120, 59, 114, 60},
    {bitmap::fd_cont_panel, 121, 48, 116, 46},
    {bitmap::fd_cont_panel, 128, 39, 124, 34},
    {bitmap::fd_cont_panel, 137, 34, 136, 28},
    {bitmap::fd_cont_panel, 149, 34, 150, 28},
    {bitmap::fd_cont_panel, 158, 39, 162, 34},
    {bitmap::fd_cont_panel, 165, 48, 170, 46},
    {bitmap::fd_cont_panel, 166, 59, 172, 60},
    {bitmap::fd_cont_panel, 162, 70, 166, 73},
};

constexpr overlay_row overlays[] = {
    {bitmap::fd_cont_overlay, bitmap::fd_cont_panel},
};

// The PITCH CMD pointer and the cap over its pivot.
constexpr needle_row needles[] = {
    {bitmap::fd_pitch_needle, 6, 30, 3, 26, ink::white, false},
    {bitmap::fd_pitch_needle_tail, 11, 11, 5, 5, ink::black, false},
};

// The paddles: released down, engaged up.
constexpr toggle_row toggles[] = {
    {bitmap::ap_ail_paddle, 26, 66, 2},
    {bitmap::ap_elev_paddle, 26, 66, 2},
    {bitmap::ap_heading_switch, 30, 42, 3},
    {bitmap::fd_alt_hold_switch, 17, 25, 2},
};

constexpr rotary_row rotaries[] = {
    {bitmap::ap_mode_selector, 44, 56, {-90, -30, 30, 90, 90}, 5},
    {bitmap::ap_pitch_selector, 40, 50, {207, 0, 90}, 3, ink::white, 13},
    {bitmap::ap_system_selector, 36, 32, {-40, 0, 40}, 3},
    {bitmap::fd_mode_knob, 36, 36, {239, 283, 323, 0, 41, 89, 121}, 7},
};

}  // namespace

extern const sheet guidance_sheet{.name = "guidance",
                                  .faces = faces,
                                  .legends = legends,
                                  .lines = lines,
                                  .overlays = overlays,
                                  .needles = needles,
                                  .lenses = lenses,
                                  .lens_places = lens_places,
                                  .toggles = toggles,
                                  .rotaries = rotaries};

}  // namespace cv::art
