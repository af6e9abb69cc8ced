/*
 * Gives the engine's registry the core component types, together with the fields and methods that
 * can be reached through a string name. RegisterCoreTypes fetches the registry, passes it to a
 * helper for each of the two long lists and adds the shorter ones inline. Each entry pairs a
 * string with a member pointer, so the compiler checks the member but not the string.
 */
#include "core/register_core_types.h"

#include "core/common_methods.h"
#include "core/game_manager.h"
#include "core/loading.h"
#include "core/sound_manager.h"
#include "core/toolbox.h"
#include "platform/audio/audio_clip_asset.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

namespace {
// Renaming a member fails to build until its pointer here is updated, but nothing checks the
// string. It has to keep matching whatever refers to it by name, so an unusual spelling such as
// Instantiate_PaneltyMsg is part of the name callers must use.
void RegisterGameManager(engine::Registry& r) {
  using G = GameManager;
  // The cast on InstantiatePopup_Tutorial selects the version without parameters, because a bare
  // pointer to an overloaded member does not tell the template which one is meant. Adding an
  // overload to another method in this list would call for the same cast.
  r.Component<G>()
      .Field("nextSceneIndex", &G::nextSceneIndex)
      .Field("directShowVehicleSel", &G::directShowVehicleSel)
      .Field("SceneDelay", &G::SceneDelay)
      .Field("lastPlayedLevel", &G::lastPlayedLevel)
      .Field("curLevelFailed", &G::curLevelFailed)
      .Field("showDebug", &G::showDebug)
      .Field("debugCanvas", &G::debugCanvas)
      .Field("debugTxt", &G::debugTxt)
      .Field("debugCursor", &G::debugCursor)
      .Method("Set_DefaultValues", &G::Set_DefaultValues)
      .Method("Instantiate_Consent", &G::Instantiate_Consent)
      .Method("Instantiate_PauseMenu", &G::Instantiate_PauseMenu)
      .Method("Instantiate_LowCoins", &G::Instantiate_LowCoins)
      .Method("Instantiate_SureMenu", &G::Instantiate_SureMenu)
      .Method("Instantiate_OptionsMenu", &G::Instantiate_OptionsMenu)
      .Method("Instantiate_LevelComplete", &G::Instantiate_LevelComplete)
      .Method("Instantiate_LevelFail", &G::Instantiate_LevelFail)
      .Method("Instantiate_TryAgainMenu", &G::Instantiate_TryAgainMenu)
      .Method("Instantiate_SettingsMenu", &G::Instantiate_SettingsMenu)
      .Method("Instantiate_DailyRewardMenu", &G::Instantiate_DailyRewardMenu)
      .Method("Instantiate_CoinsEffect", &G::Instantiate_CoinsEffect)
      .Method("Instantiate_QuitMenu", &G::Instantiate_QuitMenu)
      .Method("InstantiatePopup_Message", &G::InstantiatePopup_Message)
      .Method("InstantiatePopup_Tutorial",
              static_cast<void (G::*)()>(&G::InstantiatePopup_Tutorial))
      .Method("Instantiate_Leaderboard", &G::Instantiate_Leaderboard)
      .Method("Instantiate_MainMenu", &G::Instantiate_MainMenu)
      .Method("Instantiate_Tutorial", &G::Instantiate_Tutorial)
      .Method("Instantiate_SetNameMenu", &G::Instantiate_SetNameMenu)
      .Method("Instantiate_Reward", &G::Instantiate_Reward)
      .Method("Instantiate_CrossPromotionListner", &G::Instantiate_CrossPromotionListner)
      .Method("Instantiate_ReviewMenu", &G::Instantiate_ReviewMenu)
      .Method("Instantiate_DailyReward", &G::Instantiate_DailyReward)
      .Method("Instantiate_Shop", &G::Instantiate_Shop)
      .Method("Instantiate_PaneltyMsg", &G::Instantiate_PaneltyMsg)
      .Method("Instantiate_Blackout", &G::Instantiate_Blackout)
      .Method("Analytics_LevelStart", &G::Analytics_LevelStart)
      .Method("Analytics_LevelComplete", &G::Analytics_LevelComplete)
      .Method("Analytics_LevelFail", &G::Analytics_LevelFail)
      .Method("Analytics_Design", &G::Analytics_Design)
      .Method("NotificationHandling", &G::NotificationHandling)
      .Method("AddNotificationChannel", &G::AddNotificationChannel)
      .Method("CheckNotificationStatus", &G::CheckNotificationStatus)
      .Method("Set_DebugLog", &G::Set_DebugLog)
      .Method("DebugLogs_Status", &G::DebugLogs_Status);
}

// Most clips are single, but Female, Male, Male_Shouting, Female_Shouting, Sportsmode and
// normalmode are lists. The registered type follows the member's declaration, so turning a single
// clip into a list changes it without an edit here.
void RegisterSoundManager(engine::Registry& r) {
  using S = SoundManager;
  // ApplyVolumes and ApplyOutputVolume get no name here. The second still takes effect through
  // UpdateSoundStatus and UpdateMusicStatus, which both end by calling it; volumes are applied by
  // Start or by a direct C++ call.
  r.Component<S>()
      .Field("audioo", &S::audioo)
      .Field("bgMusicSource", &S::bgMusicSource)
      .Field("menuBG", &S::menuBG)
      .Field("gameBG", &S::gameBG)
      .Field("Select", &S::Select)
      .Field("buttonPressYes", &S::buttonPressYes)
      .Field("buttonPressNo", &S::buttonPressNo)
      .Field("back", &S::back)
      .Field("fail", &S::fail)
      .Field("complete", &S::complete)
      .Field("Loading", &S::Loading)
      .Field("Female", &S::Female)
      .Field("Male", &S::Male)
      .Field("Male_Shouting", &S::Male_Shouting)
      .Field("Female_Shouting", &S::Female_Shouting)
      .Field("DoorOpen", &S::DoorOpen)
      .Field("DoorClose", &S::DoorClose)
      .Field("horn", &S::horn)
      .Field("WaterExplosion", &S::WaterExplosion)
      .Field("M_TaxiCall", &S::M_TaxiCall)
      .Field("F_TaxiCall", &S::F_TaxiCall)
      .Field("Repair", &S::Repair)
      .Field("DipperFlash", &S::DipperFlash)
      .Field("RadioMusic", &S::RadioMusic)
      .Field("ThankYou_F", &S::ThankYou_F)
      .Field("ThankYou_M", &S::ThankYou_M)
      .Field("Seatbelt_ON", &S::Seatbelt_ON)
      .Field("Seatbelt_OFF", &S::Seatbelt_OFF)
      .Field("CollectReward", &S::CollectReward)
      .Field("Sportsmode", &S::Sportsmode)
      .Field("normalmode", &S::normalmode)
      .Method("PlaySound", &S::PlaySound)
      .Method("PlayBGSound", &S::PlayBGSound)
      .Method("UpdateSoundStatus", &S::UpdateSoundStatus)
      .Method("UpdateMusicStatus", &S::UpdateMusicStatus)
      .Method("Pause_All", &S::Pause_All)
      .Method("UnPause_All", &S::UnPause_All)
      .Method("Pause_Sound", &S::Pause_Sound)
      .Method("Stop_PlayingSound", &S::Stop_PlayingSound)
      .Method("Stop_PlayingBGSound", &S::Stop_PlayingBGSound);
}
}  // namespace

// Has to run before anything looks up one of these types, fields or methods by its registered
// name.
void RegisterCoreTypes() {
  engine::Registry& r = engine::Registry::Get();
  // Registered without members: the slots are private and are filled at run time by Awake and the
  // static setters.
  r.Component<Toolbox>();
  RegisterGameManager(r);
  RegisterSoundManager(r);
  // Update counts delayTime down on a temporary screen, so during play this field holds the
  // seconds that remain, not the value first set. The bar's own state stays private and starts
  // empty in each new instance.
  r.Component<Loading>()
      .Field("loadingBar", &Loading::loadingBar)
      .Field("isTemporaryLoading", &Loading::isTemporaryLoading)
      .Field("delayTime", &Loading::delayTime);
  // Entries belong to the component type they are chained to, so PlaySound can appear here as well
  // as under SoundManager.
  r.Component<CommonMethods>()
      .Field("startDelay", &CommonMethods::startDelay)
      .Field("onStart", &CommonMethods::onStart)
      .Method("PlaySound", &CommonMethods::PlaySound)
      .Method("LoadSceneWithoutLoading", &CommonMethods::LoadSceneWithoutLoading)
      .Method("LoadSceneWithLoading", &CommonMethods::LoadSceneWithLoading)
      .Method("DestroyAfterDelay", &CommonMethods::DestroyAfterDelay)
      .Method("EnableAnimator", &CommonMethods::EnableAnimator);
}

}  // namespace game
