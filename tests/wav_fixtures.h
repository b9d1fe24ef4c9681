#pragma once
// WAV files of the formats a simmer may put in place of a sound: built chunk by chunk, so
// that a test shows the bytes it feeds the library.
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace cvtest::wav {

using bytes = std::vector<uint8_t>;

inline void put(bytes& b, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline bytes le(std::initializer_list<std::pair<uint32_t, int>> fields) {
  bytes b;
  for (const auto& [v, n] : fields) put(b, v, n);
  return b;
}
inline bytes cat(std::initializer_list<bytes> parts) {
  bytes b;
  for (const bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
  return b;
}

inline bytes riff_wave(std::initializer_list<std::pair<const char*, bytes>> chunks) {
  bytes b{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  for (const auto& [tag, body] : chunks) {
    b.insert(b.end(), tag, tag + 4);
    put(b, static_cast<uint32_t>(body.size()), 4);
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2 != 0) b.push_back(0);
  }
  const uint32_t size = static_cast<uint32_t>(b.size() - 8);
  for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<uint8_t>(size >> (8 * i));
  return b;
}

// WAVE_FORMAT_EXTENSIBLE: `sub` is the sub-format's tag (1 PCM, 3 float).
inline bytes extensible_format(uint32_t channels, uint32_t rate, uint32_t bits, uint32_t valid_bits, uint32_t sub = 1) {
  const uint32_t block = channels * bits / 8;
  return cat({le({{0xFFFE, 2},
                  {channels, 2},
                  {rate, 4},
                  {rate * block, 4},
                  {block, 2},
                  {bits, 2},
                  {22, 2},
                  {valid_bits, 2},
                  {channels == 1 ? 4u : 3u, 4},
                  {sub, 2}}),
              {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}});
}

// MS ADPCM with the seven standard predictors.
inline bytes ms_adpcm_format(uint32_t channels, uint32_t rate, uint32_t block, uint32_t samples_per_block,
                             uint32_t predictors = 7) {
  static constexpr int16_t coef[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
  bytes b = le({{2, 2},
                {channels, 2},
                {rate, 4},
                {rate * block / samples_per_block, 4},
                {block, 2},
                {4, 2},
                {4 + 4 * predictors, 2},
                {samples_per_block, 2},
                {predictors, 2}});
  for (uint32_t i = 0; i < predictors; ++i)
    put(b, static_cast<uint16_t>(coef[i % 7][0]), 2), put(b, static_cast<uint16_t>(coef[i % 7][1]), 2);
  return b;
}

// One mono MS ADPCM block: predictor, step, the two first samples (newest first), codes.
inline bytes adpcm_block(uint8_t predictor, int16_t step, int16_t sample1, int16_t sample2, bytes codes) {
  return cat(
      {{predictor},
       le({{static_cast<uint16_t>(step), 2}, {static_cast<uint16_t>(sample1), 2}, {static_cast<uint16_t>(sample2), 2}}),
       codes});
}

}  // namespace cvtest::wav
