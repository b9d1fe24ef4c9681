// The module's two exports live in the static library; this unit only gives the
// shared module something of its own to build from.
#include "module/linkage.h"

extern "C" cv::module_linkage* corvane_linkage_anchor();
cv::module_linkage* corvane_linkage_anchor() { return &Linkage; }
