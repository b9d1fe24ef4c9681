// Linux: dynamic loading, the ELF symbol table, POSIX shared memory and threads; the
// stand-ins' entry points that the module looks up by name in the process.
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/host.h"
#include "host/platform.h"

namespace cvhost::platform {

void* load_library(const std::string& path, std::string& error) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    error = why != nullptr ? why : ("cannot load " + path);
  }
  return handle;
}

void unload_library(void* handle) {
  if (handle != nullptr) dlclose(handle);
}

void* library_export(void* handle, const char* name) { return handle != nullptr ? dlsym(handle, name) : nullptr; }

void* hidden_record(void* handle, const std::string& path, const char* name, const char*) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return nullptr;
  const std::vector<char> file((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (file.size() < sizeof(Elf64_Ehdr)) return nullptr;
  Elf64_Ehdr eh;
  std::memcpy(&eh, file.data(), sizeof eh);
  if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64) return nullptr;
  if (eh.e_shoff == 0 || eh.e_shentsize != sizeof(Elf64_Shdr) ||
      eh.e_shoff + static_cast<size_t>(eh.e_shnum) * sizeof(Elf64_Shdr) > file.size()) {
    return nullptr;
  }
  std::vector<Elf64_Shdr> sections(eh.e_shnum);
  std::memcpy(sections.data(), file.data() + eh.e_shoff, sections.size() * sizeof(Elf64_Shdr));
  for (const Elf64_Shdr& sh : sections) {
    if (sh.sh_type != SHT_SYMTAB || sh.sh_link >= sections.size()) continue;
    const Elf64_Shdr& strtab = sections[sh.sh_link];
    if (sh.sh_offset + sh.sh_size > file.size() || strtab.sh_offset + strtab.sh_size > file.size()) continue;
    const size_t count = sh.sh_size / sizeof(Elf64_Sym);
    for (size_t i = 0; i < count; ++i) {
      Elf64_Sym sym;
      std::memcpy(&sym, file.data() + sh.sh_offset + i * sizeof(Elf64_Sym), sizeof sym);
      if (sym.st_name >= strtab.sh_size || sym.st_value == 0) continue;
      const char* sym_name = file.data() + strtab.sh_offset + sym.st_name;
      if (std::strncmp(sym_name, name, strtab.sh_size - sym.st_name) != 0) continue;
      link_map* map = nullptr;
      if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return nullptr;
      return reinterpret_cast<void*>(map->l_addr + sym.st_value);
    }
  }
  return nullptr;
}

bool slot_in_module(void* module_handle, uint32_t slot) {
  link_map* map = nullptr;
  if (module_handle == nullptr || dlinfo(module_handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return false;
  // The slot holds the low half of a 64-bit address: rebuild it next to the module's base.
  const uint64_t base = map->l_addr;
  uint64_t address = (base & ~uint64_t{0xFFFFFFFF}) | slot;
  if (address < base) address += uint64_t{1} << 32;
  Dl_info info{};
  return dladdr(reinterpret_cast<void*>(address), &info) != 0 && reinterpret_cast<uint64_t>(info.dli_fbase) == base;
}

// The entry points below ask the server whether it is present.
void offset_server_reachable(bool) {}

// Test processes run side by side: each gets areas of its own.
// Appended piece by piece: gcc 12 at -O3 sees a false overlap in "/" + std::string.
std::string shared_area_name(const char* name) {
  std::string out = "/";
  out += name;
  out += '.';
  out += std::to_string(getpid());
  return out;
}

uint8_t* shared_area_open(const std::string& name, uint32_t size, uint32_t map_size) {
  const int fd = shm_open(name.c_str(), O_RDWR | O_CREAT, 0600);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (fstat(fd, &st) != 0 || (st.st_size < static_cast<off_t>(size) && ftruncate(fd, size) != 0)) {
    close(fd);
    return nullptr;
  }
  void* view = map_size == 0 ? MAP_FAILED : mmap(nullptr, map_size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  return view == MAP_FAILED ? nullptr : static_cast<uint8_t*>(view);
}

void shared_area_close(uint8_t* view, uint32_t map_size) {
  if (view != nullptr) munmap(view, map_size);
}

void shared_area_remove(const std::string& name) { shm_unlink(name.c_str()); }

// The module asks this process for the area's name (corvane_shared_area_name), which
// answers nothing while the area is blocked.
void shared_area_block(const std::string&, bool) {}

namespace {
struct thread_start_args {
  void (*body)(void*);
  void* argument;
};
void* run_thread(void* p) {
  const thread_start_args args = *static_cast<thread_start_args*>(p);
  delete static_cast<thread_start_args*>(p);
  args.body(args.argument);
  return nullptr;
}
}  // namespace

void* thread_start(void (*body)(void*), void* argument) {
  auto* args = new thread_start_args{body, argument};
  pthread_t* thread = new pthread_t;
  if (pthread_create(thread, nullptr, run_thread, args) != 0) {
    delete args;
    delete thread;
    return nullptr;
  }
  return thread;
}

void thread_join(void* thread) {
  if (thread == nullptr) return;
  pthread_join(*static_cast<pthread_t*>(thread), nullptr);
  delete static_cast<pthread_t*>(thread);
}

void yield() { sched_yield(); }
void pause_briefly() { usleep(50); }

bool module_bitmap_size(void*, int, int&, int&) { return false; }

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

// The name the module's INS link gives its shared area in this process.
__attribute__((visibility("default"))) const char* corvane_shared_area_name(const char* name) {
  static thread_local std::string actual;
  if (name == nullptr || std::string(name) != cv::ins::layout::area_name) return nullptr;
  actual = cvhost::ins_unit::area_name();
  return actual.empty() ? nullptr : actual.c_str();
}
}
