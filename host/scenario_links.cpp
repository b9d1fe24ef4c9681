// Scenario commands of the outside parts: `poke`, `title`, `atmosphere`, `ins`, and
// `expect sound` and `expect ins`.
#include <algorithm>
#include <cmath>
#include <vector>

#include "host/ins_unit.h"
#include "host/scenario_parts.h"
#include "host/soundlib/soundlib.h"
#include "links/offsets.h"
#include "module/host_tokens.h"

namespace cvhost {

namespace {

// poke OFFSET SIZE VALUE: SIZE is 1, 2, 4 or 8 for an integer (negative values are
// stored in two's complement; 8 bytes signed), or `double` / `float`.
scenario_step parse_poke(const scenario_args& a) {
  const long offset = a.integer(0, "offset", 0, offset_server::space_size - 1);
  const size_t kind = a.choice(1, "size", {"1", "2", "4", "8", "double", "float"});
  static constexpr uint32_t widths[] = {1, 2, 4, 8, 8, 4};
  const uint32_t width = widths[kind];
  if (static_cast<uint64_t>(offset) + width > offset_server::space_size)
    throw scenario_error("the value runs past the end of the offset space");
  const double value = a.number(2, "value");
  a.end(3);
  if (kind < 4) {
    const double low = -std::ldexp(1.0, static_cast<int>(8 * width - 1));
    // Eight bytes take signed values only: a double cannot say 2^64 - 1 exactly.
    const double high = width == 8 ? -low : std::ldexp(1.0, static_cast<int>(8 * width));
    if (value != std::floor(value) || value < low || value >= high)
      throw scenario_error("bad value '" + a.word(2, "") + "' for " + std::to_string(width) + " bytes");
  }
  const uint32_t at = static_cast<uint32_t>(offset);
  return [at, kind, value, said = a.word(0, "") + " " + a.word(1, "") + " " + a.word(2, "")](scenario_run& r) {
    offset_server& s = r.target().offsets();
    switch (kind) {
      case 0: s.poke<uint8_t>(at, static_cast<uint8_t>(static_cast<int64_t>(value))); break;
      case 1: s.poke<uint16_t>(at, static_cast<uint16_t>(static_cast<int64_t>(value))); break;
      case 2: s.poke<uint32_t>(at, static_cast<uint32_t>(static_cast<int64_t>(value))); break;
      case 3: s.poke<int64_t>(at, static_cast<int64_t>(value)); break;
      case 4: s.poke<double>(at, value); break;
      default: s.poke<float>(at, static_cast<float>(value)); break;
    }
    static constexpr uint32_t sizes[] = {1, 2, 4, 8, 8, 4};
    r.target().aircraft().pin_offset(at, sizes[kind]);
    r.log("poke " + said);
  };
}

scenario_step parse_title(const scenario_args& a) {
  const std::string text = a.word(0, "title text");
  a.end(1);
  if (text.size() >= offset_server::title_size) throw scenario_error("the title holds at most 79 characters");
  return [text](scenario_run& r) {
    r.target().offsets().poke_title(text);
    r.log("title \"" + text + "\"");
  };
}

// expect sound FILE [playing|played|stopped|starts N]: audible now (the default), started
// at least once since the host's sound log began (load or reset), not audible now, or
// started exactly N times since then.
scenario_step parse_expect_sound(const scenario_args& a) {
  const std::string file = a.word(0, "sound file");
  const size_t state = a.has(1) ? a.choice(1, "sound state", {"playing", "played", "stopped", "starts"}) : 0;
  const long count = state == 3 ? a.integer(2, "number of starts", 0, 1000000) : 0;
  a.end(state == 3 ? 3 : 2);
  return [file, state, count](scenario_run& r) {
    const int starts = cvsound::starts(file);
    const bool audible = cvsound::playing(file);
    switch (state) {
      case 0: r.check(audible, file + " playing", audible ? "playing" : "silent"); break;
      case 1: r.check(starts > 0, file + " played", starts > 0 ? "played" : "not started"); break;
      case 2: r.check(!audible, file + " stopped", audible ? "playing" : "silent"); break;
      default:
        r.check(starts == count, file + " started " + std::to_string(count) + " times",
                "started " + std::to_string(starts) + " times");
        break;
    }
  };
}

// atmosphere QNH | atmosphere off: the offset server reports a standard atmosphere over
// a sea-level pressure of QNH hectopascals, its ambient pressure (and the host's) following
// the host's altitude every frame. It lasts for the run that asked for it, and gives way
// to a `set` of the ambient pressure or a host reset.
constexpr int altitude_token = cv::token::altitude_ft;
constexpr int ambient_pressure_token = cv::token::ambient_pressure_raw;  // sixteenths of a hectopascal
constexpr uint32_t ambient_pressure_offset = cv::link::ambient_pressure_lbf.address;
constexpr uint32_t sea_level_pressure_offset = cv::link::sea_level_pressure.address;
constexpr double lbf_per_ft2_per_hpa = 2.08865377;

struct atmosphere_state {
  host* target = nullptr;
  scenario_run* owner = nullptr;
  double sea_level_hpa = 0.0;
  double ambient_token = 0.0;  // the ambient pressure as last set here
};
atmosphere_state atmosphere;
std::vector<const host*> atmosphere_hooked;

void apply_atmosphere(host& h) {
  const double ft = h.get(altitude_token);
  const double ratio = std::pow(std::max(1.0 - 6.875593019897966e-06 * ft, 0.0), 5.255876);
  const double ambient_hpa = atmosphere.sea_level_hpa * ratio;
  h.offsets().poke<double>(sea_level_pressure_offset, atmosphere.sea_level_hpa);
  h.offsets().poke<double>(ambient_pressure_offset, ambient_hpa * lbf_per_ft2_per_hpa);
  h.set(ambient_pressure_token, ambient_hpa * 16.0);
  atmosphere.ambient_token = h.get(ambient_pressure_token);
}

void atmosphere_frame(host& h) {
  if (atmosphere.owner == nullptr || atmosphere.target != &h) return;
  if (scenario_run::current() != atmosphere.owner || h.get(ambient_pressure_token) != atmosphere.ambient_token) {
    atmosphere.owner = nullptr;
    return;
  }
  apply_atmosphere(h);
}

scenario_step parse_atmosphere(const scenario_args& a) {
  const bool off = a.word(0, "sea-level pressure") == "off";
  const double hpa = off ? 0.0 : a.number(0, "sea-level pressure");
  a.end(1);
  if (!off && !(hpa >= 850.0 && hpa <= 1100.0))
    throw scenario_error("the sea-level pressure is given in hectopascals, 850 to 1100");
  return [off, hpa, said = a.word(0, "")](scenario_run& r) {
    host& h = r.target();
    if (off) {
      atmosphere.owner = nullptr;
      r.log("atmosphere off");
      return;
    }
    if (std::find(atmosphere_hooked.begin(), atmosphere_hooked.end(), &h) == atmosphere_hooked.end()) {
      atmosphere_hooked.push_back(&h);
      h.on_frame_end([&h](long) { atmosphere_frame(h); });
    }
    atmosphere = {&h, &r, hpa, 0.0};
    apply_atmosphere(h);
    r.log("atmosphere " + said);
  };
}

// The stand-in INS: `ins present|absent` puts unit 0 in or out of the shared area; from
// the first `ins` command on it serves the module's coupling requests every frame, as the
// INS gauge does. `ins record FLAG TRACK DIST XTK` writes its navigation record (track in
// degrees true, distance to go and cross-track in nm).
std::vector<const host*> ins_hooked;

void serve_ins_requests(host& h) {
  if (std::find(ins_hooked.begin(), ins_hooked.end(), &h) != ins_hooked.end()) return;
  ins_hooked.push_back(&h);
  h.on_frame_end([&h](long) { h.ins().serve_requests(0); });
}

scenario_step parse_ins(const scenario_args& a) {
  const size_t what = a.choice(0, "ins command", {"present", "absent", "record"});
  if (what < 2) {
    a.end(1);
    return [present = what == 0](scenario_run& r) {
      serve_ins_requests(r.target());
      r.target().ins().set_present(0, present);
      r.log(present ? "ins present" : "ins absent");
    };
  }
  const double flag = a.number(1, "valid flag");
  if (flag != std::floor(flag) || std::fabs(flag) > 2147483647.0)
    throw scenario_error("the valid flag is a 32-bit integer");
  const ins_record record{static_cast<int32_t>(flag), a.number(2, "track"), 0.0, a.number(3, "distance"), 0.0, 0.0,
                          a.number(4, "cross-track")};
  a.end(5);
  std::string said = "ins record";
  for (size_t i = 1; i < 5; ++i) said += " " + a.word(i, "");
  return [record, said](scenario_run& r) {
    serve_ins_requests(r.target());
    r.target().ins().write_record(0, record);
    r.log(said);
  };
}

// expect ins coupling STATE: both couplings of unit 0 are in that state (0 or 1).
scenario_step parse_expect_ins(const scenario_args& a) {
  a.choice(0, "ins expectation", {"coupling"});
  const long state = a.integer(1, "coupling state", 0, 1);
  a.end(2);
  return [state](scenario_run& r) {
    const int first = r.target().ins().coupling(0, 0), second = r.target().ins().coupling(0, 1);
    r.check(first == state && second == state, "ins coupling " + std::to_string(state),
            "couplings " + std::to_string(first) + " and " + std::to_string(second));
  };
}

}  // namespace

void register_outside_scenario_commands() {
  register_scenario_command("ins", scenario_step_kind::action, parse_ins);
  register_scenario_expectation("ins", parse_expect_ins);
  register_scenario_command("poke", scenario_step_kind::action, parse_poke);
  register_scenario_command("title", scenario_step_kind::action, parse_title);
  register_scenario_command("atmosphere", scenario_step_kind::action, parse_atmosphere);
  register_scenario_expectation("sound", parse_expect_sound);
}

}  // namespace cvhost
