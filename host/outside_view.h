#pragma once
// What the pilot sees through the windshield, drawn behind a window's transparent pixels:
// sky, ground and the horizon from the aircraft's attitude, a runway near the ground.
#include "host/panel_layout.h"
#include "tools/art/raster.h"

namespace cvhost {

struct outside_state {
  double pitch_deg = 0.0;  // nose up positive
  double bank_deg = 0.0;   // right wing down positive
  double height_m = 0.0;   // above the ground
  bool on_ground = true;
};

class host;
outside_state outside_of(const host& h);

// The view's centre (where the horizon crosses at zero pitch) in screen pixels.
struct view_frame {
  screen_size screen;
  double centre_x = 512.0, centre_y = 384.0;
};
view_frame view_of(const panel_config& cfg, screen_size screen);

// The colour of the outside world at a screen pixel.
class outside_view {
 public:
  outside_view(const outside_state& s, const view_frame& f);
  cvraster::rgb at(int screen_x, int screen_y) const;

 private:
  outside_state s_;
  view_frame f_;
  double px_per_deg_, cos_, sin_, horizon_;
  bool runway_;
  double eye_m_;
};

}  // namespace cvhost
