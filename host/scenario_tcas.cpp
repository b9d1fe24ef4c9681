// Scenario commands of the TCAS gauge and other gauges' named variables:
// `tcas present|absent` and `expect named`.
#include <optional>
#include <string>

#include "host/scenario_parts.h"

namespace cvhost {

namespace {

using namespace scenario_detail;

// tcas present [TYPE] | tcas absent: the TCAS gauge publishes its four variables, each
// 0, in TYPE (sint32 unless said; moved when already published), or
// withdraws them and keeps what they last held.
scenario_step parse_tcas(const scenario_args& a) {
  const bool present = a.choice(0, "present or absent", {"present", "absent"}) == 0;
  const named_type* type = find_named_type("sint32");
  if (present && a.has(1)) {
    type = find_named_type(a.word(1, "type"));
    if (type == nullptr) throw scenario_error("bad type '" + a.word(1, "") + "' (" + named_type_words() + ")");
    a.end(2);
  } else {
    a.end(1);
  }
  return [present, type](scenario_run& r) {
    host& h = r.target();
    if (present) {
      h.tcas().publish(h, *type);
      r.log(std::string("tcas present ") + type->word);
    } else {
      h.tcas().withdraw(h);
      r.log("tcas absent");
    }
  };
}

// expect named NAME COMPARISON: a named variable as the gauge that owns it sees it, read
// in the type it was published in; the TCAS gauge's own also while it is absent.
scenario_step parse_expect_named(const scenario_args& a) {
  const std::string name = a.word(0, "named variable");
  scenario_comparison c;
  end_comparison(a, parse_comparison(a, 1, c), c);
  return [name, c](scenario_run& r) {
    host& h = r.target();
    const std::string wanted = name + " " + c.said(h, exact);
    const named_variable* v = h.named(name);
    const std::optional<double> value = v != nullptr ? named_value(v->address, v->type) : h.tcas().value(name);
    std::string got = "not published";
    if (value) {
      got = exact(*value) + (v != nullptr ? "" : " (unpublished)");
    } else if (v != nullptr) {
      got = "published as type " + std::to_string(v->type) + ", which holds no plain number";
    }
    const bool overrun = h.tcas().overrun(name);
    if (overrun) got += ", and a write ran past the variable";
    r.check(value && !overrun && c.holds(*value, h), wanted, got);
  };
}

}  // namespace

void register_tcas_scenario_commands() {
  register_scenario_command("tcas", scenario_step_kind::action, parse_tcas);
  register_scenario_expectation("named", parse_expect_named);
}

}  // namespace cvhost
