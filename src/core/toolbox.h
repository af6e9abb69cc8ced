#pragma once
// The service registry. The three services sit on Toolbox's own object (the persistent services
// object of the start scene); the three scene controllers publish themselves when their scene
// creates them. Each engine has its own slots: a component publishes into the engine it lives
// in, and the static accessors read the current engine's. Slots are checked handles: once a
// slot's component is destroyed it reads as empty (nullptr) until the next scene of that kind
// replaces it.
//
// The scene controllers live in folders built after this one, so their accessors are templates
// whose type is only needed where they are called. Reading a slot as a type its component is not
// (the other screen, or an interface it does not implement) reads as empty:
//   game::Toolbox::Set_GameplayScript(this);              // in GameplayScript::Awake
//   game::GameplayScript* run = game::Toolbox::GameplayScript();
//   const game::LevelRun* view = game::Toolbox::GameplayScript<game::LevelRun>();  // from core
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
template <class T>
class PerEngine;
}

namespace game {

class AdsLink;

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
    const Slots* s = CurrentSlots();
    return s ? dynamic_cast<T*>(s->menuHandler.get()) : nullptr;
  }
  template <class T = game::GameplayScript>
  static T* GameplayScript() {
    const Slots* s = CurrentSlots();
    return s ? dynamic_cast<T*>(s->gameplayScript.get()) : nullptr;
  }
  template <class T = game::HUDListner>
  static T* HUDListner() {
    const Slots* s = CurrentSlots();
    return s ? dynamic_cast<T*>(s->hudListner.get()) : nullptr;
  }
  /// The ad manager of the app run, or nullptr when none is in the scene.
  static AdsLink* Ads();

  template <class T>
  static void Set_MenuHandler(T* _menuHandler) {
    SlotsFor(_menuHandler).menuHandler = engine::Ref<engine::Component>(_menuHandler);
  }
  template <class T>
  static void Set_GameplayScript(T* _game) {
    SlotsFor(_game).gameplayScript = engine::Ref<engine::Component>(_game);
  }
  template <class T>
  static void Set_HudListner(T* _hud) {
    SlotsFor(_hud).hudListner = engine::Ref<engine::Component>(_hud);
  }
  /// `_ads` is a component implementing AdsLink.
  template <class T>
  static void Set_Ads(T* _ads) {
    SlotsFor(_ads).ads = engine::Ref<engine::Component>(_ads);
  }

  /// Fills the service slots from this object (adding a missing companion, as a required
  /// companion is always there) and keeps the object across scene loads.
  void Awake() override;

 private:
  struct Slots {
    engine::Ref<game::GameManager> gameManager;
    engine::Ref<game::SoundManager> soundManager;
    engine::Ref<game::DB> db;
    engine::Ref<engine::Component> menuHandler;
    engine::Ref<engine::Component> gameplayScript;
    engine::Ref<engine::Component> hudListner;
    engine::Ref<engine::Component> ads;
  };
  static const engine::PerEngine<Slots>& AllSlots();
  /// The current engine's slots; nullptr with no engine.
  static Slots* CurrentSlots();
  /// The slots of the engine `c` lives in (the current engine's for a loose or null one).
  static Slots& SlotsFor(const engine::Component* c);
};

}  // namespace game
