// Linux: the substitute host stands in for the simulator's outside parts and offers
// them as entry points of its own, looked up by name in the process.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "links/os_services.h"
#include "module/reset.h"

namespace cv::platform {
namespace {

// The stand-in's entry takes what the window message carries: the byte count, then the buffer.
using exchange_fn = int (*)(unsigned request_bytes, unsigned char* buffer);
using find_server_fn = exchange_fn (*)();
using area_name_fn = const char* (*)(const char* name);

struct linux_links {
  exchange_fn exchange = nullptr;
  bool area_name_looked_up = false;
  area_name_fn area_name = nullptr;
};
CV_PRIVATE_STATE(linux_links, links);

// Kept for the life of the module, outside the state a reset restores, so that a reset
// does not map the area a second time.
struct kept_area {
  void* view = nullptr;
  u32 size = 0;
};
kept_area area;

template <class Fn>
Fn process_entry(const char* name) {
  void* entry = dlsym(RTLD_DEFAULT, name);
  Fn fn = nullptr;
  static_assert(sizeof fn == sizeof entry);
  std::memcpy(&fn, &entry, sizeof fn);
  return fn;
}

}  // namespace

bool offset_server_find() {
  auto find = process_entry<find_server_fn>("corvane_offset_server");
  links.exchange = find != nullptr ? find() : nullptr;
  return links.exchange != nullptr;
}

bool offset_server_exchange(u8* buffer, u32 request_bytes) {
  return links.exchange != nullptr && links.exchange(request_bytes, buffer) == 1;
}

void offset_server_forget() { links.exchange = nullptr; }

u8* loaded_module_export(const char* module_name, const char* export_name) {
  void* module = dlopen(module_name, RTLD_LAZY | RTLD_NOLOAD);
  if (module == nullptr) return nullptr;
  void* address = dlsym(module, export_name);
  // Like the simulator's own look-up, this takes no reference: the host owns the module.
  dlclose(module);
  return static_cast<u8*>(address);
}

u8* shared_area_attach(const char* name, u32 size) {
  if (area.view != nullptr) return static_cast<u8*>(area.view);
  if (!links.area_name_looked_up) {
    links.area_name = process_entry<area_name_fn>("corvane_shared_area_name");
    links.area_name_looked_up = true;
  }
  char posix_name[64];
  const char* actual = posix_name;
  if (links.area_name != nullptr) {
    actual = links.area_name(name);
  } else if (std::snprintf(posix_name, sizeof posix_name, "/%s", name) >= static_cast<int>(sizeof posix_name)) {
    actual = nullptr;
  }
  if (actual == nullptr) return nullptr;
  const int fd = shm_open(actual, O_RDWR | O_CREAT, 0600);
  if (fd < 0) return nullptr;
  struct stat st {};
  // An area left smaller by someone else would fault on the first read past its end.
  if (fstat(fd, &st) != 0 || (st.st_size < static_cast<off_t>(size) && ftruncate(fd, size) != 0)) {
    close(fd);
    return nullptr;
  }
  void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (view == MAP_FAILED) return nullptr;
  area = {view, size};
  return static_cast<u8*>(view);
}

void shared_area_release() {
  if (area.view != nullptr) munmap(area.view, area.size);
  area = {};
}

// A reset is the module loaded afresh: its area goes as at an unload.
const reset_hook release_at_reset(shared_area_release);

}  // namespace cv::platform
