#pragma once
// Where the game's log lines go: errors and warnings to the error stream, info and debug lines
// to the output stream (headless lines keep their frame and clock prefix), and every run's lines
// to vornhallow.log in the data folder, the file a player attaches to a bug report. The older
// runs' files are kept as vornhallow.log.1 (the last run) up to vornhallow.log.N.
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <string>

#include "app/app_main.h"
#include "platform/engine/log.h"

namespace game {

class AppLog {
 public:
  /// The name of the log file in the data folder.
  static constexpr const char* kFileName = "vornhallow.log";
  /// Older runs kept beside the current one.
  static constexpr int kKeptRuns = 3;

  /// Adds the terminal sink to `log`: `out` takes info (and with Verbose, debug) lines, `err`
  /// warnings and errors; Quiet leaves only those.
  AppLog(engine::Log& log, bool headless, LogVerbosity verbosity, std::ostream& out,
         std::ostream& err);
  ~AppLog();
  AppLog(const AppLog&) = delete;
  AppLog& operator=(const AppLog&) = delete;

  /// Moves the older files along and starts this run's file in `dataDir`; "" or the reason.
  std::string OpenFile(const std::filesystem::path& dataDir, const std::string& firstLine);
  const std::filesystem::path& filePath() const { return filePath_; }

  /// One line as the terminal and the file show it: "[f=3 t=0.050] warning: text" headless,
  /// "warning: text" in a window; info lines carry no level word.
  static std::string Format(const engine::LogLine& line, bool withClock);
  /// vornhallow.log -> .1 -> .2 ... ; the oldest beyond `kept` goes.
  static void RotateFiles(const std::filesystem::path& dataDir, int kept);

 private:
  engine::Log& log_;
  bool headless_;
  int consoleSeverity_;
  int fileSeverity_;
  int consoleSink_ = 0;
  int fileSink_ = 0;
  std::ofstream file_;
  std::filesystem::path filePath_;
};

}  // namespace game
