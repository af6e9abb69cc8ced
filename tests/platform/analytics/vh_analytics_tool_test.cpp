/*
 * Runs the analytics tool as a child process on folders written by a real AnalyticsSdk, and checks
 * its standard output and exit code. Each test lets an sdk in an inner scope set up the folder and
 * be destroyed before RunTool is called, so the tool sees only what is left on disk.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "analytics_test_support.h"
#include "platform/analytics/analytics_sdk.h"

namespace engine::analytics {
namespace {

struct ToolRun {
  int exitCode;
  std::string out;
};

ToolRun RunTool(const std::string& args) {
  // The shell splits args, so callers put paths in single quotes themselves. Standard error is
  // dropped, which leaves only standard output in the result.
  const std::string command = std::string(VH_ANALYTICS_TOOL) + " " + args + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  // An exit code of -1 means that popen failed or the command did not exit normally.
  ToolRun run{-1, {}};
  if (pipe == nullptr) return run;
  char buf[512];
  while (std::size_t n = fread(buf, 1, sizeof buf, pipe)) run.out.append(buf, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(VhAnalyticsTool, PrintsQueuedEventsOnePerLine) {
  vhtest::TempDir dir;
  {
    AnalyticsSdk sdk;
    AnalyticsSettings settings;
    // A fixed clock puts 42 in both lines, so the whole output can be compared as one string.
    settings.clock = [] { return std::int64_t{42}; };
    ASSERT_TRUE(sdk.Initialize(dir.Path(), settings));
    sdk.AddProgressionEvent(ProgressionStatus::kFail, "Mode_0");
    sdk.AddDesignEvent("Review-Pressed");
  }
  const ToolRun run = RunTool("'" + dir.Path().string() + "'");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out,
            "{\"seq\":1,\"time\":42,\"type\":\"progression\",\"status\":\"fail\",\"parts\":"
            "[\"Mode_0\"]}\n"
            "{\"seq\":2,\"time\":42,\"type\":\"design\",\"id\":\"Review-Pressed\"}\n");
}

TEST(VhAnalyticsTool, ExitCodes) {
  vhtest::TempDir dir;
  {
    AnalyticsSdk sdk;
    ASSERT_TRUE(sdk.Initialize(dir.Path()));
  }
  struct Case {
    std::string args;
    int exitCode;
  };
  const Case cases[] = {
      {"'" + dir.Path().string() + "'", 0},                // empty queue: nothing printed
      {"'" + (dir.Path() / "nowhere").string() + "'", 1},  // no queue file
      {"", 2},                                             // usage
  };
  for (const Case& c : cases) {
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
    EXPECT_EQ(run.out, "") << c.args;
  }
}

}  // namespace
}  // namespace engine::analytics
