#pragma once
// Stand-in for the outside TCAS gauge: it keeps its IVSI and transponder variables in
// memory of its own and publishes them by name through the host, in a type of its
// choosing. Each publication moves them to the other of two places, as a gauge loaded
// again would move, so a binding kept from the last one points at memory no longer read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace cvhost {

class host;

// The host's variable types a named variable may have and the stand-ins can read as a
// number; nullopt for any other type.
struct named_type {
  const char* word;  // as scenarios name it
  int32_t type;
  uint32_t width;
  bool is_signed;
  bool is_real;
};
const named_type* find_named_type(int32_t type);
const named_type* find_named_type(const std::string& word);
// "bool8, uint8, ... or float64".
std::string named_type_words();
std::optional<double> named_value(const void* at, int32_t type);

class tcas_gauge {
 public:
  static constexpr size_t variable_count = 4;
  static const char* const names[variable_count];

  tcas_gauge();

  // Publishes all four names in this type, moved, each 0.
  void publish(host& h, const named_type& type);
  void withdraw(host& h);
  bool present() const { return present_; }

  // A variable as the gauge holds it, published or not (its last publication's memory,
  // zero before the first); nullopt for a name not its own.
  std::optional<double> value(const std::string& name) const;
  // Bytes past the variable's width that a write changed.
  bool overrun(const std::string& name) const;

  // Absent, its memory cleared.
  void reset();

 private:
  static constexpr size_t slot_size = 16;
  int find(const std::string& name) const;
  void clear(int bank, const named_type& type);
  const unsigned char* slot(int index) const { return memory_[bank_][index]; }

  alignas(8) unsigned char memory_[2][variable_count][slot_size] = {};
  int bank_;
  const named_type* type_;
  bool present_ = false;
};

}  // namespace cvhost
