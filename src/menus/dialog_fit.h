#pragma once
// Keeps a dialog's panel inside the screen: the panel is laid out for the widest canvas the menus
// support, and a window of another shape or a larger interface size (render.uiScale) leaves its
// canvas smaller than that. The panel then shrinks as a whole, text and all, so nothing is cut
// off and nothing moves relative to anything else; it never grows beyond its designed size.
#include "platform/engine/component.h"

namespace game {

class DialogFit : public engine::Behaviour {
  VH_COMPONENT(DialogFit)
 public:
  /// Canvas units kept free between the panel and each edge of the screen.
  float margin = 16;

  void OnEnable() override;
  void Update() override;

  /// The scale the panel is drawn at (1 while it fits as designed).
  float Scale() const { return scale_; }

 private:
  void Fit();
  float scale_ = 1;
};

}  // namespace game
