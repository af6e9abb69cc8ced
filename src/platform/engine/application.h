#pragma once
// The app's own services: persistent data folder, package identifier, opening links, quitting.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Engine;

class Application {
 public:
  Application(Engine& engine, std::string dataDir, std::string packageId);
  const std::string& persistentDataPath() const { return dataDir_; }
  const std::string& identifier() const { return packageId_; }

  /// Opens an http, https or store link with the desktop's opener (argument vector, no shell).
  /// Anything else is refused with an error line. Returns true when the opener was started.
  bool OpenURL(const std::string& url);
  /// Links opened so far (tests and the headless runner read them; headless opens nothing).
  const std::vector<std::string>& openedUrls() const { return opened_; }
  /// Replaces the launcher (tests). It receives the argument vector.
  void SetLauncher(std::function<bool(const std::vector<std::string>&)> launcher) {
    launcher_ = std::move(launcher);
  }
  /// Runs the quit step, then the main loop ends.
  void Quit();

  static bool IsSafeUrl(const std::string& url);
  /// $XDG_DATA_HOME/vornhallow, else ~/.local/share/vornhallow.
  static std::string DefaultDataDir();
  /// $XDG_CONFIG_HOME/vornhallow, else ~/.config/vornhallow: where settings.json lives.
  static std::string DefaultConfigDir();

  /// The current engine's application.
  static Application& Current();

 private:
  Engine& engine_;
  std::string dataDir_;
  std::string packageId_;
  std::vector<std::string> opened_;
  std::function<bool(const std::vector<std::string>&)> launcher_;
};

}  // namespace engine
