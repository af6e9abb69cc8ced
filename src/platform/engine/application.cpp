/*
 * Gives the app its link opening, quit request and default folder paths. OpenURL filters a link
 * through IsSafeUrl, records it and, unless the engine is headless, passes an argument vector to
 * the launcher, which is SpawnDetached until another is set. The default folder functions are
 * static and work from the environment alone; they create nothing.
 */
#include "platform/engine/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/engine/engine.h"

extern char** environ;

namespace engine {

namespace {
bool SpawnDetached(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // These pointers borrow the strings in args, which outlive the spawn call; args must hold at
  // least the program name.
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  // The argument vector goes straight to the opener: no shell ever sees the link.
  int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (rc != 0) return false;
  // Waiting reaps the child, which would otherwise stay a zombie; a separate thread does it so the
  // caller is not held up.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();  // the opener exits quickly
  return true;
}
}  // namespace

Application::Application(Engine& engine, std::string dataDir, std::string packageId)
    : engine_(engine), dataDir_(std::move(dataDir)), packageId_(std::move(packageId)) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir_, ec);
  launcher_ = [](const std::vector<std::string>& args) { return SpawnDetached(args); };
}

bool Application::IsSafeUrl(const std::string& url) {
  static const char* schemes[] = {"http://", "https://", "market://", "itms-apps://"};
  for (const char* s : schemes) {
    std::string p(s);
    if (url.size() > p.size() && url.compare(0, p.size(), p) == 0) {
      for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
      return true;
    }
  }
  return false;
}

bool Application::OpenURL(const std::string& url) {
  if (!IsSafeUrl(url)) {
    Debug::LogError("OpenURL refused '" + url + "': only http, https and store links open");
    return false;
  }
  opened_.push_back(url);
  if (engine_.config().headless) return true;
  if (!launcher_({"xdg-open", url})) {
    Debug::LogWarning("OpenURL: no link opener (xdg-open) could be started for " + url);
    return false;
  }
  return true;
}

void Application::Quit() {
  engine_.Quit();
}

std::string Application::DefaultConfigDir() {
  // A variable set to an empty string counts as unset and falls through to the next choice.
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
    return std::string(x) + "/vornhallow";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config/vornhallow";
  return "./vornhallow-config";
}

std::string Application::DefaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/vornhallow";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::string(h) + "/.local/share/vornhallow";
  return "./vornhallow-data";
}

}  // namespace engine
