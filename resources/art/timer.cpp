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
    {face, "SET", 97, 14, 7},
    {face, "UP", 84, 66, 7},
    {face, "D", 112, 66, 7},
    {face, "DIM", 161, 14, 7},
    {face, "B", 149, 66, 7},
    {face, "+1 HR", 177, 66, 7},
    {face, "TIME", 55, 146, 7},
    {face, "F.T.", 20, 196, 7},
    {face, "E.T.", 55, 246, 7},
    {face, "ZERO", 211, 146, 7},
    {face, "STP", 246, 196, 7},
    {face, "RUN", 211, 246, 7},
    {bitmap::memory_base, "-", 22, 44, 8},
    {bitmap::memory_base, "+", 50, 44, 8},
    {bitmap::memory_base, "-", 82, 44, 8},
    {bitmap::memory_base, "+", 110, 44, 8},
    {bitmap::memory_base, "-", 144, 44, 8},
    {bitmap::memory_base, "+", 172, 44, 8},
    {bitmap::memory_base, "-", 204, 44, 8},
    {bitmap::memory_base, "+", 232, 44, 8},
};

// Under each memory digit the two halves that set it, lower and higher.
constexpr button_row buttons[] = {
    {bitmap::memory_base, 11, 28, 22, 22},  {bitmap::memory_base, 39, 28, 22, 22},
    {bitmap::memory_base, 71, 28, 22, 22},  {bitmap::memory_base, 99, 28, 22, 22},
    {bitmap::memory_base, 133, 28, 22, 22}, {bitmap::memory_base, 161, 28, 22, 22},
    {bitmap::memory_base, 193, 28, 22, 22}, {bitmap::memory_base, 221, 28, 22, 22},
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

extern const sheet timer_sheet{.name = "timer",
                               .faces = faces,
                               .legends = legends,
                               .toggles = toggles,
                               .drums = drums,
                               .boxes = boxes,
                               .buttons = buttons};

}  // namespace cv::art
