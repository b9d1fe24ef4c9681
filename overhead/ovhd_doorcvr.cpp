// The voice recorder panel with the FWD ENTRY light, which also works the door.
#include "module/control_rows.h"
#include "module/gauges.h"
#include "module/host_events.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "overhead/elements.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {

using namespace overhead;
using namespace rows;

// What the events do with the door is the host's business.
void forward_entry(bool, u32 flags) {
  if (right_click(flags)) {
    if (services.link_word_0ba8 == 1) {
      panel::trigger_key_event(event::forward_entry_door_toggle, 0);
      panel::trigger_key_event(event::forward_entry_door_latch, 0);
    } else {
      panel::trigger_key_event(event::ground_spoiler_toggle, 0);
    }
  } else if (host_flag(panel::refresh(input::on_ground))) {
    panel::trigger_key_event(event::forward_entry_door_toggle, 0);
  }
}

constexpr control controls[] = {tip("FWD ENTRY: left click opens / closes the entry door (on the ground)",
                                    push({22, 6, 44, 22, abi::cursor_hand, left_or_right}, forward_entry))};
auto mouse = mouse_list<controls, std::size(controls)>();

bool door_open() { return host_flag(panel::refresh(input::forward_entry_door)); }

struct parts {
  abi::element_static_image face = static_image(bitmap::ovhd_doorcvr_face, 0, 0);
  abi::element_static_image overlay = lighting_overlay(bitmap::ovhd_doorcvr_overlay);
  abi::element_icon lamp = light_icon(bitmap::fwd_entry, 22, 6, light<door_open>);
};
using chain_type = element_chain<parts, &parts::face, &parts::overlay, &parts::lamp>;
chain_type chain;

}  // namespace

abi::gauge_header gauges::ovhd_doorcvr =
    make_gauge_header("ovhd_doorcvr", chain.list, mouse.data(), overhead::click_and_lighting_callback<chain>);

}  // namespace cv
