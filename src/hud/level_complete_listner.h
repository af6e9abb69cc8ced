#pragma once
// The level-complete screen ("Menues/LevelComplete"): on start it plays the completion sound,
// reports the completion, shows the level number and unlocks the next level of the mode (after
// a mode's last level, the second mode). Completing pays nothing; only the double-reward video
// brings coins.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class LevelCompleteListner : public engine::Behaviour {
  VH_COMPONENT(LevelCompleteListner)
 public:
  engine::Ref<engine::GameObject> nextButton;
  engine::Ref<engine::GameObject> doubleRewardButton;
  engine::Ref<engine::Text> levelcom;
  int levelReward = 100;

  void Start() override;
  void UnlockNextLevel();
  void StarsHandling();
  void SetLvlTxt(std::string _str);
  void Press_Next();
  void Press_Restart();
  void Press_Home();
  void Press_2XReward();
};

}  // namespace game
