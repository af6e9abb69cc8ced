// The screen factory: one method per screen, each creating its template from "Menues/" (or the
// two root templates) at the root of the active scene.
#include "core/constants.h"
#include "core/game_manager.h"
#include "core/require.h"
#include "core/screen_messages.h"
#include "core/toolbox.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "progress/db.h"

namespace game {

namespace {
std::string Menu(const char* name) {
  return Constants::menuFolderPath + name;
}

/// The first component implementing `I` on any live, active object.
template <class I>
I* FindOpen() {
  // Walks the engine's objects in their listed order and stops at the first match, so with several
  // open screens of one kind only one is reported.
  for (engine::GameObject* go : engine::Engine::Current().AllObjects()) {
    // An object whose destruction is already requested may still be listed; skipping it lets a
    // screen closed a moment ago count as closed.
    if (!go->activeInHierarchy() || go->IsDestroyRequested()) continue;
    if (I* c = go->GetComponent<I>()) return c;
  }
  return nullptr;
}

// The popup must not be null, so callers test the result of CreateScreen first. The popup already
// exists when the missing component is noticed, so the throw leaves it on screen without its text.
void SetPopupMessage(engine::GameObject* popup, const std::string& str) {
  auto* listener = popup->GetComponent<PopupMessage>();
  if (!listener) throw std::runtime_error("'" + popup->name + "' has no PopupMsgListner");
  listener->UpdateMsg(str);
}
}  // namespace

// Returns null when the template cannot be loaded. Callers that go on to fill in the screen must
// check for that; the plain ones ignore the result.
engine::GameObject* GameManager::CreateScreen(const std::string& path) {
  std::shared_ptr<engine::Template> t = engine::Resources::Current().Load<engine::Template>(path);
  if (!t) return nullptr;  // the loader has written the error line
  return engine::Instantiate(t);
}

void GameManager::Instantiate_Consent() {
  CreateScreen(Menu("Consent"));
}
void GameManager::Instantiate_PauseMenu() {
  CreateScreen(Menu("Pause"));
}
void GameManager::Instantiate_LowCoins() {
  CreateScreen(Menu("LowCoins"));
}
void GameManager::Instantiate_SureMenu() {
  CreateScreen(Menu("SureMenu"));
}
void GameManager::Instantiate_OptionsMenu() {
  CreateScreen(Menu("Options"));
}
// Hands the object back because CR_LoadScene watches its Loading component to decide when the new
// scene may come in. With null the scene loads without a loading screen.
engine::GameObject* GameManager::Instantiate_Loading() {
  return CreateScreen(Menu("Loading"));
}
// The template is loaded now and only its creation waits for the delay. If loading fails, the
// routine still waits but then creates nothing. It runs on this manager, not on the object that
// asked for the screen.
void GameManager::Instantiate_LevelComplete(float _delay) {
  StartCoroutine(CR_InstantiateObj(
      engine::Resources::Current().Load<engine::Template>(Menu("LevelComplete")), _delay));
}
void GameManager::Instantiate_LevelFail(float _delay) {
  StartCoroutine(CR_InstantiateObj(
      engine::Resources::Current().Load<engine::Template>(Menu("LevelFail")), _delay));
}
void GameManager::Instantiate_TryAgainMenu() {
  CreateScreen(Menu("TryAgain"));
}
void GameManager::Instantiate_SettingsMenu() {
  CreateScreen(Menu("Settings"));
}
void GameManager::Instantiate_DailyRewardMenu() {
  CreateScreen(Menu("Daily Reward"));
}
void GameManager::Instantiate_CoinsEffect() {
  CreateScreen(Menu("Coins Effect"));
}
void GameManager::Instantiate_QuitMenu() {
  CreateScreen(Menu("QuitMenu"));
}
void GameManager::InstantiatePopup_Message(std::string str) {
  if (engine::GameObject* popup = CreateScreen(Menu("Popup-Msg"))) SetPopupMessage(popup, str);
}
void GameManager::InstantiateRide_Msg(std::string _name, std::string _destination,
                                      std::string _description, float _timeLimit,
                                      float _speedLimit) {
  // Created before it is filled in, as the text goes through the RideMessage interface of the new
  // object.
  engine::GameObject* msg = CreateScreen(Menu("Ride-Msg"));
  if (!msg) return;
  auto* listener = msg->GetComponent<RideMessage>();
  if (!listener) throw std::runtime_error("'" + msg->name + "' has no PassengerMsgListner");
  listener->UpdateMsg(_name, _destination, _description, _timeLimit, _speedLimit);
}
void GameManager::InstantiatePopup_Tutorial() {
  // TutorialMessage is an interface, so the cast crosses over to the component side to reach the
  // game object. A null from FindOpen stays null through the cast, and then nothing is destroyed.
  if (auto* open = dynamic_cast<engine::Component*>(FindOpen<TutorialMessage>()))
    engine::Destroy(open->gameObject());
  CreateScreen(Menu("Tutorial_Msg"));
}
// Unlike the overload without arguments, this one leaves a tutorial message that is already open
// in place and puts the new one beside it.
void GameManager::InstantiatePopup_Tutorial(std::string str, int charac) {
  engine::GameObject* msg = CreateScreen(Menu("Tutorial_Msg"));
  if (!msg) return;
  auto* listener = msg->GetComponent<TutorialMessage>();
  if (!listener) throw std::runtime_error("'" + msg->name + "' has no TutorialListner");
  listener->UpdateMsg(str, charac);
}
void GameManager::Instantiate_Leaderboard() {
  CreateScreen(Menu("Leaderboard"));
}
void GameManager::Instantiate_MainMenu() {
  CreateScreen(Menu("MainMenu"));
}
void GameManager::Instantiate_Tutorial() {
  CreateScreen("Tutorial");
}
void GameManager::Instantiate_SetNameMenu() {
  // Keeps a second name entry from stacking on an open one. An inactive screen does not count as
  // open, so a new one is created despite it.
  if (FindOpen<NameEntryScreen>()) return;
  CreateScreen(Menu("SetName"));
}
void GameManager::Instantiate_Reward() {
  CreateScreen("RewardEffect");
}
void GameManager::Instantiate_CrossPromotionListner() {
  CreateScreen(Menu("CrossPromotion"));
}
void GameManager::Instantiate_ReviewMenu() {
  // Once the preferences say the app is rated, asking for this screen does nothing, so callers
  // need no test of their own.
  if (Require(Toolbox::DB(), "Toolbox.DB").prefs.AppRated()) return;
  CreateScreen(Menu("Review"));
}
void GameManager::Instantiate_DailyReward() {
  CreateScreen(Menu("DailyReward"));
}
void GameManager::Instantiate_Shop() {
  CreateScreen(Menu("Shop"));
}
void GameManager::Instantiate_PaneltyMsg(std::string str) {
  if (engine::GameObject* popup = CreateScreen(Menu("Panelty-Msg"))) SetPopupMessage(popup, str);
}
void GameManager::Instantiate_Blackout() {
  CreateScreen(Menu("Blackout"));
}

}  // namespace game
