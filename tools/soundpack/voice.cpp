// Spoken warnings and callouts through espeak-ng, linked in so that the whole pack is
// made in one process in a second or two.
#include <espeak-ng/speak_lib.h>

#include <cstring>
#include <vector>

#include "tools/soundpack/pack.h"

namespace cvpack {
namespace {

std::vector<int16_t>* collecting = nullptr;

int collect(short* wav, int count, espeak_EVENT*) {
  if (wav != nullptr && count > 0 && collecting != nullptr) collecting->insert(collecting->end(), wav, wav + count);
  return 0;
}

int start() {
  const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
  if (rate <= 0) return 0;
  espeak_SetSynthCallback(collect);
  // A level, clipped male voice: American English, low pitch, narrow pitch range, brisk.
  if (espeak_SetVoiceByName("en-us+m3") != EE_OK && espeak_SetVoiceByName("en-us") != EE_OK) return 0;
  espeak_SetParameter(espeakRATE, 168, 0);
  espeak_SetParameter(espeakPITCH, 36, 0);
  espeak_SetParameter(espeakRANGE, 12, 0);
  espeak_SetParameter(espeakWORDGAP, 0, 0);
  return rate;
}

int synth_rate() {
  static const int rate = start();
  return rate;
}

}  // namespace

bool voice_ready() { return synth_rate() > 0; }

bool speak(const char* text, cvsound::pcm& out) {
  out = {};
  if (!voice_ready()) return false;
  out.rate = static_cast<uint32_t>(synth_rate());
  collecting = &out.samples;
  const espeak_ERROR e =
      espeak_Synth(text, std::strlen(text) + 1, 0, POS_CHARACTER, 0, espeakCHARS_AUTO, nullptr, nullptr);
  espeak_Synchronize();
  collecting = nullptr;
  return e == EE_OK && !out.samples.empty();
}

}  // namespace cvpack
