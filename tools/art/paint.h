#pragma once
// Draws the artwork tables' rows into pictures.
#include <span>
#include <string>
#include <vector>

#include "resources/art/art.h"
#include "tools/art/raster.h"
#include "tools/art/text.h"

namespace cvart {

struct picture {
  cv::i32 id = 0;       // bitmap resource identifier; 0 for a window background
  std::string file;     // window backgrounds: the name panel.cfg gives
  cv::i32 mask_of = 0;  // a mask: the identifier of the image it clips
  const char* sheet = "";
  cvraster::image img;
};

cvraster::rgb colour(cv::art::ink i);

// A moving part of the attitude and heading instruments (tools/art/moving_parts.cpp).
cvraster::image instrument(const cv::art::instrument_row& r);

// Every picture of one sheet, or of all of them (sorted by identifier, windows last).
std::vector<picture> paint(const cv::art::sheet& s);
std::vector<picture> paint_all(std::span<const cv::art::sheet* const> sheets = cv::art::sheets());

// Faults in the tables: identifiers drawn twice, rows naming no picture of theirs.
std::vector<std::string> check_tables(std::span<const cv::art::sheet* const> sheets = cv::art::sheets());

// Faults in a sheet's layout: legends under the smallest legible size, off their picture,
// running into each other or under a lens.
struct legend_box {
  const cv::art::legend_row* row;
  cvraster::text_box box;  // the pixels its ink covers
};
// The legends engraved on a picture, wherever their rows are.
std::vector<legend_box> legends_on_picture(cv::i32 id,
                                           std::span<const cv::art::sheet* const> sheets = cv::art::sheets());

inline constexpr int min_cap_px = 7;
inline constexpr double lens_min_cap_px = 4.25;  // lens legends are engraved smaller
std::vector<std::string> check_layout(const cv::art::sheet& s);

}  // namespace cvart
