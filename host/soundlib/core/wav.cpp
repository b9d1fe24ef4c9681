#include "host/soundlib/core/wav.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

namespace cvsound {
namespace {

uint32_t le(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

struct format {
  uint32_t channels = 0, rate = 0, bits = 0, block = 0;
};

bool usable(const format& f, uint32_t byte_rate) {
  if (f.channels < 1 || f.channels > 8) return false;
  if (f.bits != 8 && f.bits != 16) return false;
  if (f.rate < 1000 || f.rate > 192000) return false;
  return f.block == f.channels * (f.bits / 8) && byte_rate == f.rate * f.block;
}

long process_id() {
#if defined(_WIN32)
  return _getpid();
#else
  return getpid();
#endif
}

}  // namespace

bool decode_wav(const uint8_t* data, size_t size, pcm& out) {
  out = {};
  if (data == nullptr || size < 12 || size > max_wav_bytes) return false;
  if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
  format f;
  bool have_format = false;
  size_t at = 12;
  while (size - at >= 8) {
    const uint8_t* chunk = data + at;
    const size_t body_size = le(chunk + 4, 4);
    const size_t body = at + 8;
    if (body_size > size - body) return false;  // claims more than the file holds
    const uint8_t* b = data + body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (have_format || body_size < 16 || le(b, 2) != 1) return false;  // once, and plain PCM only
      f = {le(b + 2, 2), le(b + 4, 4), le(b + 14, 2), le(b + 12, 2)};
      if (!usable(f, le(b + 8, 4))) return false;
      have_format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!have_format) return false;
      const size_t frames = body_size / f.block;
      out.rate = f.rate;
      out.samples.resize(frames);
      for (size_t i = 0; i < frames; ++i) {
        int32_t sum = 0;
        const uint8_t* frame = b + i * f.block;
        for (uint32_t c = 0; c < f.channels; ++c) {
          sum += f.bits == 8 ? (static_cast<int32_t>(frame[c]) - 128) * 256
                             : static_cast<int16_t>(static_cast<uint16_t>(le(frame + 2 * c, 2)));
        }
        out.samples[i] = static_cast<int16_t>(sum / static_cast<int32_t>(f.channels));
      }
      return true;
    }
    at = body + body_size;
    if (body_size & 1u) {
      if (at == size) break;
      ++at;  // chunks are padded to even lengths
    }
  }
  return false;
}

bool read_wav_file(const std::string& path, pcm& out) {
  out = {};
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<uint64_t>(size) > max_wav_bytes) return false;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return false;
  return decode_wav(bytes.data(), bytes.size(), out);
}

std::vector<uint8_t> encode_wav(const pcm& sound) {
  const uint32_t data_bytes = static_cast<uint32_t>(sound.samples.size() * 2);
  std::vector<uint8_t> out;
  auto word = [&out](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&out](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  word(36 + data_bytes, 4);
  tag("WAVE");
  tag("fmt ");
  word(16, 4);
  word(1, 2);  // PCM
  word(1, 2);  // mono
  word(sound.rate, 4);
  word(sound.rate * 2, 4);
  word(2, 2);
  word(16, 2);
  tag("data");
  word(data_bytes, 4);
  for (int16_t s : sound.samples) word(static_cast<uint16_t>(s), 2);
  return out;
}

bool write_wav_file(const std::string& path, const pcm& sound) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  static unsigned serial = 0;
  const std::string temporary = path + ".part" + std::to_string(process_id()) + "." + std::to_string(++serial);
  const std::vector<uint8_t> bytes = encode_wav(sound);
  {
    std::ofstream f(temporary, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) return false;
  }
  std::error_code failed;
  std::filesystem::rename(temporary, path, failed);
  if (failed) std::filesystem::remove(temporary, ignored);
  return !failed;
}

std::vector<int16_t> resample(const pcm& sound, uint32_t rate) {
  if (sound.rate == rate || sound.rate == 0 || sound.samples.empty()) return sound.samples;
  const uint64_t n = sound.samples.size();
  const uint64_t length = (n * rate + sound.rate - 1) / sound.rate;
  std::vector<int16_t> out(static_cast<size_t>(length));
  for (uint64_t i = 0; i < length; ++i) {
    // Position in the source in 1/65536 sample steps.
    const uint64_t at = i * sound.rate * 65536 / rate;
    const size_t j = static_cast<size_t>(at >> 16);
    const int32_t frac = static_cast<int32_t>(at & 0xFFFF);
    const int32_t a = sound.samples[std::min<size_t>(j, n - 1)];
    const int32_t b = sound.samples[std::min<size_t>(j + 1, n - 1)];
    out[i] = static_cast<int16_t>(a + ((b - a) * frac) / 65536);
  }
  return out;
}

}  // namespace cvsound
