/*
 * Points into the data block of an already loaded host module and turns its bytes into yes/no
 * answers about sound and panel lighting. bind() sets the pointers here and the trim pointer in
 * `alerting`, release() clears both, and the queries read the bytes afresh on each call.
 */
#include "links/host_globals.h"

#include "links/os_services.h"
#include "module/reset.h"
#include "state/state.h"

namespace cv::host_globals {
namespace {

struct global_data {
  const u8* linkage = nullptr;  // the global module's export; null when absent
  const u8* host_sound_gate_1 = nullptr;
  const u8* host_sound_gate_2 = nullptr;
  const u8* host_sound_mode = nullptr;
  const u8* host_panel_dark_code = nullptr;
};
CV_PRIVATE_STATE(global_data, globals);

}  // namespace

void bind() {
  u8* base = platform::loaded_module_export(layout::module_name, "Linkage");
  if (base == nullptr) {
    // A failed look-up also drops the pointers of an earlier bind.
    release();
    return;
  }
  globals.linkage = base;
  globals.host_sound_gate_1 = base + layout::sound_gate_1;
  globals.host_sound_gate_2 = base + layout::sound_gate_2;
  globals.host_sound_mode = base + layout::sound_mode;
  globals.host_panel_dark_code = base + layout::panel_dark_code;
  alerting.host_trim_word = reinterpret_cast<i16*>(base + layout::trim_word);
}

void release() {
  globals = {};
  alerting.host_trim_word = nullptr;
}

bool bound() { return globals.linkage != nullptr; }

i32 sounds_enabled() {
  if (!bound()) return 1;
  // Mode 2 silences even when both gates are 1.
  if (*globals.host_sound_mode == 2) return 0;
  if (*globals.host_sound_gate_1 != 1) return 0;
  return *globals.host_sound_gate_2 == 1 ? 1 : 0;
}

i32 panel_dark() {
  if (!bound()) return 0;
  return *globals.host_panel_dark_code == 1 ? 1 : 0;
}

}  // namespace cv::host_globals
