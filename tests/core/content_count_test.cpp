// Levels and vehicles are counted from the files under their folders: from 0 up to the first gap.
#include "core/content_count.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Case {
  const char* what;
  std::vector<std::string> files;  // under Templates/LevelsScriptables/
  int levels;
};

TEST(ContentCount, CountsFromZeroToTheFirstGap) {
  const Case cases[] = {
      {"three in a row", {"0.json", "1.json", "2.json"}, 3},
      {"a gap ends the count", {"0.json", "1.json", "3.json", "4.json"}, 2},
      {"no level 0", {"1.json", "2.json"}, 0},
      {"an empty folder", {}, 0},
      {"written otherwise, not counted", {"0.json", "01.json", "-1.json", "1x.json", "x.json"}, 1},
      {"any extension counts", {"0.json", "1.asset"}, 2},
      {"a folder named 1 is no level", {"0.json", "1/"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = fs::temp_directory_path() / "vh-content-count";
    fs::remove_all(dir);
    const fs::path folder = dir / "Templates" / "LevelsScriptables";
    fs::create_directories(folder);
    for (const std::string& f : c.files) {
      if (f.back() == '/')
        fs::create_directory(folder / f.substr(0, f.size() - 1));
      else
        std::ofstream(folder / f) << "{}";
    }
    EXPECT_EQ(game::LevelCount(dir.string()), c.levels);
    EXPECT_EQ(game::VehicleCount(dir.string()), 0) << "a missing folder holds nothing";
    fs::remove_all(dir);
  }
}

}  // namespace
