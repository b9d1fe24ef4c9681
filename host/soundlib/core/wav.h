#pragma once
// WAV files to and from 16-bit mono samples. Portable: the sound library of every
// platform and the sound pack generator share it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cvsound {

struct pcm {
  uint32_t rate = 0;  // samples per second
  std::vector<int16_t> samples;
};

// Files above this are refused before they are read: the cockpit's longest sound
// lasts seconds, and a hostile header must not make the library allocate gigabytes.
inline constexpr size_t max_wav_bytes = 16u << 20;

// Uncompressed PCM, 8 or 16 bits, 1 to 8 channels (mixed down), 1 kHz to 192 kHz.
// Anything else, or any chunk that claims more bytes than the file holds, is refused
// with false; `out` is then left empty.
bool decode_wav(const uint8_t* data, size_t size, pcm& out);
bool read_wav_file(const std::string& path, pcm& out);

// 16-bit mono PCM.
std::vector<uint8_t> encode_wav(const pcm& sound);
// Written aside and renamed, so that a reader running at the same time never sees
// half a file; creates the folders.
bool write_wav_file(const std::string& path, const pcm& sound);

// The same sound at another rate, by linear interpolation.
std::vector<int16_t> resample(const pcm& sound, uint32_t rate);

}  // namespace cvsound
