#include "progress/db.h"

#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/per_engine.h"

namespace game {

ProgressStore& DB::Store() {
  if (!store_) {
    store_ = std::make_unique<ProgressStore>(engine::Application::Current().persistentDataPath(),
                                             [](LogLevel level, std::string_view line) {
                                               switch (level) {
                                                 case LogLevel::Error:
                                                   engine::Debug::LogError(std::string(line));
                                                   break;
                                                 case LogLevel::Warning:
                                                   engine::Debug::LogWarning(std::string(line));
                                                   break;
                                                 case LogLevel::Info:
                                                   engine::Debug::Log(std::string(line));
                                                   break;
                                               }
                                             });
  }
  return *store_;
}

void DB::Awake() {
  Load_Binary_Prefs();
}

void DB::Update() {
  if (!engine::Engine::Current().input().GetKeyDown(engine::KeyCode::F1)) return;
  engine::Debug::Log("Screenshot Captured!");
  // The culture's date text holds "/" and ":", which would send the picture into folders that do
  // not exist; the same local time in a file-name-safe form lands it in the data folder.
  const std::string path = engine::Application::Current().persistentDataPath() + "/" +
                           ScreenshotFileName(DateTime::Now());
  if (!screenCapture()) {
    engine::Debug::LogError("No screen capture on this platform: " + path + " was not written");
    return;
  }
  if (!screenCapture()(path)) engine::Debug::LogError("The screen capture to " + path + " failed");
}

void DB::Save_Binary_Prefs() {
  Store().Save_Binary_Prefs(prefs);
}
void DB::Load_Binary_Prefs() {
  Store().Load_Binary_Prefs(prefs);
}
std::string DB::Get_FilePath() {
  return Store().Get_FilePath();
}

DB::ScreenCapture& DB::screenCapture() {
  // Each world captures its own frame (its window, or its off-screen renderer).
  static const engine::PerEngine<ScreenCapture> capture;
  static ScreenCapture none;  // no engine, nothing to capture
  ScreenCapture* c = capture.current();
  return c ? *c : none;
}

std::string DB::ScreenshotFileName(DateTime when) {
  return "Screenshot_" + when.ToFileNameText() + ".png";
}

}  // namespace game
