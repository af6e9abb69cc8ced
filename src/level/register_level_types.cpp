/*
 * Lists the level code's types, fields, methods and enum values in the engine registry under
 * string names, so that templates, assets and calls by name can reach them. RegisterLevelTypes is
 * the entry point and hands the one shared registry to four helpers: the level description, the
 * run and set-up components, the triggers and obstacles, and the prompts. The strings are separate
 * from the C++ members, so renaming a member does not change the name that data uses.
 */
#include "level/register_level_types.h"

#include "level/collectable_handler.h"
#include "level/gameplay_script.h"
#include "level/level_data.h"
#include "level/level_handler.h"
#include "level/levels_manager.h"
#include "level/on_hit_effect.h"
#include "level/on_trigger_event_instantiator.h"
#include "level/parking.h"
#include "level/prompts/game_play_tutorial.h"
#include "level/prompts/passenger_msg_listner.h"
#include "level/vehicle_trigger_handler.h"
#include "platform/audio/audio_clip_asset.h"
#include "platform/audio/audio_listener.h"
#include "platform/engine/registry.h"
#include "platform/engine/resources.h"
#include "platform/render/scene/material_asset.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game {

namespace {

void RegisterLevelData(engine::Registry& r) {
  using L = LevelData;
  // Pairs each name with its enumerator. A new weather needs an entry here and a case in
  // WeaterHandling, whose switch has no default.
  r.Enum<L::Weather>(
      "LevelData.Weather",
      {{"SUNNY", L::Weather::SUNNY}, {"RAINY", L::Weather::RAINY}, {"SNOWY", L::Weather::SNOWY}});
  // The asset's name is given as a string here, while the component registrations below pass only
  // the types.
  r.Asset<L, engine::DataAsset>("LevelData")
      .Field("levelGameScene", &L::levelGameScene)
      .Field("carNumber", &L::carNumber)
      .Field("envNumber", &L::envNumber)
      .Field("weather", &L::weather)
      .Field("allowedPanelties", &L::allowedPanelties)
      .Field("ShowTutorial", &L::ShowTutorial)
      .Field("isRaining", &L::isRaining)
      .Field("isNight", &L::isNight)
      .Field("bgSound", &L::bgSound);
}

}  // namespace

// These members are public, so a free function can take their addresses without friend access.
void RegisterPrompts(engine::Registry& r) {
  using G = GamePlayTutorial;
  // The current step is a registered field too: a panel whose no is set to 2 opens on description
  // 2 with pointer child 2.
  r.Component<G, engine::Behaviour>()
      .Field("textbox", &G::textbox)
      .Field("AllDescriptions", &G::AllDescriptions)
      .Field("Pointers", &G::Pointers)
      .Field("no", &G::no)
      .Method("OnPress_Tutorial", &G::OnPress_Tutorial);

  using R = PassengerMsgListner;
  // UpdateMsg is not listed, so it has no name in the registry; C++ code calls it as a virtual
  // function.
  r.Component<R, engine::Behaviour>()
      .Field("passengerName", &R::passengerName)
      .Field("destination", &R::destination)
      .Field("description", &R::description)
      .Field("timeLimit", &R::timeLimit)
      .Field("speedLimit", &R::speedLimit)
      .Method("OnPress_Close", &R::OnPress_Close);
}

// Parking names this struct as a friend, which is what allows pointers to its private fields
// below. It must stay in namespace game, outside the unnamed namespace, or it would be a different
// type from the one befriended.
struct LevelTypesRegistration {
  static void RegisterRun(engine::Registry& r) {
    using G = GameplayScript;
    // The strings repeat the members' exact spelling, as in TImeRelatedFucntionsHandler. Changing
    // only the string would leave lookups of the present name without a match.
    r.Component<G, engine::Behaviour>()
        .Field("testMode", &G::testMode)
        .Field("islevelsScene", &G::islevelsScene)
        .Field("levelCompleted", &G::levelCompleted)
        .Field("levelFailed", &G::levelFailed)
        .Field("gameplayTime_Seconds", &G::gameplayTime_Seconds)
        .Field("score", &G::score)
        .Field("playerObject", &G::playerObject)
        .Field("sunnyObj", &G::sunnyObj)
        .Field("rainObj", &G::rainObj)
        .Field("snowObj", &G::snowObj)
        .Field("GameplayTutorial", &G::GameplayTutorial)
        .Field("environments", &G::environments)
        .Field("levelCompleteTime", &G::levelCompleteTime)
        .Field("camListner", &G::camListner)
        .Field("cameraScript", &G::cameraScript)
        .Field("canShowReviewMenu", &G::canShowReviewMenu)
        .Field("levelsManager", &G::levelsManager)
        .Field("carArrowScript", &G::carArrowScript)
        .Field("randomColors", &G::randomColors)
        .Method("StartGame", &G::StartGame)
        .Method("TImeRelatedFucntionsHandler", &G::TImeRelatedFucntionsHandler)
        .Method("IncrementGoldCoins", &G::IncrementGoldCoins)
        .Method("DeductGoldCoins", &G::DeductGoldCoins)
        .Method("IncrementScore", &G::IncrementScore)
        .Method("EnableEnvironment", &G::EnableEnvironment)
        .Method("EnableHud", &G::EnableHud)
        .Method("DisableHud", &G::DisableHud)
        .Method("LevelCompleteHandling", &G::LevelCompleteHandling)
        .Method("LevelFailHandling", &G::LevelFailHandling);

    using M = LevelsManager;
    // The set-up steps can be called singly by name but still depend on each other: SpawnPlayer
    // before InstantiateLevel finds no handler and throws. The description and handler are results
    // of those steps, so they are not registered as fields.
    r.Component<M, engine::Behaviour>()
        .Field("testMode", &M::testMode)
        .Field("directionalLight", &M::directionalLight)
        .Method("LevelDataHandling", &M::LevelDataHandling)
        .Method("InstantiateLevel", &M::InstantiateLevel)
        .Method("SpawnPlayer", &M::SpawnPlayer)
        .Method("WeaterHandling", &M::WeaterHandling)
        .Method("PlayTutorial", &M::PlayTutorial);

    // The one value a level's root has to supply; SpawnPlayer throws when it is unset.
    r.Component<LevelHandler, engine::Behaviour>().Field("playerSpawnPoint",
                                                         &LevelHandler::playerSpawnPoint);
  }

  static void RegisterTriggers(engine::Registry& r) {
    // No fields or methods are listed, so only the type itself becomes known.
    r.Component<VehicleTriggerHandler, engine::Behaviour>();

    using O = OnHitEffect;
    // The stored material, renderer and countdown are left out because Start fills them. An object
    // whose isHit is set to true blinks from the beginning, without being struck.
    r.Component<O, engine::Behaviour>()
        .Field("isHit", &O::isHit)
        .Field("onHitMaterial", &O::onHitMaterial)
        .Field("blinkTime", &O::blinkTime);

    using C = CollectableHandler;
    r.Enum<C::Type>("CollectableHandler.Type", {{"COIN", C::Type::COIN},
                                                {"FLARE", C::Type::FLARE},
                                                {"SHIELD", C::Type::SHIELD},
                                                {"BOOST", C::Type::BOOST},
                                                {"REPAIR", C::Type::REPAIR}});
    r.Component<C, engine::Behaviour>()
        .Field("startAnim", &C::startAnim)
        .Field("type", &C::type)
        .Field("moveToRandomPoint", &C::moveToRandomPoint);

    using E = OnTrigger_EventInstantiator;
    r.Enum<E::EventType>("OnTrigger_EventInstantiator.EventType",
                         {{"INSTANTIATE_OBJECT", E::EventType::INSTANTIATE_OBJECT},
                          {"LEVEL_COMPLETE", E::EventType::LEVEL_COMPLETE}});
    // InitEvent is listed so that a template can bind one of its events to it by name.
    r.Component<E, engine::Behaviour>()
        .Field("type", &E::type)
        .Field("obj", &E::obj)
        .Field("init_point", &E::init_point)
        .Method("InitEvent", &E::InitEvent);

    // The barrier's fields are private: a template sets none of them, the dump shows them.
    r.Component<Parking, engine::Behaviour>()
        .Field("isclose", &Parking::isclose)
        .Field("timerup", &Parking::timerup)
        .Field("timerdown", &Parking::timerdown)
        .Field("timer", &Parking::timer)
        .Field("i", &Parking::i);
  }
};

// Has to run before level templates or LevelData assets are read, since reading them relies on the
// names registered here.
void RegisterLevelTypes() {
  engine::Registry& r = engine::Registry::Get();
  RegisterLevelData(r);
  LevelTypesRegistration::RegisterRun(r);
  LevelTypesRegistration::RegisterTriggers(r);
  RegisterPrompts(r);
}

}  // namespace game
