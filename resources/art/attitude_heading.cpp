// The captain's attitude and heading instruments, the transfer panels and the RAD/NAV
// button, each drawn at the size the panel shows it; the two instruments' geometry is
// their gauges' own (instruments/attitude_layout.h).
#include "instruments/attitude_layout.h"
#include "resources/art/art.h"
#include "resources/bitmaps.h"

namespace cv::art {
namespace {

using k = instrument_kind;
namespace adi = adi_layout;
namespace hsi = hsi_layout;
namespace capt = gyro_capt_layout;
namespace fo = fo_gyro_layout;

constexpr face_row faces[] = {
    {bitmap::adi_face, adi::w, adi::h, ink::bezel, false},
    {bitmap::hsi_face, hsi::w, hsi::h, ink::bezel, false},
    {bitmap::gyro_capt_panel, capt::w, capt::h, ink::panel, true},
    // The legends reach its corners: no screws.
    {bitmap::fo_gyro_panel, fo::w, fo::h, ink::panel, false},
    {bitmap::gps_switch_face, 34, 34, ink::bezel, false},
    // Flags: red with black letters; the DME shutter striped dark.
    {bitmap::adi_gyro_flag, 32, 11, ink::red, false},
    {bitmap::adi_computer_flag, 58, 11, ink::red, false},
    {bitmap::adi_gs_flag, 18, 11, ink::red, false},
    {bitmap::adi_runway_flag, 47, 11, ink::red, false},
    {bitmap::hsi_gs_flag, 18, 11, ink::red, false},
    {bitmap::hsi_nav_flag, 25, 11, ink::red, false},
    {bitmap::hsi_dme_shutter, hsi::window_w, hsi::drum_h, ink::grey, false},
};

constexpr legend_row legends[] = {
    {bitmap::adi_gyro_flag, "GYRO", 16, 9, 7, ink::black},
    {bitmap::adi_computer_flag, "COMPUTER", 29, 9, 7, ink::black},
    {bitmap::adi_gs_flag, "GS", 9, 9, 7, ink::black},
    {bitmap::adi_runway_flag, "RUNWAY", 23, 9, 7, ink::black},
    {bitmap::hsi_gs_flag, "GS", 9, 9, 7, ink::black},
    {bitmap::hsi_nav_flag, "NAV", 12, 9, 7, ink::black},
    {bitmap::hsi_dme_shutter, "DME", hsi::window_w / 2, 10, 7, ink::black},
    {bitmap::hsi_face, "DME", hsi::dme_x + hsi::window_w / 2, hsi::dme_y + hsi::drum_h + 10, 7},
    {bitmap::hsi_face, "NM", hsi::dme_x + hsi::window_w / 2, hsi::dme_y + hsi::drum_h + 20, 7},
    {bitmap::hsi_face, "CRS", hsi::course_x + hsi::window_w / 2, hsi::course_y + hsi::drum_h + 10, 7},
    {bitmap::hsi_face, "HDG", hsi::heading_knob_x, hsi::knob_area_y - 2, 7},
    {bitmap::hsi_face, "CRS", hsi::course_knob_x, hsi::knob_area_y - 2, 7},
    {bitmap::gyro_capt_panel, "VERTICAL GYRO", 42, 16, 7},
    {bitmap::gyro_capt_panel, "AUX VG", capt::gyro_x + capt::switch_w + 3, 33, 7, ink::white, anchor::left},
    {bitmap::gyro_capt_panel, "VHF/NAV", capt::nav_x + capt::switch_w / 2, 16, 7},
    {bitmap::gyro_capt_panel, "COMPASS", capt::compass_x + capt::switch_w / 2, 48, 7},
    {bitmap::gyro_capt_panel, "MAG", capt::compass_x - 3, 64, 7, ink::white, anchor::right},
    {bitmap::gyro_capt_panel, "TRUE", capt::compass_x + capt::switch_w + 3, 64, 7, ink::white, anchor::left},
    {bitmap::fo_gyro_panel, "F/O ON", fo::lever_1_x / 2, 13, 7},
    {bitmap::fo_gyro_panel, "AUX", fo::lever_1_x / 2, 25, 7},
    {bitmap::fo_gyro_panel, "F/O ON", fo::half + (fo::lever_2_x - fo::half) / 2, 13, 7},
    {bitmap::fo_gyro_panel, "2", fo::half + (fo::lever_2_x - fo::half) / 2, 25, 7},
};

constexpr box_row boxes[] = {
    // The drum windows' frames, the lubber line over the card.
    {bitmap::hsi_face, hsi::dme_x - 1, hsi::dme_y - 1, hsi::window_w + 2, hsi::drum_h + 2, ink::black},
    {bitmap::hsi_face, hsi::course_x - 1, hsi::course_y - 1, hsi::window_w + 2, hsi::drum_h + 2, ink::black},
    {bitmap::hsi_face, hsi::cx - 1, 0, 3, hsi::cy - hsi::card_r + 1, ink::white},
    // The aircraft symbol, seen through the card's clear middle, and the glideslope scale.
    {bitmap::hsi_face, hsi::cx - 1, hsi::cy - 11, 3, 21, ink::white},
    {bitmap::hsi_face, hsi::cx - 11, hsi::cy - 4, 23, 2, ink::white},
    {bitmap::hsi_face, hsi::cx - 5, hsi::cy + 8, 11, 2, ink::white},
    {bitmap::hsi_face, hsi::gs_dot_x - 1, hsi::cy - 2 * hsi::gs_dot_step - 1, 3, 3, ink::white},
    {bitmap::hsi_face, hsi::gs_dot_x - 1, hsi::cy - hsi::gs_dot_step - 1, 3, 3, ink::white},
    {bitmap::hsi_face, hsi::gs_dot_x - 5, hsi::cy - 1, 10, 2, ink::white},
    {bitmap::hsi_face, hsi::gs_dot_x - 1, hsi::cy + hsi::gs_dot_step - 1, 3, 3, ink::white},
    {bitmap::hsi_face, hsi::gs_dot_x - 1, hsi::cy + 2 * hsi::gs_dot_step - 1, 3, 3, ink::white},
};

// The heading and course knobs in the lower corners.
constexpr face_knob_row face_knobs[] = {
    {bitmap::hsi_face, hsi::heading_knob_x, hsi::knob_y, hsi::knob_r},
    {bitmap::hsi_face, hsi::course_knob_x, hsi::knob_y, hsi::knob_r},
};

constexpr overlay_row overlays[] = {
    {bitmap::gyro_capt_overlay, bitmap::gyro_capt_panel},
    {bitmap::fo_gyro_overlay, bitmap::fo_gyro_panel},
};

constexpr lens_row lenses[] = {
    {bitmap::adi_minimums_light, adi::minimums_w, adi::minimums_h, ink::amber, "MINIMUMS", true},
    {bitmap::gps_switch_light + 0, 34, 34, ink::amber, "RAD", true},
    {bitmap::gps_switch_light + 2, 34, 34, ink::green, "NAV", true},
    {bitmap::gps_switch_light + 4, 34, 34, ink::amber, "RAD\nNAV", false, true},
};

constexpr lens_place_row lens_places[] = {
    {bitmap::adi_face, bitmap::adi_minimums_light, adi::minimums_x, adi::minimums_y},
    {bitmap::gps_switch_face, bitmap::gps_switch_light, 0, 0},
};

constexpr toggle_row toggles[] = {
    {bitmap::gyro_capt_switch, capt::switch_w, capt::switch_h, 2, true},
    {bitmap::gyro_capt_nav_switch, capt::switch_w, capt::switch_h, 2, true},
    {bitmap::compass_switch, capt::switch_w, capt::switch_h, 2, true},
    {bitmap::fo_gyro_lever, fo::lever_w, fo::lever_h, 2},
};

constexpr instrument_row instruments[] = {
    {bitmap::adi_sphere, adi::sphere_w, adi::sphere_h, k::attitude_sphere, adi::px_per_degree},
    {bitmap::adi_sphere + 1, adi::sphere_w, adi::sphere_w, k::round_window},
    {bitmap::adi_bank_pointer, adi::bank_pointer_w, adi::bank_pointer_h, k::bank_index},
    {bitmap::adi_bank_scale, adi::bank_scale_w, adi::bank_scale_h, k::bank_scale},
    {bitmap::adi_mask, adi::w, adi::h, k::case_mask},
    {bitmap::adi_ball, adi::ball, adi::ball, k::ball},
    {bitmap::adi_command_bar, adi::command_bar_w, adi::command_bar_h, k::command_bar},
    {bitmap::adi_runway, adi::runway_w + 2 * adi::runway_travel_x, adi::runway_h + 2 * adi::runway_travel_y, k::runway},
    {bitmap::adi_runway + 1, adi::runway_w + adi::runway_travel_x, adi::runway_h + adi::runway_travel_y, k::window},
    {bitmap::adi_gs_pointer, adi::gs_pointer_w, adi::gs_pointer_h + 2 * adi::gs_travel, k::diamond, adi::gs_pointer_h},
    {bitmap::adi_gs_pointer + 1, adi::gs_pointer_w, adi::gs_pointer_h + adi::gs_travel, k::window},
    {bitmap::hsi_card, hsi::card, hsi::card, k::compass_card},
    {bitmap::hsi_card + 1, hsi::card, hsi::card, k::round_window},
    {bitmap::hsi_course_head, hsi::head_w, hsi::head_h, k::course_head},
    {bitmap::hsi_course_tail, hsi::tail_w, hsi::tail_h, k::course_tail},
    {bitmap::hsi_deviation_bar, hsi::bar_w, hsi::bar_h, k::deviation_bar},
    {bitmap::hsi_heading_bug, hsi::bug_w, hsi::bug_h, k::heading_bug},
    {bitmap::hsi_to, 8, 8, k::to_arrow},
    {bitmap::hsi_from, 8, 8, k::from_arrow},
    {bitmap::hsi_gs_pointer, hsi::gs_pointer_w, hsi::gs_pointer_h + 2 * hsi::gs_travel, k::diamond, hsi::gs_pointer_h},
    {bitmap::hsi_gs_pointer + 1, hsi::gs_pointer_w, hsi::gs_pointer_h + hsi::gs_travel, k::window},
    {bitmap::hsi_dme_units, hsi::drum_w, hsi::drum_h, k::rolling_units},
    {bitmap::hsi_dme_units + 1, hsi::drum_w, hsi::drum_h, k::window},
    {bitmap::hsi_dme_digit + 0, hsi::drum_w, hsi::drum_h, k::digit, 0},
    {bitmap::hsi_dme_digit + 1, hsi::drum_w, hsi::drum_h, k::digit, 1},
    {bitmap::hsi_dme_digit + 2, hsi::drum_w, hsi::drum_h, k::digit, 2},
    {bitmap::hsi_dme_digit + 3, hsi::drum_w, hsi::drum_h, k::digit, 3},
    {bitmap::hsi_dme_digit + 4, hsi::drum_w, hsi::drum_h, k::digit, 4},
    {bitmap::hsi_dme_digit + 5, hsi::drum_w, hsi::drum_h, k::digit, 5},
    {bitmap::hsi_dme_digit + 6, hsi::drum_w, hsi::drum_h, k::digit, 6},
    {bitmap::hsi_dme_digit + 7, hsi::drum_w, hsi::drum_h, k::digit, 7},
    {bitmap::hsi_dme_digit + 8, hsi::drum_w, hsi::drum_h, k::digit, 8},
    {bitmap::hsi_dme_digit + 9, hsi::drum_w, hsi::drum_h, k::digit, 9},
    {bitmap::hsi_dme_digit + 10, hsi::drum_w, hsi::drum_h, k::digit, 10},
    {bitmap::hsi_course_digit + 0, hsi::drum_w, hsi::drum_h, k::digit, 0},
    {bitmap::hsi_course_digit + 1, hsi::drum_w, hsi::drum_h, k::digit, 1},
    {bitmap::hsi_course_digit + 2, hsi::drum_w, hsi::drum_h, k::digit, 2},
    {bitmap::hsi_course_digit + 3, hsi::drum_w, hsi::drum_h, k::digit, 3},
    {bitmap::hsi_course_digit + 4, hsi::drum_w, hsi::drum_h, k::digit, 4},
    {bitmap::hsi_course_digit + 5, hsi::drum_w, hsi::drum_h, k::digit, 5},
    {bitmap::hsi_course_digit + 6, hsi::drum_w, hsi::drum_h, k::digit, 6},
    {bitmap::hsi_course_digit + 7, hsi::drum_w, hsi::drum_h, k::digit, 7},
    {bitmap::hsi_course_digit + 8, hsi::drum_w, hsi::drum_h, k::digit, 8},
    {bitmap::hsi_course_digit + 9, hsi::drum_w, hsi::drum_h, k::digit, 9},
};

}  // namespace

extern const sheet attitude_heading_sheet{.name = "instruments",
                                          .faces = faces,
                                          .legends = legends,
                                          .overlays = overlays,
                                          .lenses = lenses,
                                          .lens_places = lens_places,
                                          .toggles = toggles,
                                          .boxes = boxes,
                                          .instruments = instruments,
                                          .face_knobs = face_knobs};

}  // namespace cv::art
