// The host's audio after the audio control panels: the ident and marker audio follow the
// captain's switches, the transmitters both selectors.
#include "module/host_events.h"
#include "module/host_inputs.h"
#include "radios/radio1_parts.h"
#include "state/power.h"

namespace cv::radio1_parts {
namespace {

// The host's audio state follows the captain's switch: on with AC power, the filter off
// VOICE and the switch on.
void keep_audio_in_step(const i32& audio_switch, const abi::module_var& host, u32 on_event, u32 off_event,
                        bool off_only_at_one) {
  const bool wanted = ac_powered() && radios.acp1_filter != 0 && audio_switch != 0;
  const f64 state = host_state(host);
  if (wanted && state == 0.0) panel::trigger_key_event(on_event, 0);
  if (!wanted && state != 0.0 && (!off_only_at_one || state == 1.0)) panel::trigger_key_event(off_event, 0);
}

void keep_marker_in_step() {
  const bool wanted = ac_powered() && radios.acp1_filter != 0 && radios.acp1_mkr != 0;
  const bool on = host_state(input::marker_audio) != 0.0;
  if (wanted != on) panel::trigger_key_event(event::marker_audio_set, wanted ? 1 : 0);
}

void keep_transmitters_in_step() {
  const u8 s1 = radios.acp1_selector;
  const u8 s2 = radios.acp2_selector;
  if (s1 == 3 && host_state(input::transmit_receive_state_1) == 0.0) {
    panel::trigger_key_event(event::com1_transmit_select, 0);
  }
  if (s1 == 4 && host_state(input::transmit_receive_state_2) == 0.0) {
    panel::trigger_key_event(event::com2_transmit_select, 0);
  }
  const bool both = (s1 == 3 && s2 == 4) || (s1 == 4 && s2 == 3);
  const bool on = host_state(input::transmit_receive_state_3) != 0.0;
  if (both && !on) panel::trigger_key_event(event::com_receive_both_set, 1);
  if (!both && on) panel::trigger_key_event(event::com_receive_both_set, 0);
}

}  // namespace

void keep_host_audio_in_step() {
  keep_audio_in_step(radios.acp1_nav1, input::nav1_ident_audio, event::nav1_ident_on, event::nav1_ident_off, false);
  keep_audio_in_step(radios.acp1_nav2, input::nav2_ident_audio, event::nav2_ident_on, event::nav2_ident_off, false);
  keep_audio_in_step(radios.acp1_adf1, input::adf_ident_audio, event::adf_ident_on, event::adf_ident_off, true);
  keep_marker_in_step();
  keep_transmitters_in_step();
}

}  // namespace cv::radio1_parts
