// The real game from the real assets: the first daily reward claimed from the main menu, its
// coins on the main menu at once, and after a restart the coins kept and nothing due.
#include <gtest/gtest.h>

#include <string>

#include "app/app_main.h"
#include "app/game_systems.h"
#include "core/toolbox.h"
#include "menus/main_menu_listner.h"
#include "menus/menu_handler.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "progress/db.h"
#include "tests/support/game_options.h"
#include "tests/support/headless_world.h"

namespace {

using vhtest::GameOptions;

/// The main menu, shown: its coin text and its daily-reward badge.
game::MainMenuListner* AtMainMenu(vhtest::HeadlessWorld& w) {
  bool up = w.StepUntil(
      [&] { return w.engine().scenes().activeScene()->buildIndex == 1 && w.Find("MainMenu"); }, 5);
  w.StepFrames(2);
  game::MenuHandler* handler = game::Toolbox::MenuHandler();
  if (!up || !handler || handler->menuList.empty()) return nullptr;
  return handler->menuList[0]->GetComponent<game::MainMenuListner>();
}

TEST(DailyRewardClaim, TheFirstClaimShowsItsCoinsOnTheMainMenuAndHoldsAcrossARestart) {
  vhtest::HeadlessWorld w(GameOptions());
  ASSERT_TRUE(w.LoadScene(0));
  w.StepFrames(1);
  ASSERT_TRUE(w.Click("Agree"));
  game::MainMenuListner* menu = AtMainMenu(w);
  ASSERT_NE(menu, nullptr);
  const int start = game::Toolbox::DB()->prefs.GoldCoins();
  EXPECT_EQ(menu->goldTxt->text, std::to_string(start));
  EXPECT_TRUE(menu->dailyRewardBadge->activeInHierarchy()) << "a fresh installation";

  ASSERT_TRUE(w.Click("DailyRewardButton"));
  w.StepFrames(1);
  ASSERT_NE(w.Find("DailyReward"), nullptr);
  ASSERT_TRUE(w.Find("Collect")->GetComponent<engine::Button>()->interactable);
  ASSERT_TRUE(w.Click("Collect"));
  w.StepFrames(1);
  EXPECT_EQ(menu->goldTxt->text, std::to_string(start + 10));
  EXPECT_FALSE(menu->dailyRewardBadge->activeInHierarchy());
  EXPECT_NE(w.Find("Coins Effect"), nullptr) << "coins fly to the counter";
  ASSERT_TRUE(w.Click("Close"));
  w.StepSeconds(2);
  EXPECT_EQ(w.Find("DailyReward"), nullptr);
  EXPECT_EQ(w.Find("Coins Effect"), nullptr);
  EXPECT_EQ(menu->goldTxt->text, std::to_string(start + 10));
  EXPECT_TRUE(w.HasNoErrors());
  w.engine().Quit();  // the quit step saves the record

  vhtest::HeadlessWorld again(GameOptions(w.dataDir()));
  ASSERT_TRUE(again.LoadScene(0));
  menu = AtMainMenu(again);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->goldTxt->text, std::to_string(start + 10));
  EXPECT_FALSE(menu->dailyRewardBadge->activeInHierarchy()) << "the next day is a day away";
  ASSERT_TRUE(again.Click("DailyRewardButton"));
  again.StepFrames(1);
  EXPECT_FALSE(again.Find("Collect")->GetComponent<engine::Button>()->interactable);
  EXPECT_TRUE(again.HasNoErrors());
}

}  // namespace
