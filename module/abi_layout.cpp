// The host reads these records by offset; on the 32-bit Windows build they must sit
// exactly where the host expects them.
#include <cstddef>

#include "module/abi.h"
#include "module/linkage.h"

#if defined(_WIN32) && !defined(_WIN64)
namespace cv::abi {

#define CV_AT(record, field, offset) static_assert(offsetof(record, field) == (offset), #record "." #field)

static_assert(sizeof(pixpoint) == 8 && sizeof(pixbox) == 16 && sizeof(universal_var) == 8);
static_assert(sizeof(import_table) == 16);
CV_AT(import_table, panels_entry.fn_ptr, 4);
CV_AT(import_table, null_entry.fn_id, 8);

CV_AT(module_linkage, module_init, 4);
CV_AT(module_linkage, module_deinit, 8);
CV_AT(module_linkage, module_flags, 12);
CV_AT(module_linkage, module_priority, 16);
CV_AT(module_linkage, module_version, 20);
CV_AT(module_linkage, gauge_header_ptr, 24);

static_assert(sizeof(module_var) == 28);
CV_AT(module_var, var_ptr, 4);
CV_AT(module_var, var_type, 8);
CV_AT(module_var, var_value, 12);
CV_AT(module_var, var_old, 20);

static_assert(sizeof(gauge_header) == 204);
CV_AT(gauge_header, gauge_name, 4);
CV_AT(gauge_header, elements_list, 8);
CV_AT(gauge_header, query_routine, 12);
CV_AT(gauge_header, install_routine, 16);
CV_AT(gauge_header, initialize_routine, 20);
CV_AT(gauge_header, update_routine, 24);
CV_AT(gauge_header, generate_routine, 28);
CV_AT(gauge_header, draw_routine, 32);
CV_AT(gauge_header, kill_routine, 36);
CV_AT(gauge_header, reserved1, 40);
CV_AT(gauge_header, size_x_mm, 44);
CV_AT(gauge_header, size_y_mm, 48);
CV_AT(gauge_header, x_adjust, 52);
CV_AT(gauge_header, y_adjust, 56);
CV_AT(gauge_header, reserved2, 60);
CV_AT(gauge_header, reserved3, 64);
CV_AT(gauge_header, position, 68);
CV_AT(gauge_header, reserved4, 76);
CV_AT(gauge_header, mouse_rect, 80);
CV_AT(gauge_header, gauge_callback, 84);
CV_AT(gauge_header, user_data, 88);
CV_AT(gauge_header, parameters, 92);
CV_AT(gauge_header, usage, 96);
CV_AT(gauge_header, reserved5, 100);
CV_AT(gauge_header, reserved6, 104);
CV_AT(gauge_header, size, 108);
CV_AT(gauge_header, user_area, 116);
CV_AT(gauge_header, flags, 196);
CV_AT(gauge_header, reserved7, 200);

static_assert(sizeof(element_header) == 60);
CV_AT(element_header, resource_id, 4);
CV_AT(element_header, position, 8);
CV_AT(element_header, previous_position, 16);
CV_AT(element_header, ofs, 24);
CV_AT(element_header, gauge_header, 32);
CV_AT(element_header, previous_element, 36);
CV_AT(element_header, next_element, 40);
CV_AT(element_header, failure_systems, 44);
CV_AT(element_header, image_flags, 48);
CV_AT(element_header, aircraft_special_instrumentation, 52);
CV_AT(element_header, reserved, 56);

static_assert(sizeof(image) == 32 && offsetof(image, dim) == 4);
static_assert(sizeof(image_set) == 16 && sizeof(nonlinearity) == 24 && sizeof(failure_record) == 12);
CV_AT(nonlinearity, value, 8);
CV_AT(nonlinearity, degrees, 16);

static_assert(sizeof(element_static_image) == 96);
CV_AT(element_static_image, image_data, 60);
CV_AT(element_static_image, save_buffer, 76);
CV_AT(element_static_image, hdc, 80);
CV_AT(element_static_image, hbmp, 84);
CV_AT(element_static_image, reserved1, 88);
CV_AT(element_static_image, reserved2, 92);

static_assert(sizeof(element_needle) == 236);
CV_AT(element_needle, source_var, 60);
CV_AT(element_needle, source_var_cb, 88);
CV_AT(element_needle, display_value_fn, 92);
CV_AT(element_needle, angle_fn, 96);
CV_AT(element_needle, lag_fn, 100);
CV_AT(element_needle, reference, 104);
CV_AT(element_needle, nonlinearity_table, 112);
CV_AT(element_needle, nonlinearity_table_size, 116);
CV_AT(element_needle, max_degrees_per_tick, 120);
CV_AT(element_needle, readout_goal, 124);
CV_AT(element_needle, theta_goal, 132);
CV_AT(element_needle, theta, 140);
CV_AT(element_needle, reference_old, 148);
CV_AT(element_needle, o0, 156);
CV_AT(element_needle, o1, 164);
CV_AT(element_needle, o2, 172);
CV_AT(element_needle, o3, 180);
CV_AT(element_needle, needle_data, 188);
CV_AT(element_needle, texture_data, 204);
CV_AT(element_needle, texture_handle, 208);
CV_AT(element_needle, save_buffer, 212);
CV_AT(element_needle, save_position, 216);
CV_AT(element_needle, update_cb, 224);
CV_AT(element_needle, save_size, 228);

static_assert(sizeof(element_string) == 324);
CV_AT(element_string, source_var, 60);
CV_AT(element_string, save_var, 144);
CV_AT(element_string, source_var_cb, 168);
CV_AT(element_string, source_fn, 180);
CV_AT(element_string, string, 184);
CV_AT(element_string, string_old, 188);
CV_AT(element_string, img_size, 192);
CV_AT(element_string, string_data, 200);
CV_AT(element_string, save_buffer, 204);
CV_AT(element_string, fg_color, 208);
CV_AT(element_string, bg_color, 212);
CV_AT(element_string, hilite_color, 216);
CV_AT(element_string, hdc, 220);
CV_AT(element_string, hfont, 224);
CV_AT(element_string, reserved1, 228);
CV_AT(element_string, hbmp, 232);
CV_AT(element_string, reserved2, 236);
CV_AT(element_string, hbrush, 240);
CV_AT(element_string, reserved3, 244);
CV_AT(element_string, font_name, 248);
CV_AT(element_string, font_weight, 280);
CV_AT(element_string, font_charset, 284);
CV_AT(element_string, draw_text_flags, 288);
CV_AT(element_string, max_string_length, 292);
CV_AT(element_string, char_width, 294);
CV_AT(element_string, sel_str, 296);
CV_AT(element_string, sel_end, 298);
CV_AT(element_string, seq, 300);
CV_AT(element_string, save_global_seq, 304);
CV_AT(element_string, char_height, 308);
CV_AT(element_string, update_cb, 312);
CV_AT(element_string, use_user_color, 316);
CV_AT(element_string, user_color, 320);
static_assert(sizeof(seq_rec) == 12);

static_assert(sizeof(element_slider) == 192);
CV_AT(element_slider, source_var_x, 60);
CV_AT(element_slider, source_var_x_cb, 88);
CV_AT(element_slider, scale_x, 92);
CV_AT(element_slider, lag_fn_x, 100);
CV_AT(element_slider, source_var_y, 104);
CV_AT(element_slider, source_var_y_cb, 132);
CV_AT(element_slider, scale_y, 136);
CV_AT(element_slider, lag_fn_y, 144);
CV_AT(element_slider, slider_data, 148);
CV_AT(element_slider, save_buffer, 164);
CV_AT(element_slider, update_x_cb, 168);
CV_AT(element_slider, update_y_cb, 172);
CV_AT(element_slider, previous_x, 176);
CV_AT(element_slider, previous_y, 184);

static_assert(sizeof(element_icon) == 140);
CV_AT(element_icon, source_var, 60);
CV_AT(element_icon, source_var_cb, 88);
CV_AT(element_icon, switch_type, 92);
CV_AT(element_icon, switch_count, 96);
CV_AT(element_icon, scale, 100);
CV_AT(element_icon, offset, 108);
CV_AT(element_icon, num_icons, 112);
CV_AT(element_icon, cur_icon, 116);
CV_AT(element_icon, dst_icon, 120);
CV_AT(element_icon, picon_data, 124);
CV_AT(element_icon, save_buffer, 128);
CV_AT(element_icon, update_cb, 132);
CV_AT(element_icon, reserved1, 136);

static_assert(sizeof(element_moving_image) == 268);
CV_AT(element_moving_image, source_var_x, 60);
CV_AT(element_moving_image, source_var_x_cb, 88);
CV_AT(element_moving_image, min_x, 92);
CV_AT(element_moving_image, max_x, 100);
CV_AT(element_moving_image, lag_x, 108);
CV_AT(element_moving_image, source_var_y, 112);
CV_AT(element_moving_image, source_var_y_cb, 140);
CV_AT(element_moving_image, min_y, 144);
CV_AT(element_moving_image, max_y, 152);
CV_AT(element_moving_image, lag_y, 160);
CV_AT(element_moving_image, scale_x, 164);
CV_AT(element_moving_image, scale_y, 172);
CV_AT(element_moving_image, offset_x, 180);
CV_AT(element_moving_image, offset_y, 188);
CV_AT(element_moving_image, save_position, 196);
CV_AT(element_moving_image, image_data, 204);
CV_AT(element_moving_image, local_mask_data, 220);
CV_AT(element_moving_image, mask_data, 236);
CV_AT(element_moving_image, save_buffer, 240);
CV_AT(element_moving_image, update_x_cb, 244);
CV_AT(element_moving_image, update_y_cb, 248);
CV_AT(element_moving_image, previous_x, 252);
CV_AT(element_moving_image, previous_y, 260);

static_assert(sizeof(element_sprite) == 352);
CV_AT(element_sprite, source_var_x, 60);
CV_AT(element_sprite, source_var_x_cb, 88);
CV_AT(element_sprite, scale_x, 92);
CV_AT(element_sprite, source_var_y, 100);
CV_AT(element_sprite, source_var_y_cb, 128);
CV_AT(element_sprite, scale_y, 132);
CV_AT(element_sprite, source_var_0, 140);
CV_AT(element_sprite, source_var_0_cb, 168);
CV_AT(element_sprite, scale_0, 172);
CV_AT(element_sprite, texture_scale_x, 180);
CV_AT(element_sprite, texture_scale_y, 184);
CV_AT(element_sprite, reference, 188);
CV_AT(element_sprite, reference_old, 196);
CV_AT(element_sprite, o0, 204);
CV_AT(element_sprite, o3, 228);
CV_AT(element_sprite, os0, 236);
CV_AT(element_sprite, os3, 260);
CV_AT(element_sprite, sprite_data, 268);
CV_AT(element_sprite, texture_data, 284);
CV_AT(element_sprite, texture_handle, 288);
CV_AT(element_sprite, local_mask_data, 292);
CV_AT(element_sprite, mask_data, 308);
CV_AT(element_sprite, save_buffer, 312);
CV_AT(element_sprite, update_x_cb, 316);
CV_AT(element_sprite, update_y_cb, 320);
CV_AT(element_sprite, update_0_cb, 324);
CV_AT(element_sprite, previous_x, 328);
CV_AT(element_sprite, previous_y, 336);
CV_AT(element_sprite, previous_0, 344);

static_assert(sizeof(mouse_rect) == 44);
CV_AT(mouse_rect, relative_box, 4);
CV_AT(mouse_rect, cursor, 20);
CV_AT(mouse_rect, help_id, 24);
CV_AT(mouse_rect, mouse_flags, 28);
CV_AT(mouse_rect, event_id, 32);
CV_AT(mouse_rect, mouse_function, 36);
CV_AT(mouse_rect, api_data, 40);
static_assert(sizeof(mouse_callback_args) == 28);
CV_AT(mouse_callback_args, user_data, 8);
CV_AT(mouse_callback_args, mouse, 12);
CV_AT(mouse_callback_args, screen_point, 16);
CV_AT(mouse_callback_args, reserved, 24);

static_assert(sizeof(panel_functions) == 328);
CV_AT(panel_functions, is_panel_window_visible_ident, 44);
CV_AT(panel_functions, tooltip_units_getset, 48);
CV_AT(panel_functions, element_list_query, 96);
CV_AT(panel_functions, element_list_install, 100);
CV_AT(panel_functions, element_list_initialize, 104);
CV_AT(panel_functions, element_list_update, 108);
CV_AT(panel_functions, element_list_generate, 112);
CV_AT(panel_functions, element_list_plot, 116);
CV_AT(panel_functions, element_list_erase, 120);
CV_AT(panel_functions, element_list_kill, 124);
CV_AT(panel_functions, mouse_list_install, 128);
CV_AT(panel_functions, mouse_list_register, 132);
CV_AT(panel_functions, mouse_list_unregister, 136);
CV_AT(panel_functions, panel_window_toggle, 140);
CV_AT(panel_functions, trigger_key_event, 144);
CV_AT(panel_functions, register_var_by_name, 148);
CV_AT(panel_functions, initialize_var, 152);
CV_AT(panel_functions, initialize_var_by_name, 156);
CV_AT(panel_functions, lookup_var, 160);
CV_AT(panel_functions, unregister_var_by_name, 164);
CV_AT(panel_functions, unregister_all_named_vars, 168);
CV_AT(panel_functions, panel_window_close_ident, 180);
CV_AT(panel_functions, panel_window_open_ident, 184);
CV_AT(panel_functions, panel_window_toggle_hud_color, 188);
CV_AT(panel_functions, panel_window_toggle_hud_units, 192);
CV_AT(panel_functions, radio_stack_popup, 196);
CV_AT(panel_functions, radio_stack_autoclose, 200);
CV_AT(panel_functions, check_named_variable, 204);
CV_AT(panel_functions, register_named_variable, 208);
CV_AT(panel_functions, get_named_variable_value, 212);
CV_AT(panel_functions, get_named_variable_typed_value, 216);
CV_AT(panel_functions, set_named_variable_value, 220);
CV_AT(panel_functions, set_named_variable_typed_value, 224);
CV_AT(panel_functions, get_name_of_named_variable, 236);
CV_AT(panel_functions, panel_resource_string_get, 244);
CV_AT(panel_functions, panel_window_toggle_menu_id, 248);
CV_AT(panel_functions, element_use_color, 260);
CV_AT(panel_functions, set_gauge_flags, 264);
CV_AT(panel_functions, get_gauge_flags, 268);
CV_AT(panel_functions, gauge_calculator_code_precompile, 272);
CV_AT(panel_functions, execute_calculator_code, 276);
CV_AT(panel_functions, format_calculator_string, 280);
CV_AT(panel_functions, get_units_enum, 292);
CV_AT(panel_functions, get_aircraft_var_enum, 296);
CV_AT(panel_functions, aircraft_varget, 300);
CV_AT(panel_functions, panel_register_c_callback, 304);
CV_AT(panel_functions, panel_get_registered_c_callback, 308);
CV_AT(panel_functions, panel_get_aircraft_c_callback, 312);
CV_AT(panel_functions, send_key_event, 316);
CV_AT(panel_functions, register_key_event_handler, 320);
CV_AT(panel_functions, unregister_key_event_handler, 324);

#undef CV_AT
}  // namespace cv::abi
#endif
