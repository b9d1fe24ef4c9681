#include "module/gauge.h"
#include "module/helpers.h"
#include "module/linkage.h"
#include "module/panel.h"

// The host may call these legacy routines of any header; each forwards to the host for
// the element tree of the module's first gauge.
namespace cv {

namespace {
abi::element_header* first_root() {
  abi::gauge_header* first = Linkage.gauge_header_ptr[0];
  return root_element(first);
}
}  // namespace

void CV_HOSTCALL gauge_query() {
  abi::panel_functions* host = panel::table();
  if (host != nullptr) host->element_list_query(first_root());
}
void CV_HOSTCALL gauge_install(void* resource_handle) {
  abi::panel_functions* host = panel::table();
  if (host != nullptr) host->element_list_install(first_root(), resource_handle);
}
void CV_HOSTCALL gauge_initialize() {
  abi::panel_functions* host = panel::table();
  if (host != nullptr) host->element_list_initialize(first_root());
}
void CV_HOSTCALL gauge_update() {
  abi::panel_functions* host = panel::table();
  if (host != nullptr) host->element_list_update(first_root());
}
void CV_HOSTCALL gauge_generate(u32 phase) {
  abi::panel_functions* host = panel::table();
  if (host != nullptr) host->element_list_generate(first_root(), phase);
}
void CV_HOSTCALL gauge_draw() {
  abi::panel_functions* host = panel::table();
  if (host != nullptr) host->element_list_plot(first_root());
}
void CV_HOSTCALL gauge_kill() {
  abi::panel_functions* host = panel::table();
  if (host != nullptr) host->element_list_kill(first_root());
}

}  // namespace cv
