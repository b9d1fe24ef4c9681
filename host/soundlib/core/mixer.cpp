#include "host/soundlib/core/mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace cvsound {
namespace {
constexpr uint32_t slot_mask = mixer::max_sounds;
constexpr uint32_t generation_mask = 0xFFFFFFFFu >> mixer::slot_bits;
}  // namespace

const mixer::voice* mixer::find(uint32_t handle) const {
  const uint32_t slot = handle & slot_mask;
  if (slot == 0 || slot > slots_.size()) return nullptr;
  const voice& v = slots_[slot - 1];
  return v.live && v.generation == (handle >> slot_bits) ? &v : nullptr;
}

mixer::voice* mixer::find(uint32_t handle) { return const_cast<voice*>(std::as_const(*this).find(handle)); }

mixer::mixer(uint32_t rate)
    : rate_(rate),
      attack_step_(1.0 - std::exp(-1.0 / (attack_seconds * std::max<uint32_t>(rate, 1)))),
      release_step_(1.0 - std::exp(-1.0 / (release_seconds * std::max<uint32_t>(rate, 1)))) {}

uint32_t mixer::handle_of(size_t slot) const {
  return (slots_[slot].generation << slot_bits) | static_cast<uint32_t>(slot + 1);
}

uint32_t mixer::load(uint32_t previous, const pcm& sound, std::string name) {
  free(previous);
  size_t slot = 0;
  while (slot < slots_.size() && slots_[slot].live) ++slot;
  if (slot == slots_.size()) {
    if (slot >= max_sounds) return 0;
    slots_.emplace_back();
  }
  voice& v = slots_[slot];
  const uint32_t generation = (v.generation + 1) & generation_mask;
  v = {};
  v.live = true;
  v.generation = generation == 0 ? 1 : generation;
  v.name = std::move(name);
  v.samples = std::make_shared<const std::vector<int16_t>>(resample(sound, rate_));
  return handle_of(slot);
}

bool mixer::play(uint32_t handle, bool loop) {
  voice* v = find(handle);
  if (v == nullptr) return false;
  if (!v->playing) {
    v->playing = !v->samples->empty();
    v->loop = loop;
    v->position = 0;
  }
  return true;
}

bool mixer::playing(uint32_t handle) const {
  const voice* v = find(handle);
  return v != nullptr && v->playing;
}

bool mixer::stop(uint32_t handle) {
  voice* v = find(handle);
  if (v == nullptr) return false;
  v->playing = false;
  v->position = 0;
  return true;
}

bool mixer::free(uint32_t handle) {
  voice* v = find(handle);
  if (v == nullptr) return false;
  v->live = false;
  v->playing = false;
  v->samples.reset();
  v->name.clear();
  return true;
}

void mixer::add(voice& v, int32_t* sum, size_t count) {
  const std::vector<int16_t>& s = *v.samples;
  size_t done = 0;
  while (done < count && v.playing) {
    const size_t run = std::min(count - done, s.size() - v.position);
    if (sum != nullptr)
      for (size_t i = 0; i < run; ++i) sum[done + i] += s[v.position + i];
    done += run;
    v.position += run;
    if (v.position == s.size()) {
      v.position = 0;
      v.playing = v.loop;
    }
  }
}

// The sum's peak level, held and let go slowly, sets the gain that brings it to the
// ceiling, reached within a millisecond; what overshoots while the gain comes down is
// rounded off above the knee, never cut flat.
int16_t mixer::limit(int32_t sample) {
  const double x = sample;
  level_ = std::max(std::fabs(x), level_ - level_ * release_step_);
  const double target = level_ > ceiling ? ceiling / level_ : 1.0;
  gain_ = target < gain_ ? gain_ + (target - gain_) * attack_step_ : target;
  const double y = x * gain_;
  const double over = std::fabs(y) - knee;
  if (over <= 0) return static_cast<int16_t>(std::lround(y));
  constexpr double room = 32767.0 - knee;
  return static_cast<int16_t>(std::lround(std::copysign(knee + room * std::tanh(over / room), y)));
}

void mixer::mix(int16_t* out, size_t count) {
  if (out == nullptr) {
    for (voice& v : slots_)
      if (v.live && v.playing) add(v, nullptr, count);
    return;
  }
  // In pieces on the stack: the mixing thread allocates nothing. 4095 voices at full
  // scale stay far inside 32 bits.
  constexpr size_t piece = 256;
  int32_t sum[piece];
  for (size_t at = 0; at < count; at += piece) {
    const size_t n = std::min(piece, count - at);
    for (size_t i = 0; i < n; ++i) sum[i] = out[at + i];
    for (voice& v : slots_)
      if (v.live && v.playing) add(v, sum, n);
    for (size_t i = 0; i < n; ++i) out[at + i] = limit(sum[i]);
  }
}

void mixer::clear() {
  slots_.clear();
  gain_ = 1.0;
  level_ = 0.0;
}

size_t mixer::live_count() const {
  return static_cast<size_t>(std::count_if(slots_.begin(), slots_.end(), [](const voice& v) { return v.live; }));
}

const std::string* mixer::name(uint32_t handle) const {
  const voice* v = find(handle);
  return v != nullptr ? &v->name : nullptr;
}

size_t mixer::length(uint32_t handle) const {
  const voice* v = find(handle);
  return v != nullptr ? v->samples->size() : 0;
}

std::vector<uint32_t> mixer::handles() const {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].live) out.push_back(handle_of(i));
  return out;
}

}  // namespace cvsound
