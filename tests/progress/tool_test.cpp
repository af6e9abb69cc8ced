// vh-progress, the command-line tool players, support staff and outside tests use.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "fixtures.h"
#include "progress/prefs_codec.h"
#include "run_command.h"
#include "samples.h"
#include "temp_folder.h"

namespace game {
namespace {

// The path of the built tool, supplied by the build as a macro.
const std::string kTool = VH_PROGRESS_TOOL;

TEST(VhProgress, PrintsAFileAsJsonAndWritesItBackByteForByte) {
  testing::TempFolder folder;
  const auto print =
      testing::Run(kTool + " print '" + testing::FixturePath("two_modes.bin") + "'", folder.path());
  ASSERT_EQ(print.exitCode, 0) << print.err;
  // Comparing with the library's own output ties the tool to PrefsToJson; the check below then
  // pins the literal layout, which that comparison alone would let change.
  EXPECT_EQ(print.out, PrefsToJson(testing::TwoModes()));
  EXPECT_NE(
      print.out.find(
          "\"firstTimeOpenTime\": {\n    \"ticks\": 639090977665358979,\n    \"kind\": \"local\""),
      std::string::npos)
      << print.out;

  const std::string json = folder.path() + "/record.json";
  // The temporary stream closes at the end of the statement, so the JSON is complete before the
  // tool reads it as standard input.
  std::ofstream(json) << print.out;
  const std::string out = folder.path() + "/file";
  const auto write = testing::Run(kTool + " write '" + out + "'", folder.path(), json);
  ASSERT_EQ(write.exitCode, 0) << write.err;
  EXPECT_EQ(testing::ReadFile(out), testing::Fixture("two_modes.bin"));
}

TEST(VhProgress, FailuresGiveOneLineAndExitCodeOne) {
  testing::TempFolder folder;
  const std::string truncated = folder.path() + "/truncated";
  const auto whole = testing::Fixture("two_modes.bin");
  std::ofstream(truncated, std::ios::binary)
      .write(reinterpret_cast<const char*>(whole.data()), 100);
  const std::string badJson = folder.path() + "/bad.json";
  std::ofstream(badJson) << "{\"gameAudio\": 3}";
  const std::string fifo = folder.path() + "/fifo";  // would hold a plain read for ever
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Valid input, so that the case using it can fail only because of its output path.
  const std::string goodJson = folder.path() + "/good.json";
  std::ofstream(goodJson) << PrefsToJson(testing::TwoModes());

  struct Case {
    std::string command, input, message;
  };
  // Each case holds the arguments, the file fed to standard input and a part of the expected
  // message. The print cases take their file from the command line and get empty input.
  const Case cases[] = {
      {"print '" + truncated + "'", "/dev/null", "truncated: offset "},
      {"print '" + folder.path() + "/none'", "/dev/null", "cannot open"},
      {"print '" + fifo + "'", "/dev/null", "is a FIFO, not a regular file"},
      {"print '" + folder.path() + "'", "/dev/null", "is a folder, not a regular file"},
      {"write '" + folder.path() + "/out'", badJson,
       "standard input: gameAudio: not true or false"},
      {"write '" + folder.path() + "/out'", testing::FixturePath("two_modes.bin"),
       "standard input: not valid JSON"},
      {"write '" + folder.path() + "/no/such/file'", goodJson, "cannot create"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const auto r = testing::Run(kTool + " " + c.command, folder.path(), c.input);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Exactly one newline means one line of error, with no usage text or second message.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // An unknown command is a usage error and exits with 2, apart from the 1 of a command that
  // failed.
  EXPECT_EQ(testing::Run(kTool + " frobnicate x", folder.path()).exitCode, 2);
}

TEST(PrefsJson, RefusesIncompleteOrMistypedRecords) {
  const std::string good = PrefsToJson(testing::TwoModes());
  // Changes only the first match, which is why the edits to "kind" and "ticks" are expected to be
  // reported under firstTimeOpenTime. If the text is not found, the replace throws instead of
  // testing an unchanged record.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  struct Case {
    std::string text, error;
  };
  // Each text breaks one thing. 98765432100, for example, is a valid JSON number but lies above
  // the 32-bit maximum of 2147483647, and the 1 put before the vehicle flags is reported at index
  // 0.
  const Case cases[] = {
      {with("\"goldCoins\": 987654", "\"goldCoins\": 98765432100"),
       "goldCoins: outside the 32-bit range"},
      {with("\"goldCoins\": 987654,", ""), "record: missing \"goldCoins\""},
      {with("\"gameAudio\": false", "\"gameAudio\": false, \"extra\": 1"), "unknown key \"extra\""},
      {with("\"kind\": \"local\"", "\"kind\": \"moon\""), "firstTimeOpenTime.kind"},
      {with("\"ticks\": 639090977665358979", "\"ticks\": -1"), "firstTimeOpenTime.ticks"},
      {with("\"playerObjectBought\": [", "\"playerObjectBought\": [1,"),
       "playerObjectBought[0]: not true or false"},
      {"[]", "record: not an object"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(PrefsFromJson(c.text, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  std::string error;
  // The unedited text must parse, which shows that the refusals above come from the edits.
  const auto back = PrefsFromJson(good, error);
  ASSERT_TRUE(back) << error;
  testing::ExpectSameRecord(*back, testing::TwoModes());
}

}  // namespace
}  // namespace game
