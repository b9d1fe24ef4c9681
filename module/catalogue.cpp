#include "module/catalogue.h"

namespace cv {

const catalogue_row gauge_catalogue[catalogue_size] = {
#define CV_GAUGE(name, elements, mouse_areas) {#name, elements, mouse_areas},
#include "module/gauges.def"
#undef CV_GAUGE
};

}  // namespace cv
