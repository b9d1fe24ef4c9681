#pragma once
// The host input tokens by name (module/host_inputs.def holds the numbers), for the module's
// records, the substitute host and the tests.
#include "module/types.h"

namespace cv::token {

#define CV_HOST_INPUT(name, token, encoding) inline constexpr i32 name = token;
#include "module/host_inputs.def"
#undef CV_HOST_INPUT

// The tokens the host hands over as a 32-bit word in var_value.d instead of a real.
#define CV_HOST_INPUT(name, token, encoding) CV_HOST_INPUT_WORD_##encoding(token)
#define CV_HOST_INPUT_WORD_number(token)
#define CV_HOST_INPUT_WORD_bcd(token) token,
inline constexpr i32 bcd_tokens[] = {
#include "module/host_inputs.def"
};
#undef CV_HOST_INPUT_WORD_bcd
#undef CV_HOST_INPUT_WORD_number
#undef CV_HOST_INPUT

}  // namespace cv::token
