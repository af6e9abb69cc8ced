// The game finds its content beside its binary (an installed prefix or a build folder under the
// source tree), then through $VORNHALLOW_ASSETS; when nothing has it, one line says where it
// looked and names --assets.
#include "app/asset_paths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// Each test works in its own folder, named after the test, under the system's temp folder. It is
// wiped before as well as after, so files left by a run that was cut short cannot change what the
// search finds.
class AssetSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("vh-assets-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
  }
  void TearDown() override { fs::remove_all(root); }
  // Makes `dir` count as an asset folder: the search accepts a folder by its build.json, and an
  // empty JSON object is enough for that.
  fs::path Content(const fs::path& dir) {
    fs::create_directories(dir);
    std::ofstream(dir / "build.json") << "{}";
    return dir;
  }
  fs::path root;
};

TEST_F(AssetSearchTest, BesideTheBinaryFirstThenTheEnvironment) {
  struct Case {
    const char* what;
    fs::path content;  // relative to root; empty: none
    fs::path exeDir;
    bool env;
    fs::path expected;
  };
  // The folder "env" exists in every case, so the first three show that content near the binary
  // beats the variable, and the last that "env" is not found unless it is passed in. In the build
  // tree the binary sits four levels below src, whose assets folder must still be found.
  const Case cases[] = {
      {"installed prefix", "usr/share/vornhallow", "usr/bin", true, "usr/share/vornhallow"},
      {"build tree", "src/assets", "src/build/dev/src/app", true, "src/assets"},
      {"tarball beside the binary", "game/assets", "game", true, "game/assets"},
      {"moved binary, environment", "", "elsewhere/bin", true, "env"},
      {"moved binary, nothing", "", "elsewhere/bin", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once for the whole table, so each case clears the tree itself; otherwise the
    // installed prefix of the first case would still be there in the later ones.
    fs::remove_all(root);
    if (!c.content.empty()) Content(root / c.content);
    Content(root / "env");
    fs::create_directories(root / c.exeDir);
    const std::string env = (root / "env").string();
    game::AssetSearch s = game::FindAssets(root / c.exeDir, c.env ? env.c_str() : nullptr);
    // Nothing found is an empty path. It has to be compared as such, since root / "" is still a
    // path to root.
    EXPECT_EQ(s.found, c.expected.empty() ? fs::path() : root / c.expected);
  }
}

TEST_F(AssetSearchTest, AFolderWithoutBuildJsonDoesNotCount) {
  fs::create_directories(root / "share" / "vornhallow");  // empty: a half-removed install
  Content(root / "env");
  fs::create_directories(root / "bin");
  const std::string env = (root / "env").string();
  EXPECT_EQ(game::FindAssets(root / "bin", env.c_str()).found, root / "env");
}

TEST_F(AssetSearchTest, TheFailureLineSaysWhereItLookedAndNamesTheOption) {
  fs::create_directories(root / "bin");
  game::AssetSearch s = game::FindAssets(root / "bin", nullptr);
  // The line under test describes a failed search, so a stray hit stops the test here.
  ASSERT_TRUE(s.found.empty());
  const std::string line = game::AssetsNotFoundLine(s, nullptr);
  EXPECT_NE(line.find((root / "share" / "vornhallow").string()), std::string::npos) << line;
  EXPECT_NE(line.find((root / "bin" / "assets").string()), std::string::npos) << line;
  EXPECT_NE(line.find("$VORNHALLOW_ASSETS (not set)"), std::string::npos) << line;
  EXPECT_NE(line.find("--assets DIR"), std::string::npos) << line;

  // This folder is never created: a variable that is set but leads nowhere is reported with its
  // value in place of "(not set)".
  const std::string missing = (root / "nowhere").string();
  s = game::FindAssets(root / "bin", missing.c_str());
  const std::string withEnv = game::AssetsNotFoundLine(s, missing.c_str());
  EXPECT_NE(withEnv.find(missing + " ($VORNHALLOW_ASSETS)"), std::string::npos) << withEnv;
}

}  // namespace
