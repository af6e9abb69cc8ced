#pragma once
// The static service registry. The three services sit on Toolbox's own object (the persistent
// services object of the start scene); the three scene controllers publish themselves when their
// scene creates them. Slots are checked handles: once a slot's component is destroyed it reads
// as empty (nullptr) until the next scene of that kind replaces it.
//
// The scene controllers live in folders built after this one, so their accessors are templates
// whose type is only needed where they are called:
//   game::Toolbox::Set_GameplayScript(this);              // in GameplayScript::Awake
//   game::GameplayScript* run = game::Toolbox::GameplayScript();
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace game {

class GameManager;
class SoundManager;
class DB;
class MenuHandler;
class GameplayScript;
class HUDListner;

class Toolbox : public engine::Behaviour {
  VH_COMPONENT(Toolbox)
 public:
  static game::GameManager* GameManager();
  static game::SoundManager* Soundmanager();
  static game::DB* DB();

  template <class T = game::MenuHandler>
  static T* MenuHandler() {
    return static_cast<T*>(menuHandler.get());
  }
  template <class T = game::GameplayScript>
  static T* GameplayScript() {
    return static_cast<T*>(gameplayScript.get());
  }
  template <class T = game::HUDListner>
  static T* HUDListner() {
    return static_cast<T*>(hudListner.get());
  }

  template <class T>
  static void Set_MenuHandler(T* _menuHandler) {
    menuHandler = engine::Ref<engine::Component>(_menuHandler);
  }
  template <class T>
  static void Set_GameplayScript(T* _game) {
    gameplayScript = engine::Ref<engine::Component>(_game);
  }
  template <class T>
  static void Set_HudListner(T* _hud) {
    hudListner = engine::Ref<engine::Component>(_hud);
  }

  /// The gameplayScript slot without its type, for core code that cannot name GameplayScript.
  static engine::Component* GameplayScriptSlot() { return gameplayScript.get(); }

  /// Fills the service slots from this object (adding a missing companion, as a required
  /// companion is always there) and keeps the object across scene loads.
  void Awake() override;

 private:
  static engine::Ref<game::GameManager> gameManager;
  static engine::Ref<game::SoundManager> soundManager;
  static engine::Ref<game::DB> db;
  static engine::Ref<engine::Component> menuHandler;
  static engine::Ref<engine::Component> gameplayScript;
  static engine::Ref<engine::Component> hudListner;
};

}  // namespace game
