#pragma once
// Loads the gauge module the way the simulator does: by file, finding its two
// exports by name.
#include <string>

#include "links/outside_access.h"
#include "module/abi.h"
#include "module/host_access.h"
#include "module/linkage.h"

namespace cvhost {

struct loaded_module {
  void* handle = nullptr;
  cv::abi::import_table* import_table = nullptr;
  cv::module_linkage* linkage = nullptr;
  // Not exports: found in the module itself (see platform::hidden_record).
  const corvane_host_access_record* access = nullptr;
  const corvane_outside_access_record* outside = nullptr;
};

bool load_module(const std::string& path, loaded_module& out, std::string& error);
void unload_module(loaded_module& module);

}  // namespace cvhost
