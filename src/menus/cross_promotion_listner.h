#pragma once
// The cross-promotion panel ("Menues/CrossPromotion"): shows the picture of one app of the
// online configuration's promotion list, opens its store link when tapped, and moves the
// running app's cpIndex on to the next app each time it closes, skipping our own entry. It
// stays on screen across a scene change until it is closed.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class RawImage;
}

namespace game {

struct CrossPromotionData;
struct GameData;

class CrossPromotionListner : public engine::Behaviour {
  VH_COMPONENT(CrossPromotionListner)
 public:
  engine::Ref<engine::RawImage> promotionTexture;

  void Start() override;
  /// Moves cpIndex to the next entry of another app (after the last, back to 1, not 0) and
  /// stores it in this app's GameData. With fewer than two entries, or when no entry it can
  /// reach belongs to another app, the index stays.
  void IncreaseCpIndex();
  void OnPress_Close();
  void OnClickLink();

  /// Index in cpData of the entry on show.
  int CpIndex() const { return cpIndex; }

 private:
  int cpIndex = 0;
};

}  // namespace game
