#pragma once
// The base of every widget. Any widget may name keyboard keys and game-controller buttons
// (`hotkeys`, `padButtons`): while one of them is held, the UI system holds a pointer on the
// widget's object, so a desktop player drives with keys what a phone player drives by touch.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/input.h"
#include "platform/ui/pad_buttons.h"

namespace engine {

class RectTransform;
class UiDrawable;
class Graphic;
class Shadow;

class UIBehaviour : public Behaviour {
 public:
  /// Key names as engine::KeyFromName reads them ("W", "Up", "Space").
  std::vector<std::string> hotkeys;
  /// Controller button names as PadButtonFromName reads them ("A", "RightTrigger").
  std::vector<std::string> padButtons;

  RectTransform* rectTransform() const;
  /// Replaces both lists (a player's own key mapping); an enabled widget answers to the new
  /// names from the next frame on.
  void SetInputNames(std::vector<std::string> keys, std::vector<std::string> buttons);

  /// Derived widgets call these when they override them.
  void OnEnable() override;
  void OnDisable() override;

  /// This widget as a drawable / a graphic, without a dynamic_cast in the per-frame walk.
  virtual UiDrawable* asDrawable() { return nullptr; }
  virtual const Graphic* asGraphic() const { return nullptr; }
  /// This widget as an effect on the other graphics of its object (Shadow, Outline).
  virtual Shadow* asEffect() { return nullptr; }

  /// The names resolved when the widget was enabled; unknown names are logged and left out.
  const std::vector<KeyCode>& hotkeyCodes() const { return hotkeyCodes_; }
  const std::vector<PadButton>& padButtonCodes() const { return padCodes_; }

 private:
  void ResolveInputNames();
  std::vector<KeyCode> hotkeyCodes_;
  std::vector<PadButton> padCodes_;
  std::string loggedUnknown_;
};

}  // namespace engine
