// The menu chain and the main menu on the real menu scene.
#include <gtest/gtest.h>

#include "core/constants.h"
#include "menu_world.h"
#include "menus/main_menu_listner.h"
#include "platform/engine/application.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/focus_scope.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "progress/date_time.h"

namespace {

using menutest::MenuWorld;

// The order is the chain's own: an entry's position here is the number the handler reports for
// that screen, which OnlyScreen relies on.
const char* const kScreens[] = {"MainMenu", "VehicleSelection", "ModeSelection", "LevelSelection"};

class MenuChain : public MenuWorld {
 protected:
  /// A dialog the factory created: a root canvas of that name.
  engine::GameObject* Dialog(const std::string& name) {
    // Matching root canvases, not just any object of that name, keeps a nested object with the
    // same name from passing as an opened dialog.
    for (engine::Canvas* c : w.engine().FindObjectsOfType<engine::Canvas>())
      if (c->gameObject()->name == name && c->isRootCanvas()) return c->gameObject();
    return nullptr;
  }
  /// Exactly screen `index` of the chain is shown.
  ::testing::AssertionResult OnlyScreen(int index) {
    // Checks both directions: the screen at `index` must be active and the other three must not,
    // so two screens left on together fail as surely as none.
    for (int i = 0; i < 4; ++i)
      if (Shown(kScreens[i]) != (i == index))
        return ::testing::AssertionFailure()
               << kScreens[i] << (i == index ? " is hidden" : " is shown") << " on screen "
               << index;
    // The handler's counter is compared separately, because the right screen could be visible
    // while the number the next step starts from is off.
    if (handler().CurrentMenuNum() != index)
      return ::testing::AssertionFailure() << "currentMenuNum " << handler().CurrentMenuNum();
    return ::testing::AssertionSuccess();
  }
};

TEST_F(MenuChain, ThreeStepsReachTheLevelSelectionAndTheFourthStartsTheSelectedLevel) {
  OpenMenu([](game::Prefs& p) { p.LastSelectedLevel() = 1; });
  EXPECT_TRUE(OnlyScreen(0));
  EXPECT_TRUE(MenuMusicPlaying());
  for (int i = 1; i <= 3; ++i) {
    handler().Show_NextUI();
    w.StepFrames(1);
    EXPECT_TRUE(OnlyScreen(i));
  }
  w.ClearLog();
  handler().Show_NextUI();
  EXPECT_TRUE(w.HasLine("Menu List has reached at last menu. Loading GameScene!"));
  EXPECT_FALSE(game::Toolbox::Soundmanager()->bgMusicSource->isPlaying()) << "the music stops";
  EXPECT_TRUE(OnlyScreen(3)) << "the last screen stays while the scene loads";
  // Read before any frame runs, so the wait below compares against the level selected at the
  // moment of the fourth step.
  const int expected = manager().GetCurrentLevelGameScene();
  bool sawLoading = false;
  ASSERT_TRUE(w.StepUntil(
      [&] {
        // The loading screen may be gone again by the time the game scene is active, so it is
        // looked for on each poll and a single sighting is kept.
        sawLoading = sawLoading || w.Find("Loading") != nullptr;
        return ActiveScene() == expected;
      },
      20));
  EXPECT_TRUE(sawLoading) << "the game scene loads behind the loading screen";
  EXPECT_TRUE(w.HasNoErrors());
}

TEST_F(MenuChain, BackOnTheFirstScreenWritesTheLimitAndChangesNothing) {
  OpenMenu();
  w.ClearLog();
  handler().Show_PrevUI();
  w.StepFrames(1);
  EXPECT_TRUE(w.HasLine("Menu List has reached at First menu. This is the limit!"));
  EXPECT_TRUE(OnlyScreen(0));
  // Also proves that the refused step left the counter at 0: two forward and one back end on 1,
  // whereas a counter that had slipped to -1 would end on 0.
  handler().Show_NextUI();
  handler().Show_NextUI();
  handler().Show_PrevUI();
  w.StepFrames(1);
  EXPECT_TRUE(OnlyScreen(1));
}

TEST_F(MenuChain, DirectShowVehicleSelectionOpensTheShowroomOnce) {
  OpenMenu();
  // The flag sits on the manager and is still set when the menu scene loads again. That load uses
  // it up, so the second reload lands on the main menu.
  manager().directShowVehicleSel = true;
  ReloadMenu();
  EXPECT_TRUE(OnlyScreen(1));
  EXPECT_FALSE(manager().directShowVehicleSel);
  ReloadMenu();
  EXPECT_TRUE(OnlyScreen(0));
}

TEST_F(MenuChain, BackToTheMainMenuShowsTheCoinsOfNow) {
  OpenMenu([](game::Prefs& p) { p.GoldCoins() = 120; });
  EXPECT_EQ(TextOf("Amount"), "120");
  ASSERT_TRUE(w.Click("Play"));
  w.StepFrames(1);
  // Written straight to the record while another screen is shown, so 345 can appear only if
  // returning to the main menu reads the coins again.
  prefs().GoldCoins() = 345;
  ASSERT_TRUE(w.Click("Back"));
  w.StepFrames(1);
  EXPECT_TRUE(OnlyScreen(0));
  EXPECT_EQ(TextOf("Amount"), "345");
}

TEST_F(MenuChain, MainMenuButtonsOpenTheirDialogsAndLinks) {
  OpenMenu();
  struct Case {
    const char* button;
    const char* screen;  // the factory's template, created or named in its error line
  };
  const Case cases[] = {{"SettingsButton", "Settings"},
                        {"ShopButton", "Shop"},
                        {"DailyRewardButton", "DailyReward"},
                        {"Quit", "QuitMenu"}};
  for (const Case& c : cases) {
    w.ClearLog();
    ASSERT_TRUE(w.Click(c.button));
    w.StepFrames(1);
    engine::GameObject* opened = Dialog(c.screen);
    EXPECT_NE(opened, nullptr) << c.button << w.HasNoErrors().message();
    // Removed before the next row, since a dialog left open would lie over the menu's other
    // buttons; the frame after it lets the removal take effect.
    if (opened) engine::Destroy(opened);
    w.StepFrames(1);
  }
  auto& app = engine::Application::Current();
  ASSERT_TRUE(w.Click("RateUs"));
  ASSERT_TRUE(w.Click("MoreGames"));
  // Stops the test here if a link is missing, as the two lines below index the list in click
  // order.
  ASSERT_EQ(app.openedUrls().size(), 2u);
  EXPECT_EQ(app.openedUrls()[0], game::Constants::appLink);
  EXPECT_EQ(app.openedUrls()[1], game::Constants::moreGamesLink);
  EXPECT_EQ(w.Find("Social"), nullptr) << "no social page, no button";
}

TEST_F(MenuChain, EscapeOnTheMainMenuAsksToQuitUnlessADialogIsOver) {
  OpenMenu();
  w.ClearLog();
  w.TapKey(engine::KeyCode::Escape);
  engine::GameObject* quit = Dialog("QuitMenu");
  EXPECT_NE(quit, nullptr);
  // Cleared away so that the later check for no QuitMenu cannot be answered by this first one.
  if (quit) engine::Destroy(quit);
  w.StepFrames(1);
  // A dialog over the menu answers the back key itself: the menu opens no quit dialog then.
  engine::GameObject* dialog =
      w.engine().CreateGameObject("Dialog", nullptr, std::make_unique<engine::RectTransform>());
  dialog->AddComponent<engine::Canvas>()->sortingOrder = 50;
  engine::GameObject* ok =
      w.engine().CreateGameObject("Ok", nullptr, std::make_unique<engine::RectTransform>());
  ok->transform()->SetParent(dialog->transform(), false);
  ok->AddComponent<engine::Image>();
  ok->AddComponent<engine::Button>();
  dialog->AddComponent<engine::FocusScope>();
  w.StepFrames(2);
  w.ClearLog();
  w.TapKey(engine::KeyCode::Escape);
  // Both signs are checked: an attempt whose template failed to load would create no dialog but
  // would still name it in the log.
  EXPECT_FALSE(w.HasLine("Menues/QuitMenu"));
  EXPECT_EQ(Dialog("QuitMenu"), nullptr);
}

TEST_F(MenuChain, ClaimingTheDailyRewardRaisesTheMainMenusCoinsAtOnce) {
  OpenMenu([](game::Prefs& p) { p.GoldCoins() = 5; });
  auto* menu = handler().menuList[0]->GetComponent<game::MainMenuListner>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->goldTxt->text, "5");
  EXPECT_TRUE(menu->dailyRewardBadge->activeSelf()) << "the first claim is due";
  ASSERT_TRUE(w.Click("DailyRewardButton"));
  w.StepFrames(1);
  ASSERT_TRUE(w.Click("Collect"));
  EXPECT_EQ(menu->goldTxt->text, "15") << "by the claim itself, before any frame";
  EXPECT_FALSE(menu->dailyRewardBadge->activeSelf());
  ASSERT_TRUE(w.Click("Close"));
  w.StepFrames(1);
  EXPECT_EQ(menu->goldTxt->text, "15");
  EXPECT_TRUE(w.HasNoErrors());

  // A chain whose first screen lost its main menu: the claim still pays once and moves the
  // ladder on, and only the refresh stops with an error line.
  engine::GameObject* stray =
      w.engine().CreateGameObject("Stray", nullptr, std::make_unique<engine::RectTransform>());
  handler().menuList[0] = stray;
  // Moves the last claim back a day instead of waiting; exactly 24 hours is enough for the next
  // claim to be due.
  prefs().LastClaimedRewardTime() = prefs().LastClaimedRewardTime().AddHours(-24);
  manager().Instantiate_DailyReward();
  w.StepFrames(1);
  ASSERT_TRUE(w.Click("Collect"));
  // The first claim took 5 to 15; this second one adds 20, giving 35, and the reward day has gone
  // from 0 through 1 to 2.
  EXPECT_EQ(prefs().GoldCoins(), 35);
  EXPECT_EQ(prefs().RewardDay(), 2);
  EXPECT_TRUE(w.HasLine("MainMenuListner on MenuHandler.menuList[0]"));
  w.StepFrames(1);
  ASSERT_TRUE(w.Click("Close"));
  w.StepFrames(1);
  manager().Instantiate_DailyReward();
  w.StepFrames(1);
  EXPECT_FALSE(w.Find("Collect")->GetComponent<engine::Button>()->interactable) << "not due again";
}

// One row for DailyRewardDue. With `firstOffered` false the claim is due whatever the hours say,
// as the first row shows with 0 hours.
struct BadgeCase {
  int rewardDay;
  double hoursSinceClaim;
  bool firstOffered;
  bool due;
};

TEST(DailyRewardBadge, DueForTheFirstClaimAndAfterADayOnTheLadder) {
  // The rows sit on either side of the limits: 23.9 hours is too early while 24 is enough, and day
  // 6 can still be claimed while day 7 is not due even after 48 hours.
  const BadgeCase cases[] = {
      {0, 0, false, true},   {0, 1, true, false}, {0, 24, true, true},  {3, 23.9, true, false},
      {3, 24.1, true, true}, {6, 30, true, true}, {7, 48, true, false},
  };
  for (const BadgeCase& c : cases) {
    game::Prefs p;
    // A fixed time keeps the rows near the 24-hour limit independent of when the test runs.
    game::DateTime now =
        game::DateTime::FromCalendar(2026, 12, 24, 12, 0, 0, game::DateTimeKind::Local);
    p.RewardDay() = c.rewardDay;
    p.LastClaimedRewardTime() = now.AddHours(-c.hoursSinceClaim);
    EXPECT_EQ(game::MainMenuListner::DailyRewardDue(p, now, c.firstOffered), c.due)
        << "day " << c.rewardDay << ", " << c.hoursSinceClaim << " h";
  }
}

TEST_F(MenuChain, TheReviewIsAskedOnceAfterComingBackFromANewlyCompletedLevel) {
  // Sets the flags from 0 up to and including `levels`, because completing a level shows as the
  // next one being unlocked: `levels` = 2 sets three flags and counts as two completed. Flags are
  // only ever set, so repeated calls can only raise the count.
  auto complete = [](game::Prefs& p, int levels) {
    auto& unlocked = *(*p.GameMode())[0]->LevelUnlocked();
    for (int i = 0; i <= levels && i < static_cast<int>(unlocked.size()); ++i) unlocked[i] = true;
  };
  OpenMenu([&](game::Prefs& p) { complete(p, 2); });  // two completed
  EXPECT_EQ(game::MainMenuListner::CompletedLevels(prefs()), 2);
  complete(prefs(), 3);
  prefs().AppRated() = true;
  w.ClearLog();
  ReloadMenu();
  EXPECT_FALSE(w.HasLine("Menues/Review")) << "rated: never asked";
  prefs().AppRated() = false;
  // The previous load already took note of the third completed level although it did not ask, so
  // lifting the rated flag alone brings no review.
  ReloadMenu();
  EXPECT_FALSE(w.HasLine("Menues/Review")) << "nothing newly completed";
  complete(prefs(), 4);
  ReloadMenu();
  EXPECT_NE(Dialog("Review"), nullptr) << "four completed, the fourth just now";
  if (engine::GameObject* r = Dialog("Review")) engine::Destroy(r);
  // A fifth level is newly completed as well, so only the limit of one request per run can hold
  // the review back here.
  complete(prefs(), 5);
  w.ClearLog();
  ReloadMenu();
  EXPECT_EQ(Dialog("Review"), nullptr);
  EXPECT_FALSE(w.HasLine("Menues/Review")) << "once per run";
}

}  // namespace
