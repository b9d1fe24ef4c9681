#pragma once
// Every sound loaded, each behind a handle, mixed into one 16-bit mono stream. Portable
// and single-threaded: a platform layer that mixes on another thread serialises calls.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/soundlib/core/wav.h"

namespace cvsound {

class mixer {
 public:
  explicit mixer(uint32_t rate) : rate_(rate) {}

  uint32_t rate() const { return rate_; }

  // A new handle for the sound, converted to the mixer's rate, or 0 when every slot is
  // taken. A handle that is still live is freed first: one variable, one sound.
  uint32_t load(uint32_t previous, const pcm& sound, std::string name);
  // Once or looped. A sound still playing goes on undisturbed; a finished or stopped one
  // starts from its beginning. False when the handle is not live.
  bool play(uint32_t handle, bool loop);
  bool playing(uint32_t handle) const;
  bool stop(uint32_t handle);
  bool free(uint32_t handle);
  bool live(uint32_t handle) const { return find(handle) != nullptr; }

  // Adds every playing sound into `out` (saturating) and moves them on by `count`
  // samples; a null `out` only moves them on.
  void mix(int16_t* out, size_t count);
  // Forgets every sound.
  void clear();

  size_t live_count() const;
  // The name given at load and the length in samples, of a live handle.
  const std::string* name(uint32_t handle) const;
  size_t length(uint32_t handle) const;
  // Live handles, in slot order.
  std::vector<uint32_t> handles() const;

  // Slots and generations share the handle: a freed handle never reaches a newer sound.
  static constexpr uint32_t slot_bits = 12;
  static constexpr uint32_t max_sounds = (1u << slot_bits) - 1;

 private:
  struct voice {
    bool live = false;
    uint32_t generation = 0;
    std::string name;
    std::shared_ptr<const std::vector<int16_t>> samples;
    bool playing = false;
    bool loop = false;
    size_t position = 0;
  };
  voice* find(uint32_t handle);
  const voice* find(uint32_t handle) const;
  uint32_t handle_of(size_t slot) const;

  uint32_t rate_;
  std::vector<voice> slots_;
};

}  // namespace cvsound
