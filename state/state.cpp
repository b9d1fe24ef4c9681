#include "state/state.h"

#include <cstring>
#include <type_traits>

namespace cv {
namespace {

template <class T>
constexpr state_kind kind_of() {
  if constexpr (std::is_same_v<T, u8>) {
    return state_kind::k_u8;
  } else if constexpr (std::is_same_v<T, u16>) {
    return state_kind::k_u16;
  } else if constexpr (std::is_same_v<T, u32>) {
    return state_kind::k_u32;
  } else if constexpr (std::is_same_v<T, i16>) {
    return state_kind::k_i16;
  } else if constexpr (std::is_same_v<T, i32>) {
    return state_kind::k_i32;
  } else if constexpr (std::is_same_v<T, f64>) {
    return state_kind::k_f64;
  } else if constexpr (std::is_pointer_v<T>) {
    return state_kind::k_ptr;
  } else {
    static_assert(sizeof(T) == 0, "shared state type without a state_kind");
  }
}

}  // namespace

#define CV_STATE(type, name, load) {#name, kind_of<type>(), &CV_STATE_GROUP.name},

const state_var state_table[] = {
#define CV_STATE_GROUP electrical
#include "state/electrical.def"
#undef CV_STATE_GROUP
#define CV_STATE_GROUP engines
#include "state/engines.def"
#undef CV_STATE_GROUP
#define CV_STATE_GROUP hydraulics
#include "state/hydraulics.def"
#undef CV_STATE_GROUP
#define CV_STATE_GROUP fuel
#include "state/fuel.def"
#undef CV_STATE_GROUP
#define CV_STATE_GROUP pneumatics
#include "state/pneumatics.def"
#undef CV_STATE_GROUP
#define CV_STATE_GROUP services
#include "state/services.def"
#undef CV_STATE_GROUP
#define CV_STATE_GROUP alerting
#include "state/alerting.def"
#undef CV_STATE_GROUP
#define CV_STATE_GROUP performance
#include "state/performance.def"
#undef CV_STATE_GROUP
#define CV_STATE_GROUP guidance
#include "state/guidance.def"
#undef CV_STATE_GROUP
#define CV_STATE_GROUP common
#include "state/common.def"
#undef CV_STATE_GROUP
#define CV_STATE_GROUP radios
#include "state/radios.def"
#undef CV_STATE_GROUP
};

#undef CV_STATE

const u32 state_table_size = static_cast<u32>(sizeof(state_table) / sizeof(state_table[0]));

const state_var* find_state_var(const char* name) {
  if (name == nullptr) return nullptr;
  for (u32 i = 0; i < state_table_size; ++i) {
    if (std::strcmp(state_table[i].name, name) == 0) return &state_table[i];
  }
  return nullptr;
}

void reset_shared_state() {
  electrical = electrical_state{};
  engines = engines_state{};
  hydraulics = hydraulics_state{};
  fuel = fuel_state{};
  pneumatics = pneumatics_state{};
  services = services_state{};
  alerting = alerting_state{};
  performance = performance_state{};
  guidance = guidance_state{};
  common = common_state{};
  radios = radios_state{};
}

}  // namespace cv
