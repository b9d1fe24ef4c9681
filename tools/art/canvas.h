#pragma once
// A Cairo drawing surface for the artwork: anti-aliased shapes, shading and FreeType text
// on an opaque picture where pure black is the simulator's clear colour.
#include <cairo.h>

#include <string>
#include <vector>

#include "tools/art/raster.h"
#include "tools/art/text.h"

namespace cvart {

using cvraster::point;
using cvraster::rgb;

class canvas {
 public:
  canvas(int w, int h, rgb fill = cvraster::transparent);
  explicit canvas(const cvraster::image& from);
  ~canvas();
  canvas(const canvas&) = delete;
  canvas& operator=(const canvas&) = delete;

  int w() const { return w_; }
  int h() const { return h_; }
  cairo_t* cr() const { return cr_; }
  cvraster::image image() const;

  void rect(double x, double y, double w, double h, rgb c);
  // Back to the clear colour, exactly (no blending at the edges).
  void clear(int x, int y, int w, int h);
  void polygon(const std::vector<point>& corners, rgb c);
  void circle(double cx, double cy, double r, rgb c);
  void ring(double cx, double cy, double r_outer, double r_inner, rgb c);
  // A ring sector between two angles (degrees clockwise from 12 o'clock).
  void arc_band(double cx, double cy, double r_outer, double r_inner, double from_deg, double to_deg, rgb c);
  void line(point a, point b, double width, rgb c, bool round_caps = false);

  // Shading that makes a control read as an object: lit from the upper left.
  void dome(double cx, double cy, double r, rgb base);                        // a round knob cap
  void bar(double x, double y, double w, double h, rgb base, bool across);    // a cylinder seen side on
  void bevel(double x, double y, double w, double h, rgb base, double edge);  // a raised square cap

  // Text whose capitals are `cap_px` high; (x, y) on the baseline. Returns the ink's box.
  cvraster::text_box text(const std::string& s, cvraster::face f, double cap_px, double x, double y, rgb c,
                          cvraster::align a = cvraster::align::centre, double outline = 0.0,
                          rgb outline_colour = {8, 8, 8});
  // The same, turned by `degrees` clockwise about its centre at (x, y).
  void text_turned(const std::string& s, cvraster::face f, double cap_px, double x, double y, double degrees, rgb c);
  double text_width(const std::string& s, cvraster::face f, double cap_px);
  // The box the text would cover, without drawing it.
  cvraster::text_box text_extent(const std::string& s, cvraster::face f, double cap_px, double x, double y,
                                 cvraster::align a = cvraster::align::centre);

  void paint(const cvraster::image& src, int x, int y, bool keyed);

 private:
  void source(rgb c);
  void font(cvraster::face f, double cap_px);
  int w_, h_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// The colour of each pixel brought to at most 256, black kept exact and nothing else
// turned black; pictures with few colours come back unchanged.
cvraster::image quantised(const cvraster::image& img);

}  // namespace cvart
