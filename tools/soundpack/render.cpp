#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "tools/soundpack/pack.h"
#include "tools/soundpack/synth.h"

namespace cvpack {
namespace {

constexpr double two_pi = 2.0 * std::numbers::pi;

uint32_t seed_of(const char* file) {
  uint32_t h = 2166136261u;
  for (const char* c = file; *c != 0; ++c) h = (h ^ static_cast<uint8_t>(*c)) * 16777619u;
  return h;
}

// The signal repeats after `length` samples when looped; rendered with some run-on
// beyond it, which make_loop folds over the beginning.
size_t overlap_for(size_t length) { return std::min(samples(0.05), length / 4); }

// The warning speaker: narrow band, a little saturation, trimmed to the words.
wave speaker_voice(const cvsound::pcm& spoken) {
  const std::vector<int16_t> s = cvsound::resample(spoken, static_cast<uint32_t>(rate));
  wave w(s.size());
  for (size_t i = 0; i < s.size(); ++i) w[i] = static_cast<float>(s[i] / 32768.0);
  high_pass(w, 280);
  low_pass(w, 3600);
  normalise(w, 1.0f);
  const float floor = 0.03f;
  size_t first = 0, last = w.size();
  while (first < last && std::fabs(w[first]) < floor) ++first;
  while (last > first && std::fabs(w[last - 1]) < floor) --last;
  const size_t margin = samples(0.01);
  first = first > margin ? first - margin : 0;
  last = std::min(w.size(), last + margin);
  wave trimmed(w.begin() + static_cast<std::ptrdiff_t>(first), w.begin() + static_cast<std::ptrdiff_t>(last));
  for (float& x : trimmed) x = static_cast<float>(std::tanh(x * 1.6) / std::tanh(1.6));
  return trimmed;
}

// The rising siren of the ground proximity warning.
wave whoop() {
  wave w(samples(0.33));
  double phase = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(w.size());
    phase += (380.0 + 1000.0 * x * x) / rate;
    const double p = two_pi * phase;
    w[i] = static_cast<float>((std::sin(p) + 0.3 * std::sin(3 * p)) * std::min(1.0, (1.0 - x) * 12.0));
  }
  return w;
}

// A harmonic series with odd harmonics strong: the buzz of an electric horn.
float horn_sample(double t, double freq) {
  double s = 0;
  for (int h = 1; h <= 9; ++h) s += std::sin(two_pi * freq * h * t) / (h % 2 == 1 ? h : 2.0 * h);
  return static_cast<float>(s * 0.6);
}

wave render_voice(const entry& e, bool& ok) {
  cvsound::pcm spoken;
  ok = speak(e.p.text, spoken);
  if (!ok) return {};
  wave w;
  size_t at = 0;
  for (int i = 0; i < (e.p.text != nullptr && e.p.count > 1 ? e.p.count : 0); ++i) {
    add(w, whoop(), at, 0.8f);
    at += samples(0.38);
  }
  add(w, speaker_voice(spoken), at, 0.9f);
  return w;
}

wave render_clicks(const entry& e) {
  const params& p = e.p;
  const uint32_t seed = seed_of(e.file);
  wave w;
  for (int i = 0; i < std::max(1, p.count); ++i) {
    const double freq = i > 0 && p.freq2 > 0 ? p.freq2 : p.freq;
    const size_t at = samples(p.period * i);
    add(w, knock(freq, p.decay, p.level, seed + static_cast<uint32_t>(i)), at);
    if (p.thump > 0) add(w, knock(140, p.decay * 2.5, p.thump, seed + 97u + static_cast<uint32_t>(i)), at);
  }
  // A knock's peak depends on its noise; the row's level is what is heard.
  normalise(w, static_cast<float>(p.level));
  return w;
}

wave render_swish(const entry& e) {
  const params& p = e.p;
  wave w = swept_noise(p.freq, p.freq2, p.seconds, p.seconds * 0.25, p.seconds * 0.3, 1.2, seed_of(e.file));
  // Hydraulic pressure under the flow.
  wave rumble = swept_noise(90, 90, p.seconds, p.seconds * 0.2, p.seconds * 0.3, 0.8, seed_of(e.file) + 1);
  add(w, rumble, 0, 0.7f);
  normalise(w, static_cast<float>(p.level));
  if (p.thump > 0) {
    const size_t end = w.size() - std::min(w.size(), samples(0.12));
    add(w, knock(110, 0.03, p.thump, seed_of(e.file) + 2), end);
    add(w, knock(600, 0.008, p.thump * 0.6, seed_of(e.file) + 3), end);
  }
  return w;
}

wave render(const entry& e, bool& ok) {
  const params& p = e.p;
  const uint32_t seed = seed_of(e.file);
  ok = true;
  // Loops are made a little long, then folded.
  const size_t length = e.loop ? samples(e.what == kind::wiper ? p.period : p.seconds) : samples(p.seconds);
  const size_t run = e.loop ? length + overlap_for(length) : length;
  wave w;
  switch (e.what) {
    case kind::voice: return render_voice(e, ok);
    case kind::hum:
      w.resize(run);
      for (size_t i = 0; i < run; ++i) {
        const double t = static_cast<double>(i) / rate;
        w[i] = static_cast<float>(p.level * (std::sin(two_pi * p.freq * t) + 0.35 * std::sin(two_pi * 2 * p.freq * t) +
                                             0.2 * std::sin(two_pi * 3 * p.freq * t)));
      }
      break;
    case kind::horn:
      w.resize(run);
      for (size_t i = 0; i < run; ++i) {
        const double t = static_cast<double>(i) / rate;
        double gate = 1.0;
        if (p.count > 1 && p.period > 0) {
          // Blasts of 60 % of the period, with soft edges.
          const double in = std::fmod(t, p.period) / p.period;
          gate = std::clamp(std::min(in / 0.04, (0.6 - in) / 0.04), 0.0, 1.0);
        }
        w[i] = static_cast<float>(horn_sample(t, p.freq) * gate * p.level);
      }
      low_pass(w, 4000);
      break;
    case kind::bell: {
      const size_t step = std::max<size_t>(1, samples(p.period));
      for (size_t at = 0; at < length; at += step) add(w, strike(p.freq, p.decay, p.level), at);
      break;
    }
    case kind::chime:
      for (int i = 0; i < std::max(1, p.count); ++i) {
        const double f = p.count > 1 ? p.freq + (p.freq2 - p.freq) * i / (p.count - 1) : p.freq;
        wave note(samples(p.decay * 4));
        for (size_t j = 0; j < note.size(); ++j) {
          const double t = static_cast<double>(j) / rate;
          note[j] = static_cast<float>(
              (std::sin(two_pi * f * t) + 0.25 * std::sin(two_pi * 2 * f * t) + 0.08 * std::sin(two_pi * 3 * f * t)) *
              std::exp(-t / p.decay) * std::min(1.0, t * 400));
        }
        add(w, note, samples(p.period * i), static_cast<float>(p.level));
      }
      break;
    case kind::tone:
      w.resize(run);
      for (size_t i = 0; i < run; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double env = std::min({1.0, t / 0.02, (p.seconds - t) / 0.12});
        w[i] = static_cast<float>((std::sin(two_pi * p.freq * t) + std::sin(two_pi * p.freq2 * t) +
                                   0.8 * std::sin(two_pi * p.freq * 1.5 * t)) /
                                  2.8 * p.level * std::max(0.0, env));
      }
      break;
    case kind::click: w = render_clicks(e); break;
    case kind::motor: {
      w = motor(p.freq, p.freq2, static_cast<double>(run) / rate, p.level, seed);
      normalise(w, 0.3f);
      if (!e.loop) {
        // Spinning up from rest or down to it.
        const bool up = p.freq2 > p.freq;
        for (size_t i = 0; i < w.size(); ++i) {
          const double x = static_cast<double>(i) / static_cast<double>(w.size());
          w[i] *= static_cast<float>(up ? std::min(1.0, x * 3) : std::min(1.0, (1 - x) * 1.5));
        }
        if (p.thump > 0) add(w, knock(180, 0.02, p.thump, seed + 1), up ? 0 : w.size() - samples(0.15));
      }
      break;
    }
    case kind::swish: w = render_swish(e); break;
    case kind::wiper: {
      // Two strokes per cycle; the blade's squeak rides on the swish, a motor knock at each end.
      const double period = p.period;
      const size_t cycle = samples(period);
      const size_t total = e.loop ? length : samples(p.seconds);
      for (size_t start = 0; start < total; start += cycle) {
        for (int stroke = 0; stroke < 2; ++stroke) {
          const size_t at = start + samples(period * 0.5 * stroke);
          const double seconds = period * 0.42;
          wave s = swept_noise(stroke == 0 ? 900 : 1300, stroke == 0 ? 1300 : 900, seconds, seconds * 0.35,
                               seconds * 0.35, 2.5, seed + static_cast<uint32_t>(start + stroke));
          add(w, s, at, static_cast<float>(p.level * 2));
          add(w, knock(160, 0.02, p.level, seed + 7u + static_cast<uint32_t>(stroke)), at);
          if (!e.loop) break;
        }
        if (!e.loop) break;
      }
      if (!e.loop && p.thump > 0) add(w, knock(120, 0.03, p.thump, seed + 11), samples(period * 0.44));
      break;
    }
    case kind::bang:
      for (int i = 0; i < std::max(1, p.count); ++i) {
        noise n(seed + static_cast<uint32_t>(i));
        wave b(samples(0.5));
        for (size_t j = 0; j < b.size(); ++j) {
          const double t = static_cast<double>(j) / rate;
          b[j] = static_cast<float>((n.next() * 0.8 + std::sin(two_pi * 55 * t)) * std::exp(-t / 0.07) *
                                    std::min(1.0, t * 3000));
        }
        low_pass(b, 700);
        normalise(b, static_cast<float>(p.level));
        add(w, b, samples(p.period * i));
      }
      break;
    case kind::hiss: {
      noise n(seed);
      w.resize(run);
      for (float& x : w) x = n.next();
      high_pass(w, 300);
      low_pass(w, 3500);
      normalise(w, static_cast<float>(p.level));
      break;
    }
  }
  if (e.loop && (e.what == kind::bell || e.what == kind::wiper)) {
    fold_loop(w, length);
  } else if (e.loop) {
    make_loop(w, length, run - length);
  } else {
    fade_ends(w, 0.002);
  }
  return w;
}

}  // namespace

bool render(const entry& e, cvsound::pcm& out) {
  bool ok = true;
  wave w = render(e, ok);
  if (!ok) return false;
  if (e.what == kind::voice) fade_ends(w, 0.003);
  out.rate = static_cast<uint32_t>(rate);
  out.samples.resize(w.size());
  for (size_t i = 0; i < w.size(); ++i)
    out.samples[i] = static_cast<int16_t>(std::lround(std::clamp(w[i], -1.0f, 1.0f) * 32767.0f));
  return !out.samples.empty();
}

}  // namespace cvpack
