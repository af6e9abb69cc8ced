// The daily reward ladder on a fake clock, on the game's own template.
#include "menus/daily_reward.h"
#include "platform/engine/settings_store.h"
#include "platform/physics/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shine_effect.h"
#include "platform/ui/text.h"
#include "progress/date_time.h"
#include "tests/menus/dialogs_world.h"

namespace dialogstest {
namespace {

using game::DateTime;

// The single clock of these tests: FakeNow hands it to the game and Wait moves it. Stepping frames
// does not change it, so a claim time can be compared with it exactly. It sits outside the fixture
// because FakeNow is a free function with no object to read from.
DateTime gNow;
DateTime FakeNow() {
  return gNow;
}

class DailyRewardTest : public DialogsWorld {
 protected:
  void SetUp() override {
    DialogsWorld::SetUp();
    // Set anew for each test, so hours added by an earlier test do not carry over.
    gNow = DateTime::FromCalendar(2026, 12, 24, 12, 0, 0, game::DateTimeKind::Local);
    DateTime::SetNowSourceForTesting(&FakeNow);
  }
  // Takes the fake source away again, so that later tests in the same process do not read a clock
  // that stands still.
  void TearDown() override { DateTime::SetNowSourceForTesting(nullptr); }

  // The factory only creates the screen; the frame after it lets the screen start and decide
  // whether a reward is due. Gives nullptr when no screen is found.
  game::DailyReward* Show() {
    gm->Instantiate_DailyReward();
    w.StepFrames(1);
    engine::GameObject* go = w.Find("DailyReward");
    return go ? go->GetComponent<game::DailyReward>() : nullptr;
  }
  // Calls the handler directly, then gives the removal a frame, so the next Show cannot find the
  // old screen by name. `d` must not be used afterwards.
  void Close(game::DailyReward* d) {
    d->OnPress_Close();
    w.StepFrames(1);
  }
  bool Due(game::DailyReward* d) { return d->CollectableBtn->interactable; }
  /// Shows the screen and collects if due; the coins it paid (0 when nothing was due).
  int Claim() {
    // The coins are read after the screen has opened, so only what the Collect press pays is
    // counted. A screen that is not due is still opened and closed, which lets the tests check
    // that looking alone changes nothing.
    game::DailyReward* d = Show();
    int before = prefs().GoldCoins();
    if (Due(d)) {
      EXPECT_TRUE(w.Click("Collect"));
    }
    int paid = prefs().GoldCoins() - before;
    Close(d);
    return paid;
  }
  // Takes fractions and negative hours; a negative value turns the clock back.
  void Wait(double hours) { gNow = gNow.AddHours(hours); }
};

TEST_F(DailyRewardTest, TheFirstShowingPaysAtOnceAndTheNextDayIsDueTwentyFourHoursLater) {
  prefs().GoldCoins() = 0;
  game::DailyReward* d = Show();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(Due(d));
  EXPECT_TRUE(w.HasLine("RewardDay: 01"));
  EXPECT_TRUE(w.HasLine("First Time Reward: You have been rewarded 10 coins"));
  // Already set by the showing, before Collect is pressed; the next test depends on this.
  EXPECT_EQ(w.engine().settings().GetInt("FirstTimeClaim"), 1);
  ASSERT_TRUE(w.Click("Collect"));
  EXPECT_EQ(prefs().GoldCoins(), 10);
  EXPECT_FALSE(Due(d));
  // The index of the next day to pay, counted from 0: the next reward is (1 + 1) * 10 = 20 coins.
  EXPECT_EQ(prefs().RewardDay(), 1);
  EXPECT_EQ(prefs().LastClaimedRewardTime(), gNow);
  EXPECT_TRUE(w.HasLine("Gold Collected"));
  // The first box is ticked with its animation, the glow hidden, the shine stopped and reset.
  engine::GameObject& box = *d->RewardBoxes[0];
  // Children are taken by position in the template: 3 is the tick and 2 the coin label, so
  // reordering a box's children breaks these tests.
  engine::GameObject* tick = box.transform()->GetChild(3)->gameObject();
  EXPECT_TRUE(tick->activeSelf());
  ASSERT_NE(tick->GetComponent<engine::Animator>(), nullptr);
  EXPECT_EQ(tick->GetComponent<engine::Animator>()->controller, d->Controller);
  EXPECT_FALSE(d->glowObj->activeSelf());
  auto* shine = box.GetComponent<engine::ShineEffect>();
  ASSERT_NE(shine, nullptr);
  EXPECT_FALSE(shine->isPlaying());
  EXPECT_EQ(shine->progress(), 0);
  Close(d);

  struct Case {
    double afterHours;
    int paid;
  };
  // 23:59 after the claim nothing is due; at 24:00 the second day pays.
  for (Case c : {Case{23 + 59.0 / 60, 0}, Case{1.0 / 60, 20}}) {
    // The waits add up: 23:59 and then one minute make 24:00 since the claim. The unpaid look in
    // between must not restart the wait, or the second case would pay 0.
    Wait(c.afterHours);
    EXPECT_EQ(Claim(), c.paid) << c.afterHours;
  }
  EXPECT_TRUE(w.HasNoErrors());
}

TEST_F(DailyRewardTest, AFirstShowingClosedUnclaimedUsesUpTheFreeClaim) {
  Close(Show());
  EXPECT_EQ(w.engine().settings().GetInt("FirstTimeClaim"), 1);
  EXPECT_EQ(Claim(), 0) << "not again at once";
  // The wait runs from the unclaimed showing, and the day index has not moved, so this pays 10 and
  // not 20.
  Wait(24);
  EXPECT_EQ(Claim(), 10) << "day one, 24 hours after that first showing";
}

TEST_F(DailyRewardTest, TheLadderRunsSevenDaysThenStartsAgainAndMissedDaysDoNotResetIt) {
  std::vector<int> paid;
  for (int day = 0; day < 8; ++day) {
    paid.push_back(Claim());
    Wait(24);
  }
  EXPECT_EQ(paid, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 10}));
  // The eighth claim paid day one again, so the index has gone from 6 back to 0 and on to 1.
  EXPECT_EQ(prefs().RewardDay(), 1);
  // The loop has already waited 24 hours after its last claim, so eight days have passed in all,
  // yet only one reward is paid.
  Wait(24 * 7);  // a week away
  EXPECT_EQ(Claim(), 20) << "the next day of the ladder, not the first";
}

TEST_F(DailyRewardTest, DayIndexThreeTicksTheFirstThreeBoxesAndCentresTheGlowOnTheFourth) {
  // With the free first claim marked as used, whether a reward is due depends on the stored time
  // alone; 30 hours ago is past the 24.
  w.engine().settings().SetInt("FirstTimeClaim", 1);
  prefs().RewardDay() = 3;
  prefs().LastClaimedRewardTime() = gNow.AddHours(-30);
  game::DailyReward* d = Show();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(Due(d));
  EXPECT_EQ(d->Reward(), 40);
  EXPECT_TRUE(w.HasLine("You have been rewarded 40 coins"));
  for (int i = 0; i < 7; ++i) {
    engine::GameObject& box = *d->RewardBoxes[i];
    EXPECT_EQ(box.transform()->GetChild(3)->gameObject()->activeSelf(), i < 3) << i;
    auto* label = box.transform()->GetChild(2)->gameObject()->GetComponent<engine::Text>();
    EXPECT_EQ(label->text, std::to_string((i + 1) * 10) + " Coins");
  }
  auto* glow = dynamic_cast<engine::RectTransform*>(d->glowObj->transform());
  EXPECT_EQ(glow->parent(), d->RewardBoxes[3]->transform());
  EXPECT_EQ(glow->anchoredPosition.x, 0);
  EXPECT_EQ(glow->anchoredPosition.y, 0);
  EXPECT_EQ(glow->anchorMin.x, 0.5f);
  EXPECT_EQ(glow->anchorMax.y, 0.5f);
  // Compared on the canvas as well, because the right parent, offset and anchors do not by
  // themselves prove that the two centres coincide.
  engine::UiRect g = glow->CanvasBounds(),
                 b = d->RewardBoxes[3]->GetComponent<engine::RectTransform>()->CanvasBounds();
  EXPECT_NEAR(g.center().x, b.center().x, 0.01);
  EXPECT_NEAR(g.center().y, b.center().y, 0.01);
}

TEST_F(DailyRewardTest, AClockSetBackBeforeTheLastClaimShowsNothingDueAndChangesNothing) {
  EXPECT_EQ(Claim(), 10);
  // A copy of the whole record, so that a change to the day, the coins or the claim time would
  // show.
  const game::Prefs before = prefs();
  for (double back : {-1.0, -24.0 * 400}) {
    DateTime real = gNow;
    Wait(back);
    EXPECT_EQ(Claim(), 0) << back;
    EXPECT_EQ(prefs(), before) << back;
    // Back to the moment of the claim, so each case starts from there and the final Wait(24) is
    // exactly one day after it.
    gNow = real;
  }
  EXPECT_TRUE(w.HasNoErrors());
  Wait(24);
  EXPECT_EQ(Claim(), 20);
}

TEST_F(DailyRewardTest, ADamagedDayIndexStopsTheScreenWithAnErrorAndKeepsTheRecord) {
  w.engine().settings().SetInt("FirstTimeClaim", 1);
  // The two values just outside the seven boxes, whose indexes run from 0 to 6.
  for (int day : {7, -1}) {
    prefs().RewardDay() = day;
    prefs().GoldCoins() = 100;
    game::DailyReward* d = Show();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(Due(d)) << day;
    // The bad index is neither reset nor wrapped to a valid day.
    EXPECT_EQ(prefs().RewardDay(), day);
    EXPECT_EQ(prefs().GoldCoins(), 100);
    EXPECT_TRUE(w.HasLine("RewardBoxes[" + std::to_string(day) + "] is missing")) << day;
    Close(d);
  }
}

}  // namespace
}  // namespace dialogstest
