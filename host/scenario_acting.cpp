// Acting: the passing of time and notes in the log (the mouse has its own file).
#include "host/scenario_parts.h"

namespace cvhost {

namespace {

using namespace cv::abi;
using namespace scenario_detail;

scenario_step parse_run(const scenario_args& a) {
  const long frames = a.frames(0);
  a.end(1);
  return [frames](scenario_run& r) {
    r.log("run " + duration(frames));
    r.run_frames(frames);
  };
}

scenario_step parse_log(const scenario_args& a) {
  std::string text = a.word(0, "text");
  // The words are joined again with single blanks. Since the loop takes every argument, there is
  // no end check.
  for (size_t i = 1; i < a.size(); ++i) text += " " + a.word(i, "text");
  return [text](scenario_run& r) { r.log(text); };
}

// wait until SOURCE COMPARISON within TIME: frames run until it holds (checked before
// each); it fails when the time passes first.
scenario_step parse_wait(const scenario_args& a) {
  a.choice(0, "'until'", {"until"});
  scenario_source source;
  // The source may take several words, so each parser returns the index after its last word and
  // the next one starts there.
  size_t i = parse_source(a, 1, source, false);
  scenario_comparison c;
  i = parse_comparison(a, i, c);
  if (a.word(i, "'within'") != "within")
    throw scenario_error("expected 'within' before the time, not '" + a.word(i, "") + "'");
  const long frames = a.frames(i + 1);
  a.end(i + 2);
  return [source, c, frames](scenario_run& r) {
    host& h = r.target();
    const std::string what = source.label() + " " + c.said(h, exact);
    const long began = h.frame();
    // A condition that already holds runs no frame: the "wait until" line is left out and the log
    // says it held after zero time.
    bool held = c.holds(source.read(h), h);
    if (!held) {
      r.log("wait until " + what + ", at most " + duration(frames));
      // The callback stores its result in `held` as well as returning it, so the code below knows
      // whether the frames ended by success or by time running out.
      r.run_frames(frames, [&] { return held = c.holds(source.read(h), h); });
    }
    if (held) r.log("held after " + seconds(h.frame() - began) + ", at frame " + std::to_string(h.frame()));
    r.check(held, what + " within " + duration(frames), exact(source.read(h)) + " at the end");
  };
}

}  // namespace

void register_acting_commands() {
  using k = scenario_step_kind;
  register_scenario_command("run", k::action, parse_run);
  register_scenario_command("log", k::note, parse_log);
  register_scenario_command("wait", k::action, parse_wait);
}

}  // namespace cvhost
