#pragma once
// What the substitute host reaches inside the module beyond the two exports: the
// dictionary by name, the reset to load values, the random seed and the
// gauge catalogue. The record is
// not exported; the host finds it in the module's own symbol table, or on Windows in
// the image section of its own that holds it.
#include "module/catalogue.h"
#include "state/state.h"

extern "C" {
struct corvane_host_access_record {
  cv::u32 version;
  const cv::state_var* state_table;
  cv::u32 state_table_size;
  void (*reset)();
  void (*seed_random)(cv::u32 seed);
  const cv::catalogue_row* catalogue;
  cv::u32 catalogue_size;
};
}

#define CORVANE_HOST_ACCESS_SYMBOL "corvane_host_access"
#define CORVANE_HOST_ACCESS_SECTION ".cvhost"

// Keeps an unexported record in the image; on Windows in a section of its own name.
#if defined(_WIN32)
#define CV_HIDDEN_RECORD(name) __attribute__((used, section(name)))
#else
#define CV_HIDDEN_RECORD(name) __attribute__((used))
#endif
