// Sounds through the substitute sound library: the catalogue's files, the play and
// stop idioms, shared records freed by one gauge and played by another, missing files.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "alerting/sound.h"
#include "host/scenario.h"
#include "host/soundlib/soundlib.h"
#include "host/soundlib/core/wav.h"
#include "tests/host_fixture.h"
#include "tests/wav_fixtures.h"

namespace {

using cv::sound::id;
using cvsound::op;
using cvtest::host_test;

constexpr const char* panel_folder = "Aircraft/Mossgate/panel.CORVANE/";
constexpr uint32_t chime = static_cast<uint32_t>(id::chime);
constexpr uint32_t click = static_cast<uint32_t>(id::toggle_light);
constexpr uint32_t hum = static_cast<uint32_t>(id::inverter_400hz);
constexpr uint32_t horn = static_cast<uint32_t>(id::continuous_horn);

class sound_test : public host_test {
 protected:
  const corvane_outside_access_record& module = host.outside();
  std::filesystem::path root;

  void SetUp() override {
    host_test::SetUp();
    ASSERT_NE(module.sound_load, nullptr);
    root = std::filesystem::temp_directory_path() / ("corvane-sounds-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    host.set_var("sounds_enabled", 1);
  }
  void TearDown() override {
    std::filesystem::remove_all(root);
    host_test::TearDown();
  }

  // A file of the aircraft's panel folder under the test's own root.
  std::string file(const char* name) const { return (root / panel_folder / name).string(); }
  void use_root_with(std::initializer_list<std::pair<const char*, double>> files) {
    for (const auto& [name, seconds] : files) {
      ASSERT_TRUE(cvsound::write_wav(file(name), seconds));
    }
    host.set_sound_root(root.string());
  }
  std::vector<op> calls_on(const std::string& name) const {
    std::vector<op> out;
    for (const cvsound::call& c : cvsound::calls())
      if (cvsound::file_name(c.path) == name || (c.path.empty() && c.what == op::play)) out.push_back(c.what);
    return out;
  }
};

TEST_F(sound_test, every_catalogue_file_loads_from_the_aircraft_panel_folder) {
  std::set<std::string> paths;
  for (uint32_t i = 0; i < module.sound_count; ++i) {
    const std::string path = module.sound_path(i);
    EXPECT_EQ(path.rfind("Aircraft\\Mossgate\\panel.CORVANE\\", 0), 0u) << path;
    EXPECT_TRUE(paths.insert(path).second) << path << " is in the catalogue twice";
    module.sound_load(i);
  }
  EXPECT_EQ(module.sound_count, 78u);
  EXPECT_EQ(cvsound::live_sounds(), 78);
  for (const cvsound::call& c : cvsound::calls()) EXPECT_EQ(c.result, 1) << c.path;
  // The build's sound pack, played for its own lengths: 1225 samples a frame at 22,050 Hz.
  for (const std::string& path : paths) {
    std::string relative = path;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    cvsound::pcm pack;
    ASSERT_TRUE(cvsound::read_wav_file(host.default_sound_root() + "/" + relative, pack)) << path;
    EXPECT_EQ(cvsound::length_frames(cvsound::file_name(path)), static_cast<long>((pack.samples.size() + 1224) / 1225));
  }
}

// A file the library cannot read is named when the host takes the folder, not left to a
// sound that never plays.
TEST_F(sound_test, a_wav_the_library_cannot_read_is_reported_naming_it) {
  const std::string chime_file = file("Vel732_chime.wav"), hum_file = file("Vel732_400hz.wav");
  use_root_with({{"Vel732_chime.wav", 0.5}, {"Vel732_400hz.wav", 0.2}});
  ASSERT_TRUE(host.violations().empty());
  std::ofstream(chime_file, std::ios::binary | std::ios::trunc) << "RIFFjunkWAVEjunkjunk";
  std::ofstream(hum_file, std::ios::binary | std::ios::trunc);  // empty
  host.set_sound_root(root.string());
  // Each line names its file by its path under the root (the separators as the OS has them).
  std::set<std::string> named;
  for (const std::string& v : host.violations()) {
    const std::string lead = "the sound pack's ", tail = " is not a WAV the library reads";
    const size_t end = v.find(tail);
    ASSERT_TRUE(v.rfind(lead + root.string(), 0) == 0 && end != std::string::npos) << v;
    named.insert(cvsound::file_name(v.substr(lead.size(), end - lead.size())));
  }
  EXPECT_EQ(named, (std::set<std::string>{"Vel732_chime.wav", "Vel732_400hz.wav"}));
  host.clear_violations();
}

TEST_F(sound_test, a_sound_plays_for_its_length_and_a_finished_one_starts_again) {
  use_root_with({{"Vel732_chime.wav", 0.5}});
  module.sound_load(chime);
  EXPECT_EQ(cvsound::length_frames("Vel732_chime.wav"), 9);
  module.sound_play(chime, cv::sound::once);
  EXPECT_TRUE(cvsound::playing("Vel732_chime.wav"));
  host.run_frames(5);
  module.sound_play(chime, cv::sound::once);  // still playing: undisturbed
  EXPECT_EQ(cvsound::starts("Vel732_chime.wav"), 1);
  host.run_frames(4);
  EXPECT_FALSE(cvsound::playing("Vel732_chime.wav"));
  module.sound_play(chime, cv::sound::once);
  EXPECT_EQ(cvsound::starts("Vel732_chime.wav"), 2);
}

TEST_F(sound_test, a_loop_plays_until_the_stop_idiom_stops_it) {
  use_root_with({{"Vel732_400hz.wav", 0.2}});
  module.sound_load(hum);
  module.sound_play(hum, cv::sound::loop);
  host.run_seconds(10);
  EXPECT_TRUE(cvsound::playing("Vel732_400hz.wav"));
  module.sound_stop(hum);
  EXPECT_FALSE(cvsound::playing("Vel732_400hz.wav"));
  EXPECT_EQ(cvsound::stops("Vel732_400hz.wav"), 1);
}

TEST_F(sound_test, stop_on_a_sound_that_is_not_playing_only_asks) {
  use_root_with({{"Vel732_takeoff_config.wav", 0.3}});
  const uint32_t warning = static_cast<uint32_t>(id::takeoff_config);
  module.sound_stop(warning);  // never loaded: no call at all
  EXPECT_TRUE(cvsound::calls().empty());
  module.sound_load(warning);
  cvsound::clear_calls();
  for (int frame = 0; frame < 18; ++frame) {
    module.sound_stop(warning);
    host.run_frames(1);
  }
  EXPECT_EQ(calls_on("Vel732_takeoff_config.wav"), std::vector<op>(18, op::is_playing));
}

// 22 gauges load the switch click into one record and each frees it at its kill: the
// library sees the first load and the last free only; any gauge plays meanwhile.
TEST_F(sound_test, a_shared_record_is_loaded_by_its_first_user_and_freed_by_its_last) {
  use_root_with({{"Vel732_toggle_light.wav", 0.2}});
  for (int gauge = 0; gauge < 22; ++gauge) module.sound_load(click);
  EXPECT_EQ(calls_on("Vel732_toggle_light.wav"), std::vector<op>{op::load});
  EXPECT_EQ(cvsound::live_sounds(), 1);
  for (int gauge = 0; gauge < 21; ++gauge) module.sound_free(click);
  cvsound::clear_calls();
  module.sound_play(click, cv::sound::once);
  EXPECT_EQ(calls_on("Vel732_toggle_light.wav"), std::vector<op>{op::play}) << "the last user still holds it";
  EXPECT_EQ(cvsound::calls().front().result, 1);

  module.sound_free(click);  // the last user
  module.sound_free(click);  // a kill with no install before it
  EXPECT_EQ(calls_on("Vel732_toggle_light.wav"), (std::vector<op>{op::play, op::free}));
  EXPECT_EQ(cvsound::calls().back().result, 1);
  EXPECT_EQ(cvsound::live_sounds(), 0);
  cvsound::clear_calls();
  module.sound_play(click, cv::sound::once);
  EXPECT_TRUE(cvsound::calls().empty()) << "a record nobody holds is not loaded again behind their back";
}

// A library that has lost a handle (here: emptied under the module) fails the play; the
// idiom loads the file once more and plays it.
TEST_F(sound_test, a_record_the_library_lost_plays_again_on_the_next_request) {
  use_root_with({{"Vel732_toggle_light.wav", 0.2}});
  module.sound_load(click);
  cvsound::reset();
  module.sound_play(click, cv::sound::once);
  EXPECT_EQ(calls_on("Vel732_toggle_light.wav"), (std::vector<op>{op::play, op::load, op::play}));
  EXPECT_EQ(cvsound::calls().front().result, 0) << "a play on a lost handle fails";
  EXPECT_TRUE(cvsound::playing("Vel732_toggle_light.wav"));
  module.sound_free(click);
  EXPECT_EQ(cvsound::live_sounds(), 0);
}

// The whole panel, installed, flown, killed and installed again, against a library that
// counts: one load and one free per file a session, never a free the library refuses.
TEST_F(sound_test, a_panel_session_loads_each_file_once_and_frees_it_once) {
  load_bundled_panel();
  const int live_before = cvsound::live_sounds();
  for (int session = 0; session < 2; ++session) {
    SCOPED_TRACE(session);
    cvsound::clear_calls();
    host.start();
    host.run_frames(30);
    host.stop();
    std::map<std::string, int> loads, frees;
    for (const cvsound::call& c : cvsound::calls()) {
      if (c.what == op::load) ++loads[cvsound::file_name(c.path)];
      if (c.what == op::free) {
        ++frees[cvsound::file_name(c.path)];
        EXPECT_EQ(c.result, 1) << "the library refused the free of handle " << c.handle;
      }
    }
    EXPECT_EQ(loads.size(), static_cast<size_t>(cv::sound::count));
    for (const auto& [file, n] : loads) {
      EXPECT_EQ(n, 1) << file << " loaded " << n << " times";
      EXPECT_EQ(frees[file], 1) << file;
    }
    EXPECT_EQ(frees.size(), loads.size());
    EXPECT_EQ(cvsound::live_sounds(), live_before);
  }
}

TEST_F(sound_test, a_missing_or_malformed_file_silences_only_its_own_sound) {
  use_root_with({{"Vel732_chime.wav", 0.5}});
  const struct {
    const char* what;
    const char* bytes;
    size_t size;
  } broken[] = {
      {"missing", nullptr, 0},
      {"empty", "", 0},
      {"not a wave file", "RIFF\x24\0\0\0AVI LIST", 16},
      {"no data chunk", "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x40\x1f\0\0\x40\x1f\0\0\1\0\x08\0", 36},
      {"data larger than the file",
       "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x40\x1f\0\0\x40\x1f\0\0\1\0\x08\0data\xff\xff\0\0\x80\x80", 46},
      {"no bytes per second",
       "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x40\x1f\0\0\0\0\0\0\1\0\x08\0data\2\0\0\0\x80\x80", 46},
  };
  const uint32_t bell = static_cast<uint32_t>(id::fire_bell);
  for (const auto& b : broken) {
    SCOPED_TRACE(b.what);
    std::filesystem::remove(file("Vel732_fire_bell.wav"));
    if (b.bytes != nullptr) std::ofstream(file("Vel732_fire_bell.wav"), std::ios::binary).write(b.bytes, b.size);
    cvsound::reset();
    module.sound_load(bell);
    module.sound_load(chime);
    ASSERT_EQ(cvsound::calls().size(), 2u);
    EXPECT_EQ(cvsound::calls()[0].result, 0);
    cvsound::clear_calls();
    module.sound_play(bell, cv::sound::loop);
    module.sound_stop(bell);
    EXPECT_TRUE(cvsound::calls().empty()) << "a record that never loaded is skipped";
    module.sound_play(chime, cv::sound::once);
    EXPECT_TRUE(cvsound::playing("Vel732_chime.wav"));
    module.sound_free(bell);
    module.sound_free(chime);
  }
}

// What a simmer may put in place of a sound: the simulator's own formats play; anything
// else is named once, however often the module retries it.
TEST_F(sound_test, replaced_sounds_in_the_simulators_formats_play_and_others_are_named_once) {
  namespace w = cvtest::wav;
  use_root_with({});
  auto write = [this](const char* name, const w::bytes& b) {
    std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
    std::ofstream(file(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  };
  // Half a second of MS ADPCM at 22,050 Hz: eleven blocks of 1,012 samples, cut by the fact chunk.
  w::bytes blocks;
  for (int i = 0; i < 11; ++i) blocks = w::cat({blocks, w::adpcm_block(0, 16, 0, 0, w::bytes(505, 0x10))});
  write("Vel732_chime.wav",
        w::riff_wave(
            {{"fmt ", w::ms_adpcm_format(1, 22050, 512, 1012)}, {"fact", w::le({{11025, 4}})}, {"data", blocks}}));
  write("Vel732_400hz.wav",
        w::riff_wave({{"fmt ", w::extensible_format(2, 44100, 24, 24)}, {"data", w::bytes(44100 / 5 * 6, 0)}}));
  write("Vel732_fire_bell.wav",
        w::riff_wave(
            {{"fmt ", w::le({{0x55, 2}, {1, 2}, {22050, 4}, {4000, 4}, {1, 2}, {0, 2}})}, {"data", w::bytes(400, 0)}}));
  const uint32_t bell = static_cast<uint32_t>(id::fire_bell);
  module.sound_load(chime);
  module.sound_load(hum);
  module.sound_play(chime, cv::sound::once);
  module.sound_play(hum, cv::sound::loop);
  EXPECT_TRUE(cvsound::playing("Vel732_chime.wav"));
  EXPECT_EQ(cvsound::length_frames("Vel732_chime.wav"), 9);
  EXPECT_EQ(cvsound::length_frames("Vel732_400hz.wav"), 4);
  for (int attempt = 0; attempt < 50; ++attempt) {
    module.sound_load(bell);
    host.run_frames(1);
  }
  ASSERT_EQ(cvsound::problems().size(), 1u);
  const std::string& line = cvsound::problems().front();
  EXPECT_NE(line.find("Aircraft\\Mossgate\\panel.CORVANE\\Vel732_fire_bell.wav"), std::string::npos) << line;
  EXPECT_NE(line.find("MPEG layer 3"), std::string::npos) << line;
  EXPECT_TRUE(cvsound::playing("Vel732_400hz.wav")) << "a file that fails leaves the others alone";
}

TEST_F(sound_test, cockpit_sounds_wait_for_sounds_enabled_but_ungated_ones_do_not) {
  use_root_with({{"Vel732_continuous_horn.wav", 1.0}});
  module.sound_load(horn);
  host.set_var("sounds_enabled", 0);
  module.sound_play(horn, cv::sound::loop);
  EXPECT_FALSE(cvsound::playing("Vel732_continuous_horn.wav"));
  module.sound_play_ungated(horn, cv::sound::loop);
  EXPECT_TRUE(cvsound::playing("Vel732_continuous_horn.wav"));
}

TEST_F(sound_test, scenarios_expect_sounds_playing_played_and_stopped) {
  use_root_with({{"Vel732_chime.wav", 0.5}});
  module.sound_load(chime);
  module.sound_play(chime, cv::sound::once);
  std::ostringstream errors;
  cvhost::scenario_options options;
  options.errors = &errors;
  const cvhost::scenario_result ok = cvhost::run_scenario_text(host,
                                                               "expect sound Vel732_chime.wav\n"
                                                               "run 1s\n"
                                                               "expect sound Vel732_chime.wav stopped\n",
                                                               "sound.scn", options);
  EXPECT_EQ(ok.status, 0) << errors.str();
  EXPECT_EQ(ok.passed, 2);
  const cvhost::scenario_result failed = cvhost::run_scenario_text(
      host, "expect sound Vel732_chime.wav played\nexpect sound Vel732_chime.wav\n", "sound.scn", {});
  EXPECT_EQ(failed.failed, 1) << "played since the run began, but not playing now";
}

// Each gauge, installed alone, loads the records the sound list names it for and frees them
// at its kill; so the list's "loaded by" column is the module's own.
TEST_F(sound_test, each_gauge_loads_and_frees_the_sounds_the_list_names_it_for) {
  std::map<std::string, std::set<std::string>> listed;
  for (const cv::sound::listed& row : cv::sound::list) {
    std::istringstream gauges(row.loaded_by);
    for (std::string g; gauges >> g;) listed[g].insert(row.file);
  }
  const cvhost::loaded_module& m = host.module();
  for (uint32_t i = 0; i < m.access->catalogue_size; ++i) {
    const std::string gauge = m.access->catalogue[i].name;
    SCOPED_TRACE(gauge);
    host.clear_panel();
    cvsound::clear_calls();
    const int live_before = cvsound::live_sounds();
    ASSERT_TRUE(host.place(gauge));
    host.start();
    std::set<std::string> loaded, freed;
    for (const cvsound::call& c : cvsound::calls())
      if (c.what == op::load) loaded.insert(cvsound::file_name(c.path));
    cvsound::clear_calls();
    host.stop();
    for (const cvsound::call& c : cvsound::calls())
      if (c.what == op::free) freed.insert(cvsound::file_name(c.path));
    EXPECT_EQ(loaded, listed[gauge]);
    EXPECT_EQ(freed, listed[gauge]);
    EXPECT_EQ(cvsound::live_sounds(), live_before) << "a gauge alone frees what it loaded";
  }
}

}  // namespace
