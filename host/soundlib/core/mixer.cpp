#include "host/soundlib/core/mixer.h"

#include <algorithm>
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

void mixer::mix(int16_t* out, size_t count) {
  for (voice& v : slots_) {
    if (!v.live || !v.playing) continue;
    const std::vector<int16_t>& s = *v.samples;
    size_t done = 0;
    while (done < count && v.playing) {
      const size_t run = std::min(count - done, s.size() - v.position);
      if (out != nullptr) {
        for (size_t i = 0; i < run; ++i) {
          const int32_t sum = int32_t{out[done + i]} + s[v.position + i];
          out[done + i] = static_cast<int16_t>(std::clamp(sum, -32768, 32767));
        }
      }
      done += run;
      v.position += run;
      if (v.position == s.size()) {
        v.position = 0;
        v.playing = v.loop;
      }
    }
  }
}

void mixer::clear() { slots_.clear(); }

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
