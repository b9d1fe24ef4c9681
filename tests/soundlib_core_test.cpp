// The sound library's portable core: WAV files of the simulator's formats, others refused
// with a reason, the handle table, mixing every playing sound under the limiter, loops and
// stops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/soundlib/core/mixer.h"
#include "host/soundlib/core/wav.h"
#include "tests/wav_fixtures.h"

namespace {

using bytes = std::vector<uint8_t>;
using cvsound::mixer;
using cvsound::pcm;

void put(bytes& b, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put(bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

struct fmt {
  uint32_t format = 1, channels = 1, rate = 22050, bits = 16;
  uint32_t block = 2, byte_rate = 44100, size = 16;
};

// RIFF header, an optional odd-sized chunk before the format, format, data.
bytes wav_file(const fmt& f, const bytes& data, uint32_t data_size, bool odd_chunk = false) {
  bytes b;
  put(b, "RIFF");
  put(b, 0, 4);
  put(b, "WAVE");
  if (odd_chunk) {
    put(b, "LIST");
    put(b, 3, 4);
    b.insert(b.end(), {'a', 'b', 'c', 0});  // three bytes and the pad
  }
  put(b, "fmt ");
  put(b, f.size, 4);
  put(b, f.format, 2);
  put(b, f.channels, 2);
  put(b, f.rate, 4);
  put(b, f.byte_rate, 4);
  put(b, f.block, 2);
  put(b, f.bits, 2);
  for (uint32_t i = 16; i < f.size; ++i) b.push_back(0);
  put(b, "data");
  put(b, data_size, 4);
  b.insert(b.end(), data.begin(), data.end());
  const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);
  return b;
}

const bytes four_samples{0x00, 0x10, 0x00, 0xF0, 0xFF, 0x7F, 0x01, 0x80};

// Decoded from a buffer of exactly the file's size, so that reading past its end is
// caught by the address sanitizer.
bool decodes(const bytes& file, pcm& out) {
  std::vector<uint8_t> exact(file);
  return cvsound::decode_wav(exact.data(), exact.size(), out);
}

TEST(wav, plain_and_mixed_down_files_decode_to_16_bit_mono) {
  pcm out;
  ASSERT_TRUE(decodes(wav_file({}, four_samples, 8, true), out));
  EXPECT_EQ(out.rate, 22050u);
  EXPECT_EQ(out.samples, (std::vector<int16_t>{0x1000, -0x1000, 32767, -32767}));

  fmt stereo8{.channels = 2, .rate = 11025, .bits = 8, .block = 2, .byte_rate = 22050};
  ASSERT_TRUE(decodes(wav_file(stereo8, {0xFF, 0xFF, 0x00, 0x80, 0x80, 0x80}, 6), out));
  EXPECT_EQ(out.rate, 11025u);
  EXPECT_EQ(out.samples, (std::vector<int16_t>{127 * 256, -64 * 256, 0}));

  const pcm made{22050, {1, -2, 3, 32767, -32768}};
  ASSERT_TRUE(decodes(cvsound::encode_wav(made), out));
  EXPECT_EQ(out.samples, made.samples);
}

TEST(wav, malformed_and_hostile_files_are_refused) {
  const struct {
    const char* what;
    bytes file;
  } cases[] = {
      {"empty", {}},
      {"not a wave",
       [] {
         bytes b = wav_file({}, four_samples, 8);
         std::memcpy(b.data() + 8, "AVI ", 4);
         return b;
       }()},
      {"data claims more than the file", wav_file({}, four_samples, 9)},
      {"data claims four gigabytes", wav_file({}, four_samples, 0xFFFFFFFFu)},
      {"zero channels", wav_file({.channels = 0, .block = 0, .byte_rate = 0}, four_samples, 8)},
      {"nine channels", wav_file({.channels = 9, .block = 18, .byte_rate = 22050 * 18}, four_samples, 8)},
      {"zero rate", wav_file({.rate = 0, .byte_rate = 0}, four_samples, 8)},
      {"block align disagrees", wav_file({.block = 4}, four_samples, 8)},
      {"byte rate disagrees", wav_file({.byte_rate = 1}, four_samples, 8)},
      {"12 bits", wav_file({.bits = 12, .block = 2, .byte_rate = 22050 * 2}, four_samples, 8)},
      {"floating point", wav_file({.format = 3}, four_samples, 8)},
      {"short format chunk", wav_file({.size = 14}, four_samples, 8)},
      {"format chunk past the end",
       [] {
         bytes b = wav_file({}, {}, 0);
         b.resize(30);
         return b;
       }()},
      {"no format before the data",
       [] {
         bytes b;
         put(b, "RIFF");
         put(b, 12, 4);
         put(b, "WAVE");
         put(b, "data");
         put(b, 0, 4);
         return b;
       }()},
  };
  for (const auto& c : cases) {
    pcm out{1, {1}};
    EXPECT_FALSE(decodes(c.file, out)) << c.what;
    EXPECT_TRUE(out.samples.empty()) << c.what;
  }
}

namespace w = cvtest::wav;

// Two mono MS ADPCM blocks of six samples, the second cut to four by the fact chunk.
// Worked by hand: predictor 0 holds the last sample, predictor 1 runs on the slope of
// the last two; each code moves by the step, which the adaptation table scales.
const bytes adpcm_mono = w::riff_wave({
    {"fmt ", w::ms_adpcm_format(1, 22050, 9, 6)},
    {"fact", w::le({{10, 4}})},
    {"data", w::cat({w::adpcm_block(0, 16, 100, 50, {0x17, 0xF8}), w::adpcm_block(1, 20, 1000, 900, {0x20, 0x00})})},
});
const std::vector<int16_t> adpcm_mono_samples{50, 100, 116, 228, 190, -82, 900, 1000, 1140, 1280};

TEST(wav, the_formats_the_simulator_reads_decode_to_16_bit_mono) {
  const struct {
    const char* what;
    bytes file;
    std::vector<int16_t> samples;
  } cases[] = {
      {"extensible PCM, 16-bit stereo",
       w::riff_wave({{"fmt ", w::extensible_format(2, 22050, 16, 16)},
                     {"data", w::le({{1000, 2}, {3000, 2}, {0xFC18, 2}, {0xFC18, 2}})}}),
       {2000, -1000}},
      {"extensible PCM, 20 valid bits of 24",
       w::riff_wave(
           {{"fmt ", w::extensible_format(1, 22050, 24, 20)}, {"data", w::le({{0x123450, 3}, {0xFEDCB0, 3}})}}),
       {0x1234, -292}},
      {"PCM, 32 bits",
       w::riff_wave({{"fmt ", w::le({{1, 2}, {1, 2}, {22050, 4}, {88200, 4}, {4, 2}, {32, 2}})},
                     {"data", w::le({{0x7FFF0000, 4}, {0x80000000, 4}})}}),
       {32767, -32768}},
      {"MS ADPCM, mono, fact chunk", adpcm_mono, adpcm_mono_samples},
      // Left and right each from their own header; mixed down.
      {"MS ADPCM, stereo",
       w::riff_wave(
           {{"fmt ", w::ms_adpcm_format(2, 22050, 16, 4)},
            {"data", w::cat({{0, 0}, w::le({{16, 2}, {32, 2}, {100, 2}, {300, 2}, {0, 2}, {0, 2}}), {0x1F, 0x71}})}}),
       {0, 200, 192, 262}},
  };
  for (const auto& c : cases) {
    pcm out;
    std::string why;
    std::vector<uint8_t> exact(c.file);
    ASSERT_TRUE(cvsound::decode_wav(exact.data(), exact.size(), out, &why)) << c.what << ": " << why;
    EXPECT_EQ(out.rate, 22050u) << c.what;
    EXPECT_EQ(out.samples, c.samples) << c.what;
  }
}

TEST(wav, other_formats_and_broken_adpcm_are_refused_saying_why) {
  const bytes one_block = w::adpcm_block(0, 16, 0, 0, {0x11, 0x11});
  const struct {
    const char* what;
    bytes file;
    const char* why;
  } cases[] = {
      {"MP3 in a WAV file",
       w::riff_wave({{"fmt ", w::le({{0x55, 2}, {1, 2}, {22050, 4}, {4000, 4}, {1, 2}, {0, 2}})}, {"data", {1, 2}}}),
       "MPEG layer 3, not PCM or MS ADPCM"},
      {"extensible float", w::riff_wave({{"fmt ", w::extensible_format(1, 22050, 32, 32, 3)}, {"data", {}}}),
       "sub-format other than PCM (IEEE float)"},
      {"unknown tag", w::riff_wave({{"fmt ", w::le({{0x1234, 2}, {1, 2}, {22050, 4}, {4000, 4}, {1, 2}, {0, 2}})}}),
       "format 0x1234"},
      {"predictor the file lacks",
       w::riff_wave({{"fmt ", w::ms_adpcm_format(1, 22050, 9, 6)}, {"data", w::adpcm_block(7, 16, 0, 0, {0, 0})}}),
       "predictor"},
      {"no predictors", w::riff_wave({{"fmt ", w::ms_adpcm_format(1, 22050, 9, 6, 0)}, {"data", one_block}}),
       "coefficients"},
      {"more samples a block than it holds",
       w::riff_wave({{"fmt ", w::ms_adpcm_format(1, 22050, 9, 7)}, {"data", one_block}}), "samples per block"},
      {"block no larger than its header",
       w::riff_wave({{"fmt ", w::ms_adpcm_format(1, 22050, 7, 2)}, {"data", one_block}}), "block too small"},
      {"three channels", w::riff_wave({{"fmt ", w::ms_adpcm_format(3, 22050, 30, 8)}, {"data", one_block}}),
       "3 channels"},
  };
  for (const auto& c : cases) {
    pcm out{1, {1}};
    std::string why;
    std::vector<uint8_t> exact(c.file);
    EXPECT_FALSE(cvsound::decode_wav(exact.data(), exact.size(), out, &why)) << c.what;
    EXPECT_TRUE(out.samples.empty()) << c.what;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
  }
}

TEST(wav, a_failed_file_is_named_once) {
  cvsound::problem_log log;
  EXPECT_EQ(log.note("a.wav", "MPEG layer 3"), "a.wav: MPEG layer 3; the sound stays silent");
  EXPECT_EQ(log.note("a.wav", "MPEG layer 3"), "");
  EXPECT_EQ(log.note("b.wav", "format 0x0011"), "b.wav: format 0x0011; the sound stays silent");
  EXPECT_EQ(log.lines().size(), 2u);
  for (size_t i = 0; i < 2 * cvsound::problem_log::max_files; ++i) log.note(std::to_string(i), "x");
  EXPECT_EQ(log.lines().size(), cvsound::problem_log::max_files) << "a bounded log";
}

TEST(wav, every_truncation_of_a_file_is_refused_without_reading_past_it) {
  for (const bytes& whole : {wav_file({}, four_samples, 8, true), adpcm_mono}) {
    pcm out;
    ASSERT_TRUE(decodes(whole, out));
    for (size_t size = 0; size < whole.size(); ++size) {
      EXPECT_FALSE(decodes(bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)), out)) << size;
    }
  }
}

TEST(wav, resampling_keeps_the_duration) {
  const pcm ramp{11025, {0, 1000, 2000, 3000}};
  EXPECT_EQ(cvsound::resample(ramp, 22050), (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 2500, 3000, 3000}));
  EXPECT_EQ(cvsound::resample(pcm{44100, std::vector<int16_t>(441)}, 22050).size(), 221u);
}

class mixer_test : public ::testing::Test {
 protected:
  mixer m{22050};
  const pcm three{22050, {100, 200, 300}};

  std::vector<int16_t> mix(size_t n) {
    std::vector<int16_t> out(n, 0);
    m.mix(out.data(), n);
    return out;
  }
};

TEST_F(mixer_test, a_handle_lives_from_load_to_free_and_never_reaches_a_later_sound) {
  const uint32_t a = m.load(0, three, "a");
  ASSERT_NE(a, 0u);
  EXPECT_TRUE(m.live(a));
  const uint32_t again = m.load(a, three, "a");  // into the same variable
  EXPECT_FALSE(m.live(a));
  EXPECT_EQ(m.live_count(), 1u);
  EXPECT_TRUE(m.free(again));
  EXPECT_FALSE(m.free(again)) << "a free of a freed handle";
  EXPECT_FALSE(m.play(again, false)) << "a play on a freed handle";
  EXPECT_FALSE(m.stop(again));
  const uint32_t b = m.load(0, three, "b");  // takes the freed slot
  EXPECT_NE(b, again);
  EXPECT_FALSE(m.play(again, false));
  EXPECT_FALSE(m.playing(b));
  EXPECT_FALSE(m.play(0, false));
}

TEST_F(mixer_test, once_plays_its_length_loop_runs_on_stop_accepts_a_silent_sound) {
  const uint32_t h = m.load(0, three, "a");
  EXPECT_TRUE(m.stop(h)) << "stopping a sound that is not playing is accepted";
  ASSERT_TRUE(m.play(h, false));
  EXPECT_EQ(mix(5), (std::vector<int16_t>{100, 200, 300, 0, 0}));
  EXPECT_FALSE(m.playing(h));

  ASSERT_TRUE(m.play(h, true));
  EXPECT_EQ(mix(2), (std::vector<int16_t>{100, 200}));
  ASSERT_TRUE(m.play(h, false));  // still playing: undisturbed, still looping
  EXPECT_EQ(mix(5), (std::vector<int16_t>{300, 100, 200, 300, 100}));
  EXPECT_TRUE(m.stop(h));
  EXPECT_EQ(mix(2), (std::vector<int16_t>{0, 0}));
  ASSERT_TRUE(m.play(h, false));  // from the beginning again
  EXPECT_EQ(mix(1), (std::vector<int16_t>{100}));
}

TEST_F(mixer_test, every_playing_sound_is_mixed_and_a_loud_sum_is_limited) {
  std::vector<uint32_t> handles;
  for (int i = 0; i < 200; ++i) handles.push_back(m.load(0, pcm{22050, {200, -200}}, "s"));
  for (uint32_t h : handles) ASSERT_TRUE(m.play(h, false));
  const std::vector<int16_t> loud = mix(3);  // 40,000 each way: rounded off, not wrapped
  EXPECT_GT(loud[0], mixer::knee);
  EXPECT_LT(loud[1], -mixer::knee);
  EXPECT_EQ(loud[2], 0);
  mix(22050);  // the limiter lets go

  const uint32_t slow = m.load(0, pcm{11025, {1000, 1000}}, "slow");  // converted to the mixer's rate
  EXPECT_EQ(m.length(slow), 4u);
  const uint32_t fast = m.load(0, three, "fast");
  m.play(slow, false);
  m.play(fast, false);
  EXPECT_EQ(mix(5), (std::vector<int16_t>{1100, 1200, 1300, 1000, 0}));
}

// A looped fire bell under a callout, both near full scale: a clamp would cut the tops
// flat; the limiter turns the sum down, keeping its shape, and lets go once the callout ends.
TEST_F(mixer_test, a_loud_bell_under_a_callout_is_turned_down_not_clipped) {
  pcm bell{22050, {}}, callout{22050, {}};
  for (int i = 0; i < 2205; ++i) {
    bell.samples.push_back(static_cast<int16_t>(std::lround(24000 * std::sin(2 * M_PI * 700 * i / 22050.0))));
    callout.samples.push_back(static_cast<int16_t>(std::lround(20000 * std::sin(2 * M_PI * 350 * i / 22050.0))));
  }
  const uint32_t b = m.load(0, bell, "bell"), c = m.load(0, callout, "callout");
  m.play(b, true);
  m.play(c, false);
  const std::vector<int16_t> loud = mix(2205);
  int flat = 0;
  for (size_t i = 0; i < loud.size(); ++i) {
    const int sum = bell.samples[i] + callout.samples[i];
    ASSERT_TRUE(sum == 0 || (loud[i] >= 0) == (sum >= 0) || std::abs(loud[i]) <= 1) << "no sign flips at " << i;
    // Only where the sum itself rests may two loud samples in a row be equal.
    if (i > 0 && std::abs(loud[i]) > mixer::knee && loud[i] == loud[i - 1] &&
        sum != bell.samples[i - 1] + callout.samples[i - 1])
      ++flat;
  }
  EXPECT_EQ(flat, 0) << "flat tops: the sum was clipped";
  // After the first peaks the sum is brought under the ceiling, its shape kept: the
  // output follows the sum at one gain.
  const double gain = double(loud[1500]) / (bell.samples[1500] + callout.samples[1500]);
  for (size_t i = 1400; i < 2205; ++i) {
    ASSERT_LE(std::abs(loud[i]), mixer::ceiling) << i;
    ASSERT_NEAR(loud[i], gain * (bell.samples[i] + callout.samples[i]), 2000) << i;
  }
  // Once the callout has ended the bell alone comes back to its own level.
  mix(22050);
  const std::vector<int16_t> alone = mix(2205);
  EXPECT_EQ(alone, bell.samples);
}

TEST_F(mixer_test, a_full_table_refuses_a_load_and_keeps_what_it_holds) {
  uint32_t last = 0;
  for (uint32_t i = 0; i < mixer::max_sounds; ++i) {
    last = m.load(0, three, "s");
    ASSERT_NE(last, 0u);
  }
  EXPECT_EQ(m.load(0, three, "one more"), 0u);
  EXPECT_TRUE(m.live(last));
  EXPECT_TRUE(m.free(last));
  EXPECT_NE(m.load(0, three, "fits again"), 0u);
}

}  // namespace
