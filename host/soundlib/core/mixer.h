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
  explicit mixer(uint32_t rate);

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

  // Adds every playing sound into `out` and moves them on by `count` samples; a null
  // `out` only moves them on. A sum beyond `ceiling` is turned down by a limiter (in
  // `attack_seconds`, let go over `release_seconds`) and rounded off above `knee`, so
  // that loud sounds playing together are heard quieter where a clamp would clip them;
  // a sum below the knee passes exactly.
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
  static constexpr int32_t ceiling = 32000;
  static constexpr int32_t knee = 28000;
  static constexpr double attack_seconds = 0.001;
  static constexpr double release_seconds = 0.25;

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
  // Adds the voice's next `count` samples into `sum` (null: only moves it on).
  static void add(voice& v, int32_t* sum, size_t count);
  int16_t limit(int32_t sample);

  uint32_t rate_;
  // The limiter's: the held peak level, and the gain (1 when nothing is turned down).
  double level_ = 0.0;
  double gain_ = 1.0;
  double attack_step_, release_step_;  // per sample
  std::vector<voice> slots_;
};

}  // namespace cvsound
