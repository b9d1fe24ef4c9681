#pragma once
// WAV files to and from 16-bit mono samples. Portable: the sound library of every
// platform and the sound pack generator share it.
#include <cstddef>
#include <cstdint>
#include <set>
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

// What the simulator's own sound engine loads: PCM of 8, 16, 24 or 32 bits, plain or in a
// WAVE_FORMAT_EXTENSIBLE header, 1 to 8 channels (mixed down), and MS ADPCM, mono or
// stereo; 1 kHz to 192 kHz. Anything else, or any chunk that claims more bytes than the
// file holds, is refused with false; `out` is then left empty and `why`, when given,
// says what was wrong.
bool decode_wav(const uint8_t* data, size_t size, pcm& out, std::string* why = nullptr);
// As above; `why` stays empty when there is no file to read.
bool read_wav_file(const std::string& path, pcm& out, std::string* why = nullptr);

// Files that gave no sound, each named once: the caller of a failed sound retries it on
// every play, and a simmer needs one line naming the file, not thousands.
class problem_log {
 public:
  // The line to show when `path` has not been named before, else an empty string.
  std::string note(const std::string& path, const std::string& why);
  const std::vector<std::string>& lines() const { return lines_; }
  void clear();

  // Beyond this many files nothing more is kept.
  static constexpr size_t max_files = 256;

 private:
  std::set<std::string> named_;
  std::vector<std::string> lines_;
};

// 16-bit mono PCM.
std::vector<uint8_t> encode_wav(const pcm& sound);
// Written aside and renamed, so that a reader running at the same time never sees
// half a file; creates the folders.
bool write_wav_file(const std::string& path, const pcm& sound);

// The same sound at another rate, by linear interpolation.
std::vector<int16_t> resample(const pcm& sound, uint32_t rate);

}  // namespace cvsound
