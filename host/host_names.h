#pragma once
// The names of the host input tokens and host events, as the module's lists give them,
// for scenario files and readouts.
#include <cstdint>
#include <optional>
#include <string_view>

namespace cvhost {

std::optional<int> token_named(std::string_view name);
std::optional<uint32_t> event_named(std::string_view name);

}  // namespace cvhost
