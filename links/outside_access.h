#pragma once
// Direct entries into the module's outside links for the substitute host, so that
// they can be driven before (and apart from) the gauges that use them. Like the
// dictionary, the record is not exported; the host finds it in the symbol table, or
// on Windows in its own image section.
#include "links/ins.h"
#include "module/host_access.h"

extern "C" {
struct corvane_outside_access_record {
  cv::u32 version;
  // Offset-server link.
  bool (*link_open)();
  void (*link_close)();
  bool (*link_is_open)();
  bool (*link_read)(cv::u32 address, cv::u32 size, void* destination);
  bool (*link_write)(cv::u32 address, cv::u32 size, const void* source);
  void (*link_process)();
  // Sounds, by catalogue index.
  cv::u32 sound_count;
  const char* (*sound_path)(cv::u32 sound);
  void (*sound_load)(cv::u32 sound);
  void (*sound_free)(cv::u32 sound);
  void (*sound_play)(cv::u32 sound, cv::i32 mode);
  void (*sound_play_ungated)(cv::u32 sound, cv::i32 mode);
  void (*sound_stop)(cv::u32 sound);
  // Host global data.
  void (*globals_bind)();
  void (*globals_release)();
  cv::i32 (*globals_sounds_enabled)();
  cv::i32 (*globals_panel_dark)();
  // INS.
  bool (*ins_unit_present)(cv::u32 unit);
  void (*ins_request_coupling_1)(cv::u32 unit, cv::u8 wanted);
  void (*ins_request_coupling_2)(cv::u32 unit, cv::u8 wanted);
  bool (*ins_read_navigation)(cv::u32 unit, cv::ins::navigation* out);
  // Named variables of other gauges, by index of cv::named_var::tcas.
  void (*named_bind)(cv::u32 variable);
  bool (*named_refresh)(cv::u32 variable);
  bool (*named_write)(cv::u32 variable, cv::i32 value);
  void (*named_release)(cv::u32 variable);
};
}

#define CORVANE_OUTSIDE_ACCESS_SYMBOL "corvane_outside_access"
#define CORVANE_OUTSIDE_ACCESS_SECTION ".cvlinks"
