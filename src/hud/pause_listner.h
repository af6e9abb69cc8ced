#pragma once
// The pause screen ("Menues/Pause"). The game is frozen and silent exactly while it exists:
// whatever ends it (Play, the back key, Restart, Home, a scene change) goes through its destroy
// step, which lets time and sound run again.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Text;
}

namespace game {

class PauseListner : public engine::Behaviour {
  VH_COMPONENT(PauseListner)
 public:
  engine::Ref<engine::Text> puasetext;

  void OnEnable() override;
  void Start() override;
  /// The device's back key (Escape) resumes, as Play does.
  void Update() override;
  void OnDestroy() override;

  void Press_Play();
  void Press_Restart();
  void Press_Home();
  void SetLvlTxt(std::string _str);
};

/// The screen with no behaviour that the out-of-time case once had; running out of time shows
/// the level-fail screen.
class OutOfTimeListner : public engine::Behaviour {
  VH_COMPONENT(OutOfTimeListner)
};

}  // namespace game
