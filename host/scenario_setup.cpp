// Setting up: the aircraft's starting state, host variables and module variables.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/scenario_parts.h"

namespace cvhost {

namespace {

using namespace scenario_detail;

scenario_step parse_seed(const scenario_args& a) {
  const uint32_t n = a.u32(0, "seed");
  a.end(1);
  return [n](scenario_run& r) {
    r.target().seed(n);
    r.log("seed " + std::to_string(n));
  };
}

// start [cold-and-dark|ready-to-taxi|final-approach]: bare, the gauges start on the host as
// it stands; with a state, the simulator's aircraft is loaded in it first and flies from then on.
scenario_step parse_start(const scenario_args& a) {
  cvair::start_state state = cvair::start_state::today;
  if (a.has(0) && !cvair::parse_start_state(a.word(0, "start state"), state))
    throw scenario_error("unknown start state '" + a.word(0, "") + "' (cold-and-dark, ready-to-taxi, final-approach)");
  a.end(state == cvair::start_state::today ? 0 : 1);
  return [state](scenario_run& r) {
    if (state == cvair::start_state::today) {
      r.log("start");
      r.target().start();
    } else {
      r.log(std::string("start ") + cvair::start_state_name(state));
      start_in_state(r.target(), state);
    }
    r.observe();
  };
}

scenario_step parse_set(const scenario_args& a) {
  const int token = a.token(0);
  const double value = a.number(1, "value");
  a.end(2);
  return [token, value](scenario_run& r) {
    r.target().set(token, value);
    r.target().aircraft().pin_token(token);
    r.log("set " + std::to_string(token) + " = " + brief(value));
  };
}

scenario_step parse_bcd(const scenario_args& a) {
  const int token = a.token(0);
  const uint32_t word = a.u32(1, "BCD word");
  for (uint32_t rest = word; rest != 0; rest >>= 4) {
    if ((rest & 0xF) > 9) throw scenario_error(hex(word) + " is not a binary-coded decimal word");
  }
  a.end(2);
  return [token, word](scenario_run& r) {
    r.target().set_bcd(token, word);
    r.target().aircraft().pin_token(token);
    r.log("bcd " + std::to_string(token) + " = " + hex(word));
  };
}

scenario_step parse_ramp(const scenario_args& a) {
  const int token = a.token(0);
  const double target = a.number(1, "target value");
  if (a.word(2, "'over'") != "over")
    throw scenario_error("expected 'over' before the time, not '" + a.word(2, "") + "'");
  const long frames = a.frames(3);
  a.end(4);
  return [token, target, frames](scenario_run& r) {
    r.target().ramp(token, target, static_cast<double>(frames) / frames_per_second);
    r.target().aircraft().pin_token(token);
    r.log("ramp " + std::to_string(token) + " to " + brief(target) + " over " + duration(frames));
  };
}

scenario_step parse_var(const scenario_args& a) {
  const std::string name = a.module_variable(0);
  const double value = a.number(1, "value");
  a.end(2);
  return [name, value](scenario_run& r) {
    r.target().set_var(name, value);
    r.log("var " + name + " = " + brief(value));
  };
}

scenario_step parse_window(const scenario_args& a) {
  const std::string title = a.window(0);
  const bool open = a.choice(1, "window state", {"open", "closed"}) == 0;
  a.end(2);
  return [title, open](scenario_run& r) {
    r.target().set_window_visible(title, open);
    r.observe();
  };
}

// clock HH:MM:SS starts the host's clock there; clock off stops it.
scenario_step parse_clock(const scenario_args& a) {
  const std::string& w = a.word(0, "time of day (HH:MM:SS) or 'off'");
  a.end(1);
  if (w == "off") {
    return [](scenario_run& r) {
      r.target().stop_clock();
      r.log("clock off");
    };
  }
  int h = -1, m = -1, sec = -1;
  char tail = 0;
  const bool shaped = w.size() == 8 && w[2] == ':' && w[5] == ':' &&
                      std::sscanf(w.c_str(), "%2d:%2d:%2d%c", &h, &m, &sec, &tail) == 3 &&
                      std::all_of(w.begin(), w.end(), [](char c) { return c == ':' || (c >= '0' && c <= '9'); });
  if (!shaped || h > 23 || m > 59 || sec > 59)
    throw scenario_error("bad time of day '" + w + "' (HH:MM:SS, 00:00:00 to 23:59:59, or 'off')");
  const long at = h * 3600L + m * 60L + sec;
  return [at, w](scenario_run& r) {
    r.target().start_clock(at);
    r.log("clock " + w);
  };
}

scenario_step parse_reset(const scenario_args& a) {
  a.end(0);
  return [](scenario_run& r) {
    r.reset_host();
    r.log("reset");
  };
}

// behaviour 0xID off: the host does nothing more with the event than log it.
scenario_step parse_behaviour(const scenario_args& a) {
  const uint32_t id = a.event(0);
  a.choice(1, "behaviour state", {"off"});
  a.end(2);
  if (!a.target().has_event_behaviour(id)) throw scenario_error("the host does nothing with event " + hex(id));
  return [id](scenario_run& r) {
    r.target().set_event_behaviour(id, {});
    r.log("behaviour " + hex(id) + " off");
  };
}

}  // namespace

void start_in_state(host& h, cvair::start_state state) {
  if (h.running()) h.stop();
  h.aircraft().begin(h, state);
  h.start();
  h.aircraft().begin_module(h);
}

void register_setting_up_commands() {
  using k = scenario_step_kind;
  register_scenario_command("seed", k::action, parse_seed);
  register_scenario_command("start", k::action, parse_start);
  register_scenario_command("set", k::action, parse_set);
  register_scenario_command("bcd", k::action, parse_bcd);
  register_scenario_command("ramp", k::action, parse_ramp);
  register_scenario_command("var", k::action, parse_var);
  register_scenario_command("window", k::action, parse_window);
  register_scenario_command("clock", k::action, parse_clock);
  register_scenario_command("reset", k::action, parse_reset);
  register_scenario_command("behaviour", k::action, parse_behaviour);
}

}  // namespace cvhost
