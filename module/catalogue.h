#pragma once
// Every gauge of the module in Linkage order, with the size of its element tree and
// the number of child areas of its mouse list.
#include "module/linkage.h"

namespace cv {

struct catalogue_row {
  const char* name;
  u16 elements;
  u16 mouse_areas;
};

extern const catalogue_row gauge_catalogue[catalogue_size];

}  // namespace cv
