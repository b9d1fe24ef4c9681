// The control stand window: the stand with its levers, switches and the fire protection
// panel; the lever gauges' clear surfaces over the lever pictures.
#include "engines/stand_layout.h"
#include "resources/art/art.h"
#include "resources/bitmaps.h"

namespace cv::art {
namespace {

constexpr i16 stand_w = 544, stand_h = 656;

constexpr face_row faces[] = {
    {bitmap::stand_face, stand_w, stand_h, ink::bezel, true},
    {bitmap::trim_indicator_lit, 14, 8, ink::warm_white, false},
    {bitmap::trim_indicator_unlit, 14, 8, ink::grey, false},
    {bitmap::start_lever + 0, 51, 137, ink::black, false},
    {bitmap::start_lever + 1, 51, 137, ink::black, false},
    {bitmap::reverse_lever_handle, 20, 12, ink::black, false},
};

constexpr overlay_row overlays[] = {
    {bitmap::stand_overlay_left, bitmap::stand_face, 0, 0, 150, 500},
    {bitmap::stand_overlay_centre, bitmap::stand_face, 150, 0, 250, 500},
    {bitmap::stand_overlay_right, bitmap::stand_face, 400, 0, 144, 500},
    {bitmap::stand_overlay_fire, bitmap::stand_face, 0, 500, 544, 156},
};

namespace sl = stand_layout;
constexpr i16 flap_legend_x = sl::flap_x + sl::flap_handle_w + 4;
constexpr i16 trim_legend_y(i32 units) { return static_cast<i16>(sl::trim_pointer_y(units) + 4); }

constexpr legend_row legends[] = {
    {bitmap::stand_face, "STAB", 3, 112, 7, ink::white, anchor::left},
    {bitmap::stand_face, "TRIM", 3, 122, 7, ink::white, anchor::left},
    {bitmap::stand_face, "NOSE DN", 3, 140, 7, ink::white, anchor::left},
    {bitmap::stand_face, "NOSE UP", 3, 370, 7, ink::white, anchor::left},
    {bitmap::stand_face, "STAB", 541, 112, 7, ink::white, anchor::right},
    {bitmap::stand_face, "TRIM", 541, 122, 7, ink::white, anchor::right},
    {bitmap::stand_face, "NOSE DN", 541, 140, 7, ink::white, anchor::right},
    {bitmap::stand_face, "NOSE UP", 541, 370, 7, ink::white, anchor::right},
    // Trim units beside each indicator's track, 0 (full nose down) forward.
    {bitmap::stand_face, "0", 20, trim_legend_y(0), 7, ink::white, anchor::left},
    {bitmap::stand_face, "5", 20, trim_legend_y(5), 7, ink::white, anchor::left},
    {bitmap::stand_face, "10", 20, trim_legend_y(10), 7, ink::white, anchor::left},
    {bitmap::stand_face, "15", 20, trim_legend_y(15), 7, ink::white, anchor::left},
    {bitmap::stand_face, "0", 523, trim_legend_y(0), 7, ink::white, anchor::right},
    {bitmap::stand_face, "5", 523, trim_legend_y(5), 7, ink::white, anchor::right},
    {bitmap::stand_face, "10", 523, trim_legend_y(10), 7, ink::white, anchor::right},
    {bitmap::stand_face, "15", 523, trim_legend_y(15), 7, ink::white, anchor::right},
    {bitmap::stand_face, "SPEED BRAKE", 74, 76, 7},
    // The speed brake forward at DOWN, aft at UP; each flap detent level with the handle
    // standing in it.
    {bitmap::stand_face, "DOWN", sl::speedbrake_x + sl::speedbrake_handle_w + 4, sl::speedbrake_y + 14, 7, ink::white,
     anchor::left},
    {bitmap::stand_face, "UP", sl::speedbrake_x + sl::speedbrake_handle_w + 4,
     sl::speedbrake_y + sl::speedbrake_travel + 14, 7, ink::white, anchor::left},
    {bitmap::stand_face, "FLAPS", sl::flap_x + sl::flap_handle_w / 2, sl::flap_y - 6, 7},
    {bitmap::stand_face, "UP", flap_legend_x, sl::flap_legend_y(0), 7, ink::white, anchor::left},
    {bitmap::stand_face, "1", flap_legend_x, sl::flap_legend_y(1), 7, ink::white, anchor::left},
    {bitmap::stand_face, "2", flap_legend_x, sl::flap_legend_y(2), 7, ink::white, anchor::left},
    {bitmap::stand_face, "5", flap_legend_x, sl::flap_legend_y(3), 7, ink::white, anchor::left},
    {bitmap::stand_face, "10", flap_legend_x, sl::flap_legend_y(4), 7, ink::white, anchor::left},
    {bitmap::stand_face, "15", flap_legend_x, sl::flap_legend_y(5), 7, ink::white, anchor::left},
    {bitmap::stand_face, "25", flap_legend_x, sl::flap_legend_y(6), 7, ink::white, anchor::left},
    {bitmap::stand_face, "30", flap_legend_x, sl::flap_legend_y(7), 7, ink::white, anchor::left},
    {bitmap::stand_face, "40", flap_legend_x, sl::flap_legend_y(8), 7, ink::white, anchor::left},
    {bitmap::stand_face, "1", 198, 16, 8},
    {bitmap::stand_face, "2", 324, 16, 8},
    {bitmap::stand_face, "FWD", 177, 31, 7, ink::white, anchor::right},
    {bitmap::stand_face, "IDLE", 177, 351, 7, ink::white, anchor::right},
    {bitmap::stand_face, "FWD", 346, 31, 7, ink::white, anchor::left},
    {bitmap::stand_face, "IDLE", 346, 351, 7, ink::white, anchor::left},
    {bitmap::stand_face, "PARK BRAKE", 120, 492, 7},
    {bitmap::stand_face, "HORN", 352, 392, 7},
    {bitmap::stand_face, "CUTOUT", 352, 416, 7},
    {bitmap::stand_face, "STAB TRIM CUTOUT", 437, 443, 7},
    {bitmap::stand_face, "ELEC  A/P", 505, 518, 7},
    {bitmap::stand_face, "FIRE PROTECTION", 272, 500, 7, ink::white, anchor::centre, false},
    {bitmap::stand_face, "OVHT DET", 84, 552, 7},
    {bitmap::stand_face, "OVHT DET", 354, 552, 7},
    {bitmap::stand_face, "OVHT   FIRE", 84, 584, 7},
    {bitmap::stand_face, "ENG 1", 151, 650, 7},
    {bitmap::stand_face, "APU", 284, 650, 7},
    {bitmap::stand_face, "ENG 2", 410, 650, 7},
    {bitmap::stand_face, "EXT TEST", 463, 540, 7},
    {bitmap::start_lever + 0, "CUTOFF", 25, 126, 7, ink::white, anchor::centre, false},
    {bitmap::start_lever + 1, "IDLE", 25, 20, 7, ink::white, anchor::centre, false},
};

constexpr line_row lines[] = {
    // The fire panel's edge.
    {bitmap::stand_face, 4, 502, 540, 502},
    // The thrust levers' travel, marked every 40 px from full forward to idle.
    {bitmap::stand_face, 185, 27, 192, 27},
    {bitmap::stand_face, 185, 67, 192, 67},
    {bitmap::stand_face, 185, 107, 192, 107},
    {bitmap::stand_face, 185, 147, 192, 147},
    {bitmap::stand_face, 185, 187, 192, 187},
    {bitmap::stand_face, 185, 227, 192, 227},
    {bitmap::stand_face, 185, 267, 192, 267},
    {bitmap::stand_face, 185, 307, 192, 307},
    {bitmap::stand_face, 185, 347, 192, 347},
    {bitmap::stand_face, 330, 27, 337, 27},
    {bitmap::stand_face, 330, 67, 337, 67},
    {bitmap::stand_face, 330, 107, 337, 107},
    {bitmap::stand_face, 330, 147, 337, 147},
    {bitmap::stand_face, 330, 187, 337, 187},
    {bitmap::stand_face, 330, 227, 337, 227},
    {bitmap::stand_face, 330, 267, 337, 267},
    {bitmap::stand_face, 330, 307, 337, 307},
    {bitmap::stand_face, 330, 347, 337, 347},
    {bitmap::start_lever + 0, 10, 110, 41, 110},
    {bitmap::start_lever + 1, 10, 28, 41, 28},
};

constexpr toggle_row toggles[] = {
    {bitmap::trim_cutout_switch, 21, 58, 2},
    {bitmap::fire_test_switch, 52, 33, 3, true},
    {bitmap::ovht_det_switch, 30, 36, 2},
    {bitmap::parking_brake_lever, 48, 64, 2},
};

constexpr lens_row lenses[] = {
    {bitmap::parking_brake_light, 90, 22, ink::red, "PARKING BRAKE SET", false, true},
    {bitmap::stab_trim_light, 48, 24, ink::amber, "STAB\nTRIM", false, true},
    {bitmap::wheel_well_light, 64, 22, ink::red, "WHEEL WELL", false, true},
    {bitmap::fire_handle_light, 41, 18, ink::red, "FIRE", false, true},
    {bitmap::bottle_test_light_left, 50, 22, ink::green, "L BOTTLE", false, true},
    {bitmap::bottle_test_light_right, 50, 22, ink::green, "R BOTTLE", false, true},
    {bitmap::bottle_test_light_apu, 50, 22, ink::green, "APU BOTTLE", false, true},
    {bitmap::eng_1_overheat_light, 57, 24, ink::amber, "ENG 1\nOVERHEAT", true},
    {bitmap::apu_det_inop_light, 57, 24, ink::amber, "APU DET\nINOP", true},
    {bitmap::eng_2_overheat_light, 57, 24, ink::amber, "ENG 2\nOVERHEAT", true},
    {bitmap::l_bottle_discharged_light, 64, 22, ink::amber, "L BOTTLE\nDISCH", true},
    {bitmap::r_bottle_discharged_light, 64, 22, ink::amber, "R BOTTLE\nDISCH", true},
    {bitmap::apu_bottle_discharged_light, 64, 22, ink::amber, "APU BOTTLE\nDISCH", true},
};


// The fire panel's pairs, unlit, in the stand's face.
constexpr lens_place_row lens_places[] = {
    {bitmap::stand_face, bitmap::eng_1_overheat_light, 123, 506},
    {bitmap::stand_face, bitmap::apu_det_inop_light, 256, 506},
    {bitmap::stand_face, bitmap::eng_2_overheat_light, 390, 506},
    {bitmap::stand_face, bitmap::l_bottle_discharged_light, 186, 540},
    {bitmap::stand_face, bitmap::r_bottle_discharged_light, 316, 600},
    {bitmap::stand_face, bitmap::apu_bottle_discharged_light, 186, 600},
};

// The levers' slots; each trim indicator's track with its takeoff green band.
constexpr box_row boxes[] = {
    {bitmap::stand_face, 195, 17, 7, 366, ink::black},
    {bitmap::stand_face, 321, 17, 7, 366, ink::black},
    {bitmap::stand_face, sl::speedbrake_x + sl::speedbrake_handle_w / 2 - 3, sl::speedbrake_y, 7,
     sl::speedbrake_travel + sl::speedbrake_handle_h, ink::black},
    {bitmap::stand_face, sl::flap_x + sl::flap_handle_w / 2 - 3, sl::flap_y, 7, sl::flap_travel + sl::flap_handle_h,
     ink::black},
    {bitmap::stand_face, 8, sl::trim_pointer_y(0) - 6, 5, sl::trim_pointer_y(17) - sl::trim_pointer_y(0) + 12,
     ink::black},
    {bitmap::stand_face, 531, sl::trim_pointer_y(0) - 6, 5, sl::trim_pointer_y(17) - sl::trim_pointer_y(0) + 12,
     ink::black},
    {bitmap::stand_face, 8, sl::trim_pointer_y(sl::green_band_from), 5,
     sl::trim_pointer_y(sl::green_band_to) - sl::trim_pointer_y(sl::green_band_from), ink::green},
    {bitmap::stand_face, 531, sl::trim_pointer_y(sl::green_band_from), 5,
     sl::trim_pointer_y(sl::green_band_to) - sl::trim_pointer_y(sl::green_band_from), ink::green},
};

// The thrust levers' knobs on their stems, the speed brake and flap handles.
constexpr lever_row levers[] = {
    {bitmap::thrust_lever_handle, 36, 40, 14, ink::grey},
    {bitmap::speedbrake_lever_handle, sl::speedbrake_handle_w, sl::speedbrake_handle_h, sl::speedbrake_handle_h},
    {bitmap::flap_lever_handle, sl::flap_handle_w, sl::flap_handle_h, sl::flap_handle_h},
};

// The stabiliser trim wheels, one each side of the stand.
constexpr wheel_row wheels[] = {
    {bitmap::stand_face, 35, 150, 12, 210},
    {bitmap::stand_face, 497, 150, 12, 210},
};

// The horn cutout and extinguisher test push buttons at their areas.
constexpr button_row buttons[] = {
    {bitmap::stand_face, 338, 373, 30, 32},
    {bitmap::stand_face, 455, 546, 26, 26},
};

// The three fire handles.
constexpr t_handle_row t_handles[] = {{bitmap::fire_handle, 57, 103}};

constexpr surface_row surfaces[] = {
    {bitmap::thrust_lever_surface, 223, 368},
    {bitmap::speedbrake_lever_surface, 68, 228},
    {bitmap::flap_lever_surface, 52, 327},
};

}  // namespace

extern const sheet throttles_sheet{.name = "throttles",
                                   .faces = faces,
                                   .legends = legends,
                                   .lines = lines,
                                   .overlays = overlays,
                                   .lenses = lenses,
                                   .lens_places = lens_places,
                                   .toggles = toggles,
                                   .boxes = boxes,
                                   .surfaces = surfaces,
                                   .buttons = buttons,
                                   .levers = levers,
                                   .wheels = wheels,
                                   .t_handles = t_handles};

}  // namespace cv::art
