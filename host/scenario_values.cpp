#include <cmath>
#include <cstring>

#include "host/scenario_parts.h"

namespace cvhost::scenario_detail {

const offset_size offset_sizes[9] = {
    {"1", 1, false, false}, {"2", 2, false, false},     {"4", 4, false, false},
    {"8", 8, true, false},  {"double", 8, false, true}, {"float", 4, false, true},
    {"s1", 1, true, false}, {"s2", 2, true, false},     {"s4", 4, true, false},
};

size_t parse_offset(const scenario_args& a, size_t i, uint32_t& at) {
  const long offset = a.integer(i, "offset", 0, offset_server::space_size - 1);
  const size_t size = a.choice(i + 1, "size", {"1", "2", "4", "8", "double", "float", "s1", "s2", "s4"});
  if (static_cast<uint64_t>(offset) + offset_sizes[size].width > offset_server::space_size)
    throw scenario_error("the value runs past the end of the offset space");
  at = static_cast<uint32_t>(offset);
  return size;
}

double offset_value(const uint8_t* bytes, size_t size) {
  const offset_size& s = offset_sizes[size];
  if (s.is_real) {
    if (s.width == 8) {
      double d;
      std::memcpy(&d, bytes, 8);
      return d;
    }
    float f;
    std::memcpy(&f, bytes, 4);
    return f;
  }
  uint64_t u = 0;
  std::memcpy(&u, bytes, s.width);  // the offset space is little-endian, as the simulator's
  if (!s.is_signed || s.width == 8)
    return s.width == 8 ? static_cast<double>(static_cast<int64_t>(u)) : static_cast<double>(u);
  const uint64_t sign = uint64_t{1} << (8 * s.width - 1);
  return u & sign ? static_cast<double>(static_cast<int64_t>(u) - static_cast<int64_t>(sign << 1))
                  : static_cast<double>(u);
}

double scenario_source::read(host& h) const {
  switch (kind) {
    case module_variable: return h.var_value(name);
    case host_token: return h.get(token);
    case offset: {
      uint8_t bytes[8] = {};
      for (uint32_t b = 0; b < offset_sizes[size].width; ++b) bytes[b] = h.offsets().peek<uint8_t>(at + b);
      return offset_value(bytes, size);
    }
  }
  return std::nan("");
}

std::string scenario_source::label() const {
  switch (kind) {
    case module_variable: return name;
    case host_token: return "token " + std::to_string(token);
    case offset: return "offset " + hex(at) + " " + offset_sizes[size].word;
  }
  return "";
}

size_t parse_source(const scenario_args& a, size_t i, scenario_source& out, bool bare_names) {
  const std::string& w = a.word(i, "var, host or offset");
  if (w == "var") {
    out.kind = scenario_source::module_variable;
    out.name = a.module_variable(i + 1);
    return i + 2;
  }
  if (w == "host") {
    out.kind = scenario_source::host_token;
    out.token = a.token(i + 1);
    return i + 2;
  }
  if (w == "offset") {
    out.kind = scenario_source::offset;
    out.size = parse_offset(a, i + 1, out.at);
    return i + 3;
  }
  if (!bare_names) throw scenario_error("expected var, host or offset, not '" + w + "'");
  out.kind = scenario_source::module_variable;
  out.name = a.module_variable(i);
  return i + 1;
}

namespace {

bool is_source_word(const std::string& w) { return w == "var" || w == "host" || w == "offset"; }

size_t parse_tolerance(const scenario_args& a, size_t i, scenario_comparison& out) {
  if (!a.has(i) || a.word(i, "") != "tol") return i;
  const double t = a.number(i + 1, "tolerance");
  if (!(t >= 0) || !std::isfinite(t)) throw scenario_error("bad tolerance '" + a.word(i + 1, "") + "'");
  out.tolerance = t;
  out.has_tolerance = out.tolerance_written = true;
  return i + 2;
}

}  // namespace

size_t parse_comparison(const scenario_args& a, size_t i, scenario_comparison& out) {
  static const char* const ops[] = {"=", "!=", "<", "<=", ">", ">="};
  static const scenario_comparison::op_t op_of[] = {scenario_comparison::eq, scenario_comparison::ne,
                                                    scenario_comparison::lt, scenario_comparison::le,
                                                    scenario_comparison::gt, scenario_comparison::ge};
  const std::string& w = a.word(i, "value");
  if (w == "between") {
    out.op = scenario_comparison::between;
    out.value = a.number(i + 1, "lower bound");
    out.upper = a.number(i + 2, "upper bound");
    if (!(out.value <= out.upper)) throw scenario_error("the lower bound is above the upper one");
    return i + 3;
  }
  for (size_t k = 0; k < std::size(ops); ++k) {
    if (w != ops[k]) continue;
    out.op = op_of[k];
    size_t next = i + 2;
    if (a.has(i + 1) && is_source_word(a.word(i + 1, ""))) {
      out.other.emplace();
      next = parse_source(a, i + 1, *out.other, false);
    } else {
      out.value = a.number(i + 1, "value");
    }
    if (out.op == scenario_comparison::eq || out.op == scenario_comparison::ne) return parse_tolerance(a, next, out);
    return next;
  }
  out.op = scenario_comparison::eq;
  out.value = a.number(i, "value");
  out.has_tolerance = true;
  return parse_tolerance(a, i + 1, out);
}

bool scenario_comparison::holds(double got, host& h) const {
  const double v = other ? other->read(h) : value;
  switch (op) {
    case eq: return within(got, v, tolerance);
    case ne: return !within(got, v, tolerance);
    case lt: return got < v;
    case le: return got <= v;
    case gt: return got > v;
    case ge: return got >= v;
    case between: return got >= value && got <= upper;
  }
  return false;
}

std::string scenario_comparison::said(host& h, const std::function<std::string(double)>& say,
                                      bool show_tolerance) const {
  static const char* const words[] = {"=", "!=", "<", "<=", ">", ">="};
  if (op == between) return "between " + say(value) + " and " + say(upper);
  std::string out = std::string(words[op]) + " ";
  out += other ? other->label() + " (" + say(other->read(h)) + ")" : say(value);
  if ((op == eq || op == ne) && has_tolerance && show_tolerance) out += " (tol " + exact(tolerance) + ")";
  return out;
}

}  // namespace cvhost::scenario_detail
