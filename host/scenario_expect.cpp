// Expecting: what the panel shows, module and host variables, events and windows.
#include <cmath>
#include <optional>
#include <set>

#include "host/scenario_parts.h"

namespace cvhost {

void scenario_detail::end_comparison(const scenario_args& a, size_t next, const scenario_comparison& c) {
  if (a.has(next) && (c.op == scenario_comparison::eq || c.op == scenario_comparison::ne) && !c.tolerance_written)
    throw scenario_error("expected 'tol' or the end of the line, not '" + a.word(next, "") + "'");
  a.end(next);
}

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
    r.check(why.empty() && v.text == text, element_label(gauge, index) + " to show " + in_quotes(text),
            why.empty() ? in_quotes(v.text) : why);
  };
}

// expect shown GAUGE INDEX [y] COMPARISON: the element's value (a slider's, moving
// image's or sprite's x), or with `y` its y.
scenario_step parse_expect_shown(const scenario_args& a) {
  const std::string gauge = a.placed_gauge(0);
  const int index = a.element_index(1, gauge);
  const int kind = a.target().element(gauge, index).kind;
  if (kind == kind_string || kind == kind_static_image)
    throw scenario_error(element_label(gauge, index) + " is a " + kind_name(kind) + " and shows no value");
  const bool y = a.has(2) && a.word(2, "") == "y";
  if (y && kind != kind_slider && kind != kind_moving_image && kind != kind_sprite)
    throw scenario_error(element_label(gauge, index) + " has no y: it is no slider, moving image or sprite");
  scenario_comparison c;
  end_comparison(a, parse_comparison(a, y ? 3 : 2, c), c);
  return [gauge, index, c, y](scenario_run& r) {
    const element_view v = r.target().element(gauge, index);
    const std::string why = not_showing(r.target(), gauge, v);
    const double shown = y ? v.y : v.value;
    std::string wanted = c.said(r.target(), exact);
    if (c.op == scenario_comparison::eq) wanted = wanted.substr(2);
    r.check(why.empty() && c.holds(shown, r.target()),
            element_label(gauge, index) + " to show " + (y ? "y " : "") + wanted, why.empty() ? exact(shown) : why);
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

// How a host variable's value is written: radio tokens as their BCD words.
std::function<std::string(double)> wording(const host& h, const scenario_source& source) {
  const bool bcd = source.kind == scenario_source::host_token && h.is_bcd(source.token);
  return [bcd](double v) {
    return bcd && v >= 0 && v < 4294967296.0 && v == std::floor(v) ? hex(static_cast<uint32_t>(v)) : exact(v);
  };
}

scenario_step expect_source(const scenario_args& a, const scenario_source& source, size_t at) {
  scenario_comparison c;
  end_comparison(a, parse_comparison(a, at, c), c);
  return [source, c](scenario_run& r) {
    host& h = r.target();
    const double now = source.read(h);
    const auto say = wording(h, source);
    const bool bcd = source.kind == scenario_source::host_token && h.is_bcd(source.token);
    r.check(c.holds(now, h), source.label() + " " + c.said(h, say, !bcd), say(now));
  };
}

scenario_step parse_expect_var(const scenario_args& a) {
  scenario_source source;
  source.name = a.module_variable(0);
  return expect_source(a, source, 1);
}

scenario_step parse_expect_host(const scenario_args& a) {
  scenario_source source;
  source.kind = scenario_source::host_token;
  source.token = a.token(0);
  return expect_source(a, source, 1);
}

// expect offset OFFSET SIZE VALUE: what the module's next read of the offset would see.
scenario_step parse_expect_offset(const scenario_args& a) {
  scenario_source source;
  source.kind = scenario_source::offset;
  source.size = parse_offset(a, 0, source.at);
  return expect_source(a, source, 2);
}

// expect written OFFSET SIZE [VALUE]: the module wrote the offset (with such a value) since
// the previous group of expectations.
scenario_step parse_expect_written(const scenario_args& a) {
  uint32_t at = 0;
  const size_t size = parse_offset(a, 0, at);
  std::optional<scenario_comparison> c;
  if (a.has(2)) {
    c.emplace();
    end_comparison(a, parse_comparison(a, 2, *c), *c);
  }
  return [at, size, c](scenario_run& r) {
    const uint32_t width = offset_sizes[size].width;
    bool found = false;
    std::vector<double> seen;
    for (const offset_access& w : r.recent_offset_accesses()) {
      if (!w.write || w.offset > at || uint64_t{w.offset} + w.bytes.size() < uint64_t{at} + width) continue;
      const double v = offset_value(w.bytes.data() + (at - w.offset), size);
      if (!c || c->holds(v, r.target())) found = true;
      if (seen.empty() || !same(seen.back(), v)) seen.push_back(v);
    }
    std::string got = seen.empty() ? "no write" : "written";
    for (size_t i = 0; i < seen.size() && i < 8; ++i) got += (i == 0 ? " " : ", ") + exact(seen[i]);
    if (seen.size() > 8) got += " ...";
    const std::string place = "offset " + hex(at) + " " + offset_sizes[size].word;
    // Appended piece by piece: gcc 12 at -O3 takes the one-expression form for an
    // overlapping copy (-Wrestrict).
    std::string said = place + " written";
    if (c) {
      said += ' ';
      said += c->said(r.target(), exact);
    }
    r.check(found, said, got);
  };
}

// expect max SOURCE OP VALUE over TIME (and min): lets the time pass, and checks the
// largest (smallest) value the frames gave.
scenario_step parse_expect_extreme(const scenario_args& a, bool largest) {
  scenario_source source;
  size_t i = parse_source(a, 0, source, false);
  scenario_comparison c;
  i = parse_comparison(a, i, c);
  if (a.word(i, "'over'") != "over")
    throw scenario_error("expected 'over' before the time, not '" + a.word(i, "") + "'");
  const long frames = a.frames(i + 1);
  if (frames < 1) throw scenario_error("the stretch of time is at least one frame");
  a.end(i + 2);
  return [source, c, frames, largest](scenario_run& r) {
    host& h = r.target();
    const char* which = largest ? "max" : "min";
    r.log("run " + duration(frames) + " for the " + which + " of " + source.label());
    double extreme = std::nan("");
    long at = 0;
    r.run_frames(frames, [&] {
      const double v = source.read(h);
      if (std::isnan(extreme) || (largest ? v > extreme : v < extreme)) {
        extreme = v;
        at = h.frame();
      }
      return false;
    });
    r.check(c.holds(extreme, h),
            std::string(which) + " of " + source.label() + " " + c.said(h, exact) + " over " + duration(frames),
            exact(extreme) + " at " + seconds(at));
  };
}

std::string describe(const host_event& e) {
  return hex(e.id) + " " + std::to_string(e.value) + " at " + seconds(e.frame) + (e.from_mouse ? " by mouse" : "");
}

// expect event 0xID [VALUE] [times N | every frame]
scenario_step parse_expect_event(const scenario_args& a) {
  const uint32_t id = a.event(0);
  size_t i = 1;
  std::optional<uint32_t> value;
  if (a.has(i) && a.word(i, "") != "times" && a.word(i, "") != "every") value = a.u32(i++, "event value");
  enum { once, times, every_frame } how = once;
  long count = 0;
  if (a.has(i) && (a.word(i, "") == "times" || a.word(i, "") == "every")) {
    if (a.word(i, "") == "times") {
      how = times;
      count = a.integer(i + 1, "count", 0, 100000000);
    } else {
      how = every_frame;
      a.choice(i + 1, "'frame' after 'every'", {"frame"});
    }
    i += 2;
  }
  a.end(i);
  return [id, value, how, count](scenario_run& r) {
    long matched = 0;
    std::string seen;
    std::set<long> frames;
    for (const host_event& e : r.recent_events()) {
      if (e.id != id) continue;
      if (!value || e.value == *value) {
        ++matched;
        frames.insert(e.frame);
      }
      if (seen.size() < 200) seen += (seen.empty() ? "" : ", ") + std::to_string(e.value);
    }
    const std::string what = "event " + hex(id) + (value ? " with " + std::to_string(*value) : "");
    if (how == times) {
      r.check(matched == count, what + " sent " + std::to_string(count) + " times", std::to_string(matched) + " times");
      return;
    }
    if (how == every_frame) {
      const long first = r.window_frame() + 1, last = r.target().frame();
      long missing = 0, first_missing = 0;
      for (long f = first; f <= last; ++f) {
        if (frames.count(f) != 0) continue;
        if (missing++ == 0) first_missing = f;
      }
      const long span = last - first + 1;
      r.check(span > 0 && missing == 0, what + " in every frame",
              span <= 0 ? "no frame run"
                        : "missing in " + std::to_string(missing) + " of " + std::to_string(span) +
                              " frames, first at " + seconds(first_missing));
      return;
    }
    r.check(matched > 0, what, seen.empty() ? "no " + hex(id) + " event" : hex(id) + " with " + seen);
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
  register_scenario_expectation("offset", parse_expect_offset);
  register_scenario_expectation("written", parse_expect_written);
  register_scenario_expectation("max", [](const scenario_args& a) { return parse_expect_extreme(a, true); });
  register_scenario_expectation("min", [](const scenario_args& a) { return parse_expect_extreme(a, false); });
}

}  // namespace cvhost
