#pragma once
// Pictures of the panel windows, drawn from the module's bitmaps the way the simulator
// draws them: gauges placed and scaled from panel.cfg, elements in tree order, each
// showing what its callbacks returned in the last frame.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/host.h"
#include "tools/art/raster.h"

namespace cvhost {

// The module's bitmaps by identifier and the panel folder's window backgrounds.
class bitmap_store {
 public:
  // DIR/bitmaps/<id>.bmp and DIR/panel/<file>, as corvane-art writes them.
  bool load_folder(const std::string& dir, std::string& error);
  void add(int id, cvraster::image img) { bitmaps_[id] = std::move(img); }
  void add_window(const std::string& file, cvraster::image img) { windows_[file] = std::move(img); }
  const cvraster::image* find(int id) const;
  const cvraster::image* window(const std::string& file) const;
  size_t size() const { return bitmaps_.size(); }
  // Where corvane-art put the artwork of this build.
  static std::string default_folder();

 private:
  std::map<int, cvraster::image> bitmaps_;
  std::map<std::string, cvraster::image> windows_;
};

// A gauge drawn at its own pixel size; `alpha` is 0 where nothing was drawn.
struct gauge_picture {
  cvraster::image img;
  std::vector<uint8_t> alpha;
};

struct draw_options {
  bool night = false;  // the time of day is night: images not flagged bright are dimmed
};

using shown_fn = std::function<element_view(const cv::abi::element_header*)>;

// Draws a gauge's element tree; missing bitmaps become placeholders, named in `faults`.
gauge_picture draw_gauge(cv::abi::element_header** roots, const bitmap_store& bitmaps, const shown_fn& shown,
                         const draw_options& options, std::vector<std::string>& faults);

// Where a window lies on the host's screen; its design height from its background. At
// `scale` 2 on a screen twice as large (the same panel drawn with twice the pixels).
window_layout window_layout_of(const host& h, int window, const bitmap_store& bitmaps, int scale = 1);
// A placed gauge's box in pixels of its window's picture.
box gauge_box_of(const gauge_instance& g, const window_layout& layout, const bitmap_store& bitmaps);

// What pictures of the same windows keep from one to the next (the live server's): each
// placed gauge drawn at its window scale, drawn again only when the host's draw changed
// what one of its elements shows or the module changed an element's flags, place or
// image; each window's background, the outside world behind it drawn again only when
// the view moves. The renderer's own: a caller only makes one and passes it.
struct render_cache {
  struct element_key {
    uint32_t flags = 0;
    int32_t resource = 0;
    int x = 0, y = 0;
    friend bool operator==(const element_key&, const element_key&) = default;
  };
  struct gauge_entry {
    const cv::abi::gauge_header* header = nullptr;
    cv::abi::element_header** roots = nullptr;
    uint64_t version = 0;
    bool night = false, valid = false;
    bool stale = false;  // to be drawn again at this compose
    box b;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the part of b inside the picture
    std::vector<element_key> keys;
    std::vector<cvraster::rgb> px;  // that part, scaled, row by row
    std::vector<uint8_t> drawn;     // where the gauge drew
  };
  struct window_entry {
    const cvraster::image* background = nullptr;
    box screen;
    int w = 0, h = 0;
    bool valid = false, outside_valid = false;
    bool night = false;
    cvraster::image base;  // the background, nothing behind it
    std::vector<uint8_t> see_through;
    double pitch = 0, bank = 0, height = 0;
    bool on_ground = false;
    cvraster::image with_outside;
    std::vector<size_t> members;  // the gauges composed, by instance
    cvraster::image composed;     // the last picture
    bool composed_valid = false;
  };
  const bitmap_store* bitmaps = nullptr;
  std::vector<gauge_entry> gauges;    // by instance
  std::vector<window_entry> windows;  // by window
  long gauges_drawn = 0, gauges_kept = 0;
  long windows_composed = 0, windows_kept = 0;
};

// One panel window (index into the host's panel) as the screen shows it: its background
// stretched over its box, the outside world behind pure black, its gauges in their boxes.
// Faults go to the host's violations. With a cache, what has not changed is not drawn
// again; the picture is the same. At `scale` 2 the window as a screen twice as large shows it,
// from the same bitmaps (a cache keeps to one scale).
cvraster::image render_window(host& h, int window, const bitmap_store& bitmaps, render_cache* cache = nullptr,
                              int scale = 1);

// The cached picture of a window, composed again only when one of its gauges, its
// background or the outside view changed since the last call; `changed` says whether it
// was. Valid until the next call with the same cache.
const cvraster::image& compose_window(host& h, int window, const bitmap_store& bitmaps, render_cache& cache,
                                      int scale, bool& changed);

// Writes WINDOW.png pictures of every open window into a folder; returns the files
// written, or sets `error`.
std::vector<std::string> write_open_windows(host& h, const bitmap_store& bitmaps, const std::string& dir,
                                            std::string& error);
// The file name a window's picture gets: its title in lower case, spaces as '_'.
std::string picture_name(const panel_window& w);

// Every bitmap identifier the module's gauges name (all of Linkage, placed or not), with
// who names it: an icon names one image per index from its identifier; a moving image
// and a sprite also the mask after theirs when the store holds one.
std::map<int, std::string> named_bitmaps(const host& h, const bitmap_store* masks = nullptr);

// The scenario commands `picture WINDOW FILE.png` and `picture all DIR`.
void register_picture_scenario_commands();

}  // namespace cvhost
