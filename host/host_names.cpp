#include "host/host_names.h"

namespace cvhost {
namespace {

struct token_name {
  std::string_view name;
  int token;
};

struct event_name {
  std::string_view name;
  uint32_t id;
};

constexpr token_name token_names[] = {
#define CV_HOST_INPUT(name, number, encoding) {#name, number},
#include "module/host_inputs.def"
#undef CV_HOST_INPUT
};

constexpr event_name event_names[] = {
#define CV_HOST_EVENT(name, number, does, target, value) {#name, number},
#include "module/host_events.def"
#undef CV_HOST_EVENT
};

// Two entries with one number would leave the host acting on whichever came last.
template <class Entry, size_t n, class Number>
constexpr bool numbers_distinct(const Entry (&entries)[n], Number Entry::*number) {
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (entries[i].*number == entries[j].*number) return false;
  return true;
}
static_assert(numbers_distinct(token_names, &token_name::token), "a token listed twice");
static_assert(numbers_distinct(event_names, &event_name::id), "an event listed twice");

}  // namespace

std::optional<int> token_named(std::string_view name) {
  for (const token_name& t : token_names)
    if (t.name == name) return t.token;
  return std::nullopt;
}

std::optional<uint32_t> event_named(std::string_view name) {
  for (const event_name& e : event_names)
    if (e.name == name) return e.id;
  return std::nullopt;
}

}  // namespace cvhost
