#pragma once
// The module's shared-state dictionary: one static record per subsystem group,
// alive from load to unload and shared by every gauge. Default member initialisers are the load
// values. Each group's fields are listed once, in state/<group>.def, as
//   CV_STATE(type, name, load)
// and expanded here into the record fields and in state.cpp into the name table.
#include "module/types.h"

namespace cv {

#define CV_STATE(type, name, load) type name = load;

struct electrical_state {
#include "state/electrical.def"
};

struct engines_state {
#include "state/engines.def"
};

struct hydraulics_state {
#include "state/hydraulics.def"
};

struct fuel_state {
#include "state/fuel.def"
};

struct pneumatics_state {
#include "state/pneumatics.def"
};

struct services_state {
#include "state/services.def"
};

struct alerting_state {
#include "state/alerting.def"
};

struct performance_state {
#include "state/performance.def"
};

struct guidance_state {
#include "state/guidance.def"
};

struct common_state {
#include "state/common.def"
};

struct radios_state {
#include "state/radios.def"
};

#undef CV_STATE

// One instance of each record, module-wide.
inline electrical_state electrical{};
inline engines_state engines{};
inline hydraulics_state hydraulics{};
inline fuel_state fuel{};
inline pneumatics_state pneumatics{};
inline services_state services{};
inline alerting_state alerting{};
inline performance_state performance{};
inline guidance_state guidance{};
inline common_state common{};
inline radios_state radios{};

// Name table of every shared variable, for the substitute host and the tests only; nothing on a
// frame path uses it.
enum class state_kind : u8 { k_u8, k_u16, k_u32, k_i16, k_i32, k_f64, k_ptr };

struct state_var {
  const char* name;
  state_kind kind;
  void* address;  // the field itself (for k_ptr: the address of the pointer field)
};

extern const state_var state_table[];
extern const u32 state_table_size;

// The entry for `name`, or nullptr if there is none (linear search).
const state_var* find_state_var(const char* name);

// Every shared record back to its load values, as an unload and reload would do.
void reset_shared_state();

}  // namespace cv
