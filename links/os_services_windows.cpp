// Windows: the simulator's own outside parts.
#include <windows.h>

#include <cstdint>

#include "links/os_services.h"
#include "module/reset.h"

namespace cv::platform {
namespace {

// The offset server's in-process request, and its reply when it has run every request.
constexpr UINT exchange_message = WM_USER + 130;
constexpr LRESULT exchange_done = 1;

struct windows_links {
  HWND server = nullptr;
};
CV_PRIVATE_STATE(windows_links, links);

// Kept for the life of the module, outside the state a reset restores: a named mapping
// loses its name with its last handle, and an INS gauge that loads after us must open
// this area, not make one of its own.
struct kept_area {
  HANDLE mapping = nullptr;
  void* view = nullptr;
};
kept_area area;

}  // namespace

bool offset_server_find() {
  links.server = FindWindowExA(nullptr, nullptr, "UIPCMAIN", nullptr);
  return links.server != nullptr;
}

bool offset_server_exchange(u8* buffer, u32 request_bytes) {
  if (links.server == nullptr) return false;
  // The server lives in the host process and works on the buffer in place.
  return SendMessageA(links.server, exchange_message, request_bytes, reinterpret_cast<LPARAM>(buffer)) == exchange_done;
}

void offset_server_forget() { links = {}; }

u8* loaded_module_export(const char* module_name, const char* export_name) {
  HMODULE module = GetModuleHandleA(module_name);
  if (module == nullptr) return nullptr;
  FARPROC address = GetProcAddress(module, export_name);
  return reinterpret_cast<u8*>(reinterpret_cast<std::uintptr_t>(address));
}

u8* shared_area_attach(const char* name, u32 size) {
  if (area.view != nullptr) return static_cast<u8*>(area.view);
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name);
  if (mapping == nullptr) return nullptr;
  // An existing mapping smaller than `size` makes the view fail rather than fault later.
  void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, size);
  if (view == nullptr) {
    CloseHandle(mapping);
    return nullptr;
  }
  area = {mapping, view};
  return static_cast<u8*>(view);
}

void shared_area_release() {
  if (area.view != nullptr) UnmapViewOfFile(area.view);
  if (area.mapping != nullptr) CloseHandle(area.mapping);
  area = {};
}

// A reset is the module loaded afresh: its area goes as at an unload.
const reset_hook release_at_reset(shared_area_release);

}  // namespace cv::platform
