#pragma once
// The loading screen's controller. A plain loading screen lives in the old scene and goes with
// it; a temporary one survives the scene change and stays at least delayTime seconds. Its bar
// eases towards the load's progress over a few frames (a load reads its file in one frame and
// switches in the next, too fast to watch), and a plain screen holds the switch until its bar
// has been shown full.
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

  /// True once the new scene may replace this screen: it has no bar, or its bar has been
  /// shown full in a frame already drawn.
  bool ShowsFullBar() const;
  float ShownFill() const { return shownFill_; }

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  float shownFill_ = 0;
  bool fullShown_ = false;
  bool sawLoad_ = false;
};

}  // namespace game
