// The main panel window and the small gauges that sit on it: the information panel
// and the spots that open the other windows.
#include "resources/art/art.h"
#include "resources/bitmaps.h"

namespace cv::art {
namespace {

constexpr face_row faces[] = {
    {bitmap::test_panel, 199, 97, ink::bezel, true},
    {bitmap::toggle_spot, 19, 19, ink::bezel, false},
    {bitmap::toggle_spot_small, 13, 13, ink::bezel, false},
};

constexpr line_row lines[] = {
    // The information panel's two readouts, framed.
    {bitmap::test_panel, 4, 3, 194, 3},
    {bitmap::test_panel, 4, 48, 194, 48},
    {bitmap::test_panel, 4, 93, 194, 93},
    // A spot: a framed push button.
    {bitmap::toggle_spot, 3, 3, 15, 3},
    {bitmap::toggle_spot, 3, 15, 15, 15},
    {bitmap::toggle_spot, 3, 3, 3, 15},
    {bitmap::toggle_spot, 15, 3, 15, 15},
    {bitmap::toggle_spot_small, 1, 1, 11, 1},
    {bitmap::toggle_spot_small, 1, 11, 11, 11},
    {bitmap::toggle_spot_small, 1, 1, 1, 11},
    {bitmap::toggle_spot_small, 11, 1, 11, 11},
};

enum window_key : i32 {
  main_window = -1,
  overhead_window = -2,
  throttles_window = -3,
  clock_window = -4,
  radios_window = -5,
  radios2_window = -6,
  lights_window = -7
};

constexpr legend_row legends[] = {
    {bitmap::toggle_spot, "+", 9, 14, 8, ink::white, anchor::centre, false},
    {bitmap::toggle_spot_small, "+", 6, 10, 7, ink::white, anchor::centre, false},
    // Under each window spot of the glareshield (its placement in panel.cfg), what it opens.
    {main_window, "OVHD", 913, 194, 7, ink::white, anchor::centre, false},
    {main_window, "RAD 1", 953, 194, 7, ink::white, anchor::centre, false},
    {main_window, "RAD 2", 993, 194, 7, ink::white, anchor::centre, false},
    {main_window, "THROT", 913, 226, 7, ink::white, anchor::centre, false},
    {main_window, "LIGHTS", 953, 226, 7, ink::white, anchor::centre, false},
    {main_window, "CLOCK", 993, 226, 7, ink::white, anchor::centre, false},
    {main_window, "GPS", 913, 258, 7, ink::white, anchor::centre, false},
    {main_window, "MAP", 953, 258, 7, ink::white, anchor::centre, false},
    {main_window, "ATC", 993, 258, 7, ink::white, anchor::centre, false},
    {main_window, "TO/GA", 181, 198, 7, ink::white, anchor::centre, false},
    {overhead_window, "CLOSE", 1417, 21, 11, ink::white, anchor::right, false},
    {throttles_window, "CONTROL STAND", 272, 20, 10, ink::white, anchor::centre, false},
    {clock_window, "CLOCK", 135, 20, 10, ink::white, anchor::centre, false},
};

// The window backgrounds panel.cfg names, at each window's pixel size.
constexpr window_row windows[] = {
    {main_window, "panel_main.bmp", 1024, 768, ink::panel, false, false, 160, 262, 706},
    {overhead_window, "panel_overhead.bmp", 1450, 1000, ink::panel, false, true},
    {radios_window, "panel_radios.bmp", 660, 1024, ink::panel, false},
    {radios2_window, "panel_radios2.bmp", 610, 360, ink::panel, false},
    {throttles_window, "panel_throttles.bmp", 544, 656, ink::bezel, false},
    {lights_window, "panel_lights.bmp", 1084, 175, ink::panel, false},
    {clock_window, "panel_clock.bmp", 270, 330, ink::bezel, false},
};

}  // namespace

extern const sheet main_panel_sheet{
    .name = "main_panel", .faces = faces, .legends = legends, .lines = lines, .windows = windows};

}  // namespace cv::art
