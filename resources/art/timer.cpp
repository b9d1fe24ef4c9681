// The clock's face with its switch legends, its digit drums dim and bright and its levers;
// the memory counter's base and its drums unlit and lit.
#include "resources/art/art.h"
#include "resources/bitmaps.h"

namespace cv::art {
namespace {

constexpr i32 face = bitmap::timer_face;

constexpr face_row faces[] = {
    {face, 264, 263, ink::bezel, true},
    {bitmap::memory_base, 253, 54, ink::black, false},
};

constexpr box_row boxes[] = {
    {face, 44, 75, 182, 58, ink::black},
    {face, 95, 174, 80, 58, ink::black},
};

constexpr legend_row legends[] = {
    {face, "SET", 97, 14, 7},   {face, "UP", 70, 80, 7},     {face, "D", 124, 80, 7},    {face, "DIM", 161, 14, 7},
    {face, "B", 134, 80, 7},    {face, "+1 HR", 184, 80, 7}, {face, "TIME", 55, 146, 7}, {face, "F.T.", 20, 196, 7},
    {face, "E.T.", 55, 246, 7}, {face, "ZERO", 211, 146, 7}, {face, "STP", 246, 196, 7}, {face, "RUN", 211, 246, 7},
};

constexpr toggle_row toggles[] = {
    {bitmap::timer_vertical_lever, 24, 40, 3, false, true},
    {bitmap::timer_horizontal_lever, 40, 24, 3, true},
};

constexpr drum_row drums[] = {
    {bitmap::timer_drum_dim, 34, 50, false, false, true, 10, ink::grey},
    {bitmap::timer_drum_bright, 34, 50, false, false, true, 10, ink::white},
    {bitmap::memory_drum, 14, 22, true, false, true, 10, ink::grey},
    {bitmap::memory_drum_lit, 14, 22, true, false, true, 10, ink::warm_white},
};

}  // namespace

extern const sheet timer_sheet{
    .name = "timer", .faces = faces, .legends = legends, .toggles = toggles, .drums = drums, .boxes = boxes};

}  // namespace cv::art
