// The pedestal radio block: its unlit panel with every legend, the lighting overlays, the
// drum strip of the frequency windows, the switches, knobs and lights.
#include "radios/radio1_windows.h"
#include "resources/art/art.h"
#include "resources/bitmaps.h"

namespace cv::art {
namespace {

constexpr i32 panel = bitmap::radio1_panel;

constexpr face_row faces[] = {
    {panel, 475, 738, ink::panel, true},
    {bitmap::radio1_push_button, 17, 15, ink::panel, false},
    {bitmap::radio1_door_switch, 44, 34, ink::panel, false},
    {bitmap::radio1_close_spot, 32, 32, ink::bezel, false},
    {bitmap::radio1_light_unlit, 12, 8, ink::bezel, false},
    {bitmap::radio1_dme_hold_light, 12, 8, ink::amber, false},
    {bitmap::radio1_transmitter_light, 12, 8, ink::green, false},
    {bitmap::radio1_active_window_light, 12, 8, ink::green, false},
};

// The COMM and NAV windows: a black frame round the drums with the hundreds "1" and the
// decimal point printed in it, as the frequency reads (1)18.50.
namespace rw = radio1_windows;
constexpr box_row frame(i32 x, i32 y) {
  return {panel,
          static_cast<i16>(rw::frame_x(x)),
          static_cast<i16>(y - 1),
          static_cast<i16>(rw::frame_w()),
          static_cast<i16>(rw::drum_h + 2),
          ink::black};
}
constexpr legend_row hundreds(i32 x, i32 y) {
  return {panel,          "1",  static_cast<i16>(rw::hundreds_x(x)), static_cast<i16>(y + 13), 9, ink::white,
          anchor::centre, false};
}
constexpr legend_row point(i32 x, i32 y) {
  return {panel, ".", static_cast<i16>(rw::point_x(x)), static_cast<i16>(y + 14), 9, ink::white, anchor::centre, false};
}
constexpr box_row boxes[] = {
    frame(rw::comm_left_x, rw::comm_y),
    frame(rw::comm_right_x, rw::comm_y),
    frame(rw::nav_x, rw::nav_y),
    frame(rw::comm_left_x + rw::panel2_offset, rw::comm_y),
    frame(rw::comm_right_x + rw::panel2_offset, rw::comm_y),
    frame(rw::nav_x + rw::panel2_offset, rw::nav_y),
};

constexpr legend_row legends[] = {
    // ADF control panels.
    {panel, "ADF 1", 29, 16, 8},
    {panel, "ADF 2", 262, 16, 8},
    {panel, "OFF", 37, 109, 7},
    {panel, "ANT", 59, 109, 7},
    {panel, "ADF", 81, 109, 7},
    {panel, "OFF", 270, 109, 7},
    {panel, "ANT", 292, 109, 7},
    {panel, "ADF", 314, 109, 7},
    {panel, "TONE", 181, 95, 7},
    {panel, "TEST", 181, 52, 7},
    {panel, "TONE", 415, 95, 7},
    {panel, "TEST", 415, 52, 7},
    {panel, "KHZ", 120, 109, 7},
    {panel, "KHZ", 354, 109, 7},
    // COMM and NAV panels.
    {panel, "COMM 1", 115, 124, 8},
    {panel, "COMM 2", 346, 124, 8},
    {panel, "TFR", 123, 174, 7},
    {panel, "TFR", 354, 174, 7},
    {panel, "TEST", 172, 194, 7, ink::white, anchor::left},
    {panel, "TEST", 403, 194, 7, ink::white, anchor::left},
    {panel, "NAV 1", 122, 225, 8},
    {panel, "NAV 2", 354, 225, 8},
    {panel, "UP/LT", 39, 216, 7},
    {panel, "VOR TEST", 111, 289, 7, ink::white, anchor::right},
    {panel, "DME TEST", 132, 289, 7, ink::white, anchor::left},
    {panel, "DN/RT", 202, 217, 7},
    {panel, "DME HOLD", 35, 292, 7},
    {panel, "UP/LT", 271, 216, 7},
    {panel, "VOR TEST", 344, 289, 7, ink::white, anchor::right},
    {panel, "DME TEST", 365, 289, 7, ink::white, anchor::left},
    {panel, "DN/RT", 436, 217, 7},
    {panel, "DME HOLD", 266, 292, 7},
    {panel, "O'RIDE", 202, 251, 7},
    {panel, "STBY", 202, 294, 7},
    {panel, "O'RIDE", 433, 251, 7},
    {panel, "STBY", 433, 294, 7},
    // Audio control panels.
    {panel, "INT", 38, 306, 7},
    {panel, "VHF-1", 78, 306, 7},
    {panel, "VHF-2", 119, 306, 7},
    {panel, "HF", 159, 306, 7},
    {panel, "PA", 199, 306, 7},
    {panel, "NAV-1", 38, 461, 7},
    {panel, "ADF-1", 78, 461, 7},
    {panel, "MKR", 119, 461, 7},
    {panel, "ADF-2", 159, 461, 7},
    {panel, "NAV-2", 199, 461, 7},
    {panel, "OXY BOOM", 37, 355, 7},
    {panel, "PTT", 67, 366, 7},
    {panel, "VOICE", 176, 401, 7},
    {panel, "BOTH", 194, 358, 7},
    {panel, "RANGE", 212, 401, 7},
    {panel, "INT", 269, 306, 7},
    {panel, "VHF-1", 310, 306, 7},
    {panel, "VHF-2", 350, 306, 7},
    {panel, "HF", 390, 306, 7},
    {panel, "PA", 431, 306, 7},
    {panel, "NAV-1", 269, 461, 7},
    {panel, "ADF-1", 310, 461, 7},
    {panel, "MKR", 350, 461, 7},
    {panel, "ADF-2", 390, 461, 7},
    {panel, "NAV-2", 431, 461, 7},
    {panel, "OXY BOOM", 268, 355, 7},
    {panel, "PTT", 298, 366, 7},
    {panel, "VOICE", 407, 401, 7},
    {panel, "BOTH", 425, 358, 7},
    {panel, "RANGE", 443, 401, 7},
    // Lower pedestal.
    {panel, "CAB DOOR LOCK", 85, 487, 7},
    {panel, "PANEL", 72, 575, 7},
    {panel, "FLOOD", 81, 666, 7},
    {panel, "RUDDER TRIM", 206, 550, 7},
    {panel, "NOSE LEFT", 170, 692, 7, ink::white, anchor::centre, false},
    {panel, "NOSE RIGHT", 242, 692, 7, ink::white, anchor::centre, false},
    {panel, "STAB TRIM", 411, 633, 7},
    {panel, "RELEASE", 411, 709, 7},
    {bitmap::radio1_close_spot, "X", 16, 20, 9, ink::white, anchor::centre, false},
    {bitmap::radio1_dme_hold_light, "H", 6, 8, 7, ink::black, anchor::centre, false},
    // Printed in the frequency windows.
    hundreds(rw::comm_left_x, rw::comm_y),
    point(rw::comm_left_x, rw::comm_y),
    hundreds(rw::comm_right_x, rw::comm_y),
    point(rw::comm_right_x, rw::comm_y),
    hundreds(rw::nav_x, rw::nav_y),
    point(rw::nav_x, rw::nav_y),
    hundreds(rw::comm_left_x + rw::panel2_offset, rw::comm_y),
    point(rw::comm_left_x + rw::panel2_offset, rw::comm_y),
    hundreds(rw::comm_right_x + rw::panel2_offset, rw::comm_y),
    point(rw::comm_right_x + rw::panel2_offset, rw::comm_y),
    hundreds(rw::nav_x + rw::panel2_offset, rw::nav_y),
    point(rw::nav_x + rw::panel2_offset, rw::nav_y),
};


constexpr line_row lines[] = {
    // The six panels of the block framed apart.
    {panel, 4, 114, 471, 114},
    {panel, 4, 296, 471, 296},
    {panel, 4, 475, 471, 475},
    {panel, 238, 7, 238, 475},
    // The rudder trim's arrows over NOSE LEFT and NOSE RIGHT.
    {panel, 184, 679, 156, 679},
    {panel, 156, 679, 161, 676},
    {panel, 156, 679, 161, 682},
    {panel, 228, 679, 256, 679},
    {panel, 256, 679, 251, 676},
    {panel, 256, 679, 251, 682},
};

// The rudder trim knob's scale, printed on the panel round it: neutral at the top, 15 units
// either way.
constexpr i32 rudder_trim_key = -0x9280;
constexpr scale_point rudder_trim_marks[] = {{22, 42, -15.0}, {70, 14, 0.0}, {118, 42, 15.0}};
constexpr dial_row dials[] = {
    {rudder_trim_key, 140, 80, 70, 70, 56, rudder_trim_marks, 5, 15, 0, 1, ink::black, false, true, panel, 136, 550},
};

constexpr overlay_row overlays[] = {
    {bitmap::radio1_panel_overlay, panel},
    {bitmap::radio1_flood_overlay, panel},
};

constexpr lens_row lenses[] = {
    {bitmap::radio1_door_light_unlit, 40, 26, ink::amber, "CAB DOOR\nLOCK"},
};

constexpr toggle_row toggles[] = {
    {bitmap::radio1_tone, 21, 24},
    {bitmap::radio1_transfer, 29, 31, 2, true},
    {bitmap::radio1_dme_switch, 20, 33, 3},
    {bitmap::radio1_audio_toggle, 33, 40},
};

constexpr rotary_row rotaries[] = {
    {bitmap::radio1_adf_function, 42, 48, {-45, 0, 45}, 3},
    {bitmap::radio1_selector, 56, 36, {-90, -60, -30, 0, 30, 60, 90}, 7},
    {bitmap::radio1_filter, 40, 29, {-45, 0, 45}, 3},
    {bitmap::radio1_panel_knob, 49, 52, {-60, 60}, 2},
    {bitmap::radio1_flood_knob, 49, 52, {-60, 60}, 2},
};

constexpr knob_row knobs[] = {
    {bitmap::radio1_tuning_knob, 30, 40, true},
    {bitmap::radio1_release_button, 66, 66},
    {bitmap::radio1_rudder_trim_knob, 80, 80, false, true},
};

constexpr drum_row drums[] = {
    {bitmap::radio1_drum, 12, 16},
};

// The push buttons' caps and the door lock switch's, each filling its picture.
constexpr button_row buttons[] = {
    {bitmap::radio1_push_button, 1, 1, 15, 13},
    {bitmap::radio1_door_switch, 6, 4, 32, 25},
};

}  // namespace

extern const sheet radio1_sheet{.name = "radio1",
                                .faces = faces,
                                .legends = legends,
                                .lines = lines,
                                .overlays = overlays,
                                .dials = dials,
                                .lenses = lenses,
                                .toggles = toggles,
                                .rotaries = rotaries,
                                .knobs = knobs,
                                .drums = drums,
                                .boxes = boxes,
                                .buttons = buttons};

}  // namespace cv::art
