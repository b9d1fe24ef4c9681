// The main panel's lights and switches of the sound and annunciation gauges: the GPWS
// lenses, the light switch, master caution with its annunciator panel, the engine, LE
// flap and speed brake lights, and the flap position indicator.
#include "alerting/flap.h"
#include "resources/art/art.h"
#include "resources/bitmaps.h"

namespace cv::art {
namespace {

constexpr face_row faces[] = {
    {bitmap::effects_face, 52, 52, ink::black, false},    {bitmap::dimmer_plate, 62, 65, ink::panel, false},
    {bitmap::sb_lights_face, 51, 50, ink::black, false},  {bitmap::engine_lights_face, 91, 93, ink::bezel, false},
    {bitmap::le_lights_face, 101, 23, ink::bezel, false}, {bitmap::caution_face, 196, 44, ink::bezel, false},
};

constexpr lens_row lenses[] = {
    {bitmap::pull_up, 52, 26, ink::red, "PULL UP", true},
    {bitmap::below_gs, 52, 26, ink::amber, "BELOW\nG/S", true},
    {bitmap::speedbrake_do_not_arm, 51, 25, ink::amber, "SPEED BRAKE\nDO NOT ARM", true},
    {bitmap::speedbrake_armed, 51, 25, ink::green, "SPEED BRAKE\nARMED", true},
    {bitmap::reverser_unlocked, 44, 22, ink::amber, "REVERSER\nUNLOCKED", true},
    {bitmap::start_valve_open, 44, 22, ink::amber, "START VALVE\nOPEN", true},
    {bitmap::low_oil_pressure, 44, 22, ink::amber, "LOW OIL\nPRESSURE", true},
    {bitmap::oil_filter_bypass, 44, 22, ink::amber, "OIL FILTER\nBYPASS", true},
    {bitmap::le_flaps_transit, 49, 21, ink::amber, "LE FLAPS\nTRANSIT", true},
    {bitmap::le_flaps_ext, 49, 21, ink::green, "LE FLAPS\nEXT", true},
    {bitmap::fire_warn, 38, 38, ink::red, "FIRE\nWARN", true},
    {bitmap::master_caution, 40, 40, ink::amber, "MASTER\nCAUTION", true},
    {bitmap::flt_cont_cell, 30, 21, ink::amber, "FLT\nCONT", true},
    {bitmap::blank_cell, 30, 21, ink::amber, "", true},
    {bitmap::fuel_cell, 30, 21, ink::amber, "FUEL", true},
    {bitmap::elec_cell, 30, 21, ink::amber, "ELEC", true},
    {bitmap::apu_cell, 30, 21, ink::amber, "APU", true},
    {bitmap::ovht_det_cell, 30, 21, ink::amber, "OVHT\nDET", true},
};

// Where each light's dim and bright images show, as the gauges place them.
constexpr lens_place_row lens_places[] = {
    {bitmap::effects_face, bitmap::pull_up, 0, 0},
    {bitmap::effects_face, bitmap::below_gs, 0, 26},
    {bitmap::sb_lights_face, bitmap::speedbrake_do_not_arm, 0, 0},
    {bitmap::sb_lights_face, bitmap::speedbrake_armed, 0, 25},
    // Engine 1's column of lights, then engine 2's.
    {bitmap::engine_lights_face, bitmap::reverser_unlocked, 1, 1},
    {bitmap::engine_lights_face, bitmap::start_valve_open, 1, 24},
    {bitmap::engine_lights_face, bitmap::low_oil_pressure, 1, 47},
    {bitmap::engine_lights_face, bitmap::oil_filter_bypass, 1, 70},
    {bitmap::engine_lights_face, bitmap::reverser_unlocked, 46, 1},
    {bitmap::engine_lights_face, bitmap::start_valve_open, 46, 24},
    {bitmap::engine_lights_face, bitmap::low_oil_pressure, 46, 47},
    {bitmap::engine_lights_face, bitmap::oil_filter_bypass, 46, 70},
    {bitmap::le_lights_face, bitmap::le_flaps_transit, 1, 1},
    {bitmap::le_lights_face, bitmap::le_flaps_ext, 51, 1},
    {bitmap::caution_face, bitmap::fire_warn, 1, 1},
    {bitmap::caution_face, bitmap::master_caution, 53, 2},
    {bitmap::caution_face, bitmap::flt_cont_cell, 103, 0},
    {bitmap::caution_face, bitmap::blank_cell, 133, 0},
    {bitmap::caution_face, bitmap::fuel_cell, 163, 0},
    {bitmap::caution_face, bitmap::elec_cell, 103, 22},
    {bitmap::caution_face, bitmap::apu_cell, 133, 22},
    {bitmap::caution_face, bitmap::ovht_det_cell, 163, 22},
};

// The light switch: TEST up, BRT in the middle, DIM down.
constexpr toggle_row toggles[] = {{bitmap::dimmer_switch, 30, 63, 3, false, true}};

constexpr dial_row dials[] = {
    {bitmap::flap_dial, flap_indicator::face_size, flap_indicator::face_size, flap_indicator::pivot_x,
     flap_indicator::pivot_y, flap_indicator::radius, flap_indicator::scale, 0.0, 0.0,
     0.0, 1.0, ink::black},
};

constexpr needle_row needles[] = {
    {bitmap::flap_needle, flap_indicator::needle_w, flap_indicator::needle_h, flap_indicator::needle_pivot_x,
     flap_indicator::needle_pivot_y, ink::white, true},
};

// The flap dial's marks, one at each calibration point.
constexpr line_row lines[] = {
    {bitmap::flap_dial, 23, 59, 17, 59},
    {bitmap::flap_dial, 31, 37, 26, 33},
    {bitmap::flap_dial, 52, 24, 50, 18},
    {bitmap::flap_dial, 74, 26, 77, 20},
    {bitmap::flap_dial, 92, 42, 98, 39},
    {bitmap::flap_dial, 97, 60, 103, 60},
    {bitmap::flap_dial, 92, 78, 98, 82},
    {bitmap::flap_dial, 79, 92, 82, 97},
    {bitmap::flap_dial, 60, 97, 60, 103},
    // The engine lights' halves.
    {bitmap::engine_lights_face, 45, 2, 45, 90},
};

constexpr legend_row legends[] = {
    {bitmap::flap_dial, "UP", 9, 63, 8, ink::white, anchor::centre, false},
    {bitmap::flap_dial, "1", 20, 30, 8, ink::white, anchor::centre, false},
    {bitmap::flap_dial, "2", 48, 13, 8, ink::white, anchor::centre, false},
    {bitmap::flap_dial, "5", 80, 15, 8, ink::white, anchor::centre, false},
    {bitmap::flap_dial, "10", 106, 38, 8, ink::white, anchor::centre, false},
    {bitmap::flap_dial, "15", 112, 64, 8, ink::white, anchor::centre, false},
    {bitmap::flap_dial, "25", 106, 91, 8, ink::white, anchor::centre, false},
    {bitmap::flap_dial, "30", 87, 108, 8, ink::white, anchor::centre, false},
    {bitmap::flap_dial, "40", 60, 114, 8, ink::white, anchor::centre, false},
    {bitmap::flap_dial, "FLAPS", 44, 80, 8, ink::white, anchor::centre, false},
    {bitmap::dimmer_plate, "TEST", 47, 12, 8, ink::white, anchor::centre, false},
    {bitmap::dimmer_plate, "BRT", 47, 37, 8, ink::white, anchor::centre, false},
    {bitmap::dimmer_plate, "DIM", 47, 62, 8, ink::white, anchor::centre, false},
};

}  // namespace

extern const sheet alerting_sheet{.name = "alerting",
                                  .faces = faces,
                                  .legends = legends,
                                  .lines = lines,
                                  .dials = dials,
                                  .needles = needles,
                                  .lenses = lenses,
                                  .lens_places = lens_places,
                                  .toggles = toggles};

}  // namespace cv::art
