// From the launch to the menu scene: the first launch with its consent screen, a later launch
// with the pause on the start scene, and quitting on the consent screen.
#include "core_world.h"

namespace {

using coretest::CoreWorld;
using coretest::FixedNow;
using game::DateTime;
using game::DateTimeKind;

const DateTime kLaunch = DateTime::FromCalendar(2026, 3, 14, 9, 26, 53, DateTimeKind::Local);

TEST(StartUp, FirstLaunchWritesTheDefaultOpensConsentAndStaysOnTheStartScene) {
  FixedNow now(kLaunch);
  CoreWorld w;
  w.Launch(0);
  // DB wrote the default record while the scene was created, before anything started.
  ASSERT_TRUE(w.HasProgressFile());
  EXPECT_TRUE(w.StoredPrefs().FirstRun());

  w.Frames(1);
  EXPECT_NE(w.Find("Consent"), nullptr);
  const game::Prefs& prefs = game::Toolbox::DB()->prefs;
  EXPECT_FALSE(prefs.FirstRun());
  EXPECT_EQ(prefs.FirstTimeOpenTime(), kLaunch);
  EXPECT_EQ(prefs.LastNotificationFireTime().Ticks() - kLaunch.Ticks(),
            24 * 3600 * DateTime::kTicksPerSecond);

  w.Seconds(10);
  EXPECT_EQ(w.ActiveScene(), 0);
  EXPECT_NE(w.Find("Consent"), nullptr);
  // Nothing was saved after the default: the start step's changes wait for a save point.
  EXPECT_TRUE(w.StoredPrefs().FirstRun());
}

TEST(StartUp, LaterLaunchShowsTheStartSceneForSceneDelayThenTheMenuWithoutLoadingScreen) {
  CoreWorld w;
  w.Launch(0);
  w.Frames(1);
  w.eng().Quit();  // saves firstRun false
  w.Relaunch();
  w.Launch(0);

  bool sawLoading = false;
  int framesOnStart = 0;
  while (w.ActiveScene() == 0 && framesOnStart < 1000) {
    w.Frames(1);
    ++framesOnStart;
    sawLoading = sawLoading || w.Find("Loading") != nullptr;
  }
  EXPECT_EQ(w.ActiveScene(), 1);
  EXPECT_EQ(w.Find("Consent"), nullptr);
  EXPECT_FALSE(sawLoading);
  // 3 s of game time is 192 frames; the background load then takes its two frames.
  EXPECT_GE(framesOnStart, 192);
  EXPECT_LE(framesOnStart, 192 + 3);
  // The services object came along.
  EXPECT_NE(game::Toolbox::GameManager(), nullptr);
  EXPECT_EQ(game::Toolbox::GameManager()->gameObject()->scene(),
            w.eng().scenes().persistentScene());
}

TEST(StartUp, QuittingOnTheConsentScreenSavesFirstRunFalseEndingWithoutQuitDoesNot) {
  CoreWorld w;
  w.Launch(0);
  w.Frames(2);
  w.Relaunch();  // ended without the quit step
  EXPECT_TRUE(w.StoredPrefs().FirstRun());
  w.Launch(0);
  w.Frames(2);
  EXPECT_NE(w.Find("Consent"), nullptr);
  w.eng().Quit();
  EXPECT_FALSE(w.StoredPrefs().FirstRun());
}

TEST(StartUp, RunCountersStartAtZeroAndAStartInAnotherSceneLoadsNothing) {
  CoreWorld w;
  w.Launch(0);
  w.Frames(1);
  w.eng().Quit();
  w.Relaunch();
  // Fixture scene 6 carries its own services object, as a level scene played on its own does.
  w.Launch(6);
  w.Seconds(5);
  EXPECT_EQ(w.ActiveScene(), 6);
  game::GameManager* gm = game::Toolbox::GameManager();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->lastPlayedLevel, 0);
  EXPECT_EQ(gm->curLevelFailed, 0);
  EXPECT_EQ(gm->async, nullptr);
}

TEST(StartUp, LosingFocusWritesTheLineRegainingItNothing) {
  CoreWorld w;
  w.Launch(0);
  w.Frames(1);
  size_t before = w.lines().size();
  w.eng().SetFocus(true);
  EXPECT_EQ(w.lines().size(), before);
  w.eng().SetFocus(false);
  EXPECT_TRUE(w.Logged("Out of fucus"));
}

}  // namespace
