#include "module/panel.h"

#include "module/linkage.h"

namespace cv::panel {

abi::panel_functions* table() { return static_cast<abi::panel_functions*>(ImportTable.panels_entry.fn_ptr); }

f64 refresh(abi::module_var& var) {
  abi::panel_functions* host = table();
  if (host != nullptr && host->lookup_var != nullptr) host->lookup_var(&var);
  return var.var_value.n;
}

u32 refresh_bcd(abi::module_var& var) {
  abi::panel_functions* host = table();
  if (host != nullptr && host->lookup_var != nullptr) host->lookup_var(&var);
  return var.var_value.d;
}

void trigger_key_event(u32 event_id, u32 value) {
  abi::panel_functions* host = table();
  if (host != nullptr && host->trigger_key_event != nullptr) host->trigger_key_event(event_id, value);
}

void initialize_var_by_name(abi::module_var& var, const char* name) {
  abi::panel_functions* host = table();
  if (host != nullptr && host->initialize_var_by_name != nullptr) {
    host->initialize_var_by_name(&var, name);
  }
}

void unregister_var_by_name(const char* name) {
  abi::panel_functions* host = table();
  if (host != nullptr && host->unregister_var_by_name != nullptr) {
    host->unregister_var_by_name(name);
  }
}

}  // namespace cv::panel
