/*
 * Button handlers for the small dialogs. Each acts on its own dialog and passes wider effects to
 * shared services: the preferences record, the ad manager, the sound manager and the application.
 * The name dialog keeps state between calls: the button colour saved on Start is what ShowEnabled
 * later restores.
 */
#include "menus/simple_dialogs.h"

#include <string>

#include "ads/ads_manager.h"
#include "core/constants.h"
#include "core/require.h"
#include "hud/screen_services.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/engine/utf8.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace game {

namespace {
void PlayNo() {
  SoundManager& sound = hud::Sound();
  sound.PlaySound(sound.buttonPressNo);
}
}  // namespace

// Returned as int, the type of kMinCharacters, which CheckReq compares it with.
int CharacterCount(std::string_view text) {
  return static_cast<int>(engine::utf8::Count(text));
}

// Shop ----------------------------------------------------------------------------------------

void ShopListner::OnEnable() {
  UpdateTxt();
}

void ShopListner::UpdateTxt() {
  Require(goldTxt.get(), "ShopListner.goldTxt").text =
      std::to_string(hud::PrefsInUse().GoldCoins());
}

void ShopListner::OnPress_FreeCoins() {
  PlayNo();
  // No ad manager is the same as no video ready: nothing is paid and the shop stays open.
  if (AdsManager* ads = AdsManager::instance.get())
    ads->SetNShowRewardedAd(RewardType::FREECOINS, 100);
}

void ShopListner::OnPress_Close() {
  PlayNo();
  engine::Destroy(gameObject());
}

// Quit ----------------------------------------------------------------------------------------

void QuitGameListner::Update() {
  // Goes through OnPress_No, so the key and the button share one sound and one way of closing.
  if (engine::Engine::Current().input().GetKeyDown(engine::KeyCode::Escape)) OnPress_No();
}

void QuitGameListner::OnPress_Yes() {
  hud::PlayYes();
  engine::Application::Current().Quit();
}

void QuitGameListner::OnPress_No() {
  PlayNo();
  engine::Destroy(gameObject());
}

// Review --------------------------------------------------------------------------------------

void ReviewListner::onPressReview() {
  hud::Manager().Analytics_Design("Review-Pressed");
  engine::Application::Current().OpenURL(Constants::appLink);
  // Set as soon as the link has been requested; no answer is awaited.
  hud::PrefsInUse().AppRated() = true;
  OnPress_Close();
}

void ReviewListner::OnPress_Close() {
  engine::Destroy(gameObject());
}

// Confirmation --------------------------------------------------------------------------------

void SureListner::Press_YesButton() {
  engine::Destroy(gameObject());
}

void SureListner::Press_NoButton() {
  engine::Destroy(gameObject());
}

// Player name ---------------------------------------------------------------------------------

void SetNameListner::Start() {
  engine::Button& button = Require(btn.get(), "SetNameListner.btn");
  auto* image = button.gameObject()->GetComponent<engine::Image>();
  // Saved before ShowEnabled(false) paints the button grey. In the other order grey would become
  // the default, and an enabled button would still look disabled.
  defaultColor = Require(image, "SetNameListner.btn's image").color;
  ShowEnabled(false);
}

void SetNameListner::CheckReq() {
  const std::string& text = Require(field.get(), "SetNameListner.field").text;
  // Two characters disable the button and three enable it; deleting one disables it again.
  ShowEnabled(CharacterCount(text) >= kMinCharacters);
}

// Sets colour and interactable together, so the button's look matches whether it can be pressed.
void SetNameListner::ShowEnabled(bool on) {
  engine::Button& button = Require(btn.get(), "SetNameListner.btn");
  engine::Image& image =
      Require(button.gameObject()->GetComponent<engine::Image>(), "SetNameListner.btn's image");
  image.color = on ? defaultColor : engine::Color{0.5f, 0.5f, 0.5f, 1};
  button.interactable = on;
}

void SetNameListner::Click_SetName() {
  engine::Destroy(gameObject());
}

// Reward picture ------------------------------------------------------------------------------

void RewardListner::Start() {
  engine::Image& image = Require(img.get(), "RewardListner.img");
  image.SetNativeSize();
  // Without this check an empty list would be indexed at 0 below, outside its bounds.
  if (rewardImages.empty()) throw std::runtime_error("RewardListner.rewardImages is empty");
  // The last picture is left out of the draw; with one picture the draw's range is empty and
  // picture 0 is used.
  int count = static_cast<int>(rewardImages.size());
  // The upper end is excluded: 5 pictures give Range(0, 4), so 0 to 3, and 2 pictures always give
  // 0.
  int k = count > 1 ? engine::Random::Current().Range(0, count - 1) : 0;
  image.sprite = rewardImages[k];
}

}  // namespace game
