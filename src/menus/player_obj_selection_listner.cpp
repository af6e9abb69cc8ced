/*
 * Shows one vehicle at a time and keeps three things in step: curIndex, the spawned model and its
 * loaded description. Enabling the screen or browsing sets curIndex first and then calls
 * SpawnObject, which replaces the model, loads the description and ends in UpdateUI. That order
 * matters, because UpdateUI reads ownership through curIndex and the name, price and ratings
 * through the description. Unlocking changes the saved coins and ownership, while only Play
 * changes the saved selection.
 */
#include "menus/player_obj_selection_listner.h"

#include <stdexcept>
#include <string>

#include "core/constants.h"
#include "core/require.h"
#include "menus/menu_services.h"
#include "menus/player_obj_data.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/scene/light.h"
#include "platform/render/scene/mesh_renderer.h"
#include "platform/render/scene/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

void ShowAsModel(engine::GameObject& vehicle) {
  std::vector<engine::Behaviour*> parts;
  // The true argument takes in inactive children too, so a part that is switched on later is
  // already disabled.
  vehicle.GetComponentsInChildren<engine::Behaviour>(parts, true);
  for (engine::Behaviour* b : parts) {
    if (dynamic_cast<engine::MeshRenderer*>(b) || dynamic_cast<engine::SpriteRenderer*>(b) ||
        dynamic_cast<engine::Light*>(b))
      continue;
    // Made kinematic as well as disabled, so that forces and gravity do not move the body off the
    // turntable.
    if (auto* body = dynamic_cast<engine::Rigidbody*>(b)) body->SetKinematic(true);
    b->set_enabled(false);
  }
}

// The saved ownership list sets how many vehicles can be browsed, so a new vehicle needs an entry
// there besides its template and description.
int PlayerObjSelectionListner::VehicleCount() const {
  const auto& bought = hud::PrefsInUse().PlayerObjectBought();
  return bought ? static_cast<int>(bought->size()) : 0;
}

void PlayerObjSelectionListner::OnEnable() {
  UpdateTxt();
  // Browsing is not remembered: each showing starts again from the saved selection, even after
  // another vehicle was bought but not played.
  curIndex = hud::PrefsInUse().LastSelectedPlayerObj();
  SpawnObject(curIndex);
  Require(environmentObj.get(), "PlayerObjSelectionListner.environmentObj").SetActive(true);
}

void PlayerObjSelectionListner::OnDisable() {
  if (engine::GameObject* env = environmentObj.get()) env->SetActive(false);
}

void PlayerObjSelectionListner::Update() {
  xAxix = engine::Engine::Current().input().GetAxis("Horizontal");
  if (xAxix == 0) return;
  // Scaling by the frame time keeps the turning speed the same at any frame rate. At the default
  // speed of 90, a full axis over a 0.02 s frame turns the model by 1.8 degrees.
  Require(rotateObj.get(), "PlayerObjSelectionListner.rotateObj")
      .Rotate(engine::Vec3::Up(), xAxix * engine::Time::deltaTime() * RotationSpeed);
}

void PlayerObjSelectionListner::UpdateTxt() {
  Require(goldTxt.get(), "PlayerObjSelectionListner.goldTxt").text =
      std::to_string(hud::PrefsInUse().GoldCoins());
}

void PlayerObjSelectionListner::SpawnObject(int _val) {
  if (engine::GameObject* old = spawnedObj.get()) {
    // Out of sight at once: the destroy itself waits for the end of the frame.
    old->SetActive(false);
    engine::Destroy(old);
  }
  // Cleared before the loads below, which can throw, so that the reference does not stay on the
  // model being destroyed.
  spawnedObj.reset();
  engine::Transform& spawn =
      Require(objSpawnPoint.get(), "PlayerObjSelectionListner.objSpawnPoint");
  engine::Resources& resources = engine::Resources::Current();
  const std::string index = std::to_string(_val);
  const std::string modelPath = Constants::TemplateFolderPath + Constants::PlayerFolderPath + index;
  auto tpl = resources.Load<engine::Template>(modelPath);
  if (!tpl) throw std::runtime_error("showroom: no vehicle template at " + modelPath);
  // Created as a child of the spawn point, so it follows that point's movement.
  engine::GameObject* model = engine::Instantiate(tpl, spawn.position(), spawn.rotation(), &spawn);
  if (!model) throw std::runtime_error("showroom: the vehicle " + modelPath + " was not created");
  ShowAsModel(*model);
  spawnedObj = model;
  const std::string dataPath =
      Constants::TemplateFolderPath + Constants::PlayerScriptablesFolderPath + index;
  spawnedPlayerData = resources.Load<PlayerObjData>(dataPath);
  if (!spawnedPlayerData)
    throw std::runtime_error("showroom: no vehicle description at " + dataPath);
  UpdateUI();
}

void PlayerObjSelectionListner::UpdateUI() {
  const auto& bought = hud::PrefsInUse().PlayerObjectBought();
  // Tested while the index is still signed; a negative one cast to size_t would become a huge
  // position.
  if (!bought || curIndex < 0 || curIndex >= static_cast<int>(bought->size()))
    throw std::runtime_error("Prefs.playerObjectBought[" + std::to_string(curIndex) +
                             "] is missing");
  const bool owned = (*bought)[static_cast<std::size_t>(curIndex)];
  // Unlock and price show for a vehicle not owned, Play for an owned one, so Unlock and Play are
  // not offered together.
  Require(unlockBtn.get(), "PlayerObjSelectionListner.unlockBtn").SetActive(!owned);
  Require(priceObj.get(), "PlayerObjSelectionListner.priceObj").SetActive(!owned);
  Require(playBtn.get(), "PlayerObjSelectionListner.playBtn").SetActive(owned);
  PlayerObjData& data = Require(spawnedPlayerData.get(), "the shown vehicle's description");
  Require(nameTxt.get(), "PlayerObjSelectionListner.nameTxt").text = data.name;
  Require(priceCostTxt.get(), "PlayerObjSelectionListner.priceCostTxt").text =
      std::to_string(data.price);
  // The bars set the count: ratings beyond the last bar are ignored, while too few throw. Four
  // bars with three ratings fill the first three and throw at i = 3.
  for (std::size_t i = 0; i < specs.size(); ++i) {
    if (i >= data.specs.size())
      throw std::runtime_error(data.name + " has " + std::to_string(data.specs.size()) +
                               " specs for " + std::to_string(specs.size()) + " bars");
    Require(specs[i].get(), "PlayerObjSelectionListner.specs[i]").fillAmount = data.specs[i];
  }
}

void PlayerObjSelectionListner::OnPress_Prev() {
  // Set one past the end because the step below takes 1 off: with 5 vehicles, index 0 becomes 5
  // and then 4.
  if (curIndex - 1 < 0) curIndex = VehicleCount();
  menus::Play(&SoundManager::Select);
  curIndex -= 1;
  SpawnObject(curIndex);
}

void PlayerObjSelectionListner::OnPress_Next() {
  // The mirror case: with 5 vehicles, index 4 becomes -1 and the step below makes it 0.
  if (curIndex + 1 >= VehicleCount()) curIndex = -1;
  menus::Play(&SoundManager::Select);
  curIndex += 1;
  SpawnObject(curIndex);
}

void PlayerObjSelectionListner::OnPress_Unlock() {
  menus::Play(&SoundManager::buttonPressYes);
  Prefs& prefs = hud::PrefsInUse();
  PlayerObjData& data = Require(spawnedPlayerData.get(), "the shown vehicle's description");
  // An exact balance is enough: 500 coins buy a vehicle priced at 500 and leave 0.
  if (prefs.GoldCoins() < data.price) {
    hud::Manager().InstantiatePopup_Message("Sorry! You don't have enough money.");
    UpdateUI();
    UpdateTxt();
    return;
  }
  // Checked before any coins are taken, so a missing ownership entry throws without charging the
  // player.
  auto& bought = prefs.PlayerObjectBought();
  if (!bought || curIndex < 0 || curIndex >= static_cast<int>(bought->size()))
    throw std::runtime_error("Prefs.playerObjectBought[" + std::to_string(curIndex) +
                             "] is missing");
  prefs.GoldCoins() -= data.price;
  (*bought)[static_cast<std::size_t>(curIndex)] = true;
  hud::Manager().InstantiatePopup_Message("Congratulations! Vehicle Unlocked.");
  // Swaps the Unlock button for Play now that the ownership flag is set; the model itself needs no
  // new spawn.
  UpdateUI();
  UpdateTxt();
}

void PlayerObjSelectionListner::OnPress_Play() {
  menus::Play(&SoundManager::buttonPressYes);
  Prefs& prefs = hud::PrefsInUse();
  const auto& bought = prefs.PlayerObjectBought();
  // Only an owned vehicle becomes the saved selection. For any other the earlier selection stays,
  // and the menu still steps on.
  if (bought && curIndex >= 0 && curIndex < static_cast<int>(bought->size()) &&
      (*bought)[static_cast<std::size_t>(curIndex)])
    prefs.LastSelectedPlayerObj() = curIndex;
  menus::Handler().Show_NextUI();
}

void PlayerObjSelectionListner::OnPress_Shop() {
  menus::Play(&SoundManager::Select);
  hud::Manager().Instantiate_Shop();
}

void PlayerObjSelectionListner::OnPress_Back() {
  menus::Play(&SoundManager::back);
  menus::Handler().Show_PrevUI();
}

}  // namespace game
