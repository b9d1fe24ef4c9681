// Scenario commands that take pictures of the panel windows (native host only).
#include <filesystem>
#include <memory>

#include "host/render.h"
#include "host/scenario.h"
#include "host/scenario_parts.h"
#include "tools/art/raster.h"

namespace cvhost {

namespace {

const bitmap_store* shared_bitmaps(std::string& error) {
  static std::unique_ptr<bitmap_store> store;
  static std::string load_error;
  if (store == nullptr && load_error.empty()) {
    auto loaded = std::make_unique<bitmap_store>();
    if (loaded->load_folder(bitmap_store::default_folder(), load_error)) store = std::move(loaded);
  }
  error = load_error;
  return store.get();
}

// picture WINDOW FILE.png: the window as it stands (open or not); picture all DIR: every
// open window, one WINDOW.png each.
using scenario_detail::inside_output;

scenario_step parse_picture(const scenario_args& a) {
  const bool all = a.word(0, "window title or 'all'") == "all";
  const std::string window = all ? std::string() : a.window(0);
  const std::string target = a.word(1, all ? "folder" : "picture file");
  a.end(2);
  if (!all && (target.size() < 5 || target.substr(target.size() - 4) != ".png"))
    throw scenario_error("the picture file ends in .png");
  inside_output(target);
  return [all, window, target](scenario_run& r) {
    std::string error;
    const bitmap_store* bitmaps = shared_bitmaps(error);
    if (bitmaps == nullptr) {
      r.fault("no pictures: " + error);
      return;
    }
    host& h = r.target();
    if (all) {
      const std::vector<std::string> files = write_open_windows(h, *bitmaps, r.output_path(target), error);
      if (!error.empty()) r.fault(error);
      r.log("picture all " + target + " (" + std::to_string(files.size()) + " windows)");
    } else {
      std::error_code ec;
      const std::string path = r.output_path(target);
      const std::filesystem::path parent = std::filesystem::path(path).parent_path();
      if (!parent.empty()) std::filesystem::create_directories(parent, ec);
      if (!cvraster::write_png(render_window(h, h.window_index(window), *bitmaps), path))
        r.fault("cannot write " + path);
      r.log("picture " + window + " " + target);
    }
    r.observe();
  };
}

}  // namespace

void register_picture_scenario_commands() {
  register_scenario_command("picture", scenario_step_kind::action, parse_picture);
}

}  // namespace cvhost
