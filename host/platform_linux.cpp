// Linux: the stand-ins' entry points that the module looks up by name in the process.
#include <dlfcn.h>
#include <link.h>

#include <cstdint>

#include "host/host.h"
#include "host/platform.h"

namespace cvhost::platform {

bool slot_in_module(void* module_handle, uint32_t slot) {
  link_map* map = nullptr;
  if (module_handle == nullptr || dlinfo(module_handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return false;
  // The slot holds the low half of a 64-bit address: rebuild it next to the module's base.
  const uint64_t base = map->l_addr;
  uint64_t address = (base & ~uint64_t{0xFFFFFFFF}) | slot;
  if (address < base) address += uint64_t{1} << 32;
  Dl_info info{};
  return dladdr(reinterpret_cast<void*>(address), &info) != 0 &&
         reinterpret_cast<uint64_t>(info.dli_fbase) == base;
}

}  // namespace cvhost::platform

extern "C" {
// What the window message carries: the byte count of the requests, then the buffer.
using corvane_exchange_fn = int (*)(unsigned request_bytes, unsigned char* buffer);

__attribute__((visibility("default"))) int corvane_offset_exchange(unsigned request_bytes, unsigned char* buffer) {
  cvhost::host* h = cvhost::host::current();
  return h != nullptr && h->offsets().exchange(request_bytes, buffer) ? 1 : 0;
}

__attribute__((visibility("default"))) corvane_exchange_fn corvane_offset_server() {
  cvhost::host* h = cvhost::host::current();
  return h != nullptr && h->offsets().present() ? corvane_offset_exchange : nullptr;
}
}
