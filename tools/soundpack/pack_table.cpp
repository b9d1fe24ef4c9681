// How every file of the cockpit's sound pack is made.
#include <array>
#include <string>

#include "alerting/sound.h"
#include "tools/soundpack/pack.h"

namespace cvpack {
namespace {

using cv::sound::id;

// How one file of the sound list is made; its name and loop mode come from the list.
struct recipe {
  id sound;
  kind what;
  params p;
};

// Switch families share their character; each row then only names what differs.
constexpr params toggle{.freq = 2300, .freq2 = 1500, .period = 0.012, .count = 2, .decay = 0.004, .level = 0.55};
constexpr params rotary{.freq = 3200, .decay = 0.003, .level = 0.4};
constexpr params trim_wheel{
    .freq = 1400, .freq2 = 1250, .period = 0.085, .count = 10, .decay = 0.008, .level = 0.6, .thump = 0.25};
constexpr params latch{.freq = 900, .decay = 0.012, .level = 0.6, .thump = 0.3};

constexpr params with(params p, int count, double period) {
  p.count = count;
  p.period = period;
  return p;
}
constexpr params pitched(params p, double freq, double freq2 = 0.0) {
  p.freq = freq;
  if (freq2 > 0) p.freq2 = freq2;
  return p;
}

constexpr recipe recipes[] = {
    recipe{id::inverter_400hz, kind::hum, {.seconds = 1.0, .freq = 400, .level = 0.12}},
    recipe{id::command_bars, kind::motor, {.seconds = 0.5, .freq = 620, .freq2 = 620, .level = 0.02}},
    recipe{id::rotary_click, kind::click, rotary},
    recipe{id::double_click, kind::click, with(rotary, 2, 0.07)},
    recipe{id::toggle_light, kind::click, toggle},
    recipe{id::pull_up, kind::voice, {.text = "pull up", .count = 2}},
    recipe{id::glideslope, kind::voice, {.text = "glideslope"}},
    recipe{id::trim_up, kind::click, trim_wheel},
    recipe{id::trim_down, kind::click, pitched(trim_wheel, 1250, 1100)},
    recipe{id::trim_short, kind::click, with(pitched(trim_wheel, 1300, 1150), 3, 0.085)},
    recipe{id::takeoff_config, kind::horn, {.seconds = 1.2, .freq = 440, .period = 0.4, .count = 3, .level = 0.5}},
    recipe{id::park_brake_set, kind::click, with(pitched(toggle, 1800, 2100), 5, 0.045)},
    recipe{id::park_brake_release, kind::click, with(pitched(latch, 700, 1600), 2, 0.12)},
    recipe{id::reverse_on, kind::swish, {.seconds = 2.0, .freq = 250, .freq2 = 1800, .level = 0.6, .thump = 0.5}},
    recipe{id::reverse_off, kind::swish, {.seconds = 1.8, .freq = 1800, .freq2 = 250, .level = 0.5, .thump = 0.4}},
    recipe{id::continuous_horn, kind::horn, {.seconds = 1.0, .freq = 300, .level = 0.45}},
    recipe{id::stall1, kind::bang, {.period = 0.0, .count = 1, .level = 0.9}},
    recipe{id::stall2, kind::bang, {.period = 0.16, .count = 2, .level = 0.9}},
    recipe{id::gear_up, kind::swish, {.seconds = 6.5, .freq = 180, .freq2 = 320, .level = 0.35, .thump = 0.7}},
    recipe{id::gear_down, kind::swish, {.seconds = 6.5, .freq = 320, .freq2 = 160, .level = 0.35, .thump = 0.8}},
    recipe{
        id::speed_brake_deploy, kind::swish, {.seconds = 1.2, .freq = 400, .freq2 = 1300, .level = 0.4, .thump = 0.4}},
    recipe{id::speed_brake_retract,
           kind::swish,
           {.seconds = 1.2, .freq = 1300, .freq2 = 400, .level = 0.35, .thump = 0.5}},
    recipe{id::ap_sys, kind::click, with(pitched(rotary, 2200), 2, 0.02)},
    recipe{id::ap_click1, kind::click, pitched(rotary, 2600)},
    recipe{id::ap_click2, kind::click, pitched(rotary, 2900)},
    recipe{id::paddle_on, kind::click, pitched(latch, 1100)},
    recipe{id::paddles_off, kind::click, with(pitched(latch, 800, 850), 2, 0.035)},
    recipe{id::paddle_off, kind::click, pitched(latch, 850)},
    recipe{id::ap_alt_on, kind::click, pitched(toggle, 2100, 1400)},
    recipe{id::ap_alt_off, kind::click, pitched(toggle, 1900, 1300)},
    recipe{id::ap_hdg, kind::click, pitched(toggle, 2000, 1350)},
    recipe{id::ap_mode_right, kind::click, with(pitched(rotary, 2400), 2, 0.015)},
    recipe{id::ap_mode_left, kind::click, with(pitched(rotary, 2300), 2, 0.015)},
    recipe{id::windshear, kind::voice, {.text = "windshear, windshear, windshear"}},
    recipe{id::alt_alert, kind::tone, {.seconds = 0.9, .freq = 523.25, .freq2 = 659.25, .level = 0.45}},
    recipe{id::landing, kind::motor, {.seconds = 1.4, .freq = 90, .freq2 = 150, .level = 0.05, .thump = 0.5}},
    recipe{id::starter_pop, kind::click, {.freq = 700, .decay = 0.02, .level = 0.9, .thump = 0.7}},
    recipe{id::cabin_door_switch, kind::click, pitched(toggle, 2500, 1700)},
    recipe{id::stab_brake_release, kind::click, pitched(latch, 1000, 1500)},
    recipe{id::acp_toggle_on, kind::click, pitched(toggle, 2800, 1900)},
    recipe{id::acp_toggle_off, kind::click, pitched(toggle, 2600, 1800)},
    recipe{id::ptt, kind::click, with(pitched(rotary, 3500), 1, 0.0)},
    recipe{id::acp_selector, kind::click, pitched(rotary, 2700)},
    recipe{id::comm_test, kind::hiss, {.seconds = 1.0, .level = 0.25}},
    recipe{id::fuel_lever_up, kind::click, with(pitched(latch, 1200, 600), 2, 0.09)},
    recipe{id::fuel_lever_down, kind::click, with(pitched(latch, 600, 1100), 2, 0.09)},
    recipe{id::fire_bell, kind::bell, {.seconds = 1.2, .freq = 1150, .period = 0.06, .decay = 0.2, .level = 0.14}},
    recipe{id::fire_in, kind::swish, {.seconds = 0.25, .freq = 2500, .freq2 = 1200, .level = 0.4, .thump = 0.5}},
    recipe{id::fire_out, kind::swish, {.seconds = 0.3, .freq = 1200, .freq2 = 2500, .level = 0.4, .thump = 0.6}},
    recipe{id::callout_2500, kind::voice, {.text = "twenty five hundred"}},
    recipe{id::callout_1000, kind::voice, {.text = "one thousand"}},
    recipe{id::callout_500, kind::voice, {.text = "five hundred"}},
    recipe{id::callout_100, kind::voice, {.text = "one hundred"}},
    recipe{id::callout_50, kind::voice, {.text = "fifty"}},
    recipe{id::callout_40, kind::voice, {.text = "forty"}},
    recipe{id::callout_30, kind::voice, {.text = "thirty"}},
    recipe{id::callout_20, kind::voice, {.text = "twenty"}},
    recipe{id::callout_10, kind::voice, {.text = "ten"}},
    recipe{id::vee_one, kind::voice, {.text = "vee one"}},
    recipe{id::rotate, kind::voice, {.text = "rotate"}},
    recipe{id::eighty_knots, kind::voice, {.text = "eighty knots"}},
    recipe{id::minimums, kind::voice, {.text = "minimums"}},
    recipe{id::app_min, kind::voice, {.text = "approaching minimums"}},
    recipe{id::pdcs_button, kind::click, {.freq = 2000, .decay = 0.004, .level = 0.45}},
    recipe{
        id::attend, kind::chime, {.freq = 880, .freq2 = 698.5, .period = 0.55, .count = 2, .decay = 0.4, .level = 0.4}},
    recipe{id::chime, kind::chime, {.freq = 880, .decay = 0.45, .level = 0.4}},
    recipe{id::guard_open, kind::click, pitched(latch, 1300, 1800)},
    recipe{id::guard_close, kind::click, with(pitched(latch, 700), 1, 0.0)},
    recipe{id::push_button, kind::click, with(pitched(rotary, 1800, 2400), 2, 0.05)},
    recipe{id::wipers_park, kind::wiper, {.seconds = 1.0, .period = 1.6, .level = 0.35, .thump = 0.4}},
    recipe{id::wipers_1, kind::wiper, {.period = 2.4, .level = 0.3}},
    recipe{id::wipers_2, kind::wiper, {.period = 1.8, .level = 0.32}},
    recipe{id::wipers_3, kind::wiper, {.period = 1.3, .level = 0.34}},
    recipe{id::wipers_4, kind::wiper, {.period = 1.0, .level = 0.36}},
    recipe{id::flap_handle, kind::click, with(pitched(latch, 950, 1400), 2, 0.06)},
    recipe{id::flap_motor_start, kind::motor, {.seconds = 0.9, .freq = 40, .freq2 = 180, .level = 0.06}},
    recipe{id::flap_motor_cont, kind::motor, {.seconds = 1.0, .freq = 180, .freq2 = 180, .level = 0.06}},
    recipe{id::flap_motor_stop, kind::motor, {.seconds = 1.1, .freq = 180, .freq2 = 30, .level = 0.06, .thump = 0.3}},
};

constexpr std::array<entry, cv::sound::count> made_from_the_list() {
  std::array<entry, cv::sound::count> out{};
  for (const recipe& r : recipes) {
    const auto i = static_cast<cv::u32>(r.sound);
    out[i] = {cv::sound::list[i].file, r.what, cv::sound::list[i].loops, r.p};
  }
  return out;
}
constexpr std::array<entry, cv::sound::count> rows = made_from_the_list();

constexpr bool every_sound_has_one_recipe() {
  bool seen[cv::sound::count] = {};
  for (const recipe& r : recipes) {
    const auto i = static_cast<cv::u32>(r.sound);
    if (seen[i]) return false;
    seen[i] = true;
  }
  for (bool s : seen)
    if (!s) return false;
  return true;
}
static_assert(every_sound_has_one_recipe(), "every file of the sound list is made once");

}  // namespace

std::span<const entry> table() { return rows; }

const entry* find(const std::string& file) {
  for (const entry& e : rows)
    if (file == e.file) return &e;
  return nullptr;
}

}  // namespace cvpack
