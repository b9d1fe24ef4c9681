#pragma once
// The Windows audio output of the sound library: the mixer heard through waveOut on
// the default device, 22,050 Hz, 16-bit mono, refilled by a thread of its own.
#include <windows.h>

#include "host/soundlib/core/mixer.h"

namespace cvsound::waveout {

// Both under `lock`, the lock that guards `sounds`; the output's thread takes it for
// every buffer that it mixes.
// Opens the device unless it is open; a missing device is asked again at most every
// two seconds. True when sound can be heard.
bool open(CRITICAL_SECTION& lock, mixer& sounds);
// Lets the device go; its thread closes it and leaves on its own.
void close();

}  // namespace cvsound::waveout
