#include "module/linkage.h"

#include "links/host_globals.h"
#include "links/ins.h"
#include "module/gauges.h"
#include "module/reset.h"

namespace {
void CV_HOSTCALL module_init() { cv::snapshot_element_flags(); }
// Nothing of another module may outlive this one's unload.
void CV_HOSTCALL module_deinit() {
  cv::host_globals::release();
  cv::ins::detach();
}
}  // namespace

extern "C" {

CV_EXPORT cv::abi::import_table ImportTable = {{0x0000000F, nullptr}, {0, nullptr}};

// Gauges are listed in catalogue order; the list ends with a null pointer.
CV_EXPORT cv::module_linkage Linkage = {
    0x13,
    module_init,
    module_deinit,
    0,
    0,
    0x900,
    {
        &cv::gauges::test,
        &cv::gauges::asi,
        &cv::gauges::altimeter,
        &cv::gauges::vsi,
        &cv::gauges::adi,
        &cv::gauges::rmi,
        &cv::gauges::epr_1,
        &cv::gauges::epr_2,
        &cv::gauges::ra,
        &cv::gauges::flap,
        &cv::gauges::dimmer,
        &cv::gauges::gear_lights,
        &cv::gauges::toggle_go_around,
        &cv::gauges::toggle_atc,
        &cv::gauges::toggle_gps,
        &cv::gauges::toggle_overhead1,
        &cv::gauges::toggle_overhead1_close,
        &cv::gauges::toggle_lights,
        &cv::gauges::toggle_map,
        &cv::gauges::toggle_throttles,
        &cv::gauges::toggle_radio,
        &cv::gauges::toggle_radio2,
        &cv::gauges::toggle_clock,
        &cv::gauges::effects,
        &cv::gauges::systems,
        &cv::gauges::fuel_qty_left,
        &cv::gauges::fuel_qty_center,
        &cv::gauges::fuel_qty_right,
        &cv::gauges::fuel_ptt,
        &cv::gauges::oil_press_1,
        &cv::gauges::oil_press_2,
        &cv::gauges::sb_lights,
        &cv::gauges::n1_1,
        &cv::gauges::n1_2,
        &cv::gauges::n2_1,
        &cv::gauges::n2_2,
        &cv::gauges::ff_1,
        &cv::gauges::ff_2,
        &cv::gauges::egt_1,
        &cv::gauges::egt_2,
        &cv::gauges::hsi,
        &cv::gauges::fd_cont,
        &cv::gauges::oil_qty_1,
        &cv::gauges::oil_qty_2,
        &cv::gauges::oil_temp_1,
        &cv::gauges::oil_temp_2,
        &cv::gauges::ap,
        &cv::gauges::apd,
        &cv::gauges::ap_disc,
        &cv::gauges::engine_lights,
        &cv::gauges::windshear,
        &cv::gauges::alt_alert,
        &cv::gauges::out_of_trim,
        &cv::gauges::autobrake,
        &cv::gauges::antiskid,
        &cv::gauges::le_lights,
        &cv::gauges::caution,
        &cv::gauges::omi,
        &cv::gauges::comparator,
        &cv::gauges::marker_switch,
        &cv::gauges::lights,
        &cv::gauges::yaw_damp_ind,
        &cv::gauges::timer,
        &cv::gauges::radio1,
        &cv::gauges::throttles,
        &cv::gauges::throttles2,
        &cv::gauges::throttles3,
        &cv::gauges::throttles4,
        &cv::gauges::gps_switch,
        &cv::gauges::ovhd_fuel,
        &cv::gauges::ovhd_apu,
        &cv::gauges::pdcs,
        &cv::gauges::transp,
        &cv::gauges::alt_alert_cont,
        &cv::gauges::ovhd_seat_belt,
        &cv::gauges::radar,
        &cv::gauges::memory,
        &cv::gauges::pdcs_cdu,
        &cv::gauges::fo_gyro,
        &cv::gauges::ovhd_gen,
        &cv::gauges::ovhd_csd,
        &cv::gauges::ovhd_elecmeter,
        &cv::gauges::ovhd_hyd,
        &cv::gauges::ovhd_fltcontrol,
        &cv::gauges::ovhd_pneu,
        &cv::gauges::ovhd_press,
        &cv::gauges::ovhd_press2,
        &cv::gauges::ovhd_doorcvr,
        &cv::gauges::ovhd_iceprot,
        &cv::gauges::ovhd_ac,
        &cv::gauges::gyro_capt,
        nullptr,
    },
};
}
