#include "host/loader.h"

#include "host/platform.h"

namespace cvhost {

bool load_module(const std::string& path, loaded_module& out, std::string& error) {
  out = {};
  out.handle = platform::load_library(path, error);
  if (out.handle == nullptr) return false;
  out.import_table = static_cast<cv::abi::import_table*>(platform::library_export(out.handle, "ImportTable"));
  out.linkage = static_cast<cv::module_linkage*>(platform::library_export(out.handle, "Linkage"));
  if (out.import_table == nullptr || out.linkage == nullptr) {
    error = path + " does not export Linkage and ImportTable";
    unload_module(out);
    return false;
  }
  out.access = static_cast<const corvane_host_access_record*>(
      platform::hidden_record(out.handle, path, CORVANE_HOST_ACCESS_SYMBOL, CORVANE_HOST_ACCESS_SECTION));
  out.outside = static_cast<const corvane_outside_access_record*>(
      platform::hidden_record(out.handle, path, CORVANE_OUTSIDE_ACCESS_SYMBOL, CORVANE_OUTSIDE_ACCESS_SECTION));
  return true;
}

void unload_module(loaded_module& module) {
  platform::unload_library(module.handle);
  module = {};
}

}  // namespace cvhost
