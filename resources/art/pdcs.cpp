// The performance data computer on the main panel.
#include "resources/art/art.h"
#include "resources/bitmaps.h"

namespace cv::art {
namespace {

constexpr face_row faces[] = {
    {bitmap::pdcs_panel, 120, 40, ink::bezel, true},
};

constexpr legend_row legends[] = {
    {bitmap::pdcs_panel, "PDCS", 60, 19, 10},
    {bitmap::pdcs_panel, "PERF DATA", 60, 32, 7},
};

constexpr line_row lines[] = {
    {bitmap::pdcs_panel, 8, 23, 112, 23},
};

}  // namespace

extern const sheet pdcs_sheet{.name = "pdcs", .faces = faces, .legends = legends, .lines = lines};

}  // namespace cv::art
