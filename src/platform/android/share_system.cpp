/*
 * Keeps one share bridge per engine and forwards shares to it. The constructor replaces a null
 * bridge with the desktop one, so Share can use bridge_ without a check.
 */
#include "platform/android/share_system.h"

#include <utility>

#include "platform/engine/log.h"

namespace engine::share {

ShareSystem* ShareSystem::Install(Engine& engine, std::unique_ptr<ShareBridge> bridge) {
  // When a system exists already, the bridge passed in is destroyed unused on return.
  if (auto* existing = engine.GetSystem<ShareSystem>()) return existing;
  return engine.AddSystem<ShareSystem>(engine, std::move(bridge));
}

ShareSystem& ShareSystem::Current() {
  Engine& engine = Engine::Current();
  if (auto* existing = engine.GetSystem<ShareSystem>()) return *existing;
  return *Install(engine, DesktopBridge(nullptr));
}

std::unique_ptr<ShareBridge> ShareSystem::DesktopBridge(DesktopShareBridge::Clipboard clipboard) {
  return std::make_unique<DesktopShareBridge>(std::move(clipboard),
                                              [](const std::string& line) { Debug::Log(line); });
}

ShareSystem::ShareSystem(Engine& engine, std::unique_ptr<ShareBridge> bridge)
    : engine_(engine), bridge_(bridge ? std::move(bridge) : DesktopBridge(nullptr)) {}

void ShareSystem::Share(const ShareIntent& intent) {
  bridge_->Share(intent);
  // Reported only after the bridge has returned, and only if the engine has focus, so a share
  // never claims focus for an app without it.
  if (!bridge_->HasAndroidBridge() && engine_.hasFocus()) engine_.SetFocus(true);
}

}  // namespace engine::share
