#include "alerting/horn.h"

#include "alerting/sound.h"
#include "module/reset.h"
#include "state/state.h"

namespace cv::horn {
namespace {

struct horn_state {
  bool gear_wanted = false;
  bool cabin_wanted = false;
};
CV_PRIVATE_STATE(horn_state, horn);

void decide() {
  if (horn.gear_wanted || horn.cabin_wanted) {
    sound::play(sound::id::continuous_horn, sound::loop);
  } else {
    sound::stop(sound::id::continuous_horn);
  }
}

}  // namespace

void gear_horn(bool wanted) {
  horn.gear_wanted = wanted;
  decide();
}

void cabin_horn_draw() {
  const f64 cabin = pneumatics.cabin_altitude;
  if (cabin < cabin_horn_altitude_ft) alerting.cabin_horn_armed = 1;
  horn.cabin_wanted = alerting.cabin_horn_armed != 0 && cabin > cabin_horn_altitude_ft && common.sounds_enabled != 0;
  decide();
}

void cabin_horn_cutout() {
  alerting.cabin_horn_armed = 0;
  horn.cabin_wanted = false;
  decide();
}

bool cabin_horn_wanted() { return horn.cabin_wanted; }

}  // namespace cv::horn
