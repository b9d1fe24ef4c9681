#pragma once
// Building blocks of the pack's tones and effects: float samples at the pack's rate,
// deterministic noise, filters, envelopes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cvpack {

inline constexpr double rate = 22050.0;
using wave = std::vector<float>;

size_t samples(double seconds);

// The same seed gives the same noise, so the pack is identical on every build.
class noise {
 public:
  explicit noise(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  float next();  // -1..1, white

 private:
  uint32_t state_;
};

// Second-order band-pass (constant peak gain) and one-pole low and high passes.
class band_pass {
 public:
  band_pass(double centre, double q);
  void tune(double centre);
  float operator()(float x);

 private:
  double q_, b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};
void low_pass(wave& w, double cutoff);
void high_pass(wave& w, double cutoff);

// Adds `src` into `dst` from sample `at`, growing `dst` as needed.
void add(wave& dst, const wave& src, size_t at, float gain = 1.0f);
// Scales so that the loudest sample is `peak`.
void normalise(wave& w, float peak);
// Short linear ramps at both ends, so a one-shot neither starts nor ends with a click.
void fade_ends(wave& w, double seconds);
// Cuts the first `length` samples into a loop whose seam cannot be heard: the part
// beyond `length` is cross-faded over the beginning, so the last sample runs on into
// the first. `w` must hold `length` + `overlap` samples.
void make_loop(wave& w, size_t length, size_t overlap);

// For a train of events that repeats every `length` samples: whatever rings on past
// the end is added back at the beginning, as the next round would have left it.
void fold_loop(wave& w, size_t length);

// Shapes: a damped resonant knock (switches, latches), an inharmonic struck bell, a
// band of noise swept from one centre to another with an envelope.
wave knock(double freq, double decay, double level, uint32_t seed);
wave strike(double freq, double decay, double level);
wave swept_noise(double from, double to, double seconds, double attack, double release, double q, uint32_t seed);
// A buzzing motor or servo whose pitch glides from `from` to `to` Hz.
wave motor(double from, double to, double seconds, double roughness, uint32_t seed);

}  // namespace cvpack
