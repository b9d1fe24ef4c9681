// The PDCS display unit on the Radios 2 window: a screen, the keypad, the ENGAGE and TURB
// keys and the mode selector, its legends backlit.
#include "resources/art/art.h"
#include "resources/bitmaps.h"

namespace cv::art {
namespace {

constexpr i32 face = bitmap::pdcs_cdu_face;

constexpr face_row faces[] = {
    {face, 248, 219, ink::panel, true},
    {bitmap::pdcs_cdu_engage_light, 8, 8, ink::green, false},
};

constexpr overlay_row overlays[] = {{bitmap::pdcs_cdu_overlay, face}};

// The screen behind the six lines, and a cap on every key (each key's mouse area, inset).
constexpr box_row boxes[] = {
    {face, 16, 25, 135, 106, ink::black},
    {face, 162, 77, 26, 26},
    {face, 191, 77, 26, 26},
    {face, 220, 77, 26, 26},
    {face, 162, 106, 26, 26},
    {face, 191, 106, 26, 26},
    {face, 220, 106, 26, 26},
    {face, 162, 135, 26, 26},
    {face, 191, 135, 26, 26},
    {face, 220, 135, 26, 26},
    {face, 133, 164, 26, 26},
    {face, 162, 164, 26, 26},
    {face, 191, 164, 26, 26},
    {face, 220, 164, 26, 26},
    {face, 133, 193, 26, 25},
    {face, 162, 193, 26, 25},
    {face, 191, 193, 26, 25},
    {face, 220, 193, 26, 25},
};

// TURB and ENGAGE stand apart from the keypad, raised keys titled above.
constexpr button_row buttons[] = {
    {face, 4, 144, 26, 26},
    {face, 4, 180, 26, 26},
};

constexpr legend_row legends[] = {
    {face, "PDCS", 83, 17, 9, ink::white, anchor::centre, false},
    // Function keys: one legend; digit keys: the digit, and the function under it.
    {face, "SEL", 175, 94, 8},
    {face, "CLR", 204, 94, 8},
    {face, "ENT", 233, 94, 8},
    {face, "1", 175, 118, 9},
    {face, "LOAD", 175, 128, 7},
    {face, "2", 204, 123, 9},
    {face, "3", 233, 118, 9},
    {face, "FL", 233, 128, 7},
    {face, "4", 175, 147, 9},
    {face, "GS", 175, 157, 7},
    {face, "5", 204, 147, 9},
    {face, "RNG", 204, 157, 7},
    {face, "6", 233, 147, 9},
    {face, "FUEL", 233, 157, 7},
    {face, "RCL", 146, 181, 8},
    {face, "7", 175, 176, 9},
    {face, "TEMP", 175, 186, 7},
    {face, "8", 204, 176, 9},
    {face, "VREF", 204, 186, 7},
    {face, "9", 233, 176, 9},
    {face, "TRIP", 233, 186, 7},
    {face, "PAGE", 146, 203, 7},
    {face, "<", 146, 214, 8},
    {face, "PAGE", 175, 203, 7},
    {face, ">", 175, 214, 8},
    {face, "0", 204, 205, 9},
    {face, "WIND", 204, 215, 7},
    {face, "-", 233, 210, 12},
    // Each of the two keys is titled above its cap: neither name fits on it.
    {face, "TURB", 17, 141, 7},
    {face, "ENGAGE", 1, 178, 7, ink::white, anchor::left},
    // The mode selector's positions round the knob, STBY to GA.
    {face, "STBY", 56, 198, 7, ink::white, anchor::right},
    {face, "TO", 56, 186, 7, ink::white, anchor::right},
    {face, "CLB", 56, 160, 7, ink::white, anchor::right},
    {face, "CRZ", 69, 148, 7},
    {face, "DES", 93, 148, 7},
    {face, "HOLD", 105, 160, 7, ink::white, anchor::left},
    {face, "CON", 106, 179, 7, ink::white, anchor::left},
    {face, "GA", 106, 198, 7, ink::white, anchor::left},
};

constexpr std::array<i16, 8> detents = {-126, -90, -54, -18, 18, 54, 90, 126};

constexpr rotary_row rotaries[] = {
    {bitmap::pdcs_cdu_knob, 44, 44, detents, 8},
    {bitmap::pdcs_cdu_knob_lit, 44, 44, detents, 8, ink::warm_white},
};

}  // namespace

extern const sheet pdcs_cdu_sheet{.name = "pdcs_cdu",
                                  .faces = faces,
                                  .legends = legends,
                                  .overlays = overlays,
                                  .rotaries = rotaries,
                                  .boxes = boxes,
                                  .buttons = buttons};

}  // namespace cv::art
