#include "host/loader.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace cvhost {

void* find_local_symbol(void* handle, const std::string& path, const char* name) {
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

bool load_module(const std::string& path, loaded_module& out, std::string& error) {
  out = {};
  out.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (out.handle == nullptr) {
    const char* why = dlerror();
    error = why != nullptr ? why : ("cannot load " + path);
    return false;
  }
  out.import_table = static_cast<cv::abi::import_table*>(dlsym(out.handle, "ImportTable"));
  out.linkage = static_cast<cv::module_linkage*>(dlsym(out.handle, "Linkage"));
  if (out.import_table == nullptr || out.linkage == nullptr) {
    error = path + " does not export Linkage and ImportTable";
    unload_module(out);
    return false;
  }
  out.access = static_cast<const corvane_host_access_record*>(
      find_local_symbol(out.handle, path, CORVANE_HOST_ACCESS_SYMBOL));
  return true;
}

void unload_module(loaded_module& module) {
  if (module.handle != nullptr) dlclose(module.handle);
  module = {};
}

}  // namespace cvhost
