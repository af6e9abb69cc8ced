#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace game::testing {

struct CommandResult {
  int exitCode = -1;
  std::string out, err;
};

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `command` through the shell with standard input from `inputFile` (if any); `scratch` is a
// folder for the captured output.
inline CommandResult Run(const std::string& command, const std::string& scratch,
                         const std::string& inputFile = "/dev/null") {
  const std::string out = scratch + "/stdout", err = scratch + "/stderr";
  const int status =
      std::system((command + " <'" + inputFile + "' >'" + out + "' 2>'" + err + "'").c_str());
  CommandResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = Slurp(out);
  r.err = Slurp(err);
  return r;
}

inline bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace game::testing
