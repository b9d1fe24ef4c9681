#pragma once
// The few operating-system services the outside links need, one file per OS behind
// this header. Nothing here is called with a name lookup on a frame path except the
// shared-area attach, which the INS link retries until it succeeds.
#include "module/types.h"

namespace cv::platform {

// Offset server: found once at open; one synchronous exchange of the request buffer,
// `request_bytes` counting from the first request (byte 4) up to the terminator. True
// only when the server ran every request.
bool offset_server_find();
bool offset_server_exchange(u8* buffer, u32 request_bytes);
void offset_server_forget();

// The base address of a module that the host has already loaded, by name, without
// loading it; nullptr when it is not loaded or has no such export.
u8* loaded_module_export(const char* module_name, const char* export_name);

// Creates or opens the named shared area of exactly `size` bytes and maps it
// read-write; nullptr when either step fails. Once attached, the same area until
// released: the module keeps it for its whole life.
u8* shared_area_attach(const char* name, u32 size);
// The module is unloading: unmap the area and let its name go.
void shared_area_release();

}  // namespace cv::platform
