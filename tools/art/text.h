#pragma once
// TrueType text through FreeType, onto a raster image.
#include <string>

#include "tools/art/raster.h"

namespace cvraster {

enum class face { legend, numeral, mono };  // condensed bold sans, bold sans, monospaced sans
enum class align { left, centre, right };

struct text_box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the pixels the ink covered (x1, y1 exclusive)
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Text whose capitals are `cap_px` pixels high; (x, y) is the anchor on the baseline's
// middle, left or right end. Nothing outside `clip` (when given) is touched.
text_box draw_text(image& img, const std::string& text, face f, double cap_px, double x, double y, rgb c,
                   align a = align::centre, const text_box* clip = nullptr);
// Advance width of the text at that size.
double text_width(const std::string& text, face f, double cap_px);
// The font file behind a face, empty when it cannot be loaded.
std::string font_file(face f);

}  // namespace cvraster
