// The continuous horn shared by the gear horn and the cabin altitude horn: one
// decision, so neither silences the other, and sounds off silence both.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "alerting/horn.h"
#include "alerting/sound.h"
#include "host/soundlib/soundlib.h"
#include "module/reset.h"
#include "state/state.h"

namespace {

using namespace cv;

class horn_test : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_module_state();
    cvsound::reset();
    const std::string root = ::testing::TempDir() + "corvane-horn";
    std::string file = sound::path(sound::id::continuous_horn);
    for (char& c : file)
      if (c == '\\') c = '/';
    ASSERT_TRUE(cvsound::write_wav(root + "/" + file, 2.0));
    cvsound::set_root(root);
    sound::load(sound::id::continuous_horn);
    common.sounds_enabled = 1;
  }
  void TearDown() override {
    sound::free(sound::id::continuous_horn);
    cvsound::reset();
    reset_module_state();
  }
  static bool horn() { return cvsound::playing("Vel732_continuous_horn.wav"); }
  // One frame: the effects gauge decides the gear horn, the pressurisation panel draws.
  static void frame(bool gear_wants, bool panel_open = true) {
    horn::gear_horn(gear_wants);
    if (panel_open) horn::cabin_horn_draw();
  }
};

TEST_F(horn_test, cabin_horn_arms_below_13750_and_sounds_above_while_the_gear_horn_is_quiet) {
  EXPECT_EQ(alerting.cabin_horn_armed, 1);
  pneumatics.cabin_altitude = 13750.0;
  frame(false);
  EXPECT_FALSE(horn());
  pneumatics.cabin_altitude = 13751.0;
  frame(false);
  EXPECT_TRUE(horn());
  const int started = cvsound::starts("Vel732_continuous_horn.wav");
  for (int i = 0; i < 5; ++i) frame(false);
  EXPECT_EQ(cvsound::starts("Vel732_continuous_horn.wav"), started) << "one decision: no restart every frame";
  for (int i = 0; i < 5; ++i) frame(false, false);
  EXPECT_TRUE(horn()) << "the overhead closed keeps the horn";
  pneumatics.cabin_altitude = 12000.0;
  frame(false);
  EXPECT_FALSE(horn()) << "the horn stops when the cabin descends";
}

TEST_F(horn_test, cutout_silences_the_cabin_horn_until_the_cabin_is_below_the_horn_altitude) {
  pneumatics.cabin_altitude = 15000.0;
  frame(false);
  ASSERT_TRUE(horn());
  horn::cabin_horn_cutout();
  EXPECT_FALSE(horn());
  frame(false);
  EXPECT_FALSE(horn());
  EXPECT_EQ(alerting.cabin_horn_armed, 0);
  frame(true);
  EXPECT_TRUE(horn()) << "the gear horn still sounds after the cabin cutout";
  frame(false);
  EXPECT_FALSE(horn());
  pneumatics.cabin_altitude = 13000.0;
  frame(false);
  pneumatics.cabin_altitude = 15000.0;
  frame(false);
  EXPECT_TRUE(horn());
}

TEST_F(horn_test, sounds_off_silence_the_cabin_horn_and_bad_altitudes_never_sound_it) {
  pneumatics.cabin_altitude = 15000.0;
  frame(false);
  ASSERT_TRUE(horn());
  common.sounds_enabled = 0;
  frame(false);
  EXPECT_FALSE(horn());
  common.sounds_enabled = 1;
  horn::cabin_horn_cutout();
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), 1e300}) {
    pneumatics.cabin_altitude = bad;
    frame(false);
    EXPECT_FALSE(horn()) << bad;
    EXPECT_EQ(alerting.cabin_horn_armed, 0) << bad;
  }
}

}  // namespace
