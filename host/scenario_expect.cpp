// Expecting: what the panel shows, module and host variables, events and windows.
#include <cmath>
#include <optional>

#include "host/scenario_parts.h"

namespace cvhost {

namespace {

using namespace cv::abi;
using namespace scenario_detail;

scenario_step parse_expect_text(const scenario_args& a) {
  const std::string gauge = a.placed_gauge(0);
  const int index = a.element_index(1, gauge);
  if (a.target().element(gauge, index).kind != kind_string)
    throw scenario_error(element_label(gauge, index) + " shows no text");
  const std::string text = a.word(2, "text");
  a.end(3);
  return [gauge, index, text](scenario_run& r) {
    const element_view v = r.target().element(gauge, index);
    const std::string why = not_showing(r.target(), gauge, v);
    r.check(why.empty() && v.text == text, element_label(gauge, index) + " to show " + quoted(text),
            why.empty() ? quoted(v.text) : why);
  };
}

scenario_step parse_expect_shown(const scenario_args& a) {
  const std::string gauge = a.placed_gauge(0);
  const int index = a.element_index(1, gauge);
  const int kind = a.target().element(gauge, index).kind;
  if (kind == kind_string || kind == kind_static_image)
    throw scenario_error(element_label(gauge, index) + " is a " + kind_name(kind) + " and shows no value");
  const double value = a.number(2, "value");
  const double tolerance = a.tolerance(3, default_tolerance);
  return [gauge, index, value, tolerance](scenario_run& r) {
    const element_view v = r.target().element(gauge, index);
    const std::string why = not_showing(r.target(), gauge, v);
    r.check(why.empty() && within(v.value, value, tolerance),
            element_label(gauge, index) + " to show " + exact(value) + " (tol " + exact(tolerance) + ")",
            why.empty() ? exact(v.value) : why);
  };
}

scenario_step parse_expect_hidden(const scenario_args& a) {
  const std::string gauge = a.placed_gauge(0);
  const int index = a.element_index(1, gauge);
  const bool hidden = a.choice(2, "yes or no", {"yes", "no"}) == 0;
  a.end(3);
  return [gauge, index, hidden](scenario_run& r) {
    const bool now = r.target().element(gauge, index).hidden;
    r.check(now == hidden, element_label(gauge, index) + (hidden ? " hidden" : " not hidden"),
            now ? "hidden" : "not hidden");
  };
}

scenario_step parse_expect_var(const scenario_args& a) {
  const std::string name = a.module_variable(0);
  const double value = a.number(1, "value");
  const double tolerance = a.tolerance(2, default_tolerance);
  return [name, value, tolerance](scenario_run& r) {
    const double now = r.target().var_value(name);
    r.check(within(now, value, tolerance), name + " = " + exact(value) + " (tol " + exact(tolerance) + ")",
            exact(now));
  };
}

scenario_step parse_expect_host(const scenario_args& a) {
  const int token = a.token(0);
  const double value = a.number(1, "value");
  const double tolerance = a.tolerance(2, default_tolerance);
  return [token, value, tolerance](scenario_run& r) {
    const host& h = r.target();
    const double now = h.get(token);
    const bool bcd = h.is_bcd(token);
    auto say = [bcd](double v) {
      return bcd && v >= 0 && v < 4294967296.0 && v == std::floor(v) ? hex(static_cast<uint32_t>(v)) : exact(v);
    };
    r.check(within(now, value, tolerance),
            "token " + std::to_string(token) + " = " + say(value) + (bcd ? "" : " (tol " + exact(tolerance) + ")"),
            say(now));
  };
}

std::string describe(const host_event& e) {
  return hex(e.id) + " " + std::to_string(e.value) + " at " + seconds(e.frame) + (e.from_mouse ? " by mouse" : "");
}

scenario_step parse_expect_event(const scenario_args& a) {
  const uint32_t id = a.event(0);
  const std::optional<uint32_t> value = a.has(1) ? std::optional<uint32_t>(a.u32(1, "event value")) : std::nullopt;
  a.end(2);
  return [id, value](scenario_run& r) {
    bool found = false;
    std::string seen;
    for (const host_event& e : r.recent_events()) {
      if (e.id != id) continue;
      if (!value || e.value == *value) found = true;
      seen += (seen.empty() ? "" : ", ") + std::to_string(e.value);
    }
    r.check(found, "event " + hex(id) + (value ? " with " + std::to_string(*value) : ""),
            seen.empty() ? "no " + hex(id) + " event" : hex(id) + " with " + seen);
  };
}

scenario_step parse_expect_no_event(const scenario_args& a) {
  const uint32_t id = a.event(0);
  a.end(1);
  return [id](scenario_run& r) {
    const host_event* first = nullptr;
    for (const host_event& e : r.recent_events()) {
      if (e.id == id) {
        first = &e;
        break;
      }
    }
    r.check(first == nullptr, "no event " + hex(id), first == nullptr ? "none" : describe(*first));
  };
}

scenario_step parse_expect_window(const scenario_args& a) {
  const std::string title = a.window(0);
  const bool open = a.choice(1, "window state", {"open", "closed"}) == 0;
  a.end(2);
  return [title, open](scenario_run& r) {
    const bool now = r.target().window_visible(title);
    r.check(now == open, "window " + title + (open ? " open" : " closed"), now ? "open" : "closed");
  };
}

}  // namespace

void register_expecting_commands() {
  register_scenario_expectation("text", parse_expect_text);
  register_scenario_expectation("shown", parse_expect_shown);
  register_scenario_expectation("hidden", parse_expect_hidden);
  register_scenario_expectation("var", parse_expect_var);
  register_scenario_expectation("host", parse_expect_host);
  register_scenario_expectation("event", parse_expect_event);
  register_scenario_expectation("no-event", parse_expect_no_event);
  register_scenario_expectation("window", parse_expect_window);
}

}  // namespace cvhost
