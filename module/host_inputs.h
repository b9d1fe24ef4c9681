#pragma once
// Host inputs: one module_var record per input of module/host_inputs.def, carrying the host
// token in `id`. Refresh with the host's lookup_var right before use; read var_value.n (the bcd
// inputs as the 32-bit word var_value.d). The four token-0 TCAS bindings are not host inputs and
// live elsewhere.
#include "module/abi.h"
#include "module/host_tokens.h"

namespace cv::input {

#define CV_HOST_INPUT(name, token, encoding) extern abi::module_var name;
#include "module/host_inputs.def"
#undef CV_HOST_INPUT

}  // namespace cv::input
