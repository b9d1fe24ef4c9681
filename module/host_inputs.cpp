#include "module/host_inputs.h"

namespace cv::input {
namespace {

// A record the host has not looked up yet: only the token is set.
constexpr abi::module_var host_token(i32 token) {
  abi::module_var record{};
  record.id = token;
  return record;
}

}  // namespace

#define CV_HOST_INPUT(name, number, encoding) constinit abi::module_var name = host_token(token::name);
#include "module/host_inputs.def"
#undef CV_HOST_INPUT

}  // namespace cv::input
