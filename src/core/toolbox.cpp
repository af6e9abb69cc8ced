#include "core/toolbox.h"

#include "core/ads_link.h"

#include "core/game_manager.h"
#include "core/sound_manager.h"
#include "platform/engine/game_object.h"
#include "progress/db.h"

namespace game {

engine::Ref<game::GameManager> Toolbox::gameManager;
engine::Ref<game::SoundManager> Toolbox::soundManager;
engine::Ref<game::DB> Toolbox::db;
engine::Ref<engine::Component> Toolbox::menuHandler;
engine::Ref<engine::Component> Toolbox::gameplayScript;
engine::Ref<engine::Component> Toolbox::hudListner;
engine::Ref<engine::Component> Toolbox::ads;

game::GameManager* Toolbox::GameManager() {
  return gameManager.get();
}
game::SoundManager* Toolbox::Soundmanager() {
  return soundManager.get();
}
game::DB* Toolbox::DB() {
  return db.get();
}
AdsLink* Toolbox::Ads() {
  return dynamic_cast<AdsLink*>(ads.get());
}

namespace {
template <class T>
T* Companion(engine::GameObject& go) {
  if (T* c = go.GetComponent<T>()) return c;
  return go.AddComponent<T>();
}
}  // namespace

void Toolbox::Awake() {
  engine::GameObject& go = *gameObject();
  gameManager = Companion<game::GameManager>(go);
  soundManager = Companion<game::SoundManager>(go);
  db = Companion<game::DB>(go);
  go.DontDestroyOnLoad();
}

}  // namespace game
