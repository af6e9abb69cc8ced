/*
 * Offers and pays a ladder of daily coin rewards. Enabling the panel copies the day and the last
 * claim time from the record, then decides whether a claim is due, which sets the amount and
 * enables the button, and finally lays out the boxes. Collecting pays the amount that check left
 * in reward, so the check has to come first. The day is a zero-based index into both the boxes and
 * the amounts, and collecting advances it here and in the record together.
 */
#include "menus/daily_reward.h"

#include <stdexcept>
#include <string>

#include "core/game_manager.h"
#include "core/require.h"
#include "core/sound_manager.h"
#include "hud/screen_services.h"
#include "menus/main_menu_listner.h"
#include "menus/menu_handler.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/settings_store.h"
#include "platform/physics/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shine_effect.h"
#include "platform/ui/text.h"

namespace game {

namespace {
// Children are found by position: 2 is a box's label and 3 its tick, so reordering the children of
// a box breaks the panel.
engine::GameObject& Child(engine::GameObject& box, int index) {
  engine::Transform* t = box.transform()->GetChild(index);
  if (!t)
    throw std::runtime_error("reward box '" + box.name + "' has no child " + std::to_string(index));
  return *t->gameObject();
}
}  // namespace

engine::GameObject& DailyReward::Box(int i) const {
  if (i < 0 || i >= static_cast<int>(RewardBoxes.size()) || !RewardBoxes[i])
    throw std::runtime_error("DailyReward.RewardBoxes[" + std::to_string(i) + "] is missing");
  return *RewardBoxes[i];
}

int DailyReward::DayReward(int i) const {
  if (i < 0 || i >= static_cast<int>(EachDayReward.size()))
    throw std::runtime_error("DailyReward.EachDayReward[" + std::to_string(i) + "] is missing");
  return EachDayReward[i];
}

void DailyReward::OnEnable() {
  Prefs& prefs = hud::PrefsInUse();
  lastRewardTime = prefs.LastClaimedRewardTime();
  currentDay = prefs.RewardDay();
  CheckRewardEligibilty();
  AssignEverything();
}

void DailyReward::CheckRewardEligibilty() {
  GameManager& manager = hud::Manager();
  manager.Log("RewardDay: " + std::to_string(currentDay) + "1");
  // Today's box shines whether or not its reward is due yet; CollectReward stops the shine.
  auto* shine = Box(currentDay).AddComponent<engine::ShineEffect>();
  shine->loop = true;
  shine->duration = kShineSeconds;
  shine->Play();

  Prefs& prefs = hud::PrefsInUse();
  engine::Button& collect = Require(CollectableBtn.get(), "DailyReward.CollectableBtn");
  // The stored flag lets this branch run once. Later visits on day 0, such as after the seventh
  // day, take the 24-hour test below.
  if (currentDay == 0 && engine::PlayerPrefs::GetInt(kFirstTimeClaimKey, 0) == 0) {
    prefs.LastClaimedRewardTime() = DateTime::Now();
    manager.Log("First Time Reward: You have been rewarded 10 coins");
    prefs.RewardDay() = currentDay;
    engine::PlayerPrefs::SetInt(kFirstTimeClaimKey, 1);
    reward = DayReward(0);
    collect.interactable = true;
    return;
  }
  if (currentDay > 6) return;
  // A clock set back before the last claim reads as "not yet": nothing is due until 24 hours
  // after that claim by the clock as it now stands.
  if (DateTime::Now() < lastRewardTime.AddHours(24)) return;
  manager.Log("You have been rewarded " + std::to_string((currentDay + 1) * 10) + " coins");
  reward = DayReward(currentDay);
  collect.interactable = true;
}

void DailyReward::AssignEverything() {
  for (int i = 0; i < static_cast<int>(EachDayReward.size()); ++i) {
    auto* label = Child(Box(i), 2).GetComponent<engine::Text>();
    if (!label) throw std::runtime_error("reward box " + std::to_string(i) + " has no label");
    label->text = std::to_string(EachDayReward[i]) + " Coins";
  }
  // The days before the current one are already claimed: on day 3, boxes 0, 1 and 2 show their
  // tick.
  for (int i = 0; i < currentDay; ++i) Child(Box(i), 3).SetActive(true);

  engine::GameObject& box = Box(currentDay);
  auto* glow = dynamic_cast<engine::RectTransform*>(
      Require(glowObj.get(), "DailyReward.glowObj").transform());
  auto* boxRect = dynamic_cast<engine::RectTransform*>(box.transform());
  if (!glow || !boxRect) throw std::runtime_error("DailyReward: the glow and boxes need rects");
  // One glow object serves all the boxes. It becomes a child of today's box and is pinned to the
  // middle by its anchors and a zero offset.
  glow->SetParent(boxRect);
  glow->anchoredPosition = boxRect->anchoredPosition;
  glow->anchoredPosition = {0, 0};
  glow->anchorMin = {0.5f, 0.5f};
  glow->anchorMax = {0.5f, 0.5f};
}

void DailyReward::CollectReward() {
  // Switched off before anything is paid, so another press cannot collect the same reward, even if
  // a later step throws.
  Require(CollectableBtn.get(), "DailyReward.CollectableBtn").interactable = false;
  Prefs& prefs = hud::PrefsInUse();
  prefs.GoldCoins() += reward;
  SoundManager& sound = hud::Sound();
  sound.PlaySound(sound.CollectReward);
  GameManager& manager = hud::Manager();
  manager.Log("Gold Collected");
  manager.Instantiate_CoinsEffect();
  Require(glowObj.get(), "DailyReward.glowObj").SetActive(false);

  // The tick and the shine belong to the day just claimed, so this has to run before currentDay
  // moves on.
  engine::GameObject& tick = Child(Box(currentDay), 3);
  auto* animator = tick.AddComponent<engine::Animator>();
  animator->SetController(Controller);
  tick.SetActive(true);
  if (auto* shine = Box(currentDay).GetComponent<engine::ShineEffect>()) shine->Stop(true);

  // Day 5 leads to 6, and 6 wraps to 0. The time stored next starts the 24-hour wait for the new
  // day.
  currentDay = currentDay < 6 ? currentDay + 1 : 0;
  prefs.LastClaimedRewardTime() = DateTime::Now();
  prefs.RewardDay() = currentDay;
  // The main menu's coins go up at once. Done last, so a chain without its main menu stops
  // here with an error line but never leaves the coins paid and the ladder unmoved (a second
  // claim). Outside the menu scene there is no chain and no coin count to refresh.
  if (MenuHandler* handler = Toolbox::MenuHandler()) {
    engine::GameObject* first = handler->menuList.empty() ? nullptr : handler->menuList[0].get();
    auto* mainMenu = first ? first->GetComponent<MainMenuListner>() : nullptr;
    Require(mainMenu, "MainMenuListner on MenuHandler.menuList[0]").UpdateTxt();
  }
}

void DailyReward::OnPress_Close() {
  SoundManager& sound = hud::Sound();
  sound.PlaySound(sound.buttonPressNo);
  engine::Destroy(gameObject());
}

}  // namespace game
