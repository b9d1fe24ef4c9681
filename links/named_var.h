#pragma once
// Variables that another gauge of the panel publishes by name (the TCAS gauge's
// power and lighting inputs). The owner may load after us or go away at any frame,
// so a binding is looked up again on every refresh, and a value is written only in
// a type the binding reports.
#include "module/abi.h"

namespace cv::named_var {

enum class tcas : u8 {
  ivsi_power,         // "ILH_TCAS!IVSI.power"
  ivsi_redraw,        // "ILH_TCAS!IVSI.redraw"
  transponder_power,  // "ILH_TCAS!Transponder.power"
  transponder_lit,    // "ILH_TCAS!Transponder.lit"
  count,
};

// Initialise: bind by name.
void bind(tcas variable);
// Update: bind again (the owner may have appeared, moved or gone); true when bound.
bool refresh(tcas variable);
bool bound(tcas variable);
// Writes 0 or 1 in the binding's own type; an unbound variable, or one of a type that
// cannot hold the value plainly, is skipped. True when written.
bool write(tcas variable, i32 value);
// Kill: release the name.
void release(tcas variable);

const char* name(tcas variable);

// The TCAS gauge's transponder pair (power and panel lighting), kept by the CDU gauge:
// bound at its initialise, written at each of its updates, released at its kill.
void bind_transponder_pair();
void write_transponder_pair(bool powered, bool lit);
void release_transponder_pair();

}  // namespace cv::named_var
