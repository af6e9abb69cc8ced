#pragma once
// The ad test panel: one button per call on the ad manager. The manager's notes (its testTxt)
// show what came of each press.
#include "platform/engine/component.h"

namespace game {

class AdsManager;

class TestAdListner : public engine::Behaviour {
  VH_COMPONENT(TestAdListner)
 public:
  /// Requests a banner, then asks for it at the bottom edge (which stays the banner position
  /// until a banner holder sets the top again).
  void LoadBAD();
  void ShowBanner();
  void HideBanner();
  void LoadIAD();
  void ShowIAD();
  void LoadVAD();
  void ShowVAD();
  void LoadRAD();
  void ShowRAD();

 private:
  /// The manager, or nullptr with an error line naming the pressed button.
  static AdsManager* Manager(const char* button);
};

}  // namespace game
