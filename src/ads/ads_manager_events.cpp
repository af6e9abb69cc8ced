// The SDK's events as the manager hears them: configuration, ad availability notes and the
// reward that pays the player.
#include "ads/ads_manager.h"
#include "ads/skip_level_screen.h"
#include "core/toolbox.h"
#include "platform/engine/engine.h"
#include "progress/db.h"

namespace game {

namespace {

/// The level-fail screen of the current scene: it belongs to the in-level interface, above this
/// folder, and is found by the interface it implements.
SkipLevelScreen* FindLevelFailScreen() {
  engine::Engine& engine = engine::Engine::Current();
  const engine::Scene* current = engine.scenes().activeScene();
  for (engine::GameObject* go : engine.AllObjects()) {
    if (go->scene() != current || !go->activeInHierarchy() || go->IsDestroyRequested()) continue;
    if (SkipLevelScreen* screen = go->GetComponent<SkipLevelScreen>()) return screen;
  }
  return nullptr;
}

/// One note per kind the event tests as, in the order banner, video, interstitial, rewarded.
struct KindNotes {
  const char* banner;
  const char* video;
  const char* interstitial;
  const char* rewarded;
};

/// Writes the notes of every kind that `e` tests as, each followed by the event's error text
/// when `withError`.
template <class LogFn>
void KindNotesFor(const engine::ads::AdEvent& e, const KindNotes& notes, bool withError,
                  LogFn&& log) {
  const std::string error = withError ? e.error.ToString() : std::string();
  if (e.IsBanner()) log(notes.banner + error);
  if (e.IsVideo()) log(notes.video + error);
  if (e.IsInterstitial()) log(notes.interstitial + error);
  if (e.IsRewarded()) log(notes.rewarded + error);
}

}  // namespace

void AdsManager::OnAdConfigLoaded() {
  isInitialized = true;
  RequestAd(AdType::BANNER);
  RequestAd(AdType::INTERSTITIAL);
  RequestAd(AdType::VIDEOINTERSTITIAL);
  RequestAd(AdType::REWARDED);
  Log("IsInitialized!");
}

void AdsManager::OnAdConfigFailToLoad(const engine::ads::AdError& /*error*/) {
  Log("Not Initialized!");
  isInitialized = false;
}

void AdsManager::OnAdAvailable(const engine::ads::AdEvent& e) {
  Log("OnAD Available");
  KindNotesFor(e, {"BAD Available", "VAD Available ", "IAD Available", "RAD Available"}, false,
               [this](const std::string& s) { Log(s); });
}

void AdsManager::OnAdNotAvailable(const engine::ads::AdEvent& e) {
  Log("OnAD not Available");
  KindNotesFor(e, {"BAD NOFILL - ", "VAD NOFILL - ", "IAD NOFILL - ", "RAD NOFILL - "}, true,
               [this](const std::string& s) { Log(s); });
}

void AdsManager::OnAdError(const engine::ads::AdEvent& e) {
  Log("OnAD Error");
  KindNotesFor(e, {"BAD Error - ", "VAD Error - ", "IAD Error - ", "RAD Error - "}, true,
               [this](const std::string& s) { Log(s); });
}

void AdsManager::OnRewardVideoValidated(const engine::ads::AdReward& reward) {
  if (reward.valid) RewardPlayer();
}

void AdsManager::RewardPlayer() {
  DB* db = Toolbox::DB();
  if (db == nullptr) {
    engine::Debug::LogError("AdsManager: no progress record to pay " +
                            std::to_string(coinsToReward) + " coins into");
    return;
  }
  db->prefs.GoldCoins() += coinsToReward;
  if (rewardType != RewardType::SKIPLEVEL) return;
  SkipLevelScreen* screen = FindLevelFailScreen();
  if (screen == nullptr) return;  // skipped from outside a level-fail screen: coins only
  screen->UnlockAndPlayNextLevel();
}

}  // namespace game
