#pragma once
// The settings screen, opened from the main menu and from the HUD. Its groups (graphics, sound,
// controls, privacy) sit on panels behind tabs; every change is stored at once (the record's two
// sound switches in the progress record, the rest in the settings store) and applied at once.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/pointer_events.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class SettingsListner : public engine::Behaviour {
  VH_COMPONENT(SettingsListner)
 public:
  engine::Ref<engine::Toggle> soundToggle;
  engine::Ref<engine::Toggle> musicToggle;
  // Beyond the two sound switches; each may be left out of a settings template.
  engine::Ref<engine::Toggle> shadowsToggle;
  /// The renderer lowers the 3D resolution while frames run slow.
  engine::Ref<engine::Toggle> dynamicScaleToggle;
  engine::Ref<engine::Toggle> fullscreenToggle;
  engine::Ref<engine::Toggle> vsyncToggle;
  engine::Ref<engine::Toggle> wheelToggle;
  engine::Ref<engine::Toggle> personalisedAdsToggle;
  /// One panel per group, shown one at a time by OnPress_Tab.
  std::vector<engine::Ref<engine::GameObject>> panels;
  /// The tab buttons' images, in panel order; the open tab's is highlighted.
  std::vector<engine::Ref<engine::Image>> tabImages;

  /// The toggles show the stored settings; where that changes a toggle, its handler runs and
  /// stores and applies the same value again.
  void Start() override;
  void OnSoundToggle();
  void OnMusicToggle();
  void OnShadowsToggle();
  void OnDynamicScaleToggle();
  void OnFullscreenToggle();
  void OnVsyncToggle();
  /// On: the steering wheel; off: the arrow buttons. An open HUD switches at once.
  void OnWheelToggle();
  void OnPersonalisedAdsToggle();
  void OnPress_Tab(int index);
  void OnPress_Close();

  int OpenTab() const { return openTab_; }

 private:
  int openTab_ = 0;
};

/// A volume bar: a press or drag on it sets the value by where the pointer is; Lower and Higher
/// step it by `step` percent (for keys and controllers). Stored at once under `settingKey`
/// and applied to the sound manager.
class VolumeSlider : public engine::Behaviour,
                     public engine::IPointerDownHandler,
                     public engine::IDragHandler {
  VH_COMPONENT(VolumeSlider)
 public:
  std::string settingKey;
  engine::Ref<engine::Image> fill;
  engine::Ref<engine::Text> valueTxt;
  int step = 10;

  void Start() override;
  void Press_Lower();
  void Press_Higher();
  void SetValue(int percent);
  int Value() const;

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnDrag(const engine::PointerEventData& e) override;

 private:
  void SetFromPointer(engine::Vec2 screen);
  void Show();
};

}  // namespace game
