#include "host/tcas_gauge.h"

#include <cstring>
#include <iterator>

#include "host/host.h"

namespace cvhost {

namespace {

constexpr named_type types[] = {
    {"bool8", 1, 1, false, false},   {"uint8", 2, 1, false, false},  {"sint8", 3, 1, true, false},
    {"uint16", 8, 2, false, false},  {"sint16", 9, 2, true, false},  {"bool32", 17, 4, false, false},
    {"uint32", 19, 4, false, false}, {"sint32", 20, 4, true, false}, {"uint64", 30, 8, false, false},
    {"sint64", 31, 8, true, false},  {"float64", 33, 8, true, true},
};
constexpr const named_type& default_type = types[7];
static_assert(default_type.type == 20, "the TCAS gauge's own variables are 32-bit signed");

// Fills what lies past a variable's width, so that a write too wide shows.
constexpr unsigned char guard = 0xA5;

template <class T>
double load(const void* at) {
  T v;
  std::memcpy(&v, at, sizeof v);
  return static_cast<double>(v);
}

}  // namespace

const named_type* find_named_type(int32_t type) {
  for (const named_type& t : types)
    if (t.type == type) return &t;
  return nullptr;
}

const named_type* find_named_type(const std::string& word) {
  for (const named_type& t : types)
    if (word == t.word) return &t;
  return nullptr;
}

std::string named_type_words() {
  std::string words;
  for (const named_type& t : types) {
    if (!words.empty()) words += &t == std::end(types) - 1 ? " or " : ", ";
    words += t.word;
  }
  return words;
}

std::optional<double> named_value(const void* at, int32_t type) {
  const named_type* t = find_named_type(type);
  if (t == nullptr || at == nullptr) return std::nullopt;
  if (t->is_real) return load<double>(at);
  switch (t->width) {
    case 1: return t->is_signed ? load<int8_t>(at) : load<uint8_t>(at);
    case 2: return t->is_signed ? load<int16_t>(at) : load<uint16_t>(at);
    case 4: return t->is_signed ? load<int32_t>(at) : load<uint32_t>(at);
    default: return t->is_signed ? load<int64_t>(at) : load<uint64_t>(at);
  }
}

const char* const tcas_gauge::names[variable_count] = {
    "ILH_TCAS!IVSI.power",
    "ILH_TCAS!IVSI.redraw",
    "ILH_TCAS!Transponder.power",
    "ILH_TCAS!Transponder.lit",
};

tcas_gauge::tcas_gauge() { reset(); }

void tcas_gauge::clear(int bank, const named_type& type) {
  bank_ = bank;
  type_ = &type;
  for (unsigned char* at : memory_[bank]) {
    std::memset(at, 0, type.width);
    std::memset(at + type.width, guard, slot_size - type.width);
  }
}

void tcas_gauge::publish(host& h, const named_type& type) {
  clear(bank_ ^ 1, type);
  for (size_t i = 0; i < variable_count; ++i) h.publish_named(names[i], memory_[bank_][i], type.type);
  present_ = true;
}

void tcas_gauge::withdraw(host& h) {
  for (const char* name : names) h.withdraw_named(name);
  present_ = false;
}

int tcas_gauge::find(const std::string& name) const {
  for (size_t i = 0; i < variable_count; ++i)
    if (name == names[i]) return static_cast<int>(i);
  return -1;
}

std::optional<double> tcas_gauge::value(const std::string& name) const {
  const int i = find(name);
  if (i < 0) return std::nullopt;
  return named_value(slot(i), type_->type);
}

bool tcas_gauge::overrun(const std::string& name) const {
  const int i = find(name);
  if (i < 0) return false;
  for (size_t b = type_->width; b < slot_size; ++b)
    if (slot(i)[b] != guard) return true;
  return false;
}

void tcas_gauge::reset() {
  present_ = false;
  clear(1, default_type);
  clear(0, default_type);
}

}  // namespace cvhost
