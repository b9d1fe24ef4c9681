#include "pdcs/texts.h"

#include <cstdio>

#include "module/helpers.h"
#include "module/reset.h"

namespace cv {

CV_PRIVATE_STATE(pdcs_text_record, pdcs_texts);
CV_PRIVATE_STATE(pdcs_entry_text_record, pdcs_entry_texts);

f64 displayable_epr(f64 epr) { return clamp_f64(epr, 0.0, 9.99); }

void format_epr(epr_text& text, f64 epr) { std::snprintf(text, sizeof text, "%4.2f", displayable_epr(epr)); }

}  // namespace cv
