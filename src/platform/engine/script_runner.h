#pragma once
// Runs a script of steps against the engine, one step per line ('#' starts a comment); the
// steps are listed in docs/script.md. Poll() is called before every frame: it runs steps until
// one has to wait for the simulated clock. A failing step ends the run with one line that starts
// with "script error:" and exit status 2.
#include <string>
#include <vector>

#include "platform/engine/input.h"

namespace engine {

class Engine;

class ScriptRunner {
 public:
  enum class Status { Running, Finished, Failed };

  explicit ScriptRunner(Engine& engine) : engine_(engine) {}

  bool LoadFile(const std::string& path, std::string* error);
  /// Parses and checks every step; on failure `error` is the "script error: ..." line.
  bool LoadText(const std::string& text, const std::string& name, std::string* error);

  /// Runs the steps that are due. Finished after `quit` or the last step (the caller then runs
  /// the quit step and exits 0); Failed after a failing step (see error()).
  Status Poll();
  const std::string& error() const { return error_; }
  static constexpr int kFailureExitCode = 2;

 private:
  struct Step {
    int line = 0;
    std::string text;  // as written, for error lines
    std::string verb;
    std::vector<std::string> args;
    double seconds = 0;
    double value = 0;
    long long count = 0;
    KeyCode key = KeyCode::None;
  };
  bool Parse(const std::string& line, int number, std::string* why);
  /// Starts or continues step `current_`; true when it is complete.
  bool Run(Step& s);
  bool Fail(const Step& s, const std::string& why);

  Engine& engine_;
  std::string name_;
  std::vector<Step> steps_;
  size_t current_ = 0;
  bool started_ = false;  // the current step has begun waiting
  double untilTime_ = 0;
  long long untilFrame_ = 0;
  Status status_ = Status::Running;
  std::string error_;
};

}  // namespace engine
