// The weather radar panel: a clear base under its legends and knob faces (lit with the
// panel), the RANGE knob, the mode buttons selected, dark and lit, and the four pointers.
#include "resources/art/art.h"
#include "resources/bitmaps.h"

namespace cv::art {
namespace {

constexpr i32 base = bitmap::radar_base;
constexpr i32 button = bitmap::radar_button_first;

constexpr face_row faces[] = {
    {base, 338, 330, ink::black, false},          {button + 0, 25, 25, ink::warm_white, false},
    {button + 1, 25, 25, ink::bezel, false},      {button + 2, 25, 25, ink::bezel, false},
    {button + 3, 25, 25, ink::warm_white, false}, {button + 4, 25, 25, ink::bezel, false},
    {button + 5, 25, 25, ink::bezel, false},      {button + 6, 25, 25, ink::warm_white, false},
    {button + 7, 25, 25, ink::bezel, false},      {button + 8, 25, 25, ink::bezel, false},
    {button + 9, 25, 25, ink::warm_white, false}, {button + 10, 25, 25, ink::bezel, false},
    {button + 11, 25, 25, ink::bezel, false},     {button + 12, 25, 25, ink::warm_white, false},
    {button + 13, 25, 25, ink::bezel, false},     {button + 14, 25, 25, ink::bezel, false},
};

// The display area (below the controls) carries scale legends only.
constexpr box_row boxes[] = {
    {base, 40, 100, 258, 220, ink::black},
};

#define CV_RADAR_BUTTON(n, text)                                                   \
  {button + 3 * (n), text, 12, 16, 7, ink::black, anchor::centre, false},          \
      {button + 3 * (n) + 1, text, 12, 16, 7, ink::grey, anchor::centre, false}, { \
    button + 3 * (n) + 2, text, 12, 16, 7, ink::warm_white, anchor::centre, false  \
  }

constexpr legend_row legends[] = {
    // RANGE's detents round its knob (centre 34, 48), where the pointer stops.
    {base, "RANGE", 34, 88, 7},
    {base, "10", 8, 55, 7},
    {base, "25", 7, 37, 7},
    {base, "50", 16, 21, 7},
    {base, "100", 34, 15, 7},
    {base, "200", 54, 19, 7},
    {base, "300", 66, 33, 7},
    {base, "TEST", 72, 53, 7},
    {base, "GAIN", 104, 47, 7},
    {base, "PRE SET", 88, 92, 7},
    {base, "INT", 221, 47, 7},
    {base, "STAB", 162, 48, 7},
    {base, "TILT", 289, 12, 7},
    {base, "0", 289, 26, 7},
    {base, "5", 262, 34, 7},
    {base, "5", 316, 34, 7},
    {base, "10", 258, 52, 7},
    {base, "10", 320, 52, 7},
    {base, "15", 264, 72, 7},
    {base, "15", 314, 72, 7},
    // The range marks up from the aircraft at the foot of the sector, beside its centre line.
    {base, "10", 178, 268, 7, ink::white, anchor::left},
    {base, "20", 178, 223, 7, ink::white, anchor::left},
    {base, "30", 178, 178, 7, ink::white, anchor::left},
    {base, "40", 178, 133, 7, ink::white, anchor::left},
    CV_RADAR_BUTTON(0, "OFF"),
    CV_RADAR_BUTTON(1, "STBY"),
    CV_RADAR_BUTTON(2, "WX"),
    CV_RADAR_BUTTON(3, "CYC"),
    CV_RADAR_BUTTON(4, "MAP"),
};
#undef CV_RADAR_BUTTON

constexpr line_row lines[] = {
    {base, 169, 310, 60, 130},  {base, 169, 310, 278, 130}, {base, 169, 310, 169, 110}, {base, 164, 265, 174, 265},
    {base, 164, 220, 174, 220}, {base, 164, 175, 174, 175}, {base, 164, 130, 174, 130},
};

// The GAIN, STAB, INT and TILT knobs under their pointers.
constexpr face_knob_row face_knobs[] = {
    {base, 104, 66, 11},
    {base, 162, 65, 11},
    {base, 221, 66, 11},
    {base, 289, 48, 12},
};

constexpr overlay_row overlays[] = {
    {bitmap::radar_overlay, base},
};

constexpr rotary_row rotaries[] = {
    {bitmap::radar_range_knob, 60, 58, {-99, -63, -31, 0, 32, 61, 93}, 7, ink::white, 18},
};

constexpr needle_row needles[] = {
    {bitmap::radar_tilt_pointer, 7, 16, 3, 12, ink::white, false},
    {bitmap::radar_gain_pointer, 7, 14, 3, 10, ink::white, false},
    {bitmap::radar_int_pointer, 7, 14, 3, 10, ink::white, false},
    {bitmap::radar_stab_pointer, 7, 14, 3, 10, ink::white, false},
};

}  // namespace

extern const sheet radar_sheet{.name = "radar",
                               .faces = faces,
                               .legends = legends,
                               .lines = lines,
                               .overlays = overlays,
                               .needles = needles,
                               .rotaries = rotaries,
                               .boxes = boxes,
                               .face_knobs = face_knobs};

}  // namespace cv::art
