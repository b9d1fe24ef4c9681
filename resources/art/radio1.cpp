// The pedestal radio block: its unlit panel with every legend, the lighting overlays, the
// drum strip of the frequency windows, the switches, knobs and lights.
#include "radios/radio1_windows.h"
#include "resources/art/art.h"
#include "resources/bitmaps.h"

namespace cv::art {
namespace {

constexpr i32 panel = bitmap::radio1_panel;

constexpr face_row faces[] = {
    {panel, 660, 1024, ink::panel, true},
    {bitmap::radio1_push_button, 23, 21, ink::panel, false},
    {bitmap::radio1_door_switch, 61, 47, ink::panel, false},
    {bitmap::radio1_close_spot, 45, 45, ink::bezel, false},
    {bitmap::radio1_light_unlit, 16, 10, ink::bezel, false},
    {bitmap::radio1_dme_hold_light, 16, 10, ink::amber, false},
    {bitmap::radio1_transmitter_light, 16, 10, ink::green, false},
    {bitmap::radio1_active_window_light, 16, 10, ink::green, false},
};

// The COMM and NAV windows: a black frame round the drums with the hundreds "1" and the
// decimal point printed in it, as the frequency reads (1)18.50.
namespace rw = radio1_windows;
constexpr box_row frame(i32 x, i32 y) {
  return {panel,
          static_cast<i16>(rw::frame_x(x)),
          static_cast<i16>(y - 2),
          static_cast<i16>(rw::frame_w()),
          static_cast<i16>(rw::drum_h + 4),
          ink::black};
}
constexpr legend_row hundreds(i32 x, i32 y) {
  return {panel,          "1",  static_cast<i16>(rw::hundreds_x(x)), static_cast<i16>(y + 18), 13, ink::white,
          anchor::centre, false};
}
constexpr legend_row point(i32 x, i32 y) {
  return {panel,          ".",  static_cast<i16>(rw::point_x(x)), static_cast<i16>(y + 19), 13, ink::white,
          anchor::centre, false};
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
    {panel, "ADF 1", 40, 22, 9},
    {panel, "ADF 2", 364, 22, 9},
    {panel, "OFF", 60, 152, 7},
    {panel, "ANT", 82, 152, 7},
    {panel, "ADF", 104, 152, 7},
    {panel, "OFF", 384, 152, 7},
    {panel, "ANT", 406, 152, 7},
    {panel, "ADF", 428, 152, 7},
    {panel, "TONE", 251, 132, 7},
    {panel, "TEST", 252, 72, 7},
    {panel, "TONE", 576, 132, 7},
    {panel, "TEST", 576, 72, 7},
    {panel, "KHZ", 167, 152, 7},
    {panel, "KHZ", 491, 152, 7},
    // COMM and NAV panels.
    {panel, "COMM 1", 160, 172, 9},
    {panel, "COMM 2", 481, 172, 9},
    {panel, "TFR", 171, 242, 7},
    {panel, "TFR", 492, 242, 7},
    {panel, "TEST", 239, 270, 7},
    {panel, "TEST", 560, 270, 7},
    {panel, "NAV 1", 170, 312, 9},
    {panel, "NAV 2", 491, 312, 9},
    {panel, "UP/LT", 54, 300, 7},
    {panel, "VOR TEST", 141, 402, 7},
    {panel, "DME TEST", 194, 402, 7},
    {panel, "DN/RT", 280, 302, 7},
    {panel, "DME HOLD", 58, 405, 7},
    {panel, "UP/LT", 376, 300, 7},
    {panel, "VOR TEST", 465, 402, 7},
    {panel, "DME TEST", 518, 402, 7},
    {panel, "DN/RT", 605, 302, 7},
    {panel, "DME HOLD", 379, 405, 7},
    {panel, "O'RIDE", 280, 348, 7},
    {panel, "STBY", 280, 408, 7},
    {panel, "O'RIDE", 601, 348, 7},
    {panel, "STBY", 601, 408, 7},
    // Audio control panels.
    {panel, "INT", 53, 424, 7},
    {panel, "VHF-1", 109, 424, 7},
    {panel, "VHF-2", 165, 424, 7},
    {panel, "HF", 221, 424, 7},
    {panel, "PA", 277, 424, 7},
    {panel, "NAV-1", 53, 640, 7},
    {panel, "ADF-1", 109, 640, 7},
    {panel, "MKR", 165, 640, 7},
    {panel, "ADF-2", 221, 640, 7},
    {panel, "NAV-2", 277, 640, 7},
    {panel, "OXY BOOM", 52, 497, 7},
    {panel, "PTT", 100, 509, 7},
    {panel, "VOICE", 236, 500, 7},
    {panel, "BOTH", 269, 500, 7},
    {panel, "RANGE", 302, 500, 7},
    {panel, "INT", 374, 424, 7},
    {panel, "VHF-1", 430, 424, 7},
    {panel, "VHF-2", 486, 424, 7},
    {panel, "HF", 542, 424, 7},
    {panel, "PA", 598, 424, 7},
    {panel, "NAV-1", 374, 640, 7},
    {panel, "ADF-1", 430, 640, 7},
    {panel, "MKR", 486, 640, 7},
    {panel, "ADF-2", 542, 640, 7},
    {panel, "NAV-2", 598, 640, 7},
    {panel, "OXY BOOM", 373, 497, 7},
    {panel, "PTT", 421, 509, 7},
    {panel, "VOICE", 557, 500, 7},
    {panel, "BOTH", 590, 500, 7},
    {panel, "RANGE", 623, 500, 7},
    // Lower pedestal.
    {panel, "CAB DOOR LOCK", 118, 676, 7},
    {panel, "PANEL", 100, 798, 8},
    {panel, "FLOOD", 113, 925, 8},
    {panel, "RUDDER TRIM", 286, 706, 8},
    {panel, "NOSE LEFT", 218, 1018, 7, ink::white, anchor::centre, false},
    {panel, "NOSE RIGHT", 353, 1018, 7, ink::white, anchor::centre, false},
    {panel, "STAB TRIM", 571, 879, 7},
    {panel, "RELEASE", 571, 985, 7},
    {bitmap::radio1_close_spot, "X", 22, 28, 12, ink::white, anchor::centre, false},
    {bitmap::radio1_dme_hold_light, "H", 8, 9, 7, ink::black, anchor::centre, false},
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
    {panel, 6, 158, 654, 158},
    {panel, 6, 415, 654, 415},
    {panel, 6, 660, 654, 660},
    {panel, 330, 10, 330, 660},
};

constexpr overlay_row overlays[] = {
    {bitmap::radio1_panel_overlay, panel},
    {bitmap::radio1_flood_overlay, panel},
};

constexpr lens_row lenses[] = {
    {bitmap::radio1_door_light_unlit, 46, 30, ink::amber, "CAB DOOR\nLOCK"},
};

constexpr toggle_row toggles[] = {
    {bitmap::radio1_tone, 29, 33},
    {bitmap::radio1_transfer, 40, 43, 2, true},
    {bitmap::radio1_dme_switch, 28, 46, 3},
    {bitmap::radio1_audio_toggle, 46, 56},
};

constexpr rotary_row rotaries[] = {
    {bitmap::radio1_adf_function, 58, 67, {-45, 0, 45}, 3},
    {bitmap::radio1_selector, 78, 50, {-90, -60, -30, 0, 30, 60, 90}, 7},
    {bitmap::radio1_filter, 56, 40, {-45, 0, 45}, 3},
    {bitmap::radio1_panel_knob, 68, 72, {-60, 60}, 2},
    {bitmap::radio1_flood_knob, 68, 72, {-60, 60}, 2},
};

constexpr knob_row knobs[] = {
    {bitmap::radio1_tuning_knob, 42, 56, true},
    {bitmap::radio1_release_button, 91, 91},
    {bitmap::radio1_rudder_trim_knob, 270, 302},
};

constexpr drum_row drums[] = {
    {bitmap::radio1_drum, 16, 22},
};

// The push buttons' caps and the door lock switch's, each filling its picture.
constexpr button_row buttons[] = {
    {bitmap::radio1_push_button, 1, 1, 21, 19},
    {bitmap::radio1_door_switch, 8, 6, 45, 35},
};

}  // namespace

extern const sheet radio1_sheet{.name = "radio1",
                                .faces = faces,
                                .legends = legends,
                                .lines = lines,
                                .overlays = overlays,
                                .lenses = lenses,
                                .toggles = toggles,
                                .rotaries = rotaries,
                                .knobs = knobs,
                                .drums = drums,
                                .boxes = boxes,
                                .buttons = buttons};

}  // namespace cv::art
