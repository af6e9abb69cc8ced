#pragma once
// The game manager: start-up, every scene change, the screen factory, analytics events, the
// reminder due time and the debug log. It lives on the persistent services object, so its
// routines (a scene load in progress, a delayed end screen) go on across scene changes.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "progress/date_time.h"

namespace engine {
class GameObject;
class Template;
class Text;
}  // namespace engine

namespace game {

class GameManager : public engine::Behaviour {
  VH_COMPONENT(GameManager)
 public:
  int nextSceneIndex = 0;
  std::shared_ptr<engine::SceneLoadOperation> async;
  bool directShowVehicleSel = false;
  /// The next level runs are shown, not played (a replay, a demonstration drive): they pay no
  /// coins, send no analytics, ask for no ad and open no end screen. Whoever sets it clears it.
  bool demonstrationRun = false;
  /// The next end screen to open is the same one coming back after a demonstration (a replay, a
  /// "Show me" drive): it sends no analytics event and counts no failure. The screen clears it.
  bool endScreenReturns = false;
  /// What ended the run, for a returning level-fail screen whose run in play is not that run
  /// (a demonstration drove it); empty: the run in play says.
  std::string endScreenReason;
  float SceneDelay = 3;
  int lastPlayedLevel = 0;
  int curLevelFailed = 0;
  /// The main menu's memory for the app run: levels completed when it last showed (-1: not yet)
  /// and whether it has asked for a review.
  int menuCompletedSeen = -1;
  bool menuReviewAsked = false;
  /// Set from the command line (--level N, --mode M) before the start scene loads: the start
  /// scene then hands over at once to that level's game scene instead of the menu, and a first
  /// launch skips the consent popup. -1: the normal start.
  static inline int directStartLevel = -1;
  static inline int directStartMode = 0;
  bool showDebug = false;
  engine::Ref<engine::GameObject> debugCanvas;
  std::vector<engine::Ref<engine::Text>> debugTxt;
  int debugCursor = 0;

  // Start-up, focus and quit (game_manager.cpp).
  void Start() override;
  void LateUpdate() override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationQuit() override;
  void Set_DefaultValues();

  // Scene loading (game_manager.cpp).
  void LoadScene(int _index, bool _showLoading, float _delay);
  engine::Routine CR_LoadScene(int _index, bool _showLoading, float _delay);
  /// Build index of the game scene for the selected level. Throws (the calling step stops with
  /// an error line) when the level description is missing.
  int GetCurrentLevelGameScene();
  engine::Routine CR_InstantiateObj(std::shared_ptr<engine::Template> _obj, float _delay);

  // Screen factory (game_manager_screens.cpp). Each creates its template at the root of the
  // active scene; a missing template leaves an error line and creates nothing.
  void Instantiate_Consent();
  void Instantiate_PauseMenu();
  void Instantiate_LowCoins();
  void Instantiate_SureMenu();
  void Instantiate_OptionsMenu();
  engine::GameObject* Instantiate_Loading();
  void Instantiate_LevelComplete(float _delay);
  void Instantiate_LevelFail(float _delay);
  void Instantiate_TryAgainMenu();
  void Instantiate_SettingsMenu();
  void Instantiate_DailyRewardMenu();
  void Instantiate_CoinsEffect();
  void Instantiate_QuitMenu();
  void InstantiatePopup_Message(std::string str);
  void InstantiateRide_Msg(std::string _name, std::string _destination, std::string _description,
                           float _timeLimit, float _speedLimit);
  void InstantiatePopup_Tutorial();
  void InstantiatePopup_Tutorial(std::string str, int charac);
  void Instantiate_Leaderboard();
  void Instantiate_MainMenu();
  void Instantiate_Tutorial();
  void Instantiate_SetNameMenu();
  void Instantiate_Reward();
  void Instantiate_CrossPromotionListner();
  void Instantiate_ReviewMenu();
  void Instantiate_DailyReward();
  void Instantiate_Shop();
  void Instantiate_PaneltyMsg(std::string str);
  void Instantiate_Blackout();

  // Analytics, notifications and debug log (game_manager_services.cpp).
  void Analytics_LevelStart();
  void Analytics_LevelComplete();
  void Analytics_LevelFail();
  void Analytics_Design(std::string _event);
  bool IsNetworkAvailable();
  void Log(std::string str);
  void Log(std::string str, std::string col);
  void Log_ImplementationError(std::string str);
  void NotificationHandling();
  void Schedule_Notification(DateTime _time);
  void AddNotificationChannel();
  void CheckNotificationStatus();
  void Set_DebugLog(std::string str);
  void DebugLogs_Status(bool val);

 private:
  /// Loads a screen template and creates it; nullptr (with the loader's error line) if missing.
  engine::GameObject* CreateScreen(const std::string& path);
};

}  // namespace game
