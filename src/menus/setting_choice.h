#pragma once
// A choice among a few values of one settings-store key (the 3D resolution, the edge smoothing,
// the interface size): Lower and Higher step it, from the buttons beside it, the keyboard or a
// controller. The value is stored at once; the renderer reads its keys every frame, so the
// change shows from the next frame and holds across launches.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Text;
}

namespace game {

class SettingChoice : public engine::Behaviour {
  VH_COMPONENT(SettingChoice)
 public:
  std::string settingKey;
  /// The values offered, ascending.
  std::vector<int> values;
  /// One name per value; without names the value is shown followed by `suffix`.
  std::vector<std::string> labels;
  std::string suffix;
  /// What the key's reader assumes while the store has no value for it.
  int defaultValue = 0;
  engine::Ref<engine::Text> valueTxt;

  void Start() override;
  /// The next value below (above) the stored one; nothing at the end of the list.
  void Press_Lower();
  void Press_Higher();

  /// The stored value, or `defaultValue` while there is none.
  int Value() const;
  /// What the value text shows for the stored value.
  std::string Label() const;

 private:
  void Set(int value);
  void Show();
};

}  // namespace game
