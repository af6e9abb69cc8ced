// The loading screen: from the next frame until the new scene is active, its bar easing up to the
// load's progress and shown full before the new scene replaces it, a failed load not keeping it
// up, and the temporary loading screen's two orders of events.
#include "core/ads_link.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/image.h"
#include "scene_load_fixture.h"

namespace {

using coretest::SceneLoad;

/// Stands in for the ad manager (built above core): counts the banner hides it is asked for.
class FakeAds : public engine::Behaviour, public game::AdsLink {
  VH_COMPONENT(FakeAds)
 public:
  int bannerHidden = 0;
  void HideBannerAd() override { ++bannerHidden; }
  void RequestInterstitialAd() override {}
};

TEST_F(SceneLoad, SavesFirstThenShowsTheLoadingScreenFromTheNextFrameUntilTheSceneIsActive) {
  game::Toolbox::DB()->prefs.GoldCoins() = 777;
  coretest::FillProbe::samples.clear();
  auto loadingClip = coretest::Tone("loading", 1);
  game::Toolbox::Soundmanager()->Loading = loadingClip;
  engine::Registry::Get().Component<FakeAds>();
  engine::GameObject* adsObject = w.eng().CreateGameObject("Ads");
  adsObject->DontDestroyOnLoad();
  auto* ads = adsObject->AddComponent<FakeAds>();
  game::Toolbox::Set_Ads(ads);
  gm->LoadScene(3, true, 0);
  EXPECT_EQ(w.StoredPrefs().GoldCoins(), 777);  // saved before anything else happens
  EXPECT_EQ(gm->nextSceneIndex, 3);
  EXPECT_EQ(w.Find("Loading"), nullptr);

  int frames = 0;
  while (w.ActiveScene() != 3 && frames < 20) {
    w.Frames(1);
    ++frames;
    if (w.ActiveScene() != 3) {
      EXPECT_NE(w.Find("Loading"), nullptr) << "frame " << frames;
    }
  }
  // The file is read in the second frame; the switch waits until the bar has been drawn full.
  EXPECT_EQ(frames, 8);
  EXPECT_EQ(w.Find("Loading"), nullptr);  // it went with the old scene
  EXPECT_EQ(ads->bannerHidden, 1);
  auto shots = game::Toolbox::Soundmanager()->audioo->View().oneShots;
  ASSERT_EQ(shots.size(), 1u);  // once, when it was enabled
  EXPECT_EQ(shots[0], loadingClip->pcm());
  // The probe on the screen read the bar and the load after each frame's updates: the bar eases
  // up to the read file's progress (only the switch is left then, so it aims for full) and stays
  // full for one more frame while the old scene is still on screen.
  using Sample = coretest::FillProbe::Sample;
  const std::vector<Sample> expected{{0.0f, 0.0f},  {0.4f, 0.9f}, {0.64f, 0.9f}, {0.79f, 0.9f},
                                     {0.94f, 0.9f}, {1.0f, 0.9f}, {1.0f, 0.9f}};
  const auto& samples = coretest::FillProbe::samples;
  ASSERT_EQ(samples.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(samples[i].fill, expected[i].fill, 1e-5f) << "frame " << i + 2;
    EXPECT_FLOAT_EQ(samples[i].progress, expected[i].progress) << "frame " << i + 2;
  }
  // `async` is cleared after the first frame's updates that see the load complete.
  EXPECT_NE(gm->async, nullptr);
  w.Frames(1);
  EXPECT_EQ(gm->async, nullptr);
}

TEST_F(SceneLoad, AFailedLoadTakesItsLoadingScreenAwayAndKeepsTheScene) {
  // A scene outside the build list fails at once; one whose file is missing, when it is read.
  auto list = w.eng().scenes().buildList();
  list.push_back("Scenes/Missing");
  w.eng().scenes().SetBuildList(list);
  for (int index : {99, static_cast<int>(list.size()) - 1}) {
    SCOPED_TRACE("scene " + std::to_string(index));
    gm->LoadScene(index, true, 0);
    w.Frames(1);
    EXPECT_NE(w.Find("Loading"), nullptr);
    int frames = 1;
    while (w.Find("Loading") && frames < 20) {
      w.Frames(1);
      ++frames;
    }
    EXPECT_LE(frames, 4) << "the loading screen stayed up after the load had failed";
    EXPECT_EQ(w.ActiveScene(), 0);
    EXPECT_FALSE(w.Errors().empty());
  }
}

TEST_F(SceneLoad, TheGameCanEndWhileTheLoadingScreenHoldsTheSwitch) {
  gm->LoadScene(2, true, 0);
  w.Frames(4);  // the file is read; the bar is still filling
  ASSERT_NE(LoadingScreen(), nullptr);
  ASSERT_TRUE(w.eng().scenes().loading());
  EXPECT_EQ(w.ActiveScene(), 0);
  w.eng().Quit();
  w.Relaunch();  // the held load, its routine and the screen go with the old engine
  w.Launch(0);
  w.Frames(2);
  EXPECT_EQ(w.ActiveScene(), 0);
  EXPECT_EQ(w.Find("Loading"), nullptr);
}

// The fixture's loading screen is a plain one; these make it temporary right after the factory
// has created it, before it starts.
class TemporaryLoading : public SceneLoad {
 protected:
  game::Loading* StartLoad(int index) {
    gm->LoadScene(index, true, 0);
    w.Frames(1);
    game::Loading* screen = LoadingScreen();
    EXPECT_NE(screen, nullptr);
    if (screen) screen->isTemporaryLoading = true;
    return screen;
  }
};

TEST_F(TemporaryLoading, LoadEndsFirstThenItsOwnCountdownRemovesItAcrossTheSceneChange) {
  game::Loading* screen = StartLoad(2);
  ASSERT_NE(screen, nullptr);
  engine::Ref<game::Loading> ref(screen);
  w.Frames(3);
  EXPECT_EQ(w.ActiveScene(), 2);
  ASSERT_TRUE(ref);  // survived the scene change and the end of the load
  w.Seconds(1.8);
  EXPECT_TRUE(ref);
  EXPECT_FLOAT_EQ(ref->ShownFill(), 1.0f);  // filled up over the new scene once the load ended
  w.Seconds(0.3);
  EXPECT_FALSE(ref);
}

TEST_F(TemporaryLoading, CountdownEndsFirstThenTheEndOfTheLoadRemovesIt) {
  game::Loading* screen = StartLoad(2);
  ASSERT_NE(screen, nullptr);
  screen->delayTime = 0.01f;
  engine::Ref<game::Loading> ref(screen);
  w.Frames(1);  // countdown over, the requested scene not yet active
  ASSERT_TRUE(ref);
  EXPECT_FALSE(ref->isTemporaryLoading);
  EXPECT_EQ(w.ActiveScene(), 0);
  w.Frames(1);  // the new scene is active; the screen was kept across the change
  EXPECT_EQ(w.ActiveScene(), 2);
  EXPECT_TRUE(ref);
  w.Frames(1);  // the load's routine resumes and removes it
  EXPECT_FALSE(ref);
}

TEST_F(TemporaryLoading, ReloadOfTheActiveSceneRemovesItAsSoonAsItsTimeRunsOut) {
  gm->LoadScene(2, false, 0);
  w.Frames(4);
  ASSERT_EQ(w.ActiveScene(), 2);
  game::Loading* screen = StartLoad(2);
  ASSERT_NE(screen, nullptr);
  screen->delayTime = 0.01f;
  engine::Ref<game::Loading> ref(screen);
  w.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(w.eng().scenes().loading());  // the reload is still under way
}

}  // namespace
