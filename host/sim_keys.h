#pragma once
// The simulator's default keys for what the panel leaves to the simulator: each raises the
// event the simulator would, or moves the control the simulator's own key moves.
#include <string_view>

namespace cvhost {

class host;

// Carries out a key by its name ("gear", "panel_2", "brakes" ...); `down` is false only for
// the release of a key held for as long as it is pressed (the brakes, the yoke).
// False for a name the simulator has no key for.
bool press_sim_key(host& h, std::string_view key, bool down);
bool is_sim_key(std::string_view key);

}  // namespace cvhost
