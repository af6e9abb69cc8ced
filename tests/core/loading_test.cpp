// The loading screen: from the next frame until the new scene is active, its bar following the
// load, and the temporary loading screen's two orders of events.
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
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(w.Find("Loading"), nullptr);  // it went with the old scene
  EXPECT_EQ(ads->bannerHidden, 1);
  auto shots = game::Toolbox::Soundmanager()->audioo->View().oneShots;
  ASSERT_EQ(shots.size(), 1u);  // once, when it was enabled
  EXPECT_EQ(shots[0], loadingClip->pcm());
  // The probe on the screen read the bar and the load after each frame's updates.
  using Sample = coretest::FillProbe::Sample;
  EXPECT_EQ(coretest::FillProbe::samples, (std::vector<Sample>{{0.0f, 0.0f}, {0.9f, 0.9f}}));
  // `async` is cleared after the first frame's updates that see the load complete.
  EXPECT_NE(gm->async, nullptr);
  w.Frames(1);
  EXPECT_EQ(gm->async, nullptr);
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
