// The aircraft a simmer selects: every entry of aircraft.cfg flies this panel, and its
// title selects the engine variant and units its menu line promises.
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host_fixture.h"

namespace {

const std::string aircraft_dir = std::string(CORVANE_SOURCE_DIR) + "/aircraft/";

using section = std::map<std::string, std::string>;

// The [fltsim.N] sections, keys in lower case as the simulator takes them.
std::vector<section> entries() {
  std::ifstream in(aircraft_dir + "aircraft.cfg");
  std::vector<section> out;
  bool in_entry = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      in_entry = line.rfind("[fltsim.", 0) == 0;
      if (in_entry) out.emplace_back();
      continue;
    }
    const size_t eq = line.find('=');
    if (in_entry && eq != std::string::npos) {
      std::string key = line.substr(0, eq);
      for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      out.back()[key] = line.substr(eq + 1);
    }
  }
  return out;
}

bool says(const std::string& text, const char* what) { return text.find(what) != std::string::npos; }

class aircraft_entries_test : public cvtest::host_test {};

TEST_F(aircraft_entries_test, every_entry_flies_the_panel_with_the_variant_and_units_its_menu_line_names) {
  const std::vector<section> all = entries();
  ASSERT_GE(all.size(), 6u);
  std::map<std::string, int> titles;
  for (const section& e : all) {
    const std::string& title = e.at("title");
    const std::string& menu = e.at("ui_variation");
    SCOPED_TRACE(title);
    EXPECT_EQ(++titles[title], 1) << "titles tell entries apart";
    EXPECT_EQ(e.at("panel"), "CORVANE") << "the module finds its sounds under panel.CORVANE";
    EXPECT_EQ(e.at("sim"), all.front().at("sim")) << "one .air file for every entry";
    EXPECT_LE(title.size(), 72u) << "the module reads the title's first 72 characters";

    host.reset();
    load_bundled_panel();
    host.offsets().poke_title(title);
    host.start();
    host.run_frames(2);
    const int variant = says(menu, "JT8D-9") ? 9 : says(menu, "JT8D-15") ? 15 : 17;
    EXPECT_EQ(host.var<int>("engine_variant"), variant);
    EXPECT_EQ(host.var<int>("fuel_units_kg"), says(menu, "kilograms") ? 1 : 0);
    EXPECT_EQ(host.var<int>("altimeter_units_mb"), says(menu, "millibars") ? 1 : 0);
  }
  for (int variant : {9, 15, 17}) {
    bool offered = false;
    for (const section& e : all) offered |= says(e.at("ui_variation"), ("JT8D-" + std::to_string(variant)).c_str());
    EXPECT_TRUE(offered) << "JT8D-" << variant;
  }
}

}  // namespace
