#pragma once
// The artwork tables: one sheet per gauge or panel area, each a set of flat rows keyed
// by bitmap identifier. Adding a gauge's pictures is adding rows to its sheet.
#include <array>
#include <span>

#include "module/scale.h"
#include "module/types.h"

namespace cv::art {

enum class ink : u8 { panel, bezel, black, white, grey, amber, blue, green, red, orange, warm_white };

// A plate: the panel grey or a bezel, with screw heads at its corners when asked.
struct face_row {
  i32 id;
  i16 w, h;
  ink base = ink::panel;
  bool screws = true;
};

enum class anchor : u8 { left, centre, right };

// An engraved legend on a face or dial; `y` is its baseline. Lit legends glow in the
// face's lighting overlay.
struct legend_row {
  i32 id;
  const char* text;
  i16 x, y;
  u8 cap_px = 8;
  ink colour = ink::white;
  anchor at = anchor::centre;
  bool lit = true;
};

// A filled rectangle on a face: a display screen, a key cap. Drawn before the legends.
struct box_row {
  i32 id;
  i16 x, y, w, h;
  ink colour = ink::bezel;
};

// A push button's square cap on a face, raised and lit from the upper left; drawn before
// the legends, so a legend may sit on it.
struct button_row {
  i32 id;
  i16 x, y, w, h;
  ink colour = ink::bezel;
};

// A round knob drawn into a face (an instrument's, turned by no element of its own): a
// ridged grip lit from the upper left. Drawn before the legends.
struct face_knob_row {
  i32 id;
  i16 cx, cy, r;
};

// A thin white line grouping switches.
struct line_row {
  i32 id;
  i16 x0, y0, x1, y1;
};

// The backlit legends of `face`, on transparent black, at the face's size; or of the part
// of it at x, y of w by h when a size is given.
struct overlay_row {
  i32 id;
  i32 face;
  i16 x = 0, y = 0, w = 0, h = 0;
};

// A dial face: marks and numerals on an arc, at the angles the needle's own
// calibration gives, around the needle's pivot.
struct dial_row {
  i32 id;
  i16 w, h;
  i16 pivot_x, pivot_y;
  i16 radius;  // outer end of the marks
  std::span<const scale_point> scale;
  f64 minor, major;           // mark steps in the scale's units (0: none)
  f64 numeral_step;           // numerals at multiples of this (0: none)
  f64 numeral_divisor = 1.0;  // printed value = value / divisor
  ink base = ink::black;
  bool point_marks = false;  // a major mark at every point of the scale
  bool over = false;         // a second scale drawn over the dial of this id before it
  // Printed on that face at (at_x, at_y) instead of being a bitmap of its own; `id` is
  // then a key, below 0, for its legends.
  i32 printed_on = 0;
  i16 at_x = 0, at_y = 0;
  u8 numeral_px = 0;       // numerals' cap height; 0: from the radius
  i16 numeral_radius = 0;  // their centres' distance from the pivot; 0: inside the marks
};

// A coloured range on a dial (a radial line when from equals to).
struct range_row {
  i32 dial;
  f64 from, to;
  ink colour;
};

// A needle drawn pointing to 12 o'clock with its pivot at (pivot_x, pivot_y).
struct needle_row {
  i32 id;
  i16 w, h;
  i16 pivot_x, pivot_y;
  ink colour = ink::white;
  bool tail = true;
};

// A triangular pointer riding outside a scale, its tip at the top centre.
struct bug_row {
  i32 id;
  i16 w, h;
  ink colour = ink::orange;
};

// An annunciator lens: images id (dark), id+1 (dim), id+2 (bright). Lines split at '\n'.
// A lens of a dim/bright pair has only id (dim) and id+1 (bright); its unlit image is
// drawn into its gauge's face (lens_place_row). A light with one image has only the
// bright one, at id.
struct lens_row {
  i32 id;
  i16 w, h;
  ink colour;
  const char* legend;
  bool pair = false;
  bool bright_only = false;
};

// An unlit lens drawn into a face, where the lens's dim and bright images show over it.
struct lens_place_row {
  i32 face;
  i32 lens;
  i16 x, y;
};

// A clear picture: a gauge's mouse surface lying over another gauge's pictures.
struct surface_row {
  i32 id;
  i16 w, h;
};

// A toggle switch, one image per position from id on: up, centre, down (or left,
// centre, right when sideways; the other way round when down first); two positions are
// up and down. Centre first: centre, down, up, as a switch whose rest is 0.
struct toggle_row {
  i32 id;
  i16 w, h;
  u8 positions = 2;
  bool sideways = false;
  bool down_first = false;
  bool centre_first = false;
};

// A rotary selector: one image per detent, the pointer at that detent's angle.
struct rotary_row {
  i32 id;
  i16 w, h;
  std::array<i16, 8> degrees;
  u8 detents;
  ink pointer = ink::white;  // warm white for the lit images of a backlit knob
  i16 radius = 0;            // the knob's; 0: nearly half the picture (legends close round it want less)
};

// A hinged guard: id closed, id+1 open (the other way round when open first).
struct guard_row {
  i32 id;
  i16 w, h;
  ink colour = ink::red;
  bool open_first = false;
};

struct knob_row {
  i32 id;
  i16 w, h;
  bool concentric = false;
  bool index = false;  // a white line on the cap, so a turn shows
};

// A drum strip of the digits 0 to 9, one w x h cell each (vertical unless sideways),
// and a blank striped cell at the end when asked. With a mask, id+1 is the window the
// strip shows through.
struct drum_row {
  i32 id;
  i16 w, h;
  bool sideways = false;
  bool blank = false;
  bool mask = true;
  u8 digits = 10;           // 0 up to digits - 1: 8 for an octal drum
  ink colour = ink::white;  // warm white for the lit strip of a backlit window
};

// A shutter over a window of w by h: its strip (id) twice the window's height, clear in
// its upper half and striped in its lower, slides up behind the window (id+1) as it closes.
struct shutter_row {
  i32 id;
  i16 w, h;
};

// A round picture on clear: a hub cap, or (in white) the round window a sprite turns in.
struct disc_row {
  i32 id;
  i16 diameter;
  ink colour = ink::white;
};

// A lever's handle seen from above, over its slot: a shaded grip across the top `grip`
// pixels and the lever's stem below it down to the picture's foot.
struct lever_row {
  i32 id;
  i16 w, h;
  i16 grip;
  ink colour = ink::grey;
};

// A trim wheel on a face, its rim seen edge on through the stand: a knurled band w by h at
// x, y with the white stripe that shows it turning.
struct wheel_row {
  i32 id;
  i16 x, y, w, h;
};

// A fire handle seen from the front: a T, its grip across the top (the handle's FIRE light
// lies in it), four images from id on: in, pulled, turned right, turned left.
struct t_handle_row {
  i32 id;
  i16 w, h;
  ink colour = ink::red;
};

// A panel window's background, named as panel.cfg names it; legends and lines keyed by
// `key` (a negative number, never a bitmap identifier) are engraved on it.
struct window_row {
  i32 key;
  const char* file;
  i16 w, h;
  ink base = ink::panel;
  bool glareshield = false;  // a dark band across the top
  bool frame = false;        // a dark frame round the panel (the overhead's)
  // The main panel: pure black (the simulator's transparent colour, where the outside view
  // shows) down to `windshield`, framed by its posts, then the glareshield down to
  // `glareshield_to`.
  i16 windshield = 0, glareshield_to = 0;
  i16 centre_post = 0;  // x of the windshield's centre post; 0 for none
};

// The moving parts of the attitude and heading instruments, each drawn by its own kind.
enum class instrument_kind : u8 {
  attitude_sphere,  // sky over ground, pitch marks every 5 degrees at `param` px a degree
  round_window,     // a white disc the width of the picture: the window a sprite shows through
  window,           // a white rectangle: a drum's window
  case_mask,        // the ADI's case over its sphere: a round hole, the fixed aircraft, the scales
  bank_index,       // a small triangle at the top, pointing down to the centre
  bank_scale,       // bank marks at 10, 20, 30, 45 and 60 each side on an arc
  command_bar,      // the flight director's V bar
  runway,           // the rising runway
  diamond,          // a glideslope pointer `param` px high in the middle of its strip
  ball,             // the inclinometer ball
  compass_card,     // a card with marks every 5 degrees and numerals every 30
  course_head,      // the course arrow's head, from the pivot upward
  course_tail,      // the course arrow's tail, from the pivot upward
  deviation_bar,    // the course deviation bar
  heading_bug,      // the heading bug at the foot of the picture
  to_arrow,
  from_arrow,
  digit,          // one drum digit, `param` (10 blank)
  rolling_units,  // a drum strip 0..9 and 0 again, for a rolling units drum
};

struct instrument_row {
  i32 id;
  i16 w, h;
  instrument_kind kind;
  i16 param = 0;
};

struct sheet {
  const char* name;
  std::span<const face_row> faces = {};
  std::span<const legend_row> legends = {};
  std::span<const line_row> lines = {};
  std::span<const overlay_row> overlays = {};
  std::span<const dial_row> dials = {};
  std::span<const range_row> ranges = {};
  std::span<const needle_row> needles = {};
  std::span<const bug_row> bugs = {};
  std::span<const lens_row> lenses = {};
  std::span<const lens_place_row> lens_places = {};
  std::span<const toggle_row> toggles = {};
  std::span<const rotary_row> rotaries = {};
  std::span<const guard_row> guards = {};
  std::span<const knob_row> knobs = {};
  std::span<const drum_row> drums = {};
  std::span<const window_row> windows = {};
  std::span<const box_row> boxes = {};
  std::span<const surface_row> surfaces = {};
  std::span<const instrument_row> instruments = {};
  std::span<const shutter_row> shutters = {};
  std::span<const disc_row> discs = {};
  std::span<const button_row> buttons = {};
  std::span<const face_knob_row> face_knobs = {};
  std::span<const lever_row> levers = {};
  std::span<const wheel_row> wheels = {};
  std::span<const t_handle_row> t_handles = {};
};

// Every sheet of the aircraft (resources/art/sheets.cpp).
std::span<const sheet* const> sheets();

}  // namespace cv::art
