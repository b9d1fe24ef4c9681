#pragma once
// Thin wrappers over the host's panel operations. Every host call of the module goes
// through the table whose address the host writes into ImportTable.
#include "module/abi.h"

namespace cv::panel {

abi::panel_functions* table();

// Refresh a host input and read it as a double; 0 when the host offers no table.
f64 refresh(abi::module_var& var);
// Refresh a radio-frequency input and read its low 32 bits (binary-coded decimal).
u32 refresh_bcd(abi::module_var& var);
// The value of the record's last refresh, for inputs that another gauge refreshes.
inline f64 last(const abi::module_var& var) { return var.var_value.n; }

void trigger_key_event(u32 event_id, u32 value);
void initialize_var_by_name(abi::module_var& var, const char* name);
void unregister_var_by_name(const char* name);

}  // namespace cv::panel
