/*
 * Binds variables owned by another gauge through the panel's by-name look-up, and writes integers
 * into them in the type the binding reports. Each variable has one record in a shared table,
 * indexed by its enum value: bind() refills it, bound() tests its pointer and write() stores
 * through that pointer. The pointer is only as current as the last look-up, so the pair writer
 * refreshes before each write.
 */
#include "links/named_var.h"

#include <cstring>

#include "module/panel.h"
#include "module/reset.h"

namespace cv::named_var {
namespace {

constexpr u32 count = static_cast<u32>(tcas::count);

// Indexed by enum value, so the order must match `tcas`.
constexpr const char* names[count] = {
    "ILH_TCAS!IVSI.power",
    "ILH_TCAS!IVSI.redraw",
    "ILH_TCAS!Transponder.power",
    "ILH_TCAS!Transponder.lit",
};

// The host's variable types, by number.
enum : i32 {
  type_bool8 = 1,
  type_uint8 = 2,
  type_sint8 = 3,
  type_flags8 = 4,
  type_enum8 = 5,
  type_bool16 = 6,
  type_uint16 = 8,
  type_sint16 = 9,
  type_flags16 = 12,
  type_enum16 = 13,
  type_var16 = 16,
  type_bool32 = 17,
  type_uint32 = 19,
  type_sint32 = 20,
  type_flags32 = 23,
  type_enum32 = 24,
  type_var32 = 25,
  type_uint64 = 30,
  type_sint64 = 31,
  type_float64 = 33,
  type_bool = 34,
  type_flags = 35,
  type_enum = 36,
};

struct bindings {
  abi::module_var record[count]{};
};
CV_PRIVATE_STATE(bindings, tcas_vars);

// Null for `count` and above, which turns bind, write and release into no-ops for such a value.
abi::module_var* find(tcas variable) {
  const u32 index = static_cast<u32>(variable);
  return index < count ? &tcas_vars.record[index] : nullptr;
}

template <class T>
void store(void* at, T value) {
  // A byte copy works even when the address is not aligned for T.
  std::memcpy(at, &value, sizeof value);
}

// The width of an integer type whose raw value is the number itself; 0 for coded,
// fixed-point, pointer and unknown types.
u32 integer_width(i32 var_type) {
  switch (var_type) {
    case type_bool8:
    case type_uint8:
    case type_sint8:
    case type_flags8:
    case type_enum8: return 1;
    case type_bool16:
    case type_uint16:
    case type_sint16:
    case type_flags16:
    case type_enum16:
    case type_var16: return 2;
    case type_bool32:
    case type_uint32:
    case type_sint32:
    case type_flags32:
    case type_enum32:
    case type_var32:
    case type_bool:
    case type_flags:
    case type_enum: return 4;
    case type_uint64:
    case type_sint64: return 8;
    default: return 0;
  }
}

}  // namespace

const char* name(tcas variable) {
  const u32 index = static_cast<u32>(variable);
  return index < count ? names[index] : "";
}

// The record is emptied first, so that nothing of the previous binding survives a look-up that
// fills in nothing.
void bind(tcas variable) {
  abi::module_var* v = find(variable);
  if (v == nullptr) return;
  *v = {};
  panel::initialize_var_by_name(*v, names[static_cast<u32>(variable)]);
}

bool refresh(tcas variable) {
  bind(variable);
  return bound(variable);
}

bool bound(tcas variable) {
  const abi::module_var* v = find(variable);
  return v != nullptr && v->var_ptr != nullptr;
}

bool write(tcas variable, i32 value) {
  abi::module_var* v = find(variable);
  if (v == nullptr || v->var_ptr == nullptr) return false;
  // Handled apart from the integers because the value must be converted to floating point;
  // integer_width() gives 0 for this type.
  if (v->var_type == type_float64) {
    store(v->var_ptr, static_cast<f64>(value));
    return true;
  }
  switch (integer_width(v->var_type)) {
    // Narrowing keeps the low bits: 0 and 1 survive in every width, but 256 would be stored here
    // as 0.
    case 1: store(v->var_ptr, static_cast<u8>(value)); return true;
    case 2: store(v->var_ptr, static_cast<u16>(value)); return true;
    case 4: store(v->var_ptr, value); return true;
    case 8: store(v->var_ptr, static_cast<i64>(value)); return true;
    default: return false;
  }
}

void release(tcas variable) {
  abi::module_var* v = find(variable);
  if (v == nullptr) return;
  // The name is released even when the variable is not bound; emptying the record afterwards makes
  // later writes return false until the next bind.
  panel::unregister_var_by_name(names[static_cast<u32>(variable)]);
  *v = {};
}

void bind_transponder_pair() {
  bind(tcas::transponder_lit);
  bind(tcas::transponder_power);
}

void write_transponder_pair(bool powered, bool lit) {
  // Each variable is refreshed and written on its own, so one that is missing does not hold back
  // the other.
  if (refresh(tcas::transponder_power)) write(tcas::transponder_power, powered ? 1 : 0);
  if (refresh(tcas::transponder_lit)) write(tcas::transponder_lit, lit ? 1 : 0);
}

void release_transponder_pair() {
  release(tcas::transponder_lit);
  release(tcas::transponder_power);
}

}  // namespace cv::named_var
