/*
 * Lays out the records, callback types and constants that pass between the module and the host.
 * The linkage record lists the gauge headers; each header leads to its routines, its elements and
 * its mouse table. In the other direction the import table receives the address of the host's
 * panel_functions, whose entries work on those same headers, elements and variable records. Both
 * sides reach fields by position, so order, width and packing are the contract: reserved fields
 * hold their places and must not be removed or resized.
 */
#pragma once
// The host's gauge interface as the 2004 simulator lays it out (header version 800).
// On the 32-bit Windows build every record matches the host byte for byte; the
// native build keeps the field order with pointers at their native size.
#include "module/types.h"

#if defined(_WIN32) && !defined(_WIN64)
// With stdcall the called function removes its arguments from the stack. A callback or host entry
// declared without this macro would leave the 32-bit stack pointer wrong after a call.
#define CV_HOSTCALL __attribute__((stdcall))
// The host packs its records to 4 bytes, so doubles sit on 4-byte boundaries.
#define CV_HOST_PACKING 1
#else
#define CV_HOSTCALL
#define CV_HOST_PACKING 0
#endif

namespace cv::abi {

#if CV_HOST_PACKING
#pragma pack(push, 4)
#endif

struct pixpoint {
  i32 x;
  i32 y;
};

struct pixbox {
  i32 x;
  i32 y;
  i32 size_x;
  i32 size_y;
};

// All members share the same eight bytes, so read the one that fits the record's var_type; another
// member gives a reinterpretation of the bits, not a conversion.
union universal_var {
  f64 n;
  i32 b;
  i32 e;
  i32 f;
  void* p;
  u32 d;  // binary-coded decimal
  u32 o;  // octal
};

// Host variable record: the module sets only `id`; the host fills the rest.
struct module_var {
  i32 id;
  void* var_ptr;
  i32 var_type;
  // On the 32-bit build this sits at offset 12, directly behind three 4-byte fields. Natural
  // alignment of the double would move it to 16 and shift var_old as well.
  universal_var var_value;
  universal_var var_old;
};

enum var_type : i32 {
  var_type_none = 0,
  var_type_uint32 = 19,
  var_type_sint32 = 20,
  var_type_float64 = 33,
};

// The callback types and records below refer to one another by pointer, so these names must exist
// before any of them is complete.
struct gauge_header;
struct element_header;
struct mouse_rect;

using routine_fn = void(CV_HOSTCALL*)();
using install_fn = void(CV_HOSTCALL*)(void* resource_handle);
using generate_fn = void(CV_HOSTCALL*)(u32 phase);
using gauge_callback_fn = void(CV_HOSTCALL*)(gauge_header* gauge, i32 service_id, u32 extra_data);
using mouse_fn = i32(CV_HOSTCALL*)(pixpoint* point, u32 mouse_flags);
using module_var_cb = f64(CV_HOSTCALL*)(module_var*);
using float64_fn = f64(CV_HOSTCALL*)(f64);

// The member mouse_rect has the same name as its type, so its declaration spells the type with its
// full scope; a bare name would change meaning inside the struct. The gauge_header member of
// element_header is written the same way for the same reason.
struct gauge_header {
  u32 gauge_header_version;
  const char* gauge_name;
  element_header** elements_list;
  routine_fn query_routine;
  install_fn install_routine;
  routine_fn initialize_routine;
  routine_fn update_routine;
  generate_fn generate_routine;
  routine_fn draw_routine;
  routine_fn kill_routine;
  void* reserved1;
  u32 size_x_mm;
  u32 size_y_mm;
  f32 x_adjust;
  f32 y_adjust;
  void* reserved2;
  void* reserved3;
  pixpoint position;
  void* reserved4;
  ::cv::abi::mouse_rect* mouse_rect;
  gauge_callback_fn gauge_callback;
  // Stays 32 bits wide in every build, so it cannot carry a pointer on a 64-bit native build.
  u32 user_data;
  char* parameters;
  char* usage;
  i32 reserved5;
  void* reserved6;
  pixpoint size;
  // Starts at offset 116 on the 32-bit build, which is not a multiple of 8. Without the 4-byte
  // packing it would move to 120, taking flags and reserved7 with it.
  f64 user_area[10];
  u32 flags;
  void* reserved7;
};

// The number in element_type tells which of the element records a header belongs to, so it must
// agree with the struct that really surrounds the header.
enum element_kind : i32 {
  kind_static_image = 0,
  kind_needle = 1,
  kind_string = 2,
  kind_slider = 3,
  kind_icon = 4,
  kind_moving_image = 5,
  kind_sprite = 6,
};

struct failure_record {
  i32 key;
  i32 action;
  i32 init;
};

// This is the first member of every element record, so the address of an element is also the
// address of its header. That lets one host function take any kind of element; a field placed
// before the header would break it.
struct element_header {
  i32 element_type;
  i32 resource_id;
  pixpoint position;
  pixpoint previous_position;
  pixpoint ofs;
  ::cv::abi::gauge_header* gauge_header;
  element_header* previous_element;
  // Has one more level of indirection than previous_element: it points to element pointers, so
  // reaching a following header takes two dereferences.
  element_header** next_element;
  failure_record* failure_systems;
  u32 image_flags;
  u32 aircraft_special_instrumentation;
  u32 reserved;
};

struct image_set {
  void* final;
  void* source;
  void* reserved1;
  void* reserved2;
};

// A bitmap as the host keeps it; an element's image sets point to these once installed.
struct image {
  u32 format_flags;
  pixpoint dim;  // width and height in pixels
  i32 pitch;
  void* palette;
  i32 len;
  void* bits;
  void* pdx;
};

struct nonlinearity {
  pixpoint pt;
  f64 value;
  f64 degrees;
};

struct element_static_image {
  element_header header;
  image_set image_data;
  void* save_buffer;
  void* hdc;
  void* hbmp;
  void* reserved1;
  void* reserved2;
};

// Each callback type takes a pointer to its own element, and each of these elements holds a
// callback of that type. Declaring the names first breaks the circle.
struct element_needle;
struct element_string;
struct element_slider;
struct element_icon;
struct element_moving_image;
struct element_sprite;
using needle_cb = f64(CV_HOSTCALL*)(element_needle*);
using string_cb = f64(CV_HOSTCALL*)(element_string*);
using slider_cb = f64(CV_HOSTCALL*)(element_slider*);
using icon_cb = f64(CV_HOSTCALL*)(element_icon*);
using moving_image_cb = f64(CV_HOSTCALL*)(element_moving_image*);
using sprite_cb = f64(CV_HOSTCALL*)(element_sprite*);

struct element_needle {
  element_header header;
  module_var source_var;
  module_var_cb source_var_cb;
  float64_fn display_value_fn;
  float64_fn angle_fn;
  float64_fn lag_fn;
  pixpoint reference;
  nonlinearity* nonlinearity_table;
  // The table pointer carries no length of its own, so this count must change whenever entries are
  // added to or removed from the table.
  u32 nonlinearity_table_size;
  i32 max_degrees_per_tick;
  f64 readout_goal;
  f64 theta_goal;
  f64 theta;
  pixpoint reference_old;
  pixpoint o0, o1, o2, o3;
  image_set needle_data;
  void* texture_data;
  u32 texture_handle;
  void* save_buffer;
  pixpoint save_position;
  needle_cb update_cb;
  pixpoint save_size;
};

struct seq_rec {
  i32 seq_id;
  i32 sel_str;
  i32 sel_end;
};

struct element_string {
  element_header header;
  // Three sources are kept in parallel arrays: entry k here belongs with entry k of save_var and
  // source_var_cb.
  module_var source_var[3];
  f64 save_var[3];
  module_var_cb source_var_cb[3];
  float64_fn source_fn;
  char* string;
  char* string_old;
  pixpoint img_size;
  void* string_data;
  void* save_buffer;
  u32 fg_color;
  u32 bg_color;
  u32 hilite_color;
  void* hdc;
  void* hfont;
  void* reserved1;
  void* hbmp;
  void* reserved2;
  void* hbrush;
  void* reserved3;
  char font_name[32];
  i32 font_weight;
  // Three bytes of padding follow this single byte, because the next field needs a 4-byte boundary
  // even under 4-byte packing. Packing to 1 would lose the match with the host.
  u8 font_charset;
  u32 draw_text_flags;
  u16 max_string_length;
  u16 char_width;
  i16 sel_str;
  i16 sel_end;
  seq_rec* seq;
  i32 save_global_seq;
  i32 char_height;
  string_cb update_cb;
  i32 use_user_color;
  u32 user_color;
};

struct element_slider {
  element_header header;
  module_var source_var_x;
  module_var_cb source_var_x_cb;
  f64 scale_x;
  float64_fn lag_fn_x;
  module_var source_var_y;
  module_var_cb source_var_y_cb;
  f64 scale_y;
  float64_fn lag_fn_y;
  image_set slider_data;
  void* save_buffer;
  slider_cb update_x_cb;
  slider_cb update_y_cb;
  f64 previous_x;
  f64 previous_y;
};

struct element_icon {
  element_header header;
  module_var source_var;
  module_var_cb source_var_cb;
  i32 switch_type;
  i32 switch_count;
  f64 scale;
  i32 offset;
  i32 num_icons;
  i32 cur_icon;
  i32 dst_icon;
  // A pointer instead of an inline image_set as in the needle or slider, since the number of
  // images varies with num_icons.
  image_set* picon_data;
  void* save_buffer;
  icon_cb update_cb;
  i32 reserved1;
};

struct element_moving_image {
  element_header header;
  module_var source_var_x;
  module_var_cb source_var_x_cb;
  f64 min_x;
  f64 max_x;
  float64_fn lag_x;
  module_var source_var_y;
  module_var_cb source_var_y_cb;
  f64 min_y;
  f64 max_y;
  float64_fn lag_y;
  f64 scale_x;
  f64 scale_y;
  f64 offset_x;
  f64 offset_y;
  pixpoint save_position;
  image_set image_data;
  image_set local_mask_data;
  void* mask_data;
  void* save_buffer;
  moving_image_cb update_x_cb;
  moving_image_cb update_y_cb;
  f64 previous_x;
  f64 previous_y;
};

struct element_sprite {
  element_header header;
  module_var source_var_x;
  module_var_cb source_var_x_cb;
  f64 scale_x;
  module_var source_var_y;
  module_var_cb source_var_y_cb;
  f64 scale_y;
  module_var source_var_0;
  module_var_cb source_var_0_cb;
  f64 scale_0;
  f32 texture_scale_x;
  f32 texture_scale_y;
  pixpoint reference;
  pixpoint reference_old;
  pixpoint o0, o1, o2, o3;
  pixpoint os0, os1, os2, os3;
  image_set sprite_data;
  void* texture_data;
  u32 texture_handle;
  image_set local_mask_data;
  void* mask_data;
  void* save_buffer;
  sprite_cb update_x_cb;
  sprite_cb update_y_cb;
  sprite_cb update_0_cb;
  f64 previous_x;
  f64 previous_y;
  f64 previous_0;
};

// A mouse table is a flat array in which nesting is shown by order: the children of a rect_parent
// follow it up to rect_end_parent. The end mark is 0, so a zeroed entry closes the table, and a
// table without one would be read past its end.
enum mouse_rect_kind : i32 {
  rect_eol = 0,
  rect_parent = 1,
  rect_child = 2,
  rect_end_parent = 3,
  rect_tooltip = 4,
};

struct mouse_rect {
  i32 rect_type;
  pixbox relative_box;
  i32 cursor;
  i32 help_id;
  u32 mouse_flags;
  u32 event_id;
  mouse_fn mouse_function;
  void* api_data;
};

// What the host really passes to a mouse function behind its point pointer.
struct mouse_callback_args {
  // Must stay first: the pixpoint pointer given to a mouse_fn is then also the address of this
  // whole record, and a cast reaches the fields behind it. The cast is valid only for a pointer
  // that came from the host, because a separate pixpoint has nothing behind it.
  pixpoint relative_point;
  void* user_data;  // the gauge header of the clicked instance
  mouse_rect* mouse;
  pixpoint screen_point;
  void* reserved;
};

// Each flag is a single bit, so several combine with a bitwise or: left single with wheel up is
// 0x20000000 | 0x00004000 = 0x20004000. Test with a mask rather than for equality.
inline constexpr u32 mouse_right_single = 0x80000000u;
inline constexpr u32 mouse_middle_single = 0x40000000u;
inline constexpr u32 mouse_left_single = 0x20000000u;
inline constexpr u32 mouse_left_drag = 0x00800000u;
inline constexpr u32 mouse_down_repeat = 0x00200000u;
inline constexpr u32 mouse_left_release = 0x00020000u;
inline constexpr u32 mouse_right_release = 0x00080000u;
inline constexpr u32 mouse_wheel_up = 0x00004000u;
inline constexpr u32 mouse_wheel_down = 0x00002000u;
inline constexpr u32 mouse_move = 0x00400000u;
inline constexpr u32 mouse_leave = 0x00000800u;

// Zero is the normal cursor, so a zeroed cursor field does not mean none; that needs -1.
inline constexpr i32 cursor_none = -1;
inline constexpr i32 cursor_normal = 0;
inline constexpr i32 cursor_uparrow = 1;
inline constexpr i32 cursor_downarrow = 2;
inline constexpr i32 cursor_leftarrow = 3;
inline constexpr i32 cursor_rightarrow = 4;
inline constexpr i32 cursor_hand = 5;
inline constexpr i32 cursor_crosshair = 6;
inline constexpr i32 cursor_grab = 7;

// These are single bits of one word too. Set or clear one with a mask, so that the others keep
// their state.
inline constexpr u32 image_use_transparency = 0x00000001u;
inline constexpr u32 image_use_erase = 0x00000002u;
inline constexpr u32 image_use_bright = 0x00000004u;
inline constexpr u32 image_hidden_tree = 0x02000000u;
inline constexpr u32 image_hidden = 0x40000000u;

// Up to 13 the values come in pairs, an even number before a phase and the next odd number after
// it: update, the fourth phase, has 6 and 7. The last four stand alone, so parity says nothing
// about them.
enum panel_service : i32 {
  service_pre_query = 0,
  service_post_query = 1,
  service_pre_install = 2,
  service_post_install = 3,
  service_pre_initialize = 4,
  service_post_initialize = 5,
  service_pre_update = 6,
  service_post_update = 7,
  service_pre_generate = 8,
  service_post_generate = 9,
  service_pre_draw = 10,
  service_post_draw = 11,
  service_pre_kill = 12,
  service_post_kill = 13,
  service_connect_to_window = 14,
  service_disconnect = 15,
  service_panel_open = 16,
  service_panel_close = 17,
};

using module_init_fn = void(CV_HOSTCALL*)();

// The host's panel operations, in the host's slot order.
struct panel_functions {
  i32 module_id;
  module_init_fn module_init;
  module_init_fn module_deinit;
  u32 module_flags;
  u32 module_priority;
  u32 module_version;
  // Five unused slots that keep the later ones in place. On the 32-bit build the six fields above
  // take 24 bytes and these 20, which puts is_panel_window_visible_ident at offset 44.
  routine_fn reserved1[5];
  i32(CV_HOSTCALL* is_panel_window_visible_ident)(u32 panel_id);
  i32(CV_HOSTCALL* tooltip_units_getset)(i32 action, i32 type);
  routine_fn reserved7[11];
  void(CV_HOSTCALL* element_list_query)(element_header*);
  void(CV_HOSTCALL* element_list_install)(element_header*, void* resource_handle);
  void(CV_HOSTCALL* element_list_initialize)(element_header*);
  void(CV_HOSTCALL* element_list_update)(element_header*);
  void(CV_HOSTCALL* element_list_generate)(element_header*, u32 phase);
  void(CV_HOSTCALL* element_list_plot)(element_header*);
  void(CV_HOSTCALL* element_list_erase)(element_header*);
  void(CV_HOSTCALL* element_list_kill)(element_header*);
  void(CV_HOSTCALL* mouse_list_install)(mouse_rect*, gauge_header*, pixpoint* size);
  void(CV_HOSTCALL* mouse_list_register)(mouse_rect*, gauge_header*);
  void(CV_HOSTCALL* mouse_list_unregister)(mouse_rect*, gauge_header*);
  i32(CV_HOSTCALL* panel_window_toggle)(u32 panel_id);
  u32(CV_HOSTCALL* trigger_key_event)(u32 event_id, u32 value);
  // The storage is passed as an untyped pointer, so the compiler cannot check it against the type
  // number. A wrong number would make users of the name read or write the wrong width, and the
  // storage must outlive the registration.
  void(CV_HOSTCALL* register_var_by_name)(void* var, i32 type, const char* name);
  void(CV_HOSTCALL* initialize_var)(module_var*);
  void(CV_HOSTCALL* initialize_var_by_name)(module_var*, const char* name);
  void(CV_HOSTCALL* lookup_var)(module_var*);
  void(CV_HOSTCALL* unregister_var_by_name)(const char* name);
  void(CV_HOSTCALL* unregister_all_named_vars)();
  routine_fn reserved18[2];
  i32(CV_HOSTCALL* panel_window_close_ident)(u32);
  i32(CV_HOSTCALL* panel_window_open_ident)(u32);
  void(CV_HOSTCALL* panel_window_toggle_hud_color)();
  void(CV_HOSTCALL* panel_window_toggle_hud_units)();
  void(CV_HOSTCALL* radio_stack_popup)();
  void(CV_HOSTCALL* radio_stack_autoclose)();
  // Named variables are used in two steps: this entry or register_named_variable turns a name into
  // an id, and the get and set entries below take that id.
  i32(CV_HOSTCALL* check_named_variable)(const char*);
  i32(CV_HOSTCALL* register_named_variable)(const char*);
  f64(CV_HOSTCALL* get_named_variable_value)(i32);
  f64(CV_HOSTCALL* get_named_variable_typed_value)(i32, i32 units);
  void(CV_HOSTCALL* set_named_variable_value)(i32, f64);
  void(CV_HOSTCALL* set_named_variable_typed_value)(i32, f64, i32 units);
  routine_fn reserved26[2];
  const char*(CV_HOSTCALL* get_name_of_named_variable)(i32);
  routine_fn reserved29;
  const char*(CV_HOSTCALL* panel_resource_string_get)(u32);
  i32(CV_HOSTCALL* panel_window_toggle_menu_id)(u32 menu_id);
  routine_fn reserved30[2];
  void(CV_HOSTCALL* element_use_color)(element_header*, i32 override_color, u32 colorref);
  void(CV_HOSTCALL* set_gauge_flags)(const char* name, u32 flags);
  u32(CV_HOSTCALL* get_gauge_flags)(const char* name);
  i32(CV_HOSTCALL* gauge_calculator_code_precompile)(const char** out, u32* out_size, const char* src);
  i32(CV_HOSTCALL* execute_calculator_code)(const char*, f64*, i32*, const char**);
  i32(CV_HOSTCALL* format_calculator_string)(char* out, u32 size, const char* fmt);
  i32(CV_HOSTCALL* reserved32[2])();
  i32(CV_HOSTCALL* get_units_enum)(const char*);
  i32(CV_HOSTCALL* get_aircraft_var_enum)(const char*);
  // The first two arguments are numbers obtained from get_aircraft_var_enum and get_units_enum,
  // not names.
  f64(CV_HOSTCALL* aircraft_varget)(i32 simvar, i32 units, i32 index);
  i32(CV_HOSTCALL* panel_register_c_callback)(const char*, void*);
  void*(CV_HOSTCALL* panel_get_registered_c_callback)(const char*);
  void*(CV_HOSTCALL* panel_get_aircraft_c_callback)(const char*);
  void(CV_HOSTCALL* send_key_event)(u32, u32);
  // The handler is an untyped pointer, so its signature is not checked here. Pass the same handler
  // and user pair to unregister_key_event_handler, and do so before the module unloads.
  void(CV_HOSTCALL* register_key_event_handler)(void* handler, void* user);
  void(CV_HOSTCALL* unregister_key_event_handler)(void* handler, void* user);
};

struct import_entry {
  i32 fn_id;
  void* fn_ptr;
};

struct import_table {
  import_entry panels_entry;  // {0x0F, host writes its panel_functions address}
  // Ends the import list, so it must stay last and zero.
  import_entry null_entry;
};

// The first six fields repeat the head of panel_functions in the same order.
struct linkage_record {
  i32 module_id;
  module_init_fn module_init;
  module_init_fn module_deinit;
  u32 module_flags;
  u32 module_priority;
  u32 module_version;
  // The declared length 1 is only a placeholder for the layout, so sizeof does not give the real
  // size. Three gauges need four pointers with the closing null: 24 + 16 = 40 bytes on the 32-bit
  // build, against a sizeof of 28.
  gauge_header* gauge_header_ptr[1];  // inline, null-terminated; the real length is fixed by the module
};

#if CV_HOST_PACKING
#pragma pack(pop)
#endif

}  // namespace cv::abi
