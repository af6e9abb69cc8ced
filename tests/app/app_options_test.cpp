// The window options of the command line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/app_main.h"

namespace {

// The result of one parse: the exit code, the options as filled in, and what was written to the
// error stream.
struct Parsed {
  int exit;
  game::AppOptions options;
  std::string err;
};

Parsed Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "vornhallow");
  std::vector<char*> argv;
  // The pointers refer to the strings in args, so the program name is inserted before they are
  // taken; a later insertion could leave them dangling.
  for (auto& a : args) argv.push_back(a.data());
  Parsed p;
  std::ostringstream out, err;
  p.exit = game::ParseAppOptions(static_cast<int>(argv.size()), argv.data(), p.options, out, err);
  p.err = err.str();
  return p;
}

TEST(AppOptionsTest, WindowSizeAndFullscreen) {
  Parsed p = Parse({"--size", "1600x900", "--fullscreen"});
  // -1 means that the program should go on, while 0 and above would be an exit code.
  EXPECT_EQ(p.exit, -1);
  EXPECT_EQ(p.options.width, 1600);
  EXPECT_EQ(p.options.height, 900);
  EXPECT_TRUE(p.options.fullscreen);
  // When the two contradict each other, the later option wins.
  EXPECT_FALSE(Parse({"--fullscreen", "--windowed"}).options.fullscreen);
  EXPECT_EQ(Parse({}).options.width, 0);  // the window's default size
}

TEST(AppOptionsTest, BadSizesAreRefusedWithTheValue) {
  // Covers missing parts, a third part, a sign, a capital X, and widths that are too small (16) or
  // too large (99999).
  for (const char* bad :
       {"1600", "1600x", "x900", "16x900", "1600x900x2", "-1x900", "99999x900", "1600X900"}) {
    SCOPED_TRACE(bad);
    Parsed p = Parse({"--size", bad});
    EXPECT_EQ(p.exit, 1);
    EXPECT_NE(p.err.find(std::string("'") + bad + "'"), std::string::npos) << p.err;
  }
  EXPECT_EQ(Parse({"--size"}).exit, 1);
}

}  // namespace
