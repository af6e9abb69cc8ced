// What a rewarded video pays, and the skip-level hand-over to the level-fail screen.
#include "ads/skip_level_screen.h"
#include "ads/test_ad_listner.h"
#include "ads_world.h"
#include "platform/engine/registry.h"

namespace adstest {
namespace {

using game::AdsManager;
using game::RewardType;

/// Stands in for the level-fail screen: the manager knows it only by the interface it implements.
class LevelFailListner : public engine::Behaviour, public game::SkipLevelScreen {
  VH_COMPONENT(LevelFailListner)
 public:
  int calls = 0;
  void UnlockAndPlayNextLevel() override { ++calls; }
};

class AdsManagerReward : public AdsWorld {
 protected:
  void SetUp() override {
    AdsWorld::SetUp();
    // The base is named explicitly; the class has a second one, SkipLevelScreen.
    engine::Registry::Get().Component<LevelFailListner, engine::Behaviour>().Method(
        "UnlockAndPlayNextLevel", &LevelFailListner::UnlockAndPlayNextLevel);
  }
  LevelFailListner* OpenLevelFailScreen() {
    return engine_->CreateGameObject("LevelFail")->AddComponent<LevelFailListner>();
  }
};

// Each case shows one rewarded video and compares the coins and the calls to the fail screen. Skip
// level pays through the screen, not in coins, and a reward that does not validate gives neither.
TEST_F(AdsManagerReward, AValidatedRewardPaysItsCoinsOnceAndAnInvalidOneNothing) {
  struct Case {
    const char* what;
    RewardType type;
    int coins;
    bool validates;
    int paid;
    int screenCalls;
  };
  const Case cases[] = {
      {"double reward", RewardType::DOUBLEREWARD, 100, true, 100, 0},
      {"free coins", RewardType::FREECOINS, 100, true, 100, 0},
      {"free coins, not validated", RewardType::FREECOINS, 100, false, 0, 0},
      {"skip level", RewardType::SKIPLEVEL, 0, true, 0, 1},
      {"skip level, not validated", RewardType::SKIPLEVEL, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives each case a fresh world. The framework has already called SetUp once and will call
    // TearDown once more at the end, so this order keeps the two balanced. Pointers from the
    // previous pass are dead after it.
    TearDown();
    SetUp();
    AdsManager* m = StartedManager();
    LevelFailListner* screen = OpenLevelFailScreen();
    Sdk().Testing().SetRewardValidates(c.validates);
    const int before = Coins();
    m->SetNShowRewardedAd(c.type, c.coins);
    Frames(1);  // the reward record comes with the next pump
    EXPECT_EQ(Coins() - before, c.paid);
    EXPECT_EQ(screen->calls, c.screenCalls);
    // The extra frames would bring out a second payment or a second call to the screen.
    Frames(30);
    EXPECT_EQ(Coins() - before, c.paid) << "paid once";
    EXPECT_EQ(screen->calls, c.screenCalls);
  }
}

TEST_F(AdsManagerReward, ARewardWithoutAReadyVideoWaitsForALaterShow) {
  AdsManager* m = StartedManager();
  // Shown through the SDK and not the manager, so no reward is set for it. The coin count is read
  // afterwards, which leaves this video out of the comparison.
  Sdk().ShowRewardedVideo("default");  // use up the first rewarded video
  Frames(1);
  const int before = Coins();
  m->SetNShowRewardedAd(RewardType::FREECOINS, 100);
  EXPECT_EQ(Notes(m).back(), "RAD not Available!");
  Frames(5);
  EXPECT_EQ(Coins(), before);

  m->RequestAd(game::AdType::REWARDED);  // what the test panel's LoadRAD does
  Frames(1, 1.0);
  // No reward is named here: the type and the 100 coins set by the failed attempt above are still
  // held and are paid now.
  m->ShowAd(game::AdType::REWARDED);  // and its ShowRAD
  Frames(1);
  EXPECT_EQ(Coins() - before, 100);
}

TEST_F(AdsManagerReward, SkipLevelOutsideALevelFailScreenOnlyAddsItsCoins) {
  AdsManager* m = StartedManager();
  LevelFailListner* closed = OpenLevelFailScreen();
  closed->gameObject()->SetActive(false);  // a screen that is not open does not count
  const int before = Coins();
  m->CoinsToReward() = 7;
  m->RewardType1() = RewardType::SKIPLEVEL;
  // Called directly, without an ad, to test the payout alone. The 7 coins are added although the
  // type is skip level, and the inactive screen is passed over.
  m->RewardPlayer();
  EXPECT_EQ(Coins() - before, 7);
  EXPECT_EQ(closed->calls, 0);
}

// With headless off, a fullscreen ad stays up until it is closed, so the time watched can be
// varied.
class AdsManagerWindowedReward : public AdsWorld {
 protected:
  AdsManagerWindowedReward() : AdsWorld(/*headless=*/false) {}
};

TEST_F(AdsManagerWindowedReward, ARewardedVideoPaysOnlyWhenWatchedToItsEnd) {
  struct Case {
    const char* what;
    int watchedFrames;  // of 0.1 s; the rewarded video runs 15 s
    int paid;
  };
  // At 0.1 s a frame, 30 frames are 3 s of the 15 and pay nothing; 150 frames are the full 15 s
  // and pay 100.
  const Case cases[] = {{"closed after 3 s", 30, 0}, {"watched 15 s", 150, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    AdsManager* m = StartedManager();
    const int before = Coins();
    m->SetNShowRewardedAd(RewardType::DOUBLEREWARD, 100);
    Frames(c.watchedFrames);
    // The ad is still up even after its full length, so both cases end with the same explicit
    // close.
    ASSERT_TRUE(Sdk().IsFullscreenAdShowing());
    ASSERT_TRUE(Sdk().CloseFullscreenAd());
    Frames(2);
    EXPECT_EQ(Coins() - before, c.paid);
  }
}

}  // namespace
}  // namespace adstest

namespace adstest {
namespace {

// The test sets no reward before the show, so it sees the manager's initial values: the type is
// SKIPLEVEL, and the unchanged coin count shows that no coins come with it.
TEST_F(AdsManagerReward, TheTestPanelsShowPaysTheLastRewardSetWhichStartsAsSkipLevel) {
  AdsManager* m = StartedManager();
  LevelFailListner* screen = OpenLevelFailScreen();
  auto* panel = engine_->CreateGameObject("Panel")->AddComponent<game::TestAdListner>();
  const int before = Coins();
  panel->ShowRAD();
  Frames(1);
  EXPECT_EQ(m->RewardType1(), RewardType::SKIPLEVEL);
  EXPECT_EQ(Coins(), before);
  EXPECT_EQ(screen->calls, 1);
}

}  // namespace
}  // namespace adstest
