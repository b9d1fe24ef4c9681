// The shipped Corvane.gau as the simulator sees it: its exports, its gauge list, the
// shared routines, the test panel, the window toggles and the go-around button.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/host_fixture.h"

namespace {

using cvtest::host_test;
using namespace cv::abi;

constexpr uint32_t left_click = cv::abi::mouse_left_single;
constexpr uint32_t right_click = cv::abi::mouse_right_single;

TEST_F(host_test, exports_lead_to_the_panel_table_and_the_gauge_list) {
  const cvhost::loaded_module& m = host.module();
  ASSERT_NE(m.import_table, nullptr);
  EXPECT_EQ(m.import_table->panels_entry.fn_id, 0x0F);
  EXPECT_NE(m.import_table->panels_entry.fn_ptr, nullptr);  // written by the host at load
  EXPECT_EQ(m.import_table->null_entry.fn_id, 0);
  EXPECT_EQ(m.import_table->null_entry.fn_ptr, nullptr);

  const cv::module_linkage& l = *m.linkage;
  EXPECT_EQ(l.module_id, 0x13);
  EXPECT_NE(l.module_init, nullptr);
  EXPECT_NE(l.module_deinit, nullptr);
  EXPECT_EQ(l.module_flags, 0u);
  EXPECT_EQ(l.module_priority, 0u);
  EXPECT_EQ(l.module_version, 0x900u);
  ASSERT_NE(m.access, nullptr) << "the host cannot reach the dictionary";
}

// The aircraft's 91 gauges with the size of each element tree and mouse list, written out
// here and not read from the module, so a gauge dropped from the module's list is missed.
struct catalogue_entry {
  const char* name;
  uint32_t elements;
  uint32_t mouse_areas;
};
constexpr catalogue_entry the_catalogue[] = {
    {"test", 3, 1},
    {"asi", 19, 14},
    {"altimeter", 17, 4},
    {"vsi", 2, 0},
    {"adi", 15, 1},
    {"rmi", 24, 2},
    {"epr_1", 13, 5},
    {"epr_2", 13, 3},
    {"ra", 5, 3},
    {"flap", 2, 2},
    {"dimmer", 2, 2},
    {"gear_lights", 5, 0},
    {"toggle_go_around", 1, 1},
    {"toggle_atc", 1, 1},
    {"toggle_gps", 1, 1},
    {"toggle_overhead1", 1, 1},
    {"toggle_overhead1_close", 1, 1},
    {"toggle_lights", 1, 1},
    {"toggle_map", 1, 1},
    {"toggle_throttles", 1, 1},
    {"toggle_radio", 1, 1},
    {"toggle_radio2", 1, 1},
    {"toggle_clock", 1, 1},
    {"effects", 5, 2},
    {"systems", 1, 0},
    {"fuel_qty_left", 4, 0},
    {"fuel_qty_center", 4, 0},
    {"fuel_qty_right", 4, 0},
    {"fuel_ptt", 1, 1},
    {"oil_press_1", 2, 0},
    {"oil_press_2", 2, 0},
    {"sb_lights", 5, 1},
    {"n1_1", 3, 0},
    {"n1_2", 3, 0},
    {"n2_1", 3, 0},
    {"n2_2", 3, 0},
    {"ff_1", 3, 0},
    {"ff_2", 3, 0},
    {"egt_1", 2, 0},
    {"egt_2", 2, 0},
    {"hsi", 18, 4},
    {"fd_cont", 6, 5},
    {"oil_qty_1", 2, 0},
    {"oil_qty_2", 2, 0},
    {"oil_temp_1", 2, 0},
    {"oil_temp_2", 2, 0},
    {"ap", 7, 11},
    {"apd", 27, 2},
    {"ap_disc", 3, 1},
    {"engine_lights", 17, 0},
    {"windshear", 5, 0},
    {"alt_alert", 3, 0},
    {"out_of_trim", 3, 0},
    {"autobrake", 6, 5},
    {"antiskid", 3, 0},
    {"le_lights", 5, 0},
    {"caution", 17, 3},
    {"omi", 5, 0},
    {"comparator", 11, 1},
    {"marker_switch", 3, 1},
    {"lights", 16, 17},
    {"yaw_damp_ind", 2, 0},
    {"timer", 18, 8},
    {"radio1", 154, 93},
    {"throttles", 47, 21},
    {"throttles2", 1, 3},
    {"throttles3", 1, 1},
    {"throttles4", 1, 1},
    {"gps_switch", 2, 1},
    {"ovhd_fuel", 26, 9},
    {"ovhd_apu", 11, 0},
    {"pdcs", 1, 0},
    {"transp", 17, 16},
    {"alt_alert_cont", 16, 4},
    {"ovhd_seat_belt", 14, 14},
    {"radar", 22, 15},
    {"memory", 9, 8},
    {"pdcs_cdu", 11, 22},
    {"fo_gyro", 6, 2},
    {"ovhd_gen", 22, 12},
    {"ovhd_csd", 17, 4},
    {"ovhd_elecmeter", 18, 7},
    {"ovhd_hyd", 13, 5},
    {"ovhd_fltcontrol", 16, 11},
    {"ovhd_pneu", 23, 10},
    {"ovhd_press", 33, 14},
    {"ovhd_press2", 10, 2},
    {"ovhd_doorcvr", 3, 1},
    {"ovhd_iceprot", 35, 12},
    {"ovhd_ac", 13, 5},
    {"gyro_capt", 5, 3},
};

// Linkage holds exactly the catalogue, in its order, and each header matches its row.
TEST_F(host_test, linkage_holds_every_catalogue_gauge_in_order) {
  const cvhost::loaded_module& m = host.module();
  constexpr size_t rows = std::size(the_catalogue);
  static_assert(rows == 91);
  ASSERT_EQ(m.access->catalogue_size, rows);
  for (size_t i = 0; i < rows; ++i) {
    EXPECT_STREQ(m.access->catalogue[i].name, the_catalogue[i].name);
    EXPECT_EQ(m.access->catalogue[i].elements, the_catalogue[i].elements) << the_catalogue[i].name;
    EXPECT_EQ(m.access->catalogue[i].mouse_areas, the_catalogue[i].mouse_areas) << the_catalogue[i].name;
  }
  gauge_header* first = m.linkage->gauge_header_ptr[0];
  ASSERT_NE(first, nullptr);
  size_t row = 0;
  for (gauge_header* const* g = m.linkage->gauge_header_ptr; *g != nullptr; ++g, ++row) {
    ASSERT_LT(row, rows) << "Linkage holds more gauges than the catalogue";
    const gauge_header& h = **g;
    const catalogue_entry& expected = the_catalogue[row];
    ASSERT_STREQ(h.gauge_name, expected.name) << "Linkage entry " << row + 1 << " is not the catalogue's";
    SCOPED_TRACE(h.gauge_name);
    EXPECT_EQ(h.gauge_header_version, 800u);
    EXPECT_EQ(h.size_x_mm, 100u);
    EXPECT_EQ(h.user_data, 0u);
    EXPECT_EQ(h.reserved1, nullptr);
    EXPECT_EQ(h.query_routine, first->query_routine);
    EXPECT_EQ(h.install_routine, first->install_routine);
    EXPECT_EQ(h.initialize_routine, first->initialize_routine);
    EXPECT_EQ(h.update_routine, first->update_routine);
    EXPECT_EQ(h.generate_routine, first->generate_routine);
    EXPECT_EQ(h.draw_routine, first->draw_routine);
    EXPECT_EQ(h.kill_routine, first->kill_routine);
    EXPECT_EQ(host.element_count(h.gauge_name), expected.elements);
    EXPECT_EQ(host.mouse_areas(h.gauge_name).size(), expected.mouse_areas);
    ASSERT_NE(h.mouse_rect, nullptr);
    EXPECT_EQ(h.mouse_rect[0].rect_type, rect_parent);
    EXPECT_EQ(h.mouse_rect[0].relative_box.size_x, 0);
    EXPECT_EQ(h.mouse_rect[0].cursor, -1);
    const mouse_rect* r = h.mouse_rect;
    while (r->rect_type != rect_eol) ++r;
    EXPECT_EQ(r[-1].rect_type, rect_end_parent);
    for (mouse_rect* area : host.mouse_areas(h.gauge_name)) {
      EXPECT_TRUE((area->event_id != 0) != (area->mouse_function != nullptr))
          << "an area names either a host event or a callback";
    }
  }
  EXPECT_EQ(row, rows) << "Linkage ends before the catalogue does";
}

TEST_F(host_test, the_seven_shared_routines_forward_to_the_host) {
  const gauge_header& any = *host.gauge("toggle_clock");
  any.query_routine();
  any.install_routine(nullptr);
  any.initialize_routine();
  any.update_routine();
  any.generate_routine(0);
  any.draw_routine();
  any.kill_routine();
  EXPECT_EQ(host.element_list_calls(), 7);
}

TEST_F(host_test, every_shared_variable_reads_by_name_with_its_type) {
  const cvhost::loaded_module& m = host.module();
  EXPECT_EQ(m.access->state_table_size, 552u);
  std::set<std::string> names;
  for (uint32_t i = 0; i < m.access->state_table_size; ++i) {
    const cv::state_var& v = m.access->state_table[i];
    EXPECT_TRUE(names.insert(v.name).second) << v.name << " twice";
    EXPECT_FALSE(std::isnan(host.var_value(v.name))) << v.name;
  }
  struct typed {
    const char* name;
    cv::state_kind kind;
    double load;
  };
  const typed samples[] = {
      {"ac_bus_1", cv::state_kind::k_u8, 0},
      {"apu_rpm", cv::state_kind::k_f64, 100},
      {"csd_1_disconnected", cv::state_kind::k_i32, 0},
      {"fire_handle_1_timer", cv::state_kind::k_u16, 0},
      {"ground_power_timer", cv::state_kind::k_u32, 0},
      {"engine_1_combustion", cv::state_kind::k_i16, 0},
      {"host_trim_word", cv::state_kind::k_ptr, 0},
      {"master_lights_switch", cv::state_kind::k_u8, 1},
      {"fd_mode", cv::state_kind::k_u16, 1},
      {"press_flt_alt", cv::state_kind::k_i32, 25000},
      {"brake_pulse_phase", cv::state_kind::k_u8, 5},
      {"start_switch_1", cv::state_kind::k_u8, 1},
  };
  for (const typed& t : samples) {
    const cv::state_var* v = nullptr;
    for (uint32_t i = 0; i < m.access->state_table_size; ++i) {
      if (std::strcmp(m.access->state_table[i].name, t.name) == 0) v = &m.access->state_table[i];
    }
    ASSERT_NE(v, nullptr) << t.name;
    EXPECT_EQ(v->kind, t.kind) << t.name;
    EXPECT_EQ(host.var_value(t.name), t.load) << t.name;
  }
}

TEST_F(host_test, test_panel_opens_and_shuts_with_a_click_and_shows_tat_and_cg) {
  ASSERT_TRUE(host.place("test"));  // alone: the systems gauge would derive the TAT from the host
  host.set(cv::token::cg_fraction_mac, 0.253);
  host.set_var("total_air_temp", -5.7);
  host.run_frames(1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(host.element("test", i).hidden) << i;

  ASSERT_TRUE(host.click("test", 100, 50));
  host.run_frames(1);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(host.element("test", i).hidden) << i;
  EXPECT_EQ(host.text("test", 1), "TAT  -05");
  EXPECT_EQ(host.text("test", 2), "CG  25.3");

  ASSERT_TRUE(host.click("test", 198, 96));
  host.run_frames(1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(host.element("test", i).hidden) << i;
}

// Whatever the host or the systems hand it, the panel's texts stay inside the buffer
// and no conversion overflows (the sanitizers watch the latter).
TEST_F(host_test, test_panel_texts_stay_bounded_for_absurd_values) {
  ASSERT_TRUE(host.place("test"));  // alone: the systems gauge would derive the TAT from the host
  cvtest::invariant_exempt = {"total_air_temp"};
  host.click("test", 10, 10);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct row {
    double tat, cg;
    const char* tat_text;
    const char* cg_text;
  };
  const row rows[] = {
      {nan, nan, "TAT   00", "CG   0.0"},         {inf, inf, "TAT   999", "CG  999.9"},
      {-inf, -inf, "TAT  -999", "CG  -99.9"},     {1e300, 1e300, "TAT   999", "CG  999.9"},
      {-1e300, -1e300, "TAT  -999", "CG  -99.9"}, {15.0, 0.18, "TAT   15", "CG  18.0"},
  };
  for (const row& r : rows) {
    host.set_var("total_air_temp", r.tat);
    host.set(cv::token::cg_fraction_mac, r.cg);
    host.run_frames(1);
    EXPECT_EQ(host.text("test", 1), r.tat_text) << r.tat;
    EXPECT_EQ(host.text("test", 2), r.cg_text) << r.cg;
  }
}

TEST_F(host_test, each_toggle_fires_its_window_event) {
  load_bundled_panel();
  const struct {
    const char* gauge;
    uint32_t event;
  } toggles[] = {
      {"toggle_atc", cv::event::atc_window_toggle},
      {"toggle_gps", cv::event::gps_window_toggle},
      {"toggle_overhead1", cv::event::overhead_window_toggle},
      {"toggle_overhead1_close", cv::event::overhead_window_toggle},
      {"toggle_lights", cv::event::lights_window_toggle},
      {"toggle_map", cv::event::map_window_toggle},
      {"toggle_throttles", cv::event::throttles_window_toggle},
      {"toggle_radio", cv::event::radio_window_toggle},
      {"toggle_radio2", cv::event::radio2_window_toggle},
      {"toggle_clock", cv::event::clock_window_toggle},
  };
  host.run_frames(1);  // the systems gauge's own install events come first
  for (const auto& t : toggles) {
    host.clear_events();
    EXPECT_TRUE(host.click(t.gauge, 9, 9)) << t.gauge;
    ASSERT_EQ(host.events().size(), 1u) << t.gauge;
    EXPECT_EQ(host.events()[0].id, t.event) << t.gauge;
    EXPECT_EQ(host.events()[0].value, 0u) << t.gauge;
    EXPECT_TRUE(host.events()[0].from_mouse) << t.gauge;
    EXPECT_FALSE(host.click(t.gauge, 19, 9)) << t.gauge << " area is 19 pixels wide";
    EXPECT_FALSE(host.click(t.gauge, 9, 9, right_click)) << t.gauge << " takes the left button only";
  }
}

TEST_F(host_test, overhead_opens_from_the_main_panel_and_closes_from_itself) {
  load_bundled_panel();
  EXPECT_FALSE(host.window_visible("Overhead"));
  EXPECT_FALSE(host.click("toggle_overhead1_close", 5, 5)) << "a gauge on a closed window is not on screen";
  EXPECT_FALSE(host.window_visible("Overhead"));
  EXPECT_EQ(host.count_events(cv::event::overhead_window_toggle), 0u);
  host.click("toggle_overhead1", 5, 5);
  EXPECT_TRUE(host.window_visible("Overhead"));
  host.click("toggle_overhead1_close", 5, 5);
  EXPECT_FALSE(host.window_visible("Overhead"));
}

// A window toggle's tooltip names the window its click opens and, for the panel's own
// windows, the key that opens it too: Shift+N for the N-th entry of [Window Titles].
TEST_F(host_test, each_toggle_tooltip_names_the_window_it_opens_and_its_key) {
  load_bundled_panel();
  const auto tooltip_of = [&](const char* gauge) -> std::string {
    const gauge_header* h = host.gauge(gauge);
    if (h == nullptr || h->mouse_rect[1].rect_type != rect_child || h->mouse_rect[2].rect_type != rect_tooltip)
      return {};
    return reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(h->mouse_rect[2].mouse_function));
  };
  const auto& windows = host.panel().windows;
  for (const char* gauge : {"toggle_gps", "toggle_overhead1", "toggle_overhead1_close", "toggle_lights",
                            "toggle_throttles", "toggle_radio", "toggle_radio2", "toggle_clock"}) {
    SCOPED_TRACE(gauge);
    if (std::string_view(gauge) == "toggle_overhead1_close") host.set_window_visible("Overhead", true);
    std::vector<bool> before;
    for (const auto& w : windows) before.push_back(w.visible);
    ASSERT_TRUE(host.click(gauge, 9, 9));
    size_t toggled = windows.size();
    for (size_t w = 0; w < windows.size(); ++w) {
      if (windows[w].visible != before[w]) toggled = w;
    }
    ASSERT_LT(toggled, windows.size()) << "no window shown or hidden";
    host.set_window_visible(windows[toggled].title, before[toggled]);
    const std::string tip = tooltip_of(gauge);
    EXPECT_NE(tip.find(windows[toggled].title), std::string::npos) << tip;
    EXPECT_NE(tip.find("(Shift+" + std::to_string(toggled + 1) + ")"), std::string::npos) << tip;
  }
  // The simulator's own windows have no key of the panel's.
  for (const auto& [gauge, name] : {std::pair{"toggle_atc", "ATC"}, std::pair{"toggle_map", "Map"}}) {
    const std::string tip = tooltip_of(gauge);
    EXPECT_NE(tip.find(name), std::string::npos) << gauge << ": " << tip;
    EXPECT_EQ(tip.find("Shift"), std::string::npos) << gauge << ": " << tip;
  }
}

TEST_F(host_test, go_around_button_by_flight_director_mode_and_flight_phase) {
  const struct {
    int fd_mode;
    double on_ground;
    double speed_reference;
    int request;
    size_t events;
  } rows[] = {
      {4, 1, 100, 1, 0}, {5, 1, 100, 1, 0}, {6, 1, 100, 1, 0},   {3, 1, 100, 0, 0},  // ground: no event
      {7, 1, 100, 0, 0}, {0, 0, 100, 0, 1}, {4, 0, 249.9, 1, 1}, {6, 0, 250, 1, 0}, {1, 0, 300, 0, 0},
  };
  host.place("toggle_go_around");
  for (const auto& r : rows) {
    host.reset();
    host.set_var("fd_mode", r.fd_mode);
    host.set(cv::token::on_ground, r.on_ground);
    host.set(cv::token::go_around_speed_reference, r.speed_reference);
    ASSERT_TRUE(host.click("toggle_go_around", 3, 3));
    SCOPED_TRACE(testing::Message() << "mode " << r.fd_mode << " ground " << r.on_ground << " ref "
                                    << r.speed_reference);
    EXPECT_EQ(host.var<int>("go_around_request"), r.request);
    ASSERT_EQ(host.count_events(cv::event::go_around_speed_set), r.events);
    if (r.events != 0) {
      EXPECT_EQ(host.last_event(cv::event::go_around_speed_set)->value, 250u);
    }
  }
}

TEST_F(host_test, a_click_outside_every_area_does_nothing) {
  load_bundled_panel();
  host.run_frames(1);
  EXPECT_FALSE(host.click("test", 199, 0));
  EXPECT_FALSE(host.click("test", -1, 10));
  EXPECT_FALSE(host.click("toggle_go_around", 30, 30));
  host.run_frames(1);
  for (const cvhost::host_event& e : host.events()) EXPECT_FALSE(e.from_mouse) << e.id;
  EXPECT_TRUE(host.element("test", 0).hidden);
  EXPECT_EQ(host.var<int>("go_around_request"), 0);

  host.clear_panel();
  host.set_var("fd_mode", 4);
  EXPECT_FALSE(host.click("toggle_go_around", 3, 3)) << "a gauge no window places cannot be clicked";
  EXPECT_EQ(host.var<int>("go_around_request"), 0);
}

TEST_F(host_test, panel_lines_of_other_modules_place_nothing_of_ours) {
  std::string error;
  ASSERT_TRUE(
      host.load_panel_text("[Window Titles]\nWindow00=Main Panel\n[Window00]\nsize_mm=1024\nvisible=1\n"
                           "gauge00=Other!test, 0, 0\ngauge01=corvane!toggle_clock, 20, 0\n",
                           error))
      << error;
  ASSERT_EQ(host.instances().size(), 1u);
  EXPECT_STREQ(host.instances()[0].header->gauge_name, "toggle_clock");
  EXPECT_FALSE(host.click("test", 10, 10));
}

// Tests set module variables with any double; each lands inside the field's type.
TEST_F(host_test, module_variables_set_by_name_saturate_to_their_type) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;
    double value;
    double stored;
  } rows[] = {
      {"ac_bus_1", -5, 0},
      {"ac_bus_1", 300, 255},
      {"ac_bus_1", nan, 0},
      {"fd_mode", 1e9, 65535},
      {"engine_1_combustion", -1e9, -32768},
      {"ground_power_timer", -1, 0},
      {"press_flt_alt", 1e12, 2147483647},
      {"apu_rpm", 42.5, 42.5},
  };
  for (const auto& r : rows) {
    host.set_var(r.name, r.value);
    EXPECT_EQ(host.var_value(r.name), r.stored) << r.name << " = " << r.value;
  }
  host.set_var("apu_rpm", 1e12);
  EXPECT_EQ(host.var<uint8_t>("apu_rpm"), 255);
}

// A reload of the panel kills and installs the gauges again; the TCAS gauge stays
// loaded, so its variables bind again after the release at kill.
TEST_F(host_test, named_variables_bind_again_after_a_kill_and_install) {
  ASSERT_TRUE(host.place("systems"));
  int32_t power = 7;
  int32_t redraw = 0;
  host.publish_named("ILH_TCAS!IVSI.power", &power, 20);
  host.publish_named("ILH_TCAS!IVSI.redraw", &redraw, 20);
  host.run_frames(2);
  EXPECT_NE(power, 7);
  host.stop();
  EXPECT_TRUE(host.bound_names().empty());
  EXPECT_TRUE(host.named_published("ILH_TCAS!IVSI.power"));

  power = 7;
  host.start();
  host.run_frames(2);
  EXPECT_NE(power, 7) << "the power variable was not bound again";
}

// Every gauge the module has, through its whole life twice: no crash, no sanitizer
// finding, no text overrun, no named variable left registered.
TEST_F(host_test, lifecycle_of_every_present_gauge) {
  const cvhost::loaded_module& m = host.module();
  for (gauge_header* const* g = m.linkage->gauge_header_ptr; *g != nullptr; ++g) {
    host.place((*g)->gauge_name, "All");
  }
  for (int pass = 0; pass < 2; ++pass) {
    host.start();
    host.run_frames(40);
    for (gauge_header* const* g = m.linkage->gauge_header_ptr; *g != nullptr; ++g) {
      for (mouse_rect* area : host.mouse_areas((*g)->gauge_name)) {
        const int x = area->relative_box.x + area->relative_box.size_x / 2;
        const int y = area->relative_box.y + area->relative_box.size_y / 2;
        for (uint32_t flag : {left_click, right_click, cv::abi::mouse_down_repeat, cv::abi::mouse_left_release}) {
          if ((area->mouse_flags & flag) != 0) host.click((*g)->gauge_name, x, y, flag);
        }
        // Dragged from its middle past both ends of its box, and held.
        if ((area->mouse_flags & cv::abi::mouse_left_drag) != 0) {
          host.drag((*g)->gauge_name, x, y, x, area->relative_box.y - 50, 2);
          host.drag((*g)->gauge_name, x, y, x, area->relative_box.y + area->relative_box.size_y + 50, 2);
        }
        if ((area->mouse_flags & cv::abi::mouse_down_repeat) != 0) host.hold((*g)->gauge_name, x, y, 4);
      }
    }
    host.run_frames(40);
    host.stop();
    for (const std::string& name : host.bound_names()) ADD_FAILURE() << name << " still bound after kill";
  }
}

}  // namespace
