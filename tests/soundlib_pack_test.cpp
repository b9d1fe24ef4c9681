// The sound pack as the build made it: a file for every record of the catalogue, in
// the format the simulator's era plays, loops without a click, voices trimmed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "alerting/sound.h"
#include "host/soundlib/core/wav.h"
#include "tools/soundpack/pack.h"

namespace {

std::string pack_file(cv::sound::id sound) {
  std::string relative = cv::sound::path(sound);
  std::replace(relative.begin(), relative.end(), '\\', '/');
  return std::string(CORVANE_SOUND_ROOT) + "/" + relative;
}

std::string file_name(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

std::vector<uint8_t> read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t le(const std::vector<uint8_t>& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
  return v;
}

cvsound::pcm shipped(const char* file) {
  for (cv::u32 i = 0; i < cv::sound::count; ++i) {
    const auto sound = static_cast<cv::sound::id>(i);
    if (file_name(cv::sound::path(sound)) == file) {
      cvsound::pcm out;
      EXPECT_TRUE(cvsound::read_wav_file(pack_file(sound), out)) << file;
      return out;
    }
  }
  ADD_FAILURE() << file << " is not in the catalogue";
  return {};
}

TEST(sound_pack, every_catalogue_file_is_16_bit_mono_pcm_at_22050_hz) {
  std::set<std::string> rows;
  for (const cvpack::entry& e : cvpack::table()) EXPECT_TRUE(rows.insert(e.file).second) << e.file << " twice";
  for (cv::u32 i = 0; i < cv::sound::count; ++i) {
    const std::string path = pack_file(static_cast<cv::sound::id>(i));
    SCOPED_TRACE(path);
    EXPECT_EQ(rows.erase(file_name(path)), 1u);
    const std::vector<uint8_t> b = read_all(path);
    ASSERT_GE(b.size(), 46u);
    // The canonical 44-byte header, as players of the era expect it.
    EXPECT_EQ(std::string(b.begin() + 12, b.begin() + 16), "fmt ");
    EXPECT_EQ(le(b, 16, 4), 16u);
    EXPECT_EQ(le(b, 20, 2), 1u);  // PCM
    EXPECT_EQ(le(b, 22, 2), 1u);  // mono
    EXPECT_EQ(le(b, 24, 4), 22050u);
    EXPECT_EQ(le(b, 34, 2), 16u);
    cvsound::pcm sound;
    ASSERT_TRUE(cvsound::decode_wav(b.data(), b.size(), sound));
    int peak = 0;
    for (int16_t x : sound.samples) peak = std::max(peak, std::abs(x));
    EXPECT_GT(peak, 3000) << "audible";
  }
  EXPECT_TRUE(rows.empty()) << "rows for files the catalogue does not have: " << *rows.begin();
}

TEST(sound_pack, looped_files_run_on_from_their_last_sample_into_their_first) {
  int looped = 0;
  for (const cv::sound::listed& row : cv::sound::list) {
    const cvpack::entry* e = cvpack::find(row.file);
    ASSERT_NE(e, nullptr) << row.file;
    EXPECT_EQ(e->loop, row.loops) << row.file;
    if (!row.loops) continue;
    ++looped;
    SCOPED_TRACE(row.file);
    const cvsound::pcm s = shipped(row.file);
    ASSERT_GT(s.samples.size(), 2000u);
    // The jump across the seam is one the sound makes anyway near it: no click.
    auto step = [&s](size_t i) { return std::abs(s.samples[(i + 1) % s.samples.size()] - s.samples[i]); };
    int nearby = 0;
    for (size_t i = 0; i < 220; ++i) nearby = std::max({nearby, step(i), step(s.samples.size() - 2 - i)});
    EXPECT_LE(step(s.samples.size() - 1), nearby * 3 / 2);
  }
  // The hum, the command bars, the horn, the fire bell, four wiper speeds, the flap motor.
  EXPECT_EQ(looped, 9);
}

TEST(sound_pack, one_shots_start_and_end_at_rest_and_voices_are_trimmed_to_the_words) {
  for (const cvpack::entry& e : cvpack::table()) {
    if (e.loop) continue;
    SCOPED_TRACE(e.file);
    const cvsound::pcm s = shipped(e.file);
    ASSERT_FALSE(s.samples.empty());
    EXPECT_LE(std::abs(s.samples.front()), 64);
    EXPECT_LE(std::abs(s.samples.back()), 64);
    if (e.what != cvpack::kind::voice) continue;
    // Speech within 40 ms of either end, and a clipped callout.
    const size_t edge = 882;
    auto loud = [&s](size_t from, size_t to) {
      const auto begin = s.samples.begin();
      return std::any_of(begin + static_cast<std::ptrdiff_t>(from), begin + static_cast<std::ptrdiff_t>(to),
                         [](int16_t x) { return std::abs(x) > 600; });
    };
    EXPECT_TRUE(loud(0, edge));
    EXPECT_TRUE(loud(s.samples.size() - edge, s.samples.size()));
    EXPECT_LT(s.samples.size(), 22050u * 5 / 2) << "at most two and a half seconds";
  }
}

}  // namespace
