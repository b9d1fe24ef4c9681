// The aft overhead and the forward lights strip: each gauge's face, its lighting overlay,
// its switch pictures sized to their areas, its lenses and the shared needles.
#include "resources/art/art.h"
#include "resources/bitmaps.h"

namespace cv::art {
namespace {

constexpr face_row faces[] = {
    {bitmap::ovhd_fuel_face, 256, 388},
};

constexpr overlay_row overlays[] = {
    {bitmap::ovhd_fuel_overlay, bitmap::ovhd_fuel_face},
};

constexpr toggle_row toggles[] = {
    {bitmap::fuel_pump_switch, 34, 52},
    {bitmap::fuel_heat_switch, 38, 47},
};

constexpr rotary_row rotaries[] = {
    {bitmap::crossfeed_selector, 54, 52, {0, 90}, 2},
};

constexpr lens_row lenses[] = {
    {bitmap::fuel_valve_closed, 40, 20, ink::blue, "VALVE\nCLOSED"},
    {bitmap::filter_icing, 40, 20, ink::amber, "FILTER\nICING"},
    {bitmap::fuel_valve_open, 40, 20, ink::blue, "VALVE\nOPEN"},
    {bitmap::fuel_low_pressure, 34, 20, ink::amber, "LOW\nPRESS"},
};

constexpr needle_row needles[] = {
    {bitmap::ovhd_needle, 7, 34, 3, 30, ink::warm_white},
    {bitmap::ovhd_needle + 1, 7, 34, 3, 30, ink::white},
    {bitmap::ovhd_short_needle, 5, 22, 2, 19, ink::warm_white},
    {bitmap::ovhd_short_needle + 1, 5, 22, 2, 19, ink::white},
};

constexpr legend_row legends[] = {
    {bitmap::ovhd_fuel_face, "FUEL TEMP", 128, 80},
    {bitmap::ovhd_fuel_face, "1 HEAT", 48, 155},
    {bitmap::ovhd_fuel_face, "2 HEAT", 208, 155},
    {bitmap::ovhd_fuel_face, "CROSSFEED", 128, 186, 7},
    {bitmap::ovhd_fuel_face, "CTR", 128, 268},
    {bitmap::ovhd_fuel_face, "AFT", 46, 358},
    {bitmap::ovhd_fuel_face, "FWD", 93, 358},
    {bitmap::ovhd_fuel_face, "FWD", 163, 358},
    {bitmap::ovhd_fuel_face, "AFT", 210, 358},
    {bitmap::ovhd_fuel_face, "FUEL PUMPS", 128, 378},
};

}  // namespace

extern const sheet overhead_sheet{.name = "overhead",
                                  .faces = faces,
                                  .legends = legends,
                                  .overlays = overlays,
                                  .needles = needles,
                                  .lenses = lenses,
                                  .toggles = toggles,
                                  .rotaries = rotaries};

}  // namespace cv::art
