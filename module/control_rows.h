#pragma once
// How a gauge's switches, guards, knobs and buttons answer a click, one rule per kind.
// Each control is a row {box, cursor, flags, kind, state, ...}; the gauge's mouse list is
// made from its rows, one callback per row, so a gauge is mostly its table.
#include <array>
#include <utility>

#include "module/gauge.h"
#include "module/helpers.h"

namespace cv::rows {

// A state variable of any integer width the dictionary uses.
class var {
 public:
  constexpr var() = default;
  constexpr var(u8& v) : p8_(&v) {}    // NOLINT: rows name variables directly
  constexpr var(u16& v) : p16_(&v) {}  // NOLINT
  constexpr var(i16& v) : s16_(&v) {}  // NOLINT
  constexpr var(i32& v) : p32_(&v) {}  // NOLINT
  i32 get() const;
  void set(i32 value) const;  // held inside the variable's width
  constexpr bool bound() const { return p8_ != nullptr || p16_ != nullptr || s16_ != nullptr || p32_ != nullptr; }

 private:
  u8* p8_ = nullptr;
  u16* p16_ = nullptr;
  i16* s16_ = nullptr;
  i32* p32_ = nullptr;
};

enum class kind : u8 {
  toggle,          // flip the flag
  momentary,       // hold `value`, zero the hold timer (`partner`)
  three_way_up,    // 1 to 0, 0 to 2
  three_way_down,  // 2 to 0, 0 to 1
  linear_up,       // 0, 1, 2 upwards
  linear_down,     // 2, 1, 0 downwards
  step_down,       // minus a step, not below `floor`
  step_up,         // plus a step, not above `cap`
  guarded,         // right click flips the guard (`partner`); left holds the switch while open
  guard_only,      // a guard and nothing under it: its own open and close sounds
  push,            // a button: the row's action only
  select,          // one of a row of buttons: `value`, also when already selected
  lever,           // dragged up and down: `drag` gets the pointer's height in the area
  host_event,      // an area the host answers itself by sending `event_id`
  key,             // a key of a keypad: its click first, then the row's action
};

enum class sound_rule : u8 { click, silent, rotary, push_button, click_ungated, landing, keypad };

// Runs after the state change, before the sound; `moved` tells whether the control moved.
using action_fn = void (*)(bool moved, u32 flags);
// A cap that depends on the aircraft (FLT ALT with the engine variant).
using limit_fn = i32 (*)();
// A lever's drag: the pointer `y` pixels below the top of the lever's area.
using drag_fn = void (*)(i32 y, u32 flags);

struct box {
  i16 x, y, w, h;
  i32 cursor = abi::cursor_hand;
  u32 flags = abi::mouse_left_single;
};

struct control {
  box area;
  kind how = kind::push;
  var state{};
  var partner{};
  i32 value = 1;     // momentary: the position held; step: a left click's step
  i32 big_step = 1;  // step: a right click's step
  i32 floor = 0;
  i32 cap = 1;
  sound_rule sound = sound_rule::click;
  action_fn then = nullptr;
  limit_fn cap_of = nullptr;
  drag_fn drag = nullptr;
  u32 event_id = 0;
  const char* tip = nullptr;  // the tooltip the host shows over the area
};

inline constexpr u32 left_or_right = abi::mouse_left_single | abi::mouse_right_single;
inline constexpr u32 left_repeat = abi::mouse_left_single | abi::mouse_down_repeat;
inline constexpr u32 either_repeat = left_or_right | abi::mouse_down_repeat;
inline constexpr u32 left_drag = abi::mouse_left_single | abi::mouse_left_drag;

// The rows, by kind.
constexpr control toggle(box b, var s, sound_rule snd = sound_rule::click, action_fn then = nullptr) {
  return {b, kind::toggle, s, {}, 1, 1, 0, 1, snd, then};
}
constexpr control momentary(box b, var s, var timer, i32 position) {
  return {b, kind::momentary, s, timer, position, 1, 0, 2, sound_rule::click};
}
constexpr control three_way(box b, bool upper, var s) {
  return {b, upper ? kind::three_way_up : kind::three_way_down, s};
}
constexpr control linear(box b, bool upper, var s) { return {b, upper ? kind::linear_up : kind::linear_down, s}; }
// A knob or selector half; numeric knobs step `small` on a left click and `big` on a right.
constexpr control step_down(box b, var s, i32 floor, i32 cap, sound_rule snd = sound_rule::click, i32 small = 1,
                            i32 big = 1, action_fn then = nullptr) {
  return {b, kind::step_down, s, {}, small, big, floor, cap, snd, then};
}
constexpr control step_up(box b, var s, i32 floor, i32 cap, sound_rule snd = sound_rule::click, i32 small = 1,
                          i32 big = 1, action_fn then = nullptr, limit_fn cap_of = nullptr) {
  return {b, kind::step_up, s, {}, small, big, floor, cap, snd, then, cap_of};
}
constexpr control guarded(box b, var s, var guard) { return {b, kind::guarded, s, guard}; }
constexpr control guard_only(box b, var guard) { return {b, kind::guard_only, guard}; }
constexpr control push(box b, action_fn then, sound_rule snd = sound_rule::click) {
  return {b, kind::push, {}, {}, 1, 1, 0, 1, snd, then};
}
constexpr control key(box b, action_fn then, sound_rule snd = sound_rule::keypad) {
  return {b, kind::key, {}, {}, 1, 1, 0, 1, snd, then};
}
constexpr control select(box b, var s, i32 value, sound_rule snd = sound_rule::click) {
  return {b, kind::select, s, {}, value, 1, 0, 1, snd};
}
// Levers sound from their own drag, if at all.
constexpr control lever(box b, drag_fn drag) {
  control c{b, kind::lever};
  c.sound = sound_rule::silent;
  c.drag = drag;
  return c;
}
constexpr control host_event(box b, u32 event_id) {
  control c{b, kind::host_event};
  c.sound = sound_rule::silent;
  c.event_id = event_id;
  return c;
}

// The row with its tooltip: the control's name and what a click does.
constexpr control tip(const char* text, control c) {
  c.tip = text;
  return c;
}

// One click on a control; `point` where it fell, when the host says.
void press(const control& c, u32 flags, const abi::pixpoint* point);
void play(sound_rule rule);

// A right click by its bit; a repeat without a button bit counts as left.
constexpr bool right_click(u32 flags) { return (flags & abi::mouse_right_single) != 0; }

template <const control* Table, u32 I>
i32 CV_HOSTCALL on_click(abi::pixpoint* point, u32 flags) {
  press(Table[I], flags, point);
  return 0;
}

template <const control* Table, u32 I>
constexpr mouse_rect area_of() {
  constexpr const control& c = Table[I];
  if constexpr (c.how == kind::host_event) {
    return mouse_event_area(c.area.x, c.area.y, c.area.w, c.area.h, c.area.cursor, c.area.flags, c.event_id);
  } else {
    return mouse_area(c.area.x, c.area.y, c.area.w, c.area.h, c.area.cursor, c.area.flags, on_click<Table, I>);
  }
}

template <const control* Table, u32 N>
constexpr u32 tips_of() {
  u32 n = 0;
  for (u32 i = 0; i < N; ++i) n += Table[i].tip != nullptr ? 1 : 0;
  return n;
}

// The mouse list of a table of N rows, in row order (the first row takes a shared pixel),
// each area followed by its tooltip record: the host reads a tooltip record as the
// rectangle's before it. With `G` a gauge tooltip follows the parent record.
template <const control* Table, u32 N, u32 G = 0>
std::array<mouse_rect, N + G + tips_of<Table, N>() + 3> mouse_list_with(const char* gauge_tip) {
  std::array<mouse_rect, N + G + tips_of<Table, N>() + 3> list{};
  const auto areas = [&]<u32... I>(std::integer_sequence<u32, I...>) {
    return std::array<mouse_rect, N>{area_of<Table, I>()...};
  }(std::make_integer_sequence<u32, N>{});
  u32 at = 0;
  list[at++] = mouse_parent();
  if constexpr (G != 0) list[at++] = mouse_tooltip(gauge_tip);
  for (u32 i = 0; i < N; ++i) {
    list[at++] = areas[i];
    if (Table[i].tip != nullptr) list[at++] = mouse_tooltip(Table[i].tip);
  }
  list[at++] = mouse_end();
  list[at] = mouse_eol();
  return list;
}

template <const control* Table, u32 N>
auto mouse_list() {
  return mouse_list_with<Table, N>(nullptr);
}

// The same with the gauge's own tooltip ahead of its areas.
template <const control* Table, u32 N>
auto mouse_list(const char* gauge_tip) {
  return mouse_list_with<Table, N, 1>(gauge_tip);
}

}  // namespace cv::rows
