// The transponder panel: its unlit face with every legend, the lit legends, the octal code
// drums unlit and lit, the knobs and switches, and the reply light.
#include "resources/art/art.h"
#include "resources/bitmaps.h"

namespace cv::art {
namespace {

constexpr i32 panel = bitmap::transp_panel;

constexpr face_row faces[] = {
    {panel, 245, 130, ink::panel, false},
    {bitmap::transp_light_unlit, 16, 12, ink::bezel, false},
    {bitmap::transp_reply_light, 16, 12, ink::green, false},
};

constexpr legend_row legends[] = {
    {panel, "ATC", 122, 12, 8},
    {panel, "OFF", 1, 18, 7, ink::white, anchor::left},
    {panel, "STBY", 26, 8, 7},
    {panel, "ON", 50, 8, 7},
    {panel, "LO SENS", 56, 18, 7, ink::white, anchor::left},
    {panel, "A", 204, 8, 7},
    {panel, "B", 216, 8, 7},
    {panel, "C", 228, 8, 7},
    {panel, "D", 240, 8, 7},
    {panel, "IDENT", 79, 118, 7},
    {panel, "ATC TR", 30, 94, 7},
    {panel, "1", 20, 128, 7},
    {panel, "2", 40, 128, 7},
    {panel, "TEST", 129, 90, 7},
    {panel, "REPLY", 129, 60, 7},
    {panel, "ALT RPTG", 242, 96, 7, ink::white, anchor::right},
    {panel, "OFF", 215, 128, 7, ink::white, anchor::right},
    {panel, "1", 223, 128, 7},
    {panel, "2", 238, 128, 7},
};

// The two concentric code knobs below the drums; a right click on the left one's inner
// knob is IDENT.
constexpr face_knob_row face_knobs[] = {
    {panel, 79, 79, 27},
    {panel, 79, 79, 16},
    {panel, 180, 75, 22},
    {panel, 180, 75, 13},
};

constexpr overlay_row overlays[] = {
    {bitmap::transp_overlay, panel},
};

constexpr toggle_row toggles[] = {
    {bitmap::transp_atc_switch, 31, 23, 2, true},
    {bitmap::transp_test_button, 22, 33},
    {bitmap::transp_alt_rptg, 40, 28, 3, true},
};

constexpr rotary_row rotaries[] = {
    {bitmap::transp_mode_knob, 42, 41, {-60, -20, 20, 60}, 4, ink::white, 15},
    {bitmap::transp_selector, 42, 41, {-45, -15, 15, 45}, 4},
};

constexpr drum_row drums[] = {
    {bitmap::transp_drum, 16, 22, false, false, true, 8, ink::grey},
    {bitmap::transp_drum_lit, 16, 22, false, false, true, 8, ink::warm_white},
};

}  // namespace

extern const sheet transp_sheet{.name = "transp",
                                .faces = faces,
                                .legends = legends,
                                .overlays = overlays,
                                .toggles = toggles,
                                .rotaries = rotaries,
                                .drums = drums,
                                .face_knobs = face_knobs};

}  // namespace cv::art
