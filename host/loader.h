#pragma once
// Loads the gauge module the way the simulator does: by file, finding its two
// exports by name.
#include <string>

#include "module/abi.h"
#include "module/host_access.h"
#include "module/linkage.h"

namespace cvhost {

struct loaded_module {
  void* handle = nullptr;
  cv::abi::import_table* import_table = nullptr;
  cv::module_linkage* linkage = nullptr;
  // Found in the module's own symbol table: not an export.
  const corvane_host_access_record* access = nullptr;
};

bool load_module(const std::string& path, loaded_module& out, std::string& error);
void unload_module(loaded_module& module);

// The address of a local (unexported) symbol of a loaded module, from its ELF symbol
// table; nullptr when the file carries no such symbol.
void* find_local_symbol(void* handle, const std::string& path, const char* name);

}  // namespace cvhost
