// DB's online configuration: this app's entry, and the fetch of a replacement configuration
// with its promotion pictures. The requests run on the net worker; the routines only wait for
// them, so the configuration and the pictures change on the main thread between frames.

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/net/web_request_system.h"
#include "progress/db.h"
#include "progress/downloaded_texture.h"

namespace game {

namespace {

auto Finished(const engine::net::WebRequestHandle& request) {
  return engine::WaitUntil([request] { return request->IsDone(); });
}

}  // namespace

std::shared_ptr<GameData> DB::GetMyAppGameData() {
  if (mygameData) return mygameData;
  const std::string& me = engine::Application::Current().identifier();
  // No early stop: when two entries name this app, the later one is ours.
  for (const auto& entry : serverPrefs.gameData)
    if (entry && entry->appBundle == me) mygameData = entry;
  return mygameData;
}

bool DB::isServerPrefAvailable() {
  return !serverPrefs.gameData.empty() && !serverPrefs.cpData.empty();
}

engine::Routine DB::GetOnlineData(std::string link) {
  auto request = engine::net::WebRequestSystem::Current().GetText(link);
  co_await Finished(request);
  const engine::net::WebResult& result = request->Result();
  // An HTTP error status still carries a body, and that body goes to the parser like any other.
  if (result.outcome == engine::net::WebOutcome::kNetworkError) {
    engine::Debug::Log("Error: " + result.error);
    co_return;
  }
  ServerPrefs fetched;
  // Text that does not read as a configuration leaves the one in use, without a word.
  if (!ParseServerPrefs(result.body, fetched).empty()) co_return;
  serverPrefs = std::move(fetched);
  if (!serverPrefs.cpData.empty()) StartCoroutine(GetCrossPromotionTexture(0));
}

engine::Routine DB::GetCrossPromotionTexture(int curIndex) {
  auto entryAt = [this, curIndex]() -> CrossPromotionData* {
    if (curIndex < 0 || static_cast<size_t>(curIndex) >= serverPrefs.cpData.size()) {
      engine::Debug::LogError("No promotion entry " + std::to_string(curIndex) + " of " +
                              std::to_string(serverPrefs.cpData.size()) + " to download");
      return nullptr;
    }
    return &serverPrefs.cpData[static_cast<size_t>(curIndex)];
  };
  CrossPromotionData* entry = entryAt();
  if (!entry) co_return;
  auto request = engine::net::WebRequestSystem::Current().GetBytes(entry->texturePath);
  co_await Finished(request);
  const engine::net::WebResult& result = request->Result();
  if (!result.Succeeded()) {
    // The pictures after this one are not fetched: the panel closes on an entry without one.
    engine::Debug::Log(result.error);
    co_return;
  }
  // The list may have been replaced while we waited.
  entry = entryAt();
  if (!entry) co_return;
  std::string error;
  if (auto texture = DecodeDownloadedTexture(result.body, &error)) {
    entry->tex = std::move(texture);
  } else {
    engine::Debug::LogError("The promotion picture " + request->Url() + " was not used: " + error);
  }
  if (static_cast<size_t>(curIndex) + 1 < serverPrefs.cpData.size())
    StartCoroutine(GetCrossPromotionTexture(curIndex + 1));
}

}  // namespace game
