#pragma once
#include "host/host.h"

namespace cvbench {
// Prints the figures to standard output; non-zero when the default scenario failed.
int print_figures(cvhost::host& h);
}  // namespace cvbench
