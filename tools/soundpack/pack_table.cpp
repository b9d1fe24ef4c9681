// How every file of the cockpit's sound pack is made.
#include <array>
#include <string>

#include "tools/soundpack/pack.h"

namespace cvpack {
namespace {

constexpr bool once = false;
constexpr bool loops = true;

// Switch families share their character; each row then only names what differs.
constexpr params toggle{.freq = 2300, .freq2 = 1500, .period = 0.012, .count = 2, .decay = 0.004, .level = 0.55};
constexpr params rotary{.freq = 3200, .decay = 0.003, .level = 0.4};
constexpr params trim_wheel{.freq = 1400, .freq2 = 1250, .period = 0.085, .count = 10, .decay = 0.008, .level = 0.6,
                            .thump = 0.25};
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

constexpr std::array rows{
    entry{"Vel732_400hz.wav", kind::hum, loops, {.seconds = 1.0, .freq = 400, .level = 0.12}},
    entry{"Vel732_command_bars.wav", kind::motor, loops, {.seconds = 0.5, .freq = 620, .freq2 = 620, .level = 0.02}},
    entry{"Vel732_rotary_click.wav", kind::click, once, rotary},
    entry{"Vel732_double_click.wav", kind::click, once, with(rotary, 2, 0.07)},
    entry{"Vel732_toggle_light.wav", kind::click, once, toggle},
    entry{"Vel732_pull_up.wav", kind::voice, once, {.text = "pull up", .count = 2}},
    entry{"Vel732_glideslope.wav", kind::voice, once, {.text = "glideslope"}},
    entry{"Vel732_trim_up.wav", kind::click, once, trim_wheel},
    entry{"Vel732_trim_down.wav", kind::click, once, pitched(trim_wheel, 1250, 1100)},
    entry{"Vel732_trim_short.wav", kind::click, once, with(pitched(trim_wheel, 1300, 1150), 3, 0.085)},
    entry{"Vel732_takeoff_config.wav", kind::horn, once, {.seconds = 1.2, .freq = 440, .period = 0.4, .count = 3, .level = 0.5}},
    entry{"Vel732_park_brake_set.wav", kind::click, once, with(pitched(toggle, 1800, 2100), 5, 0.045)},
    entry{"Vel732_park_brake_release.wav", kind::click, once, with(pitched(latch, 700, 1600), 2, 0.12)},
    entry{"Vel732_reverse_on.wav", kind::swish, once, {.seconds = 2.0, .freq = 250, .freq2 = 1800, .level = 0.6, .thump = 0.5}},
    entry{"Vel732_reverse_off.wav", kind::swish, once, {.seconds = 1.8, .freq = 1800, .freq2 = 250, .level = 0.5, .thump = 0.4}},
    entry{"Vel732_continuous_horn.wav", kind::horn, loops, {.seconds = 1.0, .freq = 300, .level = 0.45}},
    entry{"Vel732_stall1.wav", kind::bang, once, {.period = 0.0, .count = 1, .level = 0.9}},
    entry{"Vel732_stall2.wav", kind::bang, once, {.period = 0.16, .count = 2, .level = 0.9}},
    entry{"Vel732_gear_up.wav", kind::swish, once, {.seconds = 6.5, .freq = 180, .freq2 = 320, .level = 0.35, .thump = 0.7}},
    entry{"Vel732_gear_down.wav", kind::swish, once, {.seconds = 6.5, .freq = 320, .freq2 = 160, .level = 0.35, .thump = 0.8}},
    entry{"Vel732_speed_brake_deploy.wav", kind::swish, once, {.seconds = 1.2, .freq = 400, .freq2 = 1300, .level = 0.4, .thump = 0.4}},
    entry{"Vel732_speed_brake_retract.wav", kind::swish, once, {.seconds = 1.2, .freq = 1300, .freq2 = 400, .level = 0.35, .thump = 0.5}},
    entry{"Vel732_ap_sys.wav", kind::click, once, with(pitched(rotary, 2200), 2, 0.02)},
    entry{"Vel732_ap_click1.wav", kind::click, once, pitched(rotary, 2600)},
    entry{"Vel732_ap_click2.wav", kind::click, once, pitched(rotary, 2900)},
    entry{"Vel732_paddle_on.wav", kind::click, once, pitched(latch, 1100)},
    entry{"Vel732_paddles_off.wav", kind::click, once, with(pitched(latch, 800, 850), 2, 0.035)},
    entry{"Vel732_paddle_off.wav", kind::click, once, pitched(latch, 850)},
    entry{"Vel732_ap_alt_on.wav", kind::click, once, pitched(toggle, 2100, 1400)},
    entry{"Vel732_ap_alt_off.wav", kind::click, once, pitched(toggle, 1900, 1300)},
    entry{"Vel732_ap_hdg.wav", kind::click, once, pitched(toggle, 2000, 1350)},
    entry{"Vel732_ap_mode_right.wav", kind::click, once, with(pitched(rotary, 2400), 2, 0.015)},
    entry{"Vel732_ap_mode_left.wav", kind::click, once, with(pitched(rotary, 2300), 2, 0.015)},
    entry{"Vel732_windshear.wav", kind::voice, once, {.text = "windshear, windshear, windshear"}},
    entry{"Vel732_alt_alert.wav", kind::tone, once, {.seconds = 0.9, .freq = 523.25, .freq2 = 659.25, .level = 0.45}},
    entry{"Vel732_landing.wav", kind::motor, once, {.seconds = 1.4, .freq = 90, .freq2 = 150, .level = 0.05, .thump = 0.5}},
    entry{"Vel732_starter_pop.wav", kind::click, once, {.freq = 700, .decay = 0.02, .level = 0.9, .thump = 0.7}},
    entry{"Vel732_cabin_door_switch.wav", kind::click, once, pitched(toggle, 2500, 1700)},
    entry{"Vel732_stab_brake_release.wav", kind::click, once, pitched(latch, 1000, 1500)},
    entry{"Vel732_acp_toggle_on.wav", kind::click, once, pitched(toggle, 2800, 1900)},
    entry{"Vel732_acp_toggle_off.wav", kind::click, once, pitched(toggle, 2600, 1800)},
    entry{"Vel732_ptt.wav", kind::click, once, with(pitched(rotary, 3500), 1, 0.0)},
    entry{"Vel732_acp_selector.wav", kind::click, once, pitched(rotary, 2700)},
    entry{"Vel732_comm_test.wav", kind::hiss, once, {.seconds = 1.0, .level = 0.25}},
    entry{"Vel732_fuel_lever_up.wav", kind::click, once, with(pitched(latch, 1200, 600), 2, 0.09)},
    entry{"Vel732_fuel_lever_down.wav", kind::click, once, with(pitched(latch, 600, 1100), 2, 0.09)},
    entry{"Vel732_fire_bell.wav", kind::bell, loops, {.seconds = 1.2, .freq = 1150, .period = 0.06, .decay = 0.2, .level = 0.14}},
    entry{"Vel732_fire_in.wav", kind::swish, once, {.seconds = 0.25, .freq = 2500, .freq2 = 1200, .level = 0.4, .thump = 0.5}},
    entry{"Vel732_fire_out.wav", kind::swish, once, {.seconds = 0.3, .freq = 1200, .freq2 = 2500, .level = 0.4, .thump = 0.6}},
    entry{"Vel732_2500.wav", kind::voice, once, {.text = "twenty five hundred"}},
    entry{"Vel732_1000.wav", kind::voice, once, {.text = "one thousand"}},
    entry{"Vel732_500.wav", kind::voice, once, {.text = "five hundred"}},
    entry{"Vel732_100.wav", kind::voice, once, {.text = "one hundred"}},
    entry{"Vel732_50.wav", kind::voice, once, {.text = "fifty"}},
    entry{"Vel732_40.wav", kind::voice, once, {.text = "forty"}},
    entry{"Vel732_30.wav", kind::voice, once, {.text = "thirty"}},
    entry{"Vel732_20.wav", kind::voice, once, {.text = "twenty"}},
    entry{"Vel732_10.wav", kind::voice, once, {.text = "ten"}},
    entry{"Vel732_vee_one.wav", kind::voice, once, {.text = "vee one"}},
    entry{"Vel732_rotate.wav", kind::voice, once, {.text = "rotate"}},
    entry{"Vel732_eighty_knots.wav", kind::voice, once, {.text = "eighty knots"}},
    entry{"Vel732_minimums.wav", kind::voice, once, {.text = "minimums"}},
    entry{"Vel732_app_min.wav", kind::voice, once, {.text = "approaching minimums"}},
    entry{"Vel732_pdcs_button.wav", kind::click, once, {.freq = 2000, .decay = 0.004, .level = 0.45}},
    entry{"Vel732_attend.wav", kind::chime, once, {.freq = 880, .freq2 = 698.5, .period = 0.55, .count = 2, .decay = 0.4, .level = 0.4}},
    entry{"Vel732_chime.wav", kind::chime, once, {.freq = 880, .decay = 0.45, .level = 0.4}},
    entry{"Vel732_guard_open.wav", kind::click, once, pitched(latch, 1300, 1800)},
    entry{"Vel732_guard_close.wav", kind::click, once, with(pitched(latch, 700), 1, 0.0)},
    entry{"Vel732_push_button.wav", kind::click, once, with(pitched(rotary, 1800, 2400), 2, 0.05)},
    entry{"Vel732_wipers_park.wav", kind::wiper, once, {.seconds = 1.0, .period = 1.6, .level = 0.35, .thump = 0.4}},
    entry{"Vel732_wipers_1.wav", kind::wiper, loops, {.period = 2.4, .level = 0.3}},
    entry{"Vel732_wipers_2.wav", kind::wiper, loops, {.period = 1.8, .level = 0.32}},
    entry{"Vel732_wipers_3.wav", kind::wiper, loops, {.period = 1.3, .level = 0.34}},
    entry{"Vel732_wipers_4.wav", kind::wiper, loops, {.period = 1.0, .level = 0.36}},
    entry{"FlapHandle.wav", kind::click, once, with(pitched(latch, 950, 1400), 2, 0.06)},
    entry{"FlapMotorStart.wav", kind::motor, once, {.seconds = 0.9, .freq = 40, .freq2 = 180, .level = 0.06}},
    entry{"FlapMotorCont.wav", kind::motor, loops, {.seconds = 1.0, .freq = 180, .freq2 = 180, .level = 0.06}},
    entry{"FlapMotorStop.wav", kind::motor, once, {.seconds = 1.1, .freq = 180, .freq2 = 30, .level = 0.06, .thump = 0.3}},
};

}  // namespace

std::span<const entry> table() { return rows; }

const entry* find(const std::string& file) {
  for (const entry& e : rows)
    if (file == e.file) return &e;
  return nullptr;
}

}  // namespace cvpack
