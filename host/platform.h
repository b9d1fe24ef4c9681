#pragma once
// What the substitute host does differently per operating system: loading modules,
// finding the module's unexported records, and the OS side of the stand-ins. One
// file per OS behind this header; everything else in host/ is shared.
#include <cstdint>

namespace cvhost::platform {

// Whether a caller slot of the offset-server buffer (the low 32 bits of an address)
// names code inside the loaded module with that handle.
bool slot_in_module(void* module_handle, uint32_t slot);

}  // namespace cvhost::platform
