#pragma once
// The game's run loop: boot the engine, load build index 0, tick until the game quits.
#include <functional>
#include <iosfwd>
#include <string>

namespace engine {
class Engine;
class ScriptRunner;
}  // namespace engine

namespace game {

/// How much the game prints: warnings and errors only, and info lines, and debug lines too.
enum class LogVerbosity { Quiet, Normal, Verbose };

struct AppOptions {
  bool headless = false;
  double fps = 60;        // simulated frames per second (headless)
  long long frames = -1;  // stop after this many frames; -1: run until quit
  unsigned long long seed = 0;
  std::string script;
  std::string dataDir;      // empty: the normal data folder
  std::string assetsDir;    // empty: found beside the binary, else $VORNHALLOW_ASSETS
  bool fullscreen = false;  // window: desktop fullscreen at the start
  int width = 0;            // window size; 0: the default 1280x720
  int height = 0;
  int level = -1;          // --level: start straight in this level's game scene
  int mode = 0;            // --mode: the game mode selected with it
  std::string recordPath;  // --record: input tracks of finished runs go here
  std::string replayPath;  // --replay: the input track to play
  bool autopilot = false;  // --autopilot: the autopilot drives the level of --level
  LogVerbosity verbosity = LogVerbosity::Normal;
};

/// Reads the command line. Returns -1 to go on, or the exit code (after --help, --version or a
/// bad option, with the text written to `out` or `err`).
int ParseAppOptions(int argc, char** argv, AppOptions& options, std::ostream& out,
                    std::ostream& err);
std::string UsageText();
/// The checks of --level and --mode that need the content: -1 to go on, or 1 after a line to
/// `err` naming the range there is. `levelCount` counts the content's levels, `modeCount` the
/// modes of the record in use.
int CheckDirectStartRange(const AppOptions& options, int levelCount, int modeCount,
                          std::ostream& err);

/// Boots the engine and runs the game; returns the process exit code.
int RunApp(const AppOptions& options);

/// The windowed loop (window, renderer, real input and sound), installed by the render layer.
/// It gets the booted engine with build index 0 loaded and the script to run (null for none),
/// and returns the exit code.
using WindowLoop = std::function<int(engine::Engine& engine, const AppOptions& options,
                                     engine::ScriptRunner* script)>;
void SetWindowLoop(WindowLoop loop);

/// Every subsystem's type registration (register_types.cpp).
void RegisterAllTypes();

}  // namespace game
