#pragma once
// Info, warning and error lines go to every sink: stderr, a file in the data folder, the
// in-game debug view, a test capture.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
  long long frame;
  double time;  // unscaled seconds since start
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;
  /// Returns an id for RemoveSink.
  int AddSink(Sink sink);
  void RemoveSink(int id);
  void Write(LogLevel level, std::string text);
  /// Frame and time stamped on each line (set by the engine).
  void SetClock(long long frame, double time) {
    frame_ = frame;
    time_ = time;
  }

 private:
  std::vector<std::pair<int, std::unique_ptr<Sink>>> sinks_;  // id 0: removed during a write
  int nextId_ = 1;
  int writing_ = 0;  // nesting depth of Write (a sink may log)
  long long frame_ = 0;
  double time_ = 0;
};

/// Static helpers that reach the current engine's log (or stderr when none is running).
struct Debug {
  static void Log(std::string text);
  static void LogWarning(std::string text);
  static void LogError(std::string text);
};

}  // namespace engine
