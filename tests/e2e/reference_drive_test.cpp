// Every level's reference drive (tests/e2e/drives/N.txt, written by vh-drive-record) played by
// the game as `vornhallow --headless --level N --script` plays it, on the real assets: the script
// ends waiting for the level-complete screen, so a drive that no longer reaches the bay, or
// touches anything on the way, fails here with the level's number. The levels are counted from
// the content, so a new level without a drive fails too.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/app_main.h"
#include "core/content_count.h"

namespace {

namespace fs = std::filesystem;

class ReferenceDrive : public ::testing::TestWithParam<int> {};

TEST_P(ReferenceDrive, CompletesTheLevel) {
  const int level = GetParam();
  const std::string drive = std::string(VH_DRIVES_DIR) + "/" + std::to_string(level) + ".txt";
  ASSERT_TRUE(fs::exists(drive)) << "level " << level << " has no reference drive " << drive
                                 << " (record it with vh-drive-record " << level << ")";
  game::AppOptions o;
  o.headless = true;
  o.fps = 60;
  o.level = level;
  o.script = drive;
  o.assetsDir = VH_ASSETS_DIR;
  o.dataDir = (fs::temp_directory_path() / ("drive-" + std::to_string(level))).string();
  fs::remove_all(o.dataDir);
  EXPECT_EQ(game::RunApp(o), 0) << "level " << level << ": its reference drive " << drive
                                << " no longer completes it (the script error line is above)";
  fs::remove_all(o.dataDir);
}

INSTANTIATE_TEST_SUITE_P(Levels, ReferenceDrive,
                         ::testing::Range(0, game::LevelCount(VH_ASSETS_DIR "/Resources")),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

}  // namespace
