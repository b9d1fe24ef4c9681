#include "host/soundlib/core/wav.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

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

constexpr uint32_t tag_pcm = 1, tag_ms_adpcm = 2, tag_extensible = 0xFFFE;
// The GUID of a WAVE_FORMAT_EXTENSIBLE sub-format after its first two bytes (the format tag).
constexpr uint8_t guid_tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

struct format {
  uint32_t tag = 0, channels = 0, rate = 0, bits = 0, block = 0;
  // MS ADPCM only.
  uint32_t samples_per_block = 0;
  std::vector<int32_t> coef1, coef2;
};

bool fail(std::string* why, std::string text) {
  if (why != nullptr) *why = std::move(text);
  return false;
}

std::string hex4(uint32_t v) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(v & 0xFFFFu));
  return text;
}

// gcc 12 sees overlaps that are not there in "text" + std::string (its bug 105329):
// every message starts from a std::string.

std::string format_name(uint32_t tag) {
  switch (tag) {
    case 3: return "IEEE float";
    case 6: return "A-law";
    case 7: return "mu-law";
    case 0x11: return "IMA ADPCM";
    case 0x31: return "GSM 6.10";
    case 0x50: return "MPEG";
    case 0x55: return "MPEG layer 3";
  }
  return std::string("format ") + hex4(tag);
}

bool read_format(const uint8_t* b, size_t size, format& f, std::string* why) {
  if (size < 16) return fail(why, "format chunk too short");
  f.tag = le(b, 2);
  f.channels = le(b + 2, 2);
  f.rate = le(b + 4, 4);
  const uint32_t byte_rate = le(b + 8, 4);
  f.block = le(b + 12, 2);
  f.bits = le(b + 14, 2);
  const uint32_t extra = size >= 18 ? le(b + 16, 2) : 0;
  if (extra > size - std::min<size_t>(size, 18)) return fail(why, "format chunk too short");
  if (f.tag == tag_extensible) {
    if (extra < 22) return fail(why, "extensible format chunk too short");
    const uint32_t valid_bits = le(b + 18, 2);
    if (std::memcmp(b + 26, guid_tail, sizeof guid_tail) != 0 || le(b + 24, 2) != tag_pcm)
      return fail(why,
                  std::string("extensible format of a sub-format other than PCM (") + format_name(le(b + 24, 2)) + ")");
    if (valid_bits > f.bits) return fail(why, "more valid bits than the sample holds");
    f.tag = tag_pcm;
  }
  if (f.rate < 1000 || f.rate > 192000)
    return fail(why, std::string("sample rate ") + std::to_string(f.rate) + " out of range");
  if (f.tag == tag_pcm) {
    if (f.channels < 1 || f.channels > 8) return fail(why, std::to_string(f.channels) + " channels");
    if (f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32)
      return fail(why, std::string("PCM of ") + std::to_string(f.bits) + " bits");
    if (f.block != f.channels * (f.bits / 8) || byte_rate != f.rate * f.block)
      return fail(why, "block size or byte rate disagrees with the format");
    return true;
  }
  if (f.tag == tag_ms_adpcm) {
    if (f.channels < 1 || f.channels > 2)
      return fail(why, std::string("MS ADPCM of ") + std::to_string(f.channels) + " channels");
    if (f.bits != 4 || extra < 4) return fail(why, "MS ADPCM format chunk malformed");
    f.samples_per_block = le(b + 18, 2);
    const uint32_t count = le(b + 20, 2);
    if (count < 1 || count > 256 || extra < 4 + 4 * count) return fail(why, "MS ADPCM coefficients malformed");
    const uint32_t header = 7 * f.channels;
    if (f.block <= header) return fail(why, "MS ADPCM block too small");
    const uint32_t most = (f.block - header) * 2 / f.channels + 2;
    if (f.samples_per_block < 2 || f.samples_per_block > most) return fail(why, "MS ADPCM samples per block disagree");
    for (uint32_t i = 0; i < count; ++i) {
      f.coef1.push_back(static_cast<int16_t>(static_cast<uint16_t>(le(b + 22 + 4 * i, 2))));
      f.coef2.push_back(static_cast<int16_t>(static_cast<uint16_t>(le(b + 24 + 4 * i, 2))));
    }
    return true;
  }
  return fail(why, format_name(f.tag) + ", not PCM or MS ADPCM");
}

int32_t pcm_sample(const uint8_t* p, uint32_t bits) {
  switch (bits) {
    case 8: return (static_cast<int32_t>(p[0]) - 128) * 256;
    case 16: return static_cast<int16_t>(static_cast<uint16_t>(le(p, 2)));
    case 24: return static_cast<int32_t>(le(p, 3) << 8) >> 16;
    default: return static_cast<int32_t>(le(p, 4)) >> 16;
  }
}

void decode_pcm(const format& f, const uint8_t* b, size_t size, pcm& out) {
  const size_t frames = size / f.block;
  const uint32_t width = f.bits / 8;
  out.samples.resize(frames);
  for (size_t i = 0; i < frames; ++i) {
    int32_t sum = 0;
    const uint8_t* frame = b + i * f.block;
    for (uint32_t c = 0; c < f.channels; ++c) sum += pcm_sample(frame + width * c, f.bits);
    out.samples[i] = static_cast<int16_t>(sum / static_cast<int32_t>(f.channels));
  }
}

// MS ADPCM: each block starts every channel from a predictor, a step and two samples, then
// holds 4-bit differences, the high nibble first (left, then right, in stereo).
bool decode_ms_adpcm(const format& f, const uint8_t* b, size_t size, int64_t total, pcm& out, std::string* why) {
  static constexpr int32_t adaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                             768, 614, 512, 409, 307, 230, 230, 230};
  const uint32_t ch = f.channels;
  const size_t blocks = (size + f.block - 1) / f.block;
  out.samples.clear();
  out.samples.reserve(blocks * f.samples_per_block);
  for (size_t at = 0; at < size; at += f.block) {
    const size_t n = std::min<size_t>(f.block, size - at);
    if (n < 7 * ch) break;  // a torn last block holds no sample
    const uint8_t* p = b + at;
    int32_t coef1[2], coef2[2], delta[2], s1[2], s2[2];
    for (uint32_t c = 0; c < ch; ++c) {
      const uint32_t predictor = p[c];
      if (predictor >= f.coef1.size()) return fail(why, "MS ADPCM block names a predictor the file lacks");
      coef1[c] = f.coef1[predictor];
      coef2[c] = f.coef2[predictor];
      delta[c] = static_cast<int16_t>(static_cast<uint16_t>(le(p + ch + 2 * c, 2)));
      s1[c] = static_cast<int16_t>(static_cast<uint16_t>(le(p + 3 * ch + 2 * c, 2)));
      s2[c] = static_cast<int16_t>(static_cast<uint16_t>(le(p + 5 * ch + 2 * c, 2)));
    }
    auto put = [&out, ch](const int32_t* v) {
      int32_t sum = 0;
      for (uint32_t c = 0; c < ch; ++c) sum += v[c];
      out.samples.push_back(static_cast<int16_t>(sum / static_cast<int32_t>(ch)));
    };
    put(s2);
    put(s1);
    const size_t nibbles = (n - 7 * ch) * 2;
    const size_t frames = std::min<size_t>(f.samples_per_block - 2, nibbles / ch);
    int32_t frame[2] = {};
    for (size_t i = 0; i < frames * ch; ++i) {
      const uint8_t byte = p[7 * ch + i / 2];
      const int32_t code = (i & 1u) != 0 ? (byte & 0x0F) : (byte >> 4);
      const int32_t signed_code = code >= 8 ? code - 16 : code;
      const uint32_t c = static_cast<uint32_t>(i % ch);
      // Wide arithmetic and a bounded step: a hostile file must not overflow.
      const int64_t predicted = (int64_t{s1[c]} * coef1[c] + int64_t{s2[c]} * coef2[c]) / 256;
      const int32_t sample =
          static_cast<int32_t>(std::clamp<int64_t>(predicted + int64_t{signed_code} * delta[c], -32768, 32767));
      s2[c] = s1[c];
      s1[c] = sample;
      delta[c] = static_cast<int32_t>(std::clamp<int64_t>(int64_t{adaptation[code]} * delta[c] / 256, 16, 1 << 20));
      frame[c] = sample;
      if (c == ch - 1) put(frame);
    }
  }
  if (total >= 0 && static_cast<uint64_t>(total) < out.samples.size())
    out.samples.resize(static_cast<size_t>(total));  // the fact chunk's count: the last block's padding cut
  return true;
}

long process_id() {
#if defined(_WIN32)
  return _getpid();
#else
  return getpid();
#endif
}

}  // namespace

// Appended piece by piece: gcc 12 at -O3 takes the one-expression form for an
// overlapping copy (-Wrestrict).
std::string too_large() {
  std::string said = "larger than ";
  said += std::to_string(max_wav_bytes >> 20);
  said += " MB";
  return said;
}

bool decode_wav(const uint8_t* data, size_t size, pcm& out, std::string* why) {
  out = {};
  if (why != nullptr) why->clear();
  if (data == nullptr || size < 12) return fail(why, "not a WAV file");
  if (size > max_wav_bytes) return fail(why, too_large());
  if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return fail(why, "not a WAV file");
  format f;
  bool have_format = false;
  int64_t total = -1;  // frames, from a fact chunk
  size_t at = 12;
  while (size - at >= 8) {
    const uint8_t* chunk = data + at;
    const size_t body_size = le(chunk + 4, 4);
    const size_t body = at + 8;
    if (body_size > size - body) return fail(why, "a chunk runs past the end of the file");
    const uint8_t* b = data + body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (have_format) return fail(why, "two format chunks");
      if (!read_format(b, body_size, f, why)) return false;
      have_format = true;
    } else if (std::memcmp(chunk, "fact", 4) == 0 && body_size >= 4) {
      total = le(b, 4);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!have_format) return fail(why, "data before the format chunk");
      out.rate = f.rate;
      if (f.tag == tag_pcm) {
        decode_pcm(f, b, body_size, out);
        return true;
      }
      if (decode_ms_adpcm(f, b, body_size, total, out, why)) return true;
      out = {};
      return false;
    }
    at = body + body_size;
    if (body_size & 1u) {
      if (at == size) break;
      ++at;  // chunks are padded to even lengths
    }
  }
  return fail(why, have_format ? "no data chunk" : "no format chunk");
}

bool read_wav_file(const std::string& path, pcm& out, std::string* why) {
  out = {};
  if (why != nullptr) why->clear();
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return fail(why, "cannot be read");
  if (static_cast<uint64_t>(size) > max_wav_bytes) return fail(why, too_large());
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return fail(why, "cannot be read");
  return decode_wav(bytes.data(), bytes.size(), out, why);
}

std::string problem_log::note(const std::string& path, const std::string& why) {
  if (named_.size() >= max_files || !named_.insert(path).second) return {};
  lines_.push_back(path + ": " + why + "; the sound stays silent");
  return lines_.back();
}

void problem_log::clear() {
  named_.clear();
  lines_.clear();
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
