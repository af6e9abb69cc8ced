#pragma once
// The level-fail screen ("Menues/LevelFail"), for a crash and for the timer running out alike.
// It counts the failures of the level, offers Restart (an interstitial only from the second
// failure in a row), Home (no ad) and, when a rewarded video was ready as it opened, Skip level.
#include <string>

#include "ads/skip_level_screen.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class LevelFailListner : public engine::Behaviour, public SkipLevelScreen {
  VH_COMPONENT(LevelFailListner)
 public:
  engine::Ref<engine::GameObject> skipBtn;
  engine::Ref<engine::Text> levelfailtext;
  /// Optional: shows what ended the run (the level run's FailReason), empty when it noted none.
  engine::Ref<engine::Text> failReasonText;

  void Start() override;
  void Press_Restart();
  void Press_Home();
  void Press_SkipLevel();
  /// Called by the ad manager once a skip-level video has paid out.
  void UnlockAndPlayNextLevel() override;
  void SetLvlTxt(std::string _str);
};

}  // namespace game
