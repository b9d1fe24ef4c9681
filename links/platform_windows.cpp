// Windows: the simulator's own outside parts.
#include <windows.h>

#include <cstdint>

#include "links/platform.h"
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

}  // namespace

bool offset_server_find() {
  links.server = FindWindowExA(nullptr, nullptr, "UIPCMAIN", nullptr);
  return links.server != nullptr;
}

bool offset_server_exchange(u8* buffer, u32 request_bytes) {
  if (links.server == nullptr) return false;
  // The server lives in the host process and works on the buffer in place.
  return SendMessageA(links.server, exchange_message, request_bytes, reinterpret_cast<LPARAM>(buffer)) ==
         exchange_done;
}

void offset_server_forget() { links = {}; }

u8* loaded_module_export(const char* module_name, const char* export_name) {
  HMODULE module = GetModuleHandleA(module_name);
  if (module == nullptr) return nullptr;
  FARPROC address = GetProcAddress(module, export_name);
  return reinterpret_cast<u8*>(reinterpret_cast<std::uintptr_t>(address));
}

u8* shared_area_attach(const char* name, u32 size) {
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name);
  if (mapping == nullptr) return nullptr;
  // An existing mapping smaller than `size` makes the view fail rather than fault later.
  void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, size);
  CloseHandle(mapping);  // the view keeps the area alive
  return static_cast<u8*>(view);
}

}  // namespace cv::platform
