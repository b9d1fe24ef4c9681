#pragma once
// Putting the module back to the state it has right after load, as an unload and
// reload would. Only the substitute host calls this; no frame path does.
#include "module/types.h"

namespace cv {

// A gauge's private record registers how to return to its load values.
struct reset_hook {
  void (*restore)();
  reset_hook* next;
  explicit reset_hook(void (*fn)());
};

void reset_module_state();
// Remembers every element's image flags as loaded; the first call only.
void snapshot_element_flags();

}  // namespace cv

// Declares a private record whose default member initialisers are its load values.
#define CV_PRIVATE_STATE(type, name)   \
  type name{};                         \
  ::cv::reset_hook name##_reset_hook { \
    [] { name = type{}; }              \
  }
