#pragma once
// The vehicle showroom, the second screen of the menu chain: one vehicle at a time on a
// turntable in its own lit environment, with its name, its price and its rating bars.
// The "Horizontal" axis turns the model (A/D, Left/Right, the left stick, a drag across it);
// Previous and Next browse the vehicles round and round, Unlock buys one with coins and Play
// selects an owned one and steps on.
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class PlayerObjData;

class PlayerObjSelectionListner : public engine::Behaviour {
  VH_COMPONENT(PlayerObjSelectionListner)
 public:
  engine::Ref<engine::Text> goldTxt;
  int curIndex = 0;
  engine::Ref<engine::GameObject> environmentObj;
  engine::Ref<engine::Transform> objSpawnPoint;
  engine::Ref<engine::Transform> rotateObj;
  engine::Ref<engine::GameObject> spawnedObj;
  engine::Ref<engine::GameObject> playBtn;
  engine::Ref<engine::GameObject> unlockBtn;
  float RotationSpeed = 90;
  engine::Ref<engine::Text> nameTxt;
  engine::Ref<engine::Text> priceCostTxt;
  engine::Ref<engine::GameObject> priceObj;
  std::vector<engine::Ref<engine::Image>> specs;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void UpdateTxt();
  void SpawnObject(int _val);
  void UpdateUI();
  void OnPress_Prev();
  void OnPress_Next();
  void OnPress_Unlock();
  void OnPress_Play();
  void OnPress_Shop();
  void OnPress_Back();

  const PlayerObjData* SpawnedPlayerData() const { return spawnedPlayerData.get(); }

 private:
  int VehicleCount() const;
  std::shared_ptr<PlayerObjData> spawnedPlayerData;
  float xAxix = 0;
};

/// Makes a vehicle instance a model to look at: its body stops taking part in physics, its
/// controller, sounds and trigger handling rest; what it draws stays.
void ShowAsModel(engine::GameObject& vehicle);

}  // namespace game
