// Windows: LoadLibrary, the loaded image's section table, named file mappings and
// threads; the offset server as a window of the class the module looks for.
#include <windows.h>

#include <cstring>
#include <map>

#include "host/host.h"
#include "host/platform.h"

namespace cvhost::platform {
namespace {

std::string system_message(DWORD code) {
  char text[256] = {};
  const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                 sizeof text, nullptr);
  std::string out(text, n);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
  return out + " (error " + std::to_string(code) + ")";
}

template <class T>
T* at(void* base, size_t offset) {
  return reinterpret_cast<T*>(static_cast<unsigned char*>(base) + offset);
}

// A bare file name is the one beside the host, as the simulator keeps its modules.
std::string beside_host(const std::string& path) {
  if (path.find_first_of("\\/:") != std::string::npos) return path;
  char exe[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return path;
  std::string folder(exe, n);
  const size_t cut = folder.find_last_of("\\/");
  return cut == std::string::npos ? path : folder.substr(0, cut + 1) + path;
}

}  // namespace

void* load_library(const std::string& name, std::string& error) {
  const std::string path = beside_host(name);
  HMODULE module = LoadLibraryA(path.c_str());
  if (module != nullptr) return module;
  const DWORD code = GetLastError();
  const bool file_there = GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  if (file_there && code == ERROR_MOD_NOT_FOUND) {
    // The file is there: what is missing is a library it imports.
    error = "a library it imports is missing (the sound library FSSound.dll belongs beside the module): " +
            system_message(code);
  } else {
    error = system_message(code);
  }
  return nullptr;
}

void unload_library(void* handle) {
  if (handle != nullptr) FreeLibrary(static_cast<HMODULE>(handle));
}

void* library_export(void* handle, const char* name) {
  if (handle == nullptr) return nullptr;
  FARPROC entry = GetProcAddress(static_cast<HMODULE>(handle), name);
  return reinterpret_cast<void*>(entry);
}

// The image as loaded: DOS header, NT headers, then the section table, each checked
// against the size the image declares.
void* hidden_record(void* handle, const std::string&, const char*, const char* section) {
  if (handle == nullptr) return nullptr;
  const auto* dos = at<IMAGE_DOS_HEADER>(handle, 0);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew <= 0) return nullptr;
  const auto* nt = at<IMAGE_NT_HEADERS32>(handle, static_cast<size_t>(dos->e_lfanew));
  if (nt->Signature != IMAGE_NT_SIGNATURE || nt->FileHeader.Machine != IMAGE_FILE_MACHINE_I386) return nullptr;
  const DWORD image_size = nt->OptionalHeader.SizeOfImage;
  const auto* first = IMAGE_FIRST_SECTION(nt);
  const size_t table_end = reinterpret_cast<const unsigned char*>(first + nt->FileHeader.NumberOfSections) -
                           static_cast<const unsigned char*>(handle);
  if (table_end > image_size) return nullptr;
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
    const IMAGE_SECTION_HEADER& s = first[i];
    char name[IMAGE_SIZEOF_SHORT_NAME + 1] = {};
    std::memcpy(name, s.Name, IMAGE_SIZEOF_SHORT_NAME);
    if (std::strcmp(name, section) != 0) continue;
    if (s.VirtualAddress == 0 || s.VirtualAddress >= image_size || s.Misc.VirtualSize == 0) return nullptr;
    return at<void>(handle, s.VirtualAddress);
  }
  return nullptr;
}

bool slot_in_module(void* module_handle, uint32_t slot) {
  HMODULE owner = nullptr;
  const auto address = reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(slot));
  return module_handle != nullptr &&
         GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            address, &owner) != 0 &&
         owner == static_cast<HMODULE>(module_handle);
}

namespace {

constexpr UINT exchange_message = WM_USER + 130;
constexpr const char* server_class = "UIPCMAIN";
HWND server_window = nullptr;

LRESULT CALLBACK server_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != exchange_message) return DefWindowProcA(window, message, wparam, lparam);
  host* h = host::current();
  auto* buffer = reinterpret_cast<unsigned char*>(lparam);
  return h != nullptr && h->offsets().exchange(static_cast<uint32_t>(wparam), buffer) ? 1 : 0;
}

}  // namespace

void offset_server_reachable(bool reachable) {
  if (!reachable) {
    if (server_window != nullptr) DestroyWindow(server_window);
    server_window = nullptr;
    return;
  }
  if (server_window != nullptr) return;
  static bool registered = false;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  if (!registered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = server_proc;
    wc.hInstance = instance;
    wc.lpszClassName = server_class;
    registered = RegisterClassA(&wc) != 0;
  }
  // A hidden top-level window: a message-only one is not found by FindWindowEx.
  server_window = CreateWindowExA(0, server_class, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
}

// The module's link opens the area by its own fixed name.
std::string shared_area_name(const char* name) { return name; }

namespace {
// A name lasts as long as a handle to it: ours stay open while their view is mapped.
std::map<uint8_t*, HANDLE>& open_mappings() {
  static std::map<uint8_t*, HANDLE> mappings;
  return mappings;
}
std::map<std::string, HANDLE>& blockers() {
  static std::map<std::string, HANDLE> taken;
  return taken;
}
}  // namespace

uint8_t* shared_area_open(const std::string& name, uint32_t size, uint32_t map_size) {
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name.c_str());
  if (mapping == nullptr) return nullptr;
  auto* view =
      static_cast<uint8_t*>(map_size == 0 ? nullptr : MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, map_size));
  if (view == nullptr) {
    CloseHandle(mapping);
    return nullptr;
  }
  open_mappings()[view] = mapping;
  return view;
}

void shared_area_close(uint8_t* view, uint32_t) {
  if (view == nullptr) return;
  UnmapViewOfFile(view);
  const auto found = open_mappings().find(view);
  if (found == open_mappings().end()) return;
  CloseHandle(found->second);
  open_mappings().erase(found);
}

// A mapping goes away with its last handle and view.
void shared_area_remove(const std::string&) {}

// An object of another kind under the name makes every attempt to map it fail.
void shared_area_block(const std::string& name, bool blocked) {
  const auto found = blockers().find(name);
  if (!blocked) {
    if (found == blockers().end()) return;
    CloseHandle(found->second);
    blockers().erase(found);
  } else if (found == blockers().end()) {
    if (HANDLE event = CreateEventA(nullptr, TRUE, FALSE, name.c_str())) blockers()[name] = event;
  }
}

namespace {
struct thread_start_args {
  void (*body)(void*);
  void* argument;
};
DWORD WINAPI run_thread(void* p) {
  const thread_start_args args = *static_cast<thread_start_args*>(p);
  delete static_cast<thread_start_args*>(p);
  args.body(args.argument);
  return 0;
}
}  // namespace

void* thread_start(void (*body)(void*), void* argument) {
  auto* args = new thread_start_args{body, argument};
  HANDLE thread = CreateThread(nullptr, 0, run_thread, args, 0, nullptr);
  if (thread == nullptr) delete args;
  return thread;
}

void thread_join(void* thread) {
  if (thread == nullptr) return;
  WaitForSingleObject(static_cast<HANDLE>(thread), INFINITE);
  CloseHandle(static_cast<HANDLE>(thread));
}

void yield() { SwitchToThread(); }
void pause_briefly() { Sleep(0); }

bool module_bitmap_size(void* handle, int id, int& width, int& height) {
  const HMODULE module = static_cast<HMODULE>(handle);
  if (module == nullptr || id <= 0 || id > 0xFFFF) return false;
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2));  // RT_BITMAP
  if (found == nullptr || SizeofResource(module, found) < sizeof(BITMAPINFOHEADER)) return false;
  HGLOBAL loaded = LoadResource(module, found);
  const auto* info = loaded != nullptr ? static_cast<const BITMAPINFOHEADER*>(LockResource(loaded)) : nullptr;
  if (info == nullptr) return false;
  width = static_cast<int>(info->biWidth);
  height = static_cast<int>(info->biHeight < 0 ? -info->biHeight : info->biHeight);
  return true;
}

}  // namespace cvhost::platform
