#include "core/game_manager.h"

#include "core/analytics_service.h"
#include "core/constants.h"
#include "core/level_links.h"
#include "core/loading.h"
#include "core/require.h"
#include "core/toolbox.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "progress/db.h"

namespace game {

void GameManager::Start() {
  AnalyticsService::Get().Initialize();
  Prefs& prefs = Require(Toolbox::DB(), "Toolbox.DB").prefs;
  engine::Scene* active = engine::SceneManagement::GetActiveScene();
  const bool onStartScene = active && active->buildIndex == Constants::iAd_SceneID;
  const bool direct = onStartScene && directStartLevel >= 0;
  if (prefs.FirstRun()) {
    if (!direct) Instantiate_Consent();
    // One reading of the clock, so the reminder is due exactly a day after the first launch.
    DateTime now = DateTime::Now();
    prefs.FirstTimeOpenTime() = now;
    prefs.FirstRun() = false;
    prefs.LastNotificationFireTime() = now.AddHours(24);
    if (!direct) return;
  }
  if (direct) {
    prefs.LastSelectedLevel() = directStartLevel;
    prefs.LastSelectedMode() = directStartMode;
    LoadScene(GetCurrentLevelGameScene(), false, 0);
    return;
  }
  if (onStartScene) LoadScene(Constants::sceneIndex_Menu, false, SceneDelay);
}

void GameManager::LateUpdate() {
  if (async && async->progress == 1.0f) async.reset();
}

void GameManager::OnApplicationFocus(bool focus) {
  if (!focus) engine::Debug::Log("Out of fucus");
}

void GameManager::OnApplicationQuit() {
  Require(Toolbox::DB(), "Toolbox.DB").Save_Binary_Prefs();
}

void GameManager::Set_DefaultValues() {
  engine::Time::SetTimeScale(1);
}

void GameManager::LoadScene(int _index, bool _showLoading, float _delay) {
  Require(Toolbox::DB(), "Toolbox.DB").Save_Binary_Prefs();
  nextSceneIndex = _index;
  StartCoroutine(CR_LoadScene(_index, _showLoading, _delay));
}

namespace {

bool LetsTheSceneIn(engine::GameObject* screen, const engine::SceneLoadOperation& op) {
  Loading* loading = screen ? screen->GetComponent<Loading>() : nullptr;
  return op.isDone || !loading || (screen->scene() && screen->scene()->persistent) ||
         loading->ShowsFullBar();
}

}  // namespace

engine::Routine GameManager::CR_LoadScene(int _index, bool _showLoading, float _delay) {
  co_await engine::WaitForSeconds(_delay);
  engine::Ref<engine::GameObject> loadingScreen;
  if (_showLoading) loadingScreen = Instantiate_Loading();
  // Keep our own handle: LateUpdate clears `async` once the load reports full progress, which
  // can happen before this routine resumes.
  std::shared_ptr<engine::SceneLoadOperation> op = engine::SceneManagement::LoadSceneAsync(_index);
  async = op;
  if (loadingScreen && !op->isDone) {
    // A plain loading screen goes with the old scene: the new one waits until the screen has
    // shown its bar full. A temporary one (kept across scene loads once it has started) stays
    // on and fills up over the new scene. Checked by hand once a frame: with the check as a
    // capturing WaitUntil condition, GCC 12's coroutine let go of the load one time too many.
    op->allowSceneActivation = false;
    while (!LetsTheSceneIn(loadingScreen.get(), *op)) co_await engine::NextFrame();
    op->allowSceneActivation = true;
  }
  co_await engine::WaitFor(op);
  if (engine::GameObject* screen = loadingScreen.get()) {
    Loading* loading = screen->GetComponent<Loading>();
    if (loading && !loading->IsTemporaryLoading()) engine::Destroy(screen);
  }
}

int GameManager::GetCurrentLevelGameScene() {
  const Prefs& prefs = Require(Toolbox::DB(), "Toolbox.DB").prefs;
  std::string path = Constants::TemplateFolderPath + Constants::LevelsScriptablesFolderPath +
                     std::to_string(prefs.LastSelectedLevel());
  std::shared_ptr<engine::DataAsset> level =
      engine::Resources::Current().Load<engine::DataAsset>(path);
  if (!level) throw std::runtime_error("level description '" + path + "' is missing");
  const auto* description = dynamic_cast<const LevelDescription*>(level.get());
  if (!description) throw std::runtime_error("'" + path + "' has no levelGameScene");
  const int scene = description->LevelGameScene();
  if (scene >= Constants::sceneIndex_Game_2 && scene <= Constants::sceneIndex_Game_4) return scene;
  return Constants::sceneIndex_Game_1;
}

engine::Routine GameManager::CR_InstantiateObj(std::shared_ptr<engine::Template> _obj,
                                               float _delay) {
  co_await engine::WaitForSeconds(_delay);
  if (_obj) engine::Instantiate(_obj);
}

}  // namespace game
