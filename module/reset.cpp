#include "module/reset.h"

#include "module/abi.h"
#include "module/linkage.h"
#include "state/state.h"

namespace cv {

namespace {
reset_hook* hooks = nullptr;

// Element image flags change at run time (hidden elements); remember them as loaded.
constexpr u32 max_elements = 4096;
u32 loaded_flags[max_elements];
u32 loaded_count = 0;

template <class Visit>
void each_element(abi::element_header* element, Visit& visit, u32 depth) {
  if (element == nullptr || depth > 1024) return;  // the radio panel chains 154 deep
  visit(element);
  if (element->next_element == nullptr) return;
  for (abi::element_header** child = element->next_element; *child != nullptr; ++child) {
    each_element(*child, visit, depth + 1);
  }
}

template <class Visit>
void each_gauge_element(Visit visit) {
  for (abi::gauge_header* const* gauge = Linkage.gauge_header_ptr; *gauge != nullptr; ++gauge) {
    if ((*gauge)->elements_list == nullptr) continue;
    for (abi::element_header** root = (*gauge)->elements_list; *root != nullptr; ++root) {
      each_element(*root, visit, 0);
    }
  }
}

bool snapshot_taken = false;
}  // namespace

// Taken when the host initialises the module, after every static initialiser of every
// file has run: a chain built by a dynamic initialiser would otherwise be missed or
// counted in a different order than the reset later walks it.
void snapshot_element_flags() {
  if (snapshot_taken) return;
  snapshot_taken = true;
  each_gauge_element([](abi::element_header* e) {
    if (loaded_count < max_elements) loaded_flags[loaded_count] = e->image_flags;
    ++loaded_count;
  });
}

reset_hook::reset_hook(void (*fn)()) : restore(fn), next(hooks) { hooks = this; }

void reset_module_state() {
  reset_shared_state();
  for (reset_hook* hook = hooks; hook != nullptr; hook = hook->next) hook->restore();
  u32 index = 0;
  each_gauge_element([&index](abi::element_header* e) {
    if (index < max_elements && index < loaded_count) e->image_flags = loaded_flags[index];
    ++index;
  });
}

}  // namespace cv
