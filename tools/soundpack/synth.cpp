#include "tools/soundpack/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cvpack {
namespace {
constexpr double two_pi = 2.0 * std::numbers::pi;
}

size_t samples(double seconds) { return static_cast<size_t>(std::lround(std::max(0.0, seconds) * rate)); }

float noise::next() {
  state_ = state_ * 1664525u + 1013904223u;
  return static_cast<float>(static_cast<int32_t>(state_) / 2147483648.0);
}

band_pass::band_pass(double centre, double q) : q_(q) { tune(centre); }

void band_pass::tune(double centre) {
  const double w = two_pi * std::clamp(centre, 20.0, rate * 0.45) / rate;
  const double alpha = std::sin(w) / (2.0 * q_);
  const double a0 = 1.0 + alpha;
  b0_ = alpha / a0;
  b2_ = -alpha / a0;
  a1_ = -2.0 * std::cos(w) / a0;
  a2_ = (1.0 - alpha) / a0;
}

float band_pass::operator()(float x) {
  const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return static_cast<float>(y);
}

void low_pass(wave& w, double cutoff) {
  const double a = 1.0 - std::exp(-two_pi * cutoff / rate);
  double y = 0;
  for (float& s : w) s = static_cast<float>(y += a * (s - y));
}

void high_pass(wave& w, double cutoff) {
  const double a = std::exp(-two_pi * cutoff / rate);
  double x1 = 0, y = 0;
  for (float& s : w) {
    y = a * (y + s - x1);
    x1 = s;
    s = static_cast<float>(y);
  }
}

void add(wave& dst, const wave& src, size_t at, float gain) {
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

void normalise(wave& w, float peak) {
  float top = 0;
  for (float s : w) top = std::max(top, std::fabs(s));
  if (top > 0)
    for (float& s : w) s *= peak / top;
}

void fade_ends(wave& w, double seconds) {
  const size_t n = std::min(samples(seconds), w.size() / 2);
  for (size_t i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(n);
    w[i] *= g;
    w[w.size() - 1 - i] *= g;
  }
}

void make_loop(wave& w, size_t length, size_t overlap) {
  w.resize(length + overlap, 0.0f);
  for (size_t i = 0; i < overlap; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(overlap);
    w[i] = w[i] * g + w[length + i] * (1.0f - g);
  }
  w.resize(length);
}

void fold_loop(wave& w, size_t length) {
  if (length == 0) return;
  w.resize(std::max(w.size(), length), 0.0f);
  for (size_t i = length; i < w.size(); ++i) w[i % length] += w[i];
  w.resize(length);
}

wave knock(double freq, double decay, double level, uint32_t seed) {
  noise n(seed);
  band_pass body(freq, 6.0);
  wave w(samples(decay * 6.0));
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double env = std::exp(-t / decay);
    // A sharp transient rings the switch body.
    const float excite = i < 40 ? n.next() * 4.0f : n.next() * 0.15f;
    w[i] = static_cast<float>(body(excite) * env * level);
  }
  return w;
}

wave strike(double freq, double decay, double level) {
  // Partials of a struck bell.
  static constexpr double ratio[] = {1.0, 2.32, 4.25, 6.63};
  static constexpr double gain[] = {1.0, 0.55, 0.3, 0.18};
  wave w(samples(decay * 5.0));
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    double s = 0;
    for (int p = 0; p < 4; ++p) s += gain[p] * std::sin(two_pi * freq * ratio[p] * t) * std::exp(-t * (1 + p) / decay);
    w[i] = static_cast<float>(s * level * std::min(1.0, t * 2000.0));
  }
  return w;
}

wave swept_noise(double from, double to, double seconds, double attack, double release, double q, uint32_t seed) {
  noise n(seed);
  band_pass band(from, q);
  wave w(samples(seconds));
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double x = w.size() > 1 ? static_cast<double>(i) / static_cast<double>(w.size() - 1) : 0.0;
    band.tune(from * std::pow(to / from, x));
    const double env = std::min({1.0, attack > 0 ? t / attack : 1.0, release > 0 ? (seconds - t) / release : 1.0});
    w[i] = static_cast<float>(band(n.next()) * std::max(0.0, env));
  }
  return w;
}

wave motor(double from, double to, double seconds, double roughness, uint32_t seed) {
  noise n(seed);
  wave w(samples(seconds));
  double phase = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    const double x = w.size() > 1 ? static_cast<double>(i) / static_cast<double>(w.size() - 1) : 0.0;
    const double f = from + (to - from) * x;
    phase += f / rate;
    phase -= std::floor(phase);
    // A rich, slightly rough tone: fundamental, a few harmonics, commutator noise.
    const double p = two_pi * phase;
    const double s = std::sin(p) + 0.5 * std::sin(2 * p) + 0.3 * std::sin(3 * p) + 0.15 * std::sin(5 * p);
    w[i] = static_cast<float>(s * 0.4 + n.next() * roughness);
  }
  low_pass(w, 3000);
  return w;
}

}  // namespace cvpack
