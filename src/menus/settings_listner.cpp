/*
 * Runs the settings dialog's toggles, tabs and volume bars. Toggles are filled from stored values
 * on Start, and each handler reads its toggle back and stores the state. Sound, music and the
 * wheel go to the preferences record; the graphics switches go through player_settings. Where
 * something must react at once, the handler then calls the sound manager or the HUD. On a volume
 * bar, steps, presses and drags all end in SetValue, which stores, applies and redraws in that
 * order.
 */
#include "menus/settings_listner.h"

#include <algorithm>
#include <cmath>

#include "core/player_settings.h"
#include "core/require.h"
#include "hud/hud_listner.h"
#include "hud/screen_services.h"
#include "menus/consent.h"
#include "platform/engine/game_object.h"
#include "platform/render/scene/frame_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"

namespace game {

namespace {
namespace ps = player_settings;

const engine::Color kTabOpen{0.18f, 0.44f, 0.7f, 1};
const engine::Color kTabClosed{0.16f, 0.2f, 0.26f, 0.95f};

/// Shows `on` on a toggle the template may have left out.
void Show(engine::Ref<engine::Toggle>& t, bool on) {
  if (engine::Toggle* toggle = t.get()) toggle->SetIsOn(on);
}
// Unlike Show, this goes through Require: a template may leave a toggle out, but a handler that
// reads one needs it present. `what` names the field for Require.
bool IsOn(engine::Ref<engine::Toggle>& t, const char* what) {
  return Require(t.get(), what).isOn;
}
}  // namespace

void SettingsListner::Start() {
  Prefs& prefs = hud::PrefsInUse();
  Show(soundToggle, prefs.GameAudio());
  Show(musicToggle, prefs.GameMusic());
  Show(shadowsToggle, ps::Switch(ps::kShadows, true));
  Show(dynamicScaleToggle, ps::Switch(engine::FrameRenderer::kDynamicScaleSetting, true));
  Show(fullscreenToggle, ps::Switch(ps::kFullscreen, false));
  Show(vsyncToggle, ps::Switch(ps::kVsync, true));
  Show(wheelToggle, prefs.IsSteerControl());
  Show(personalisedAdsToggle, ps::HasConsent());
  // Opens the first tab, so at most one panel is active whatever state the template left them in.
  OnPress_Tab(0);
}

void SettingsListner::OnSoundToggle() {
  // Stored before the update call, which is given no value from here.
  hud::PrefsInUse().GameAudio() = IsOn(soundToggle, "SettingsListner.soundToggle");
  hud::Sound().UpdateSoundStatus();
}

void SettingsListner::OnMusicToggle() {
  hud::PrefsInUse().GameMusic() = IsOn(musicToggle, "SettingsListner.musicToggle");
  hud::Sound().UpdateMusicStatus();
}

void SettingsListner::OnShadowsToggle() {
  ps::SetSwitch(ps::kShadows, IsOn(shadowsToggle, "SettingsListner.shadowsToggle"));
}

void SettingsListner::OnDynamicScaleToggle() {
  // The key is the renderer's own constant, the same one Start reads.
  ps::SetSwitch(engine::FrameRenderer::kDynamicScaleSetting,
                IsOn(dynamicScaleToggle, "SettingsListner.dynamicScaleToggle"));
}

void SettingsListner::OnFullscreenToggle() {
  ps::SetSwitch(ps::kFullscreen, IsOn(fullscreenToggle, "SettingsListner.fullscreenToggle"));
}

void SettingsListner::OnVsyncToggle() {
  ps::SetSwitch(ps::kVsync, IsOn(vsyncToggle, "SettingsListner.vsyncToggle"));
}

void SettingsListner::OnWheelToggle() {
  hud::PrefsInUse().IsSteerControl() = IsOn(wheelToggle, "SettingsListner.wheelToggle");
  // Opened over a level: its HUD switches layout under the dialog.
  if (HUDListner* hud = Toolbox::HUDListner()) hud->UpdateControls();
}

void SettingsListner::OnPersonalisedAdsToggle() {
  RecordConsent(IsOn(personalisedAdsToggle, "SettingsListner.personalisedAdsToggle"));
}

void SettingsListner::OnPress_Tab(int index) {
  // Must come before the clamp: with no panels the upper bound would be -1, below the lower one,
  // which std::clamp does not allow.
  if (panels.empty()) return;
  // With 4 panels, index 9 opens panel 3 and index -1 opens panel 0.
  openTab_ = std::clamp(index, 0, static_cast<int>(panels.size()) - 1);
  for (int i = 0; i < static_cast<int>(panels.size()); ++i)
    if (engine::GameObject* p = panels[i].get()) p->SetActive(i == openTab_);
  // Walked by its own size, so the list of images may be shorter than the list of panels.
  for (int i = 0; i < static_cast<int>(tabImages.size()); ++i)
    if (engine::Image* img = tabImages[i].get()) img->color = i == openTab_ ? kTabOpen : kTabClosed;
}

void SettingsListner::OnPress_Close() {
  SoundManager& sound = hud::Sound();
  sound.PlaySound(sound.buttonPressNo);
  engine::Destroy(gameObject());
}

// Volume bar ----------------------------------------------------------------------------------

void VolumeSlider::Start() {
  Show();
}

int VolumeSlider::Value() const {
  return ps::Volume(settingKey);
}

// Show reads the value back from the store, so the bar displays what was kept and not `percent`
// itself.
void VolumeSlider::SetValue(int percent) {
  ps::SetVolume(settingKey, percent);
  hud::Sound().ApplyVolumes();
  Show();
}

void VolumeSlider::Press_Lower() {
  // Steps land on multiples of the step, so a dragged 47 goes to 40, not 37.
  int v = Value();
  SetValue(v % step ? v - v % step : v - step);
}

void VolumeSlider::Press_Higher() {
  int v = Value();
  // Rounds down to a multiple, then adds a step: with a step of 10, both 40 and 47 go to 50.
  // `step` is a divisor here and in Press_Lower, so it must not be zero.
  SetValue(v - v % step + step);
}

void VolumeSlider::OnPointerDown(const engine::PointerEventData& e) {
  SetFromPointer(e.position);
}

void VolumeSlider::OnDrag(const engine::PointerEventData& e) {
  SetFromPointer(e.position);
}

// Only the horizontal position counts. With r.x at -100 and a width of 200, a local x of 50 gives
// 150 / 200, so 75 percent.
void VolumeSlider::SetFromPointer(engine::Vec2 screen) {
  auto* rt = dynamic_cast<engine::RectTransform*>(transform());
  engine::UiSystem* ui = engine::UiSystem::Find();
  if (!rt || !ui) return;
  engine::UiRect r = rt->rect();
  // A bar without width would make the division below meaningless; the value stays as it is.
  if (r.width <= 0) return;
  float local = ui->ScreenToLocal(*rt, screen).x;
  // The clamp holds a drag past either end at 0 or 100, and lround takes the nearest percent, so
  // 0.476 becomes 48.
  SetValue(static_cast<int>(std::lround(std::clamp((local - r.x) / r.width, 0.0f, 1.0f) * 100)));
}

void VolumeSlider::Show() {
  int v = Value();
  if (engine::Image* f = fill.get()) f->fillAmount = static_cast<float>(v) / 100.0f;
  if (engine::Text* t = valueTxt.get()) t->text = std::to_string(v) + "%";
}

}  // namespace game
