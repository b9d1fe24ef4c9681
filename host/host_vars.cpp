// The simulator's variables: host tokens with their ramps and clock, the module's
// variables by name, and the named variables gauges publish to one another.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "host/host.h"
#include "module/host_tokens.h"
#include "state/state.h"

namespace cvhost {

using namespace cv::abi;

namespace {

constexpr long seconds_per_day = 86400;
// A mid-latitude day, sunrise to dusk, the hours the simulator draws its panels untinted.
constexpr double first_day_hour = 6.0;
constexpr double first_night_hour = 20.0;

bool is_clock_token(int token) {
  return token == cv::token::clock_hours || token == cv::token::clock_minutes || token == cv::token::clock_seconds;
}

// The host's digit displays show its radios' active words.
int digit_display_source(int token) {
  switch (token) {
    case cv::token::com1_digit_display_bcd: return cv::token::com1_active_freq_bcd;
    case cv::token::com2_digit_display_bcd: return cv::token::com2_active_freq_bcd;
    case cv::token::nav1_digit_display_bcd: return cv::token::nav1_active_freq_bcd;
    case cv::token::nav2_digit_display_bcd: return cv::token::nav2_active_freq_bcd;
    default: return token;
  }
}

}  // namespace

void host::start_clock(long seconds_of_day) {
  clock_running_ = true;
  clock_given_ = true;
  clock_start_second_ = ((seconds_of_day % seconds_per_day) + seconds_per_day) % seconds_per_day;
  clock_start_frame_ = frame_;
  for (int token : {cv::token::clock_hours, cv::token::clock_minutes, cv::token::clock_seconds}) ramps_.erase(token);
  show_clock();
}

void host::advance_tokens() {
  // A ramp that has arrived is done with: it goes, so a frame walks only live ones.
  for (auto it = ramps_.begin(); it != ramps_.end();) {
    ramp_state& r = it->second;
    if (r.done < r.frames) {
      ++r.done;
      store(it->first, r.start + (r.target - r.start) * static_cast<double>(r.done) / static_cast<double>(r.frames));
    }
    it = r.done >= r.frames ? ramps_.erase(it) : std::next(it);
  }
  if (clock_running_) show_clock();
}

void host::show_clock() {
  const long now = (clock_start_second_ + (frame_ - clock_start_frame_) / frames_per_second) % seconds_per_day;
  store(cv::token::clock_hours, static_cast<double>(now / 3600));
  store(cv::token::clock_minutes, static_cast<double>(now / 60 % 60));
  store(cv::token::clock_seconds, static_cast<double>(now % 60));
}

bool host::night() const {
  if (!clock_given_) return false;
  const double hour = get(cv::token::clock_hours);
  return hour < first_day_hour || hour >= first_night_hour;
}

void host::store(int token, double value) {
  vars_[token] = value;
  if (token >= 0 && token < flat_tokens) flat_values_[static_cast<size_t>(token)] = value;
}

void host::set(int token, double value) {
  if (is_clock_token(token)) {
    clock_running_ = false;
    clock_given_ = true;
  }
  ramps_.erase(token);
  store(token, value);
}

double host::get(int token) const {
  if (token >= 0 && token < flat_tokens) return flat_values_[static_cast<size_t>(token)];
  auto it = vars_.find(token);
  return it == vars_.end() ? 0.0 : it->second;
}

void host::mark_bcd(int token) {
  bcd_tokens_.insert(token);
  if (token >= 0 && token < flat_tokens) flat_bcd_[static_cast<size_t>(token)] = 1;
}

void host::set_bcd(int token, uint32_t bcd) {
  mark_bcd(token);
  set(token, static_cast<double>(bcd));
}

uint32_t host::get_bcd(int token) const {
  const double v = get(token);
  return v > 0 && v < 4294967296.0 ? static_cast<uint32_t>(v) : 0u;
}

void host::ramp(int token, double target, double seconds) {
  if (is_clock_token(token)) {
    clock_running_ = false;
    clock_given_ = true;
  }
  const long frames = std::max(1L, std::lround(seconds * frames_per_second));
  ramps_[token] = {get(token), target, frames, 0};
}

void host::lookup_other(module_var* var) {
  var->var_old = var->var_value;
  if (is_bcd(var->id)) {
    var->var_type = var_type_uint32;
    var->var_value.n = 0;
    var->var_value.d = get_bcd(digit_display_source(var->id));
  } else {
    var->var_type = var_type_float64;
    var->var_value.n = get(var->id);
  }
}

bool host::has_var(const std::string& name) const {
  if (module_.access == nullptr) return false;
  for (uint32_t i = 0; i < module_.access->state_table_size; ++i) {
    if (name == module_.access->state_table[i].name) return true;
  }
  return false;
}

namespace {
const cv::state_var* find_var(const loaded_module& m, const std::string& name) {
  if (m.access == nullptr) return nullptr;
  for (uint32_t i = 0; i < m.access->state_table_size; ++i) {
    if (name == m.access->state_table[i].name) return &m.access->state_table[i];
  }
  return nullptr;
}
}  // namespace

double host::var_value(const std::string& name) const {
  const cv::state_var* v = find_var(module_, name);
  if (v == nullptr) {
    const_cast<host*>(this)->violations_.push_back("no module variable named " + name);
    return std::nan("");
  }
  switch (v->kind) {
    case cv::state_kind::k_u8: return *static_cast<const uint8_t*>(v->address);
    case cv::state_kind::k_u16: return *static_cast<const uint16_t*>(v->address);
    case cv::state_kind::k_u32: return *static_cast<const uint32_t*>(v->address);
    case cv::state_kind::k_i16: return *static_cast<const int16_t*>(v->address);
    case cv::state_kind::k_i32: return *static_cast<const int32_t*>(v->address);
    case cv::state_kind::k_f64: return *static_cast<const double*>(v->address);
    case cv::state_kind::k_ptr: return *static_cast<void* const*>(v->address) != nullptr ? 1.0 : 0.0;
  }
  return std::nan("");
}

void host::set_var(const std::string& name, double value) {
  const cv::state_var* v = find_var(module_, name);
  if (v == nullptr) {
    violations_.push_back("no module variable named " + name);
    return;
  }
  switch (v->kind) {
    case cv::state_kind::k_u8: *static_cast<uint8_t*>(v->address) = cv::saturate<uint8_t>(value); break;
    case cv::state_kind::k_u16: *static_cast<uint16_t*>(v->address) = cv::saturate<uint16_t>(value); break;
    case cv::state_kind::k_u32: *static_cast<uint32_t*>(v->address) = cv::saturate<uint32_t>(value); break;
    case cv::state_kind::k_i16: *static_cast<int16_t*>(v->address) = cv::saturate<int16_t>(value); break;
    case cv::state_kind::k_i32: *static_cast<int32_t*>(v->address) = cv::saturate<int32_t>(value); break;
    case cv::state_kind::k_f64: *static_cast<double*>(v->address) = value; break;
    case cv::state_kind::k_ptr: violations_.push_back("cannot set pointer variable " + name); break;
  }
}

void host::publish_named(const std::string& name, void* address, int32_t type) { named_[name] = {address, type}; }

void host::withdraw_named(const std::string& name) { named_.erase(name); }

void host::initialize_by_name(module_var* var, const char* name) {
  if (var == nullptr || name == nullptr) return;
  const std::string_view key(name);
  if (bound_names_.find(key) == bound_names_.end()) bound_names_.emplace(key);
  auto it = named_.find(key);
  if (it == named_.end()) {
    var->var_ptr = nullptr;
    return;
  }
  var->var_ptr = it->second.address;
  var->var_type = it->second.type;
}

void host::register_by_name(void* var, int32_t type, const char* name) {
  if (name == nullptr) return;
  named_[name] = {var, type};
  module_registered_.insert(name);
}

void host::unregister_by_name(const char* name) {
  if (name == nullptr) return;
  unregister_calls_.emplace_back(name);
  bound_names_.erase(name);
  // Releasing a binding leaves the other gauge's variable in place; only what the
  // module published itself goes away.
  if (module_registered_.erase(name) != 0) named_.erase(name);
}

}  // namespace cvhost
