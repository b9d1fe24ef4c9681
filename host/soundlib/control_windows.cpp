// The Windows host's side of the sound library: FSSound.dll is the module's import,
// so the host does not import it itself. It takes the library's control table once
// the library is in the process, and sees an empty library until then.
#include <windows.h>

#include "host/soundlib/soundlib.h"

namespace cvsound {
namespace {

using control_fn = const control_table* (*)();

const control_table* table() {
  static const control_table* found = nullptr;
  if (found != nullptr) return found;
  HMODULE library = GetModuleHandleA("FSSound.dll");
  if (library == nullptr) return nullptr;
  const auto entry =
      reinterpret_cast<control_fn>(reinterpret_cast<void*>(GetProcAddress(library, "corvane_sound_control")));
  found = entry != nullptr ? entry() : nullptr;
  return found;
}

const std::string no_root;
const std::vector<std::string> no_problems;

}  // namespace

void set_root(const std::string& folder) {
  if (const control_table* t = table()) t->set_root(folder);
}
const std::string& root() { return table() != nullptr ? table()->root() : no_root; }
void set_frame(long frame) {
  if (const control_table* t = table()) t->set_frame(frame);
}
void reset() {
  if (const control_table* t = table()) t->reset();
}
std::span<const call> calls() { return table() != nullptr ? table()->calls() : std::span<const call>(); }
void clear_calls() {
  if (const control_table* t = table()) t->clear_calls();
}
const std::vector<std::string>& problems() { return table() != nullptr ? table()->problems() : no_problems; }
void drain_calls() {
  if (const control_table* t = table()) t->drain_calls();
}
bool playing(const std::string& file) { return table() != nullptr && table()->playing(file); }
int starts(const std::string& file) { return table() != nullptr ? table()->starts(file) : 0; }
int stops(const std::string& file) { return table() != nullptr ? table()->stops(file) : 0; }
int live_sounds() { return table() != nullptr ? table()->live_sounds() : 0; }
long length_frames(const std::string& file) { return table() != nullptr ? table()->length_frames(file) : 0; }
bool write_wav(const std::string& path, double seconds, int rate) {
  return table() != nullptr && table()->write_wav(path, seconds, rate);
}

}  // namespace cvsound
