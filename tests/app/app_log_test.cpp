// Log lines reach the stream their level belongs to, as much as --quiet and --verbose let
// through, and every run writes the data folder's vornhallow.log, the older runs kept beside it.
#include "app/app_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using game::AppLog;
using game::LogVerbosity;

// Writes one line at each level, with the clock at frame 3 and 0.05 s. Where a clock is printed it
// therefore reads "[f=3 t=0.050]", the seconds with three decimals.
void WriteEachLevel(engine::Log& log) {
  log.SetClock(3, 0.05);
  log.Write(LogLevel::Debug, "d");
  log.Write(LogLevel::Info, "i");
  log.Write(LogLevel::Warning, "w");
  log.Write(LogLevel::Error, "e");
}

// Warnings and errors go to the error stream in every case. Info goes to the output stream unless
// quiet, and debug appears there only when verbose. The clock prefix depends on headless, not on
// the verbosity.
TEST(AppLog, LevelsReachTheirStreamsAsVerbosityAllows) {
  struct Case {
    const char* what;
    bool headless;
    LogVerbosity verbosity;
    const char* out;
    const char* err;
  };
  const Case cases[] = {
      {"headless", true, LogVerbosity::Normal, "[f=3 t=0.050] i\n",
       "[f=3 t=0.050] warning: w\n[f=3 t=0.050] error: e\n"},
      {"window", false, LogVerbosity::Normal, "i\n", "warning: w\nerror: e\n"},
      {"quiet", false, LogVerbosity::Quiet, "", "warning: w\nerror: e\n"},
      {"verbose", true, LogVerbosity::Verbose, "[f=3 t=0.050] debug: d\n[f=3 t=0.050] i\n",
       "[f=3 t=0.050] warning: w\n[f=3 t=0.050] error: e\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Log log;
    std::ostringstream out, err;
    {
      // Lives in its own block, so that it is gone before the line "after" is written to the log
      // that outlives it.
      AppLog app(log, c.headless, c.verbosity, out, err);
      WriteEachLevel(log);
    }
    log.Write(LogLevel::Error, "after");  // the sink went with the AppLog
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
  }
}

// Gives each test an empty data folder, named after the test so that two of them never share
// files.
class AppLogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vh-applog-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left, which would otherwise count as older
    // logs.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Returns the whole file, or an empty text when it cannot be opened, so a missing log shows up
  // as a failed comparison.
  std::string Read(const std::string& name) {
    std::ifstream in(dir / name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // One complete run of the program's log. The AppLog is local, so it is destroyed, and its file
  // closed, before the test reads anything.
  void Run(const std::string& name, LogVerbosity verbosity = LogVerbosity::Normal) {
    engine::Log log;
    std::ostringstream out, err;
    AppLog app(log, false, verbosity, out, err);
    // An empty text means the file was opened; otherwise the text is the error.
    ASSERT_EQ(app.OpenFile(dir, "run " + name), "");
    EXPECT_EQ(app.filePath(), dir / "vornhallow.log");
    WriteEachLevel(log);
  }
  fs::path dir;
};

TEST_F(AppLogFileTest, TheFileHoldsTheRunWithClocksEvenWhenTheTerminalIsQuiet) {
  Run("one", LogVerbosity::Quiet);
  // Quiet takes the info line off the terminal but not out of the file, and the clocks are there
  // although this run is not headless.
  EXPECT_EQ(Read("vornhallow.log"),
            "run one\n[f=3 t=0.050] i\n[f=3 t=0.050] warning: w\n[f=3 t=0.050] error: e\n");
  Run("two", LogVerbosity::Verbose);
  // Position 0 shows that the second run began a new file and did not append to the first.
  EXPECT_EQ(Read("vornhallow.log").find("run two\n[f=3 t=0.050] debug: d\n"), 0u);
}

TEST_F(AppLogFileTest, TheLastRunsAreKeptAndOlderOnesGo) {
  // After five runs the current file holds run 5, and .1, .2 and .3 hold runs 4, 3 and 2. Run 1
  // has been dropped, so there is no .4.
  for (const char* name : {"1", "2", "3", "4", "5"}) Run(name);
  EXPECT_EQ(Read("vornhallow.log").rfind("run 5\n", 0), 0u);
  EXPECT_EQ(Read("vornhallow.log.1").rfind("run 4\n", 0), 0u);
  EXPECT_EQ(Read("vornhallow.log.3").rfind("run 2\n", 0), 0u);
  EXPECT_FALSE(fs::exists(dir / "vornhallow.log.4"));
}

TEST_F(AppLogFileTest, AnUnwritableFolderIsReportedNotFatal) {
  engine::Log log;
  std::ostringstream out, err;
  AppLog app(log, false, LogVerbosity::Normal, out, err);
  // The folders are not created on the way; the call returns an error text and the log goes on
  // printing.
  EXPECT_NE(app.OpenFile(dir / "missing" / "deeper", "run"), "");
  log.Write(LogLevel::Error, "still printed");
  EXPECT_EQ(err.str(), "error: still printed\n");
}

}  // namespace
