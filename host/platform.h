#pragma once
// What the substitute host does differently per operating system: loading modules,
// finding the module's unexported records, and the OS side of the stand-ins. One
// file per OS behind this header; everything else in host/ is shared.
#include <cstdint>
#include <string>

namespace cvhost::platform {

// Libraries, by path (the OS's own search rules apply to a bare name).
void* load_library(const std::string& path, std::string& error);
void unload_library(void* handle);
void* library_export(void* handle, const char* name);
// One of the module's unexported records: Linux finds it by symbol in the file's own
// symbol table, Windows by the named section of the loaded image that holds it.
void* hidden_record(void* handle, const std::string& path, const char* symbol, const char* section);

// Width and height of one of the module's bitmaps, from its resources (Windows); false
// when the module carries none (the native module's bitmaps are the artwork folder's).
bool module_bitmap_size(void* handle, int id, int& width, int& height);

// Whether a caller slot of the offset-server buffer (the low 32 bits of an address)
// names code inside the loaded module with that handle.
bool slot_in_module(void* module_handle, uint32_t slot);
// Makes the offset server reachable by the module, or not (Windows: its window).
void offset_server_reachable(bool reachable);

// Named shared areas: the name the module's link uses, as this process spells it.
std::string shared_area_name(const char* name);
// Creates or opens the area with at least `size` bytes (exactly `size` when created)
// and maps `map_size` bytes of it; nullptr on failure.
uint8_t* shared_area_open(const std::string& name, uint32_t size, uint32_t map_size);
void shared_area_close(uint8_t* view, uint32_t map_size);
// Forgets the name, so that the next open creates a new area.
void shared_area_remove(const std::string& name);
// While blocked, the module's attempts to attach the area fail.
void shared_area_block(const std::string& name, bool blocked);

// A thread of the stand-ins, and the short waits of their loops.
void* thread_start(void (*body)(void*), void* argument);
void thread_join(void* thread);
void yield();
void pause_briefly();

}  // namespace cvhost::platform
