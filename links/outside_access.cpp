/*
 * Fills a table of function pointers through which the substitute host calls the module's outside
 * links directly. Functions whose signatures fit are entered as they are; the others are wrapped
 * in captureless lambdas, which turn a plain index into the link's own type or pass the arguments
 * on.
 */
#include "links/outside_access.h"

#include "alerting/sound.h"
#include "links/fsuipc.h"
#include "links/host_globals.h"
#include "links/named_var.h"

namespace {

using cv::i32;
using cv::u32;

// Out-of-range indexes become the `count` entry, which every operation ignores.
cv::sound::id sound_id(u32 index) {
  return static_cast<cv::sound::id>(index < cv::sound::count ? index : cv::sound::count);
}
// With four variables, 3 passes unchanged and 7 becomes 4, for which named_var finds no record.
cv::named_var::tcas named(u32 index) {
  constexpr u32 count = static_cast<u32>(cv::named_var::tcas::count);
  return static_cast<cv::named_var::tcas>(index < count ? index : count);
}

}  // namespace

extern "C" {
// Without this earlier extern declaration, the const object would have internal linkage in C++.
extern const corvane_outside_access_record corvane_outside_access;
// Filled by position, so the order must follow the struct; neighbours with the same signature,
// such as bind and release, could be swapped without a compile error.
CV_HIDDEN_RECORD(CORVANE_OUTSIDE_ACCESS_SECTION)
const corvane_outside_access_record corvane_outside_access = {
    1,
    cv::link::open,
    cv::link::close,
    cv::link::is_open,
    [](u32 address, u32 size, void* destination) { return cv::link::read(address, size, destination); },
    [](u32 address, u32 size, const void* source) { return cv::link::write(address, size, source); },
    cv::link::process,
    cv::sound::count,
    [](u32 s) { return cv::sound::path(sound_id(s)); },
    [](u32 s) { cv::sound::load(sound_id(s)); },
    [](u32 s) { cv::sound::free(sound_id(s)); },
    [](u32 s, i32 mode) { cv::sound::play(sound_id(s), mode); },
    [](u32 s, i32 mode) { cv::sound::play_ungated(sound_id(s), mode); },
    [](u32 s) { cv::sound::stop(sound_id(s)); },
    cv::host_globals::bind,
    cv::host_globals::release,
    cv::host_globals::sounds_enabled,
    cv::host_globals::panel_dark,
    cv::ins::unit_present,
    cv::ins::request_coupling_1,
    cv::ins::request_coupling_2,
    cv::ins::read_navigation,
    [](u32 v) { cv::named_var::bind(named(v)); },
    [](u32 v) { return cv::named_var::refresh(named(v)); },
    [](u32 v, i32 value) { return cv::named_var::write(named(v), value); },
    [](u32 v) { cv::named_var::release(named(v)); },
};
}
