/*
 * Sends each engine log line to the terminal and, once OpenFile succeeds, to a file as well. Both
 * are sinks on the same engine log, each with its own lowest severity fixed at construction, and
 * both share Format for the text. OpenFile first rotates the older files, then truncates the
 * current one, so the last run's lines are moved away before they would be lost.
 */
#include "app/app_log.h"

#include <cstdio>
#include <ostream>
#include <system_error>

namespace game {

namespace fs = std::filesystem;

namespace {

const char* LevelWord(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Error:
      return "error: ";
    case engine::LogLevel::Warning:
      return "warning: ";
    case engine::LogLevel::Debug:
      return "debug: ";
    case engine::LogLevel::Info:
      break;
  }
  return "";
}

int ConsoleSeverity(LogVerbosity v) {
  switch (v) {
    case LogVerbosity::Quiet:
      return engine::SeverityOf(engine::LogLevel::Warning);
    case LogVerbosity::Verbose:
      return engine::SeverityOf(engine::LogLevel::Debug);
    case LogVerbosity::Normal:
      break;
  }
  return engine::SeverityOf(engine::LogLevel::Info);
}

}  // namespace

std::string AppLog::Format(const engine::LogLine& line, bool withClock) {
  std::string out;
  if (withClock) {
    char clock[64];
    // snprintf cuts the prefix to fit the buffer rather than write past it.
    std::snprintf(clock, sizeof clock, "[f=%lld t=%.3f] ", line.frame, line.time);
    out = clock;
  }
  out += LevelWord(line.level);
  out += line.text;
  return out;
}

AppLog::AppLog(engine::Log& log, bool headless, LogVerbosity verbosity, std::ostream& out,
               std::ostream& err)
    : log_(log),
      headless_(headless),
      consoleSeverity_(ConsoleSeverity(verbosity)),
      // The file is for bug reports: --quiet does not thin it, --verbose adds the detail.
      fileSeverity_(engine::SeverityOf(
          verbosity == LogVerbosity::Verbose ? engine::LogLevel::Debug : engine::LogLevel::Info)) {
  // The sink keeps references to this object and both streams, so the streams must outlive the
  // AppLog.
  consoleSink_ = log_.AddSink([this, &out, &err](const engine::LogLine& line) {
    const int severity = engine::SeverityOf(line.level);
    if (severity < consoleSeverity_) return;
    std::ostream& to = severity >= engine::SeverityOf(engine::LogLevel::Warning) ? err : out;
    // Flushed line by line, so the two streams interleave in order when they share a pipe.
    to << Format(line, headless_) << '\n' << std::flush;
  });
}

AppLog::~AppLog() {
  // The sinks capture this and must go before the members do. A fileSink_ of 0 means no file sink
  // was added.
  log_.RemoveSink(consoleSink_);
  if (fileSink_) log_.RemoveSink(fileSink_);
}

void AppLog::RotateFiles(const fs::path& dataDir, int kept) {
  std::error_code ec;
  const fs::path current = dataDir / kFileName;
  auto numbered = [&](int n) {
    return dataDir / (std::string(kFileName) + "." + std::to_string(n));
  };
  // Works from the oldest down so that no file is overwritten: with kept = 3, .3 is removed, .2
  // becomes .3, .1 becomes .2 and the current file becomes .1. Errors land in ec and are ignored,
  // so a failed rename does not stop the run.
  fs::remove(numbered(kept), ec);
  for (int n = kept - 1; n >= 1; --n)
    if (fs::exists(numbered(n), ec)) fs::rename(numbered(n), numbered(n + 1), ec);
  if (kept >= 1 && fs::exists(current, ec)) fs::rename(current, numbered(1), ec);
}

std::string AppLog::OpenFile(const fs::path& dataDir, const std::string& firstLine) {
  RotateFiles(dataDir, kKeptRuns);
  filePath_ = dataDir / kFileName;
  file_.open(filePath_, std::ios::out | std::ios::trunc);
  // Returns before a file sink is added, so the terminal sink carries on alone.
  if (!file_) return "cannot write " + filePath_.string();
  file_ << firstLine << '\n' << std::flush;
  fileSink_ = log_.AddSink([this](const engine::LogLine& line) {
    if (engine::SeverityOf(line.level) < fileSeverity_) return;
    // Every line carries the frame and clock, windowed too: a report reads as the run went.
    file_ << Format(line, true) << '\n' << std::flush;
  });
  return "";
}

}  // namespace game
