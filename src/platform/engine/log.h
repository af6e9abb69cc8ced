#pragma once
// Debug, info, warning and error lines go to every sink: the terminal, a file in the data
// folder, the in-game debug view, a test capture. Each sink picks the levels it shows.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Debug comes last so the older levels keep their values; SeverityOf orders them.
enum class LogLevel { Info, Warning, Error, Debug };

/// 0 debug, 1 info, 2 warning, 3 error: a sink shows the lines at or above its threshold.
constexpr int SeverityOf(LogLevel level) {
  return level == LogLevel::Debug     ? 0
         : level == LogLevel::Info    ? 1
         : level == LogLevel::Warning ? 2
                                      : 3;
}

struct LogLine {
  LogLevel level;
  std::string text;
  long long frame;
  double time;  // unscaled seconds since start
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;
  /// Returns an id for RemoveSink. A sink added before the first frame first hears the lines
  /// written before it was added (the engine's start says things before the app attaches its
  /// sinks).
  int AddSink(Sink sink);
  /// The first frame begins: lines are no longer kept for sinks added later.
  void EndStartup() {
    startup_ = false;
    early_ = {};
  }
  void RemoveSink(int id);
  void Write(LogLevel level, std::string text);
  /// Frame and time stamped on each line (set by the engine).
  void SetClock(long long frame, double time) {
    frame_ = frame;
    time_ = time;
  }

 private:
  static constexpr size_t kMaxEarlyLines = 512;
  std::vector<std::pair<int, std::unique_ptr<Sink>>> sinks_;  // id 0: removed during a write
  bool startup_ = true;
  std::vector<LogLine> early_;
  int nextId_ = 1;
  int writing_ = 0;  // nesting depth of Write (a sink may log)
  long long frame_ = 0;
  double time_ = 0;
};

/// Replaces control characters (all but tab) with "\xNN", in place, so that text from a file
/// can neither break a line in two nor send escape sequences to a terminal. Allocates nothing
/// when there is none.
void EscapeControlCharacters(std::string& text);
/// EscapeControlCharacters, then cut to at most `maxBytes` (on a UTF-8 boundary, "..." marking
/// the cut): an error line that echoes a file never grows with the file.
std::string PrintableLine(std::string text, size_t maxBytes = 1000);

/// Static helpers that reach the current engine's log (or stderr when none is running).
struct Debug {
  /// Detail for developers; the terminal shows it with --verbose.
  static void LogDebug(std::string text);
  static void Log(std::string text);
  static void LogWarning(std::string text);
  static void LogError(std::string text);
};

}  // namespace engine
