// The main panel window and the small gauges that sit on it: the information panel
// and the spots that open the other windows.
#include "resources/art/art.h"
#include "resources/bitmaps.h"

namespace cv::art {
namespace {

constexpr face_row faces[] = {
    {bitmap::test_panel, 199, 97, ink::bezel, true},
    {bitmap::toggle_spot, 19, 19, ink::bezel, false},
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
};

constexpr legend_row legends[] = {
    {bitmap::toggle_spot, "+", 9, 14, 8, ink::white, anchor::centre, false},
};

// The window backgrounds panel.cfg names, at each window's pixel size.
constexpr window_row windows[] = {
    {"panel_main.bmp", 1024, 768, ink::panel, true},
    {"panel_overhead.bmp", 640, 560, ink::panel, false},
    {"panel_radios.bmp", 640, 220, ink::panel, false},
    {"panel_radios2.bmp", 640, 220, ink::panel, false},
    {"panel_throttles.bmp", 512, 420, ink::bezel, false},
    {"panel_lights.bmp", 512, 200, ink::panel, false},
    {"panel_clock.bmp", 256, 256, ink::bezel, false},
};

}  // namespace

extern const sheet main_panel_sheet{
    .name = "main_panel", .faces = faces, .legends = legends, .lines = lines, .windows = windows};

}  // namespace cv::art
