#pragma once
// The loading screen's controller. A plain loading screen lives in the old scene and goes with
// it; a temporary one survives the scene change and stays at least delayTime seconds.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Image;
}

namespace game {

class Loading : public engine::Behaviour {
  VH_COMPONENT(Loading)
 public:
  engine::Ref<engine::Image> loadingBar;
  bool isTemporaryLoading = false;
  float delayTime = 2;

  bool IsTemporaryLoading() const { return isTemporaryLoading; }
  void SetIsTemporaryLoading(bool value) { isTemporaryLoading = value; }

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace game
