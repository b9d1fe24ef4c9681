// The clock gauge's three counters (time of day, elapsed time, flight time), counted
// once per host second, and the check whether each NAV receiver is tuned to an ILS.
#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/random.h"
#include "module/reset.h"
#include "state/state.h"
#include "systems/cycle.h"
#include "systems/services.h"
#include "systems/steps.h"

namespace cv::systems {
namespace {

constexpr u8 rate_normal = 18;  // the clock gauge's SET counts rest here
constexpr u8 phase_40_count = 40;
constexpr u8 decode_phase = 39;

struct clock_private {
  i32 nav1_hundredths = 0;  // decoded active frequency less 100 MHz, in 0.01 MHz
  i32 nav2_hundredths = 0;
};
CV_PRIVATE_STATE(clock_private, clk);

// One second, carried into minutes and hours at once, whatever the counters held.
void advance(u8& hours, u8& minutes, u8& seconds) {
  if (seconds < 59) {
    ++seconds;
    return;
  }
  seconds = 0;
  if (minutes < 59) {
    ++minutes;
    return;
  }
  minutes = 0;
  hours = hours < 23 ? static_cast<u8>(hours + 1) : 0;
}

}  // namespace

void clock_counters() {
  services_state& s = services;
  const bool fast = s.clock_rate_a < rate_normal;
  if (s.clock_seconds < 59) {
    if (s.clock_rate_b == rate_normal) advance(s.clock_hours, s.clock_minutes, s.clock_seconds);
    if (fast) advance(s.clock_hours, s.clock_minutes, s.clock_seconds);
  } else {
    advance(s.clock_hours, s.clock_minutes, s.clock_seconds);
  }
  if (s.elapsed_hold == 0) advance(s.elapsed_hours, s.elapsed_minutes, s.elapsed_seconds);
  if (panel::last(input::on_ground) == 0.0) advance(s.flight_hours, s.flight_minutes, s.flight_seconds);
  if (fast) advance(s.clock_hours, s.clock_minutes, s.clock_seconds);
}

namespace {

// The word holds four decimal digits without the leading 1: 0x1030 is 110.30 MHz.
i32 decode_hundredths(u32 bcd) {
  const i32 d0 = static_cast<i32>(bcd & 0xF);
  const i32 d1 = static_cast<i32>((bcd >> 4) & 0xF);
  const i32 d2 = static_cast<i32>((bcd >> 8) & 0xF);
  const i32 d3 = static_cast<i32>((bcd >> 12) & 0xF);
  return d0 + d1 * 10 + d2 * 100 + d3 * 1000;
}

// 108.10 to 111.95 MHz with an odd tenth, as X.10, X.15, X.30 ... X.95.
bool is_ils(i32 hundredths) {
  for (i32 whole = 8; whole <= 11; ++whole) {
    for (i32 tenth = 1; tenth <= 9; tenth += 2) {
      for (i32 fifty_khz = 0; fifty_khz <= 5; fifty_khz += 5) {
        const i32 channel = whole * 100 + tenth * 10 + fifty_khz;
        const i32 off = hundredths - channel;
        if (off >= -1 && off <= 1) return true;
      }
    }
  }
  return false;
}

u8 host_clock(abi::module_var& input, f64 top) { return saturate<u8>(clamp_f64(panel::refresh(input), 0.0, top)); }

u8 random_low_byte_mod(u32 n) { return static_cast<u8>(random_below(256) % n); }

}  // namespace

void clock_install() {
  services_state& s = services;
  s.clock_hours = host_clock(input::clock_hours, 23.0);
  s.clock_minutes = host_clock(input::clock_minutes, 59.0);
  s.clock_seconds = host_clock(input::clock_seconds, 59.0);
  s.elapsed_hours = random_low_byte_mod(23);
  s.elapsed_minutes = random_low_byte_mod(59);
  s.elapsed_seconds = random_low_byte_mod(59);
  s.flight_hours = random_low_byte_mod(3);
  s.flight_minutes = random_low_byte_mod(59);
  s.flight_seconds = random_low_byte_mod(59);
}

void ils_check() {
  services_state& s = services;
  s.phase_40 = s.phase_40 + 1 < phase_40_count ? static_cast<u8>(s.phase_40 + 1) : 0;
  if (s.phase_40 == decode_phase) {
    clk.nav1_hundredths = decode_hundredths(panel::refresh_bcd(input::nav1_active_freq_bcd));
    clk.nav2_hundredths = decode_hundredths(panel::refresh_bcd(input::nav2_active_freq_bcd));
  }
  s.nav1_ils_tuned = is_ils(clk.nav1_hundredths) ? 1 : 0;
  s.nav2_ils_tuned = is_ils(clk.nav2_hundredths) ? 1 : 0;
}

}  // namespace cv::systems
