#include "module/control_rows.h"

#include "alerting/sound.h"

namespace cv::rows {

i32 var::get() const {
  if (p8_ != nullptr) return *p8_;
  if (p16_ != nullptr) return *p16_;
  if (s16_ != nullptr) return *s16_;
  if (p32_ != nullptr) return *p32_;
  return 0;
}

void var::set(i32 value) const {
  if (p8_ != nullptr) *p8_ = static_cast<u8>(value < 0 ? 0 : (value > 255 ? 255 : value));
  if (p16_ != nullptr) *p16_ = static_cast<u16>(value < 0 ? 0 : (value > 65535 ? 65535 : value));
  if (s16_ != nullptr) *s16_ = static_cast<i16>(value < -32768 ? -32768 : (value > 32767 ? 32767 : value));
  if (p32_ != nullptr) *p32_ = value;
}

void play(sound_rule rule) {
  switch (rule) {
    case sound_rule::click: sound::play(sound::id::toggle_light, sound::once); break;
    case sound_rule::rotary: sound::play(sound::id::rotary_click, sound::once); break;
    case sound_rule::push_button: sound::play(sound::id::push_button, sound::once); break;
    case sound_rule::click_ungated: sound::play_ungated(sound::id::toggle_light, sound::once); break;
    case sound_rule::landing: sound::play(sound::id::landing, sound::once); break;
    case sound_rule::keypad: sound::play(sound::id::pdcs_button, sound::once); break;
    case sound_rule::silent: break;
  }
}

namespace {

// A value another gauge or a start left outside the range counts as its nearer end.
i32 held(i32 value, i32 floor, i32 cap) { return value < floor ? floor : (value > cap ? cap : value); }

// Returns whether the control moved.
bool move(const control& c, u32 flags) {
  const i32 v = c.state.get();
  switch (c.how) {
    case kind::toggle: c.state.set(v != 0 ? 0 : 1); return true;
    case kind::momentary:
      c.state.set(c.value);
      c.partner.set(0);
      return true;
    case kind::three_way_up:
      if (v == 1 || v == 0) c.state.set(v == 1 ? 0 : 2);
      return v == 1 || v == 0;
    case kind::three_way_down:
      if (v == 2 || v == 0) c.state.set(v == 2 ? 0 : 1);
      return v == 2 || v == 0;
    case kind::linear_up:
      if (v >= 2) return false;
      c.state.set(v < 0 ? 1 : v + 1);
      return true;
    case kind::linear_down:
      if (v <= 0) return false;
      c.state.set(v > 2 ? 1 : v - 1);
      return true;
    case kind::step_down: {
      const i32 cap = c.cap_of != nullptr ? c.cap_of() : c.cap;
      const i32 from = held(v, c.floor, cap);
      if (from <= c.floor) return false;
      const i32 step = right_click(flags) ? c.big_step : c.value;
      c.state.set(from - step < c.floor ? c.floor : from - step);
      return true;
    }
    case kind::step_up: {
      const i32 cap = c.cap_of != nullptr ? c.cap_of() : c.cap;
      const i32 from = held(v, c.floor, cap);
      if (from >= cap) return false;  // never lowered by an increment
      const i32 step = right_click(flags) ? c.big_step : c.value;
      c.state.set(from + step > cap ? cap : from + step);
      return true;
    }
    case kind::guarded:
      if (right_click(flags)) c.partner.set(c.partner.get() != 0 ? 0 : 1);
      if (c.partner.get() == 0) {
        c.state.set(0);
      } else if ((flags & abi::mouse_left_single) != 0) {
        c.state.set(1);
      }
      return true;
    case kind::guard_only: c.state.set(v != 0 ? 0 : 1); return true;
    case kind::push: return true;
    case kind::select: c.state.set(c.value); return true;
    case kind::key: return true;
    case kind::lever:
    case kind::host_event: return false;
  }
  return false;
}

// Knobs and multi-position switches click only when they move; the rest at every click.
bool clicks_when_still(kind how) {
  switch (how) {
    case kind::three_way_up:
    case kind::three_way_down:
    case kind::linear_up:
    case kind::linear_down:
    case kind::step_down:
    case kind::step_up: return false;
    default: return true;
  }
}

}  // namespace

void press(const control& c, u32 flags, const abi::pixpoint* point) {
  if (c.how == kind::lever) {
    if (point != nullptr && c.drag != nullptr) c.drag(point->y, flags);
    return;
  }
  if (c.how == kind::key) {
    play(c.sound);
    if (c.then != nullptr) c.then(true, flags);
    return;
  }
  const bool moved = move(c, flags);
  if (c.then != nullptr) c.then(moved, flags);
  if (c.how == kind::guard_only) {
    sound::play(c.state.get() != 0 ? sound::id::guard_close : sound::id::guard_open, sound::once);
    return;
  }
  if (moved || clicks_when_still(c.how)) play(c.sound);
}

}  // namespace cv::rows
