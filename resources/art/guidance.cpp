// The autopilot and flight director panels on the main panel: the autopilot's paddles
// and selectors.
#include "resources/art/art.h"
#include "resources/bitmaps.h"

namespace cv::art {
namespace {

constexpr face_row faces[] = {
    {bitmap::ap_panel, 420, 150, ink::panel, true},
};

constexpr legend_row legends[] = {
    {bitmap::ap_panel, "AIL", 213, 18, 8},
    {bitmap::ap_panel, "ELEV", 289, 18, 8},
    {bitmap::ap_panel, "A/P ENGAGE", 251, 146, 8},
    {bitmap::ap_panel, "MAN", 31, 78, 7, ink::white, anchor::right},
    {bitmap::ap_panel, "VOR LOC", 48, 28, 7},
    {bitmap::ap_panel, "AUTO APP", 88, 28, 7},
    {bitmap::ap_panel, "MAN G/S", 66, 132, 7},
    {bitmap::ap_panel, "A", 120, 16, 7},
    {bitmap::ap_panel, "B", 144, 16, 7},
    {bitmap::ap_panel, "AB", 170, 16, 7},
    {bitmap::ap_panel, "OFF", 170, 84, 7, ink::white, anchor::left},
    {bitmap::ap_panel, "HDG", 170, 107, 7, ink::white, anchor::left},
    {bitmap::ap_panel, "SEL", 170, 130, 7, ink::white, anchor::left},
    {bitmap::ap_panel, "TURB", 318, 76, 7, ink::white, anchor::right},
    {bitmap::ap_panel, "OFF", 353, 25, 7},
    {bitmap::ap_panel, "ALT", 388, 70, 7, ink::white, anchor::left},
    {bitmap::ap_panel, "HOLD", 388, 80, 7, ink::white, anchor::left},
};

// AUTO PILOT DISENGAGED: the unlit lens is the gauge's background.
constexpr lens_row lenses[] = {
    {bitmap::ap_disc_light, 38, 35, ink::red, "AUTO PILOT\nDISEN-\nGAGED"},
};

constexpr line_row lines[] = {
    {bitmap::ap_panel, 190, 136, 312, 136},
};

// The paddles: released down, engaged up.
constexpr toggle_row toggles[] = {
    {bitmap::ap_ail_paddle, 38, 106, 2},
    {bitmap::ap_elev_paddle, 38, 106, 2},
    {bitmap::ap_heading_switch, 46, 64, 3},
};

constexpr rotary_row rotaries[] = {
    {bitmap::ap_mode_selector, 66, 86, {-90, -30, 30, 90, 90}, 5},
    {bitmap::ap_pitch_selector, 66, 86, {-90, 0, 90}, 3},
    {bitmap::ap_system_selector, 54, 49, {-40, 0, 40}, 3},
};

}  // namespace

extern const sheet guidance_sheet{.name = "guidance",
                                  .faces = faces,
                                  .legends = legends,
                                  .lines = lines,
                                  .lenses = lenses,
                                  .toggles = toggles,
                                  .rotaries = rotaries};

}  // namespace cv::art
