// The level-complete, level-fail and pause screens from the real templates, over a small record
// of two modes of six levels, with a scripted ad network where ads matter.
#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "hud/level_complete_listner.h"
#include "hud/level_fail_listner.h"
#include "hud/pause_listner.h"
#include "hud/screen_services.h"
#include "level/fail_reason.h"
#include "platform/audio/audio_listener.h"
#include "platform/engine/time.h"
#include "progress/progress_store.h"
#include "tests/hud/hud_world.h"

namespace hudtest {
namespace {

using engine::KeyCode;

/// The record in the progress file now.
game::Prefs Stored(HudWorld& w) {
  // A second store on the same data folder reads what was really written, independently of the
  // live record in memory.
  game::ProgressStore store(w.w().dataDir(), {});
  game::Prefs p;
  store.Load_Binary_Prefs(p);
  return p;
}

/// Steps until the scene load just asked for has started and finished, then one more frame.
void FinishLoad(HudWorld& w) {
  // The load has to be seen starting first. Before it starts, the condition of the second wait may
  // already hold, and the helper would return in the old scene. A failed ASSERT here leaves only
  // this helper, so callers still check the scene they end up in.
  ASSERT_TRUE(w.w().StepUntil([&] { return w.gm().async != nullptr; }, 10));
  ASSERT_TRUE(w.w().StepUntil([&] { return !w.eng().scenes().loading() && !w.gm().async; }, 10));
  w.Frames(1);
}

// Builds the six flags of one mode from the open level indices: {0, 2} gives true, false, true and
// three times false. An index has to lie in 0 to 5, as nothing checks it.
std::vector<bool> Flags(std::vector<int> open) {
  std::vector<bool> f(6, false);
  for (int i : open) f[static_cast<size_t>(i)] = true;
  return f;
}

// Level indices count from zero and the shown numbers from one, so index 8 is "09" and index 9 the
// first without a leading zero.
TEST(LevelNumbers, LeadingZeroBelowTen) {
  const std::pair<int, const char*> cases[] = {{0, "01"}, {8, "09"}, {9, "10"}, {99, "100"}};
  for (auto [index, shown] : cases) EXPECT_EQ(game::hud::LevelNumberText(index), shown);
}

TEST(LevelComplete, UnlocksAndNextLoadsTheFollowingLevel) {
  struct Case {
    const char* what;
    // Both levels are zero-based indices: the one just completed and the highest one unlocked
    // before it.
    int mode, level, lastOpen;
    std::vector<int> openAfter;
    bool nextShown, mode2;
    int nextLevel;  // the level Next selects, -1 when Next is hidden
  };
  // At the frontier, level 3 opens level 4. Behind it, nothing new opens but Next still moves on
  // by one. On index 5 there is no following level, so Next is hidden and the second mode is
  // unlocked instead, even when the level belongs to the second mode itself.
  const Case cases[] = {
      {"frontier", 0, 3, 3, {0, 1, 2, 3, 4}, true, false, 4},
      {"replay behind the frontier", 0, 1, 5, {0, 1, 2, 3, 4, 5}, true, false, 2},
      {"a mode's last level", 0, 5, 5, {0, 1, 2, 3, 4, 5}, false, true, -1},
      {"the second mode's last level", 1, 5, 5, {0, 1, 2, 3, 4, 5}, false, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HudWorld w;
    // The selection has to be in the record before the screen is spawned, because the screen takes
    // its level from there.
    w.Record(c.level, c.lastOpen, c.mode);
    const int coins = w.prefs().GoldCoins();
    ASSERT_NE(w.w().Spawn("Menues/LevelComplete"), nullptr);
    w.Frames(1);
    std::vector<bool> expected = Flags(c.openAfter);
    EXPECT_EQ(w.Unlocked(c.mode), expected);
    // With two modes, 1 - mode is the other one. Only its first level is open, as in a fresh
    // record.
    EXPECT_EQ(w.Unlocked(1 - c.mode), Flags({0})) << "the other mode stays as it was";
    EXPECT_EQ(w.Shown("Next"), c.nextShown);
    EXPECT_EQ(w.prefs().Mode2Unlocked(), c.mode2);
    EXPECT_EQ(w.prefs().GoldCoins(), coins) << "completing pays nothing";
    EXPECT_EQ(w.TextOf("LevelNumber"), game::hud::LevelNumberText(c.level));
    EXPECT_EQ(w.Effects().front(), w.sound().complete->pcm());
    // A hidden Next cannot be clicked, so the last-level cases end here.
    if (!c.nextShown) continue;
    ASSERT_TRUE(w.w().Click("Next"));
    EXPECT_EQ(w.prefs().LastSelectedLevel(), c.nextLevel);
    EXPECT_EQ(w.gm().nextSceneIndex, kGame);
    EXPECT_EQ(Stored(w).LastSelectedLevel(), c.nextLevel) << "written before the load";
    // No frame has passed since the click: the count leaves out objects already asked to be
    // destroyed.
    EXPECT_EQ(w.Count("LevelComplete"), 0);
    EXPECT_TRUE(w.w().HasNoErrors());
  }
}

// Completing the last level again must be harmless: the flags and the second mode's unlock are
// already set and have to stay set.
TEST(LevelComplete, AgainWhenTheModeIsFullyOpen) {
  HudWorld w;
  w.Record(5, 5);
  w.prefs().Mode2Unlocked() = true;
  ASSERT_NE(w.w().Spawn("Menues/LevelComplete"), nullptr);
  w.Frames(1);
  EXPECT_FALSE(w.Shown("Next"));
  EXPECT_TRUE(w.prefs().Mode2Unlocked());
  EXPECT_EQ(w.Unlocked(), Flags({0, 1, 2, 3, 4, 5}));
}

// The record holds six levels a mode, the content four: level 3 is the mode's last level.
TEST(LevelComplete, TheLastLevelIsTheContentsWhenTheRecordHoldsMore) {
  struct Case {
    int level;
    std::vector<int> openAfter;
    bool nextShown, mode2;
  };
  // Level 2 opens level 3. Level 3 counts as last although the record has a flag for index 4, and
  // the flags for 4 and 5 stay closed because the content has no such levels.
  for (const Case& c : {Case{2, {0, 1, 2, 3}, true, false}, Case{3, {0, 1, 2, 3}, false, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    WorldOptions o;
    o.levels = 4;
    HudWorld w(o);
    w.Record(c.level, c.level);
    ASSERT_NE(w.w().Spawn("Menues/LevelComplete"), nullptr);
    w.Frames(1);
    EXPECT_EQ(w.Unlocked(), Flags(c.openAfter));
    EXPECT_EQ(w.Shown("Next"), c.nextShown);
    EXPECT_EQ(w.prefs().Mode2Unlocked(), c.mode2);
    if (!c.nextShown) continue;
    ASSERT_TRUE(w.w().Click("Next"));
    // Only the case of level 2 gets this far, so the expected level is always 2 + 1.
    EXPECT_EQ(w.prefs().LastSelectedLevel(), 3);
  }
}

TEST(LevelComplete, RestartAndHomeKeepTheSelection) {
  const std::pair<const char*, int> cases[] = {{"Restart", kGame}, {"Home", kMenu}};
  for (auto [widget, scene] : cases) {
    SCOPED_TRACE(widget);
    // Giving a rewarded fill, whatever its value, is what installs the ad network and manager. The
    // world then steps 2 s, enough for the 0.5 s start and the 1 s load, so an interstitial is
    // ready.
    HudWorld w({.rewardedFill = 1});
    w.Record(1, 5);
    ASSERT_NE(w.w().Spawn("Menues/LevelComplete"), nullptr);
    w.Frames(1);
    // Counted just before the click, so that the difference below belongs to the click alone.
    const int shows = w.Shows(AdKind::kInterstitial);
    ASSERT_TRUE(w.w().Click(widget));
    EXPECT_EQ(w.prefs().LastSelectedLevel(), 1);
    EXPECT_EQ(w.gm().nextSceneIndex, scene);
    EXPECT_EQ(w.Shows(AdKind::kInterstitial), shows + 1);
    FinishLoad(w);
    EXPECT_EQ(w.ActiveScene(), scene);
  }
}

TEST(LevelComplete, DoubleRewardOnceWithOrWithoutAReadyAd) {
  struct Case {
    double fill;
    int paid;
  };
  // With a fill of 1 a video is ready and pays the level reward of 100. With 0 none is ready and
  // nothing is paid, but the button goes away all the same.
  for (Case c : {Case{1, 100}, Case{0, 0}}) {
    SCOPED_TRACE(c.fill);
    HudWorld w({.rewardedFill = c.fill});
    const int coins = w.prefs().GoldCoins();
    ASSERT_NE(w.w().Spawn("Menues/LevelComplete"), nullptr);
    w.Frames(1);
    EXPECT_EQ(w.Widget<game::LevelCompleteListner>("LevelComplete")->levelReward, 100);
    auto* label = w.Any("DoubleReward")->GetComponentInChildren<engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->text.find("100"), std::string::npos) << label->text;
    ASSERT_TRUE(w.w().Click("DoubleReward"));
    // Hidden at the click, before the ad has finished, which is what keeps the reward from being
    // asked for twice.
    EXPECT_FALSE(w.Shown("DoubleReward"));
    // Gives the video time to finish, since coins are paid only after it.
    w.Seconds(1);
    EXPECT_EQ(w.prefs().GoldCoins(), coins + c.paid);
    EXPECT_EQ(w.Count("LevelComplete"), 1) << "the screen stays";
  }
}

TEST(LevelFail, InterstitialFromTheSecondFailureOfTheSameLevel) {
  // No rewarded video is ready in this test, but interstitials keep their default fill of 1, so
  // each one asked for can be shown.
  HudWorld w({.rewardedFill = 0});
  w.Record(1, 3);
  // The world loaded this scene before the record was changed. Loading it again makes the run
  // start with level 1 selected.
  ASSERT_TRUE(w.w().LoadScene(kGame));  // a run of level 1 starts
  // A reload brings a new HUD, which lacks the car that the world handed to the first one. The
  // same is repeated after each load below.
  w.hud()->carController = w.car();
  w.Frames(2);
  const int shows = w.Shows(AdKind::kInterstitial);
  struct Step {
    int level;
    int failures;
    // The total since the start of the test and not the number for this step: the third step still
    // expects 1 because a first failure of level 2 adds none.
    int interstitials;
  };
  // Fail 1, 1 again, then 2: the count goes back to 1 on a different level.
  for (Step s : {Step{1, 1, 0}, Step{1, 2, 1}, Step{2, 1, 1}}) {
    SCOPED_TRACE(s.level);
    // Restart has already reloaded the same level for the second step. Only a change of level
    // needs a new selection and another load.
    if (w.prefs().LastSelectedLevel() != s.level) {
      w.prefs().LastSelectedLevel() = s.level;
      ASSERT_TRUE(w.w().LoadScene(kGame));
      w.hud()->carController = w.car();
      w.Frames(2);
    }
    w.run()->LevelFailHandling();
    // 1.1 s is 70 frames, just past the 64 after which the screen opens.
    w.Seconds(1.1);
    ASSERT_EQ(w.Count("LevelFail"), 1);
    EXPECT_EQ(w.gm().curLevelFailed, s.failures);
    EXPECT_EQ(w.TextOf("LevelNumber"), game::hud::LevelNumberText(s.level));
    EXPECT_EQ(w.Effects().back(), w.sound().fail->pcm());
    ASSERT_TRUE(w.w().Click("Restart"));
    EXPECT_EQ(w.Shows(AdKind::kInterstitial) - shows, s.interstitials);
    FinishLoad(w);
    ASSERT_EQ(w.ActiveScene(), kGame);
    w.hud()->carController = w.car();
  }
}

TEST(LevelFail, TimerFailureShowsTheSameScreen) {
  HudWorld w({.rewardedFill = 1});
  w.Frames(1);
  // The timer takes 32 frames and the wait for the screen 64, together 96. The 1.6 s below are 102
  // frames.
  w.hud()->SetNStartTime(0.5f);
  w.Seconds(1.6);
  ASSERT_EQ(w.Count("LevelFail"), 1);
  EXPECT_EQ(w.gm().curLevelFailed, 1);
  EXPECT_TRUE(w.Shown("SkipLevel"));
  EXPECT_TRUE(w.Shown("Restart"));
  EXPECT_TRUE(w.Shown("Home"));
}

TEST(LevelFail, ALineSaysWhatEndedTheRun) {
  struct Case {
    const char* what;
    std::function<void(HudWorld&)> fail;
    const char* line;
  };
  const Case cases[] = {
      {"timer",
       [](HudWorld& w) {
         w.hud()->SetNStartTime(0.5f);
         // 0.6 s is 38 frames, six more than the timer needs, so the run has failed when this
         // returns.
         w.Seconds(0.6);
       },
       "Time ran out"},
      {"obstacle",
       [](HudWorld& w) {
         // The reason is noted before the run is failed, and it comes from the name of the object
         // that was hit.
         w.run()->NoteFailReason(game::HitReason("ParkedRight"));
         w.run()->LevelFailHandling();
       },
       "You hit the parked car"},
      {"no reason noted", [](HudWorld& w) { w.run()->LevelFailHandling(); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HudWorld w({.rewardedFill = 0});
    w.Frames(1);
    c.fail(w);
    w.Seconds(1.1);
    ASSERT_EQ(w.Count("LevelFail"), 1);
    // Without a noted reason the line is empty; no default text takes its place.
    EXPECT_EQ(w.TextOf("Reason"), c.line);
  }
}

TEST(LevelFail, SkipHiddenForTheScreensLifeWhenNoVideoWasReady) {
  HudWorld w({.rewardedFill = 0});
  w.run()->LevelFailHandling();
  w.Seconds(1.1);
  ASSERT_EQ(w.Count("LevelFail"), 1);
  EXPECT_FALSE(w.Shown("SkipLevel"));
  // From here on a video can be loaded. The button must still stay hidden, because its visibility
  // is settled when the screen opens and not followed afterwards.
  w.Sdk().Testing().SetFillRate(AdKind::kRewarded, 1);
  game::AdsManager::instance->RequestAd(game::AdType::REWARDED);
  // Twice the 1 s a load takes on the scripted network.
  w.Seconds(2);
  ASSERT_TRUE(game::AdsManager::instance->isRewardedAdAvailable());
  EXPECT_FALSE(w.Shown("SkipLevel"));
}

TEST(LevelFail, SkipMovesOnOnlyBehindTheFrontierAndUnlocksNothing) {
  struct Case {
    int level, lastOpen, loaded;
  };
  // Both cases load level 2, for different reasons. Level 2 is itself the frontier, so it is
  // played again; from level 1 the next level is already open, so the selection moves to 2.
  for (Case c : {Case{2, 2, 2}, Case{1, 3, 2}}) {
    SCOPED_TRACE(c.level);
    HudWorld w({.rewardedFill = 1});
    w.Record(c.level, c.lastOpen);
    const std::vector<bool> before = w.Unlocked();
    w.run()->LevelFailHandling();
    w.Seconds(1.1);
    ASSERT_TRUE(w.Shown("SkipLevel"));
    ASSERT_TRUE(w.w().Click("SkipLevel"));
    FinishLoad(w);  // once the video has paid out
    EXPECT_EQ(w.prefs().LastSelectedLevel(), c.loaded);
    EXPECT_EQ(w.Unlocked(), before);
    EXPECT_EQ(w.gm().nextSceneIndex, kGame);
    EXPECT_EQ(w.ActiveScene(), kGame);
    EXPECT_EQ(w.Count("LevelFail"), 0);
  }
}

TEST(LevelFail, HomeShowsNoAd) {
  HudWorld w({.rewardedFill = 0});
  // Far above the second failure, from which Restart shows an interstitial, so a missing ad can
  // only be due to Home.
  w.gm().curLevelFailed = 5;
  w.run()->LevelFailHandling();
  w.Seconds(1.1);
  const int shows = w.Shows(AdKind::kInterstitial);
  ASSERT_TRUE(w.w().Click("Home"));
  EXPECT_EQ(w.gm().nextSceneIndex, kMenu);
  FinishLoad(w);
  EXPECT_EQ(w.Shows(AdKind::kInterstitial), shows);
  EXPECT_EQ(w.ActiveScene(), kMenu);
}

TEST(Pause, FreezesAndSilencesWhileItExists) {
  HudWorld w;
  w.Record(8, 8);
  w.Frames(1);
  ASSERT_TRUE(w.w().Click("PauseButton"));
  // Sound stops with the click itself, while the time scale follows one frame later, when the
  // pause screen starts.
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_TRUE(w.sound().bgMusicSource->View().paused);
  EXPECT_TRUE(w.sound().audioo->View().paused);
  w.Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  // Index 8 is shown as 8 + 1 with a leading zero.
  EXPECT_EQ(w.TextOf("LevelNumber"), "09");
  // One pause screen at a time, whatever the keys do.
  w.w().TapKey(KeyCode::P);
  EXPECT_EQ(w.Count("Pause"), 1);
}

TEST(Pause, BackKeyResumesExactlyAsPlay) {
  // Both ways out go through the same checks, including the button sound, so the key cannot drift
  // away from what Play does.
  for (bool key : {true, false}) {
    SCOPED_TRACE(key ? "Escape" : "Play");
    HudWorld w;
    w.Frames(1);
    ASSERT_TRUE(w.w().Click("PauseButton"));
    w.Frames(2);
    if (key)
      w.w().TapKey(KeyCode::Escape);
    else
      ASSERT_TRUE(w.w().Click("Play"));
    w.Frames(1);
    EXPECT_EQ(w.Count("Pause"), 0);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_FALSE(w.sound().bgMusicSource->View().paused);
    EXPECT_TRUE(w.Any("HUD")->activeSelf());
    EXPECT_EQ(w.Effects().back(), w.sound().buttonPressYes->pcm());
  }
}

TEST(Pause, HomeAndRestartShowAnAdAndLeaveTheNextSceneRunning) {
  const std::pair<const char*, int> cases[] = {{"Home", kMenu}, {"Restart", kGame}};
  for (auto [widget, scene] : cases) {
    SCOPED_TRACE(widget);
    HudWorld w({.rewardedFill = 0});
    w.Frames(1);
    ASSERT_TRUE(w.w().Click("PauseButton"));
    w.Frames(2);
    // Taken while paused, so the ad is counted against the click and not against opening the
    // pause.
    const int shows = w.Shows(AdKind::kInterstitial);
    ASSERT_TRUE(w.w().Click(widget));
    EXPECT_EQ(w.Shows(AdKind::kInterstitial), shows + 1);
    FinishLoad(w);
    EXPECT_EQ(w.ActiveScene(), scene);
    // The time scale and the listener's pause are global and not part of a scene. Left as they
    // were, they would freeze and mute the scene just loaded.
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_FALSE(w.sound().bgMusicSource->View().paused);
    EXPECT_FALSE(w.sound().audioo->View().paused);
  }
}

TEST(Pause, ASceneChangeEndsThePauseToo) {
  HudWorld w;
  w.Frames(1);
  ASSERT_TRUE(w.w().Click("PauseButton"));
  w.Frames(2);
  ASSERT_EQ(engine::Time::timeScale(), 0);
  // The load bypasses the pause screen's buttons, so the pause has to be lifted by the screen
  // going away with its scene.
  ASSERT_TRUE(w.w().LoadScene(kMenu));
  w.Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(engine::AudioListener::pause());
}

}  // namespace
}  // namespace hudtest
