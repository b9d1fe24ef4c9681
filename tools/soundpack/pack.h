#pragma once
// The sound pack: one row per file of the cockpit's sound catalogue, saying how the
// file is made. Written as 16-bit mono PCM at 22,050 Hz.
#include <cstdint>
#include <span>
#include <string>

#include "host/soundlib/core/wav.h"

namespace cvpack {

enum class kind {
  voice,  // text spoken by the synthetic voice; `count` whoops before it
  hum,    // steady tone at `freq` with its harmonics
  horn,   // harsh horn at `freq`: steady, or `count` blasts every `period`
  bell,   // bell at `freq` struck every `period`
  chime,  // `count` bell notes `period` apart, from `freq` stepping to `freq2`
  tone,   // chord of `freq` and `freq2` (with the fifth above) with a soft envelope
  click,  // `count` knocks resonating at `freq` (then `freq2`), `period` apart
  motor,  // motor gliding from `freq` to `freq2`; `level` of roughness
  swish,  // band of noise swept from `freq` to `freq2`, closing with a knock at `thump`
  wiper,  // wiper blade strokes, one out and back every `period`
  bang,   // `count` compressor stall bangs `period` apart
  hiss,   // open radio squelch
};

struct params {
  const char* text = nullptr;
  double seconds = 0.0;
  double freq = 0.0;
  double freq2 = 0.0;
  double period = 0.0;
  int count = 1;
  double decay = 0.01;
  double level = 0.5;
  double thump = 0.0;
};

struct entry {
  const char* file;
  kind what;
  bool loop;  // played looped: the last sample runs on into the first
  params p;
};

std::span<const entry> table();
const entry* find(const std::string& file);

// Renders one file. Voices need `voice_ready()`; other kinds never fail.
bool render(const entry& e, cvsound::pcm& out);

// The speech synthesiser, started once per process.
bool voice_ready();
bool speak(const char* text, cvsound::pcm& out);

}  // namespace cvpack
