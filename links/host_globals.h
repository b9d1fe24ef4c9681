#pragma once
// The host's global data block, read through the export of its global module. Bound
// at window connect; with no module every pointer stays null and nothing is read.
#include "module/types.h"

namespace cv::host_globals {

// Bytes of the block, counted from the global module's "Linkage" export.
namespace layout {
inline constexpr const char* module_name = "GLOBAL.DLL";
inline constexpr u32 sound_gate_1 = 0xB20;
inline constexpr u32 sound_gate_2 = 0xB24;
inline constexpr u32 sound_mode = 0xD48;        // 2: cockpit sounds off
inline constexpr u32 panel_dark_code = 0x115E;  // 1: panel lighting dark
inline constexpr u32 trim_word = 0xBC0;         // i16, elevator trim in host units
}  // namespace layout

// Finds the already loaded global module by name (without loading it) and points at
// its bytes; clears every pointer when it is not there.
void bind();
// Forgets the module's bytes: at the kill of the gauge that binds (the module may go
// before the next connect) and at the module's unload.
void release();
bool bound();

// Cockpit sounds may play: 1 with no global data to say otherwise.
i32 sounds_enabled();
// The host's panel lighting is dark: 0 with no global data.
i32 panel_dark();

}  // namespace cv::host_globals
